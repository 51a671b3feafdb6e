// The built plug-ins loaded by JUCE's own hosting classes, as a DAW loads them:
// an instance is created, run, its editor opened in a window, its programs
// switched and its state carried into a fresh instance.
#include "arrange/ArrangementBank.h"

#include <gtest/gtest.h>
#include <optional>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <X11/Xlib.h>

namespace
{
constexpr const char* PLUGIN_NAME = "Velmoran ZK7";
constexpr int BANK_HEADER_SIZE = 23;

struct Format
{
    const char* name;
    std::function<std::unique_ptr<juce::AudioPluginFormat>()> make;
    juce::String location;   // the bundle (VST3) or the folder holding it (LV2)
};

/** The plug-in's description in a format: the VST3 bundle's file, the LV2 bundle's URI. */
std::unique_ptr<juce::PluginDescription> describe (juce::AudioPluginFormat& format, const juce::String& location)
{
    juce::StringArray identifiers { location };
    if (format.getName() == "LV2")
        identifiers = format.searchPathsForPlugins (juce::FileSearchPath (location), false, false);
    juce::OwnedArray<juce::PluginDescription> found;
    for (const auto& identifier : identifiers)
        format.findAllTypesForFile (found, identifier);
    for (auto* d : found)
        if (d->name == PLUGIN_NAME)
            return std::make_unique<juce::PluginDescription> (*d);
    return nullptr;
}

/** The arrangement bank inside a host's saved state. JUCE's wrappers keep the
    plug-in's state as text, "size.base64" (in the LV2 state's string, in the
    VST3 chunk's XML); this finds that text and the block it holds. */
struct EmbeddedBank
{
    size_t start = 0, end = 0;
    juce::MemoryBlock block;

    static std::optional<EmbeddedBank> find (const juce::MemoryBlock& state)
    {
        static const std::string alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
        const std::string text (static_cast<const char*> (state.getData()), state.getSize());
        for (size_t p = 0; p < text.size(); ++p)
        {
            if (! std::isdigit ((unsigned char) text[p]) || (p > 0 && std::isdigit ((unsigned char) text[p - 1])))
                continue;
            const auto end = text.find_first_not_of (alphabet + "0123456789", p);
            EmbeddedBank found { p, end == std::string::npos ? text.size() : end, {} };
            if (found.block.fromBase64Encoding (text.substr (p, found.end - p)) && found.block.getSize() >= (size_t) (BANK_HEADER_SIZE + ARRANGEMENT_BANK_SIZE)
                && std::memcmp (found.block.getData(), "ZK7PluginBank", 13) == 0)
                return found;
        }
        return std::nullopt;
    }

    juce::String nameOf (int index) const
    {
        const auto* record = static_cast<const char*> (block.getData()) + BANK_HEADER_SIZE + ARRANGEMENT_RECORD_SIZE * index;
        return juce::String (record, ARRANGEMENT_NAME_LENGTH).trimEnd();
    }

    /** The state with the arrangement renamed, as a host that edits its song file would write it. */
    juce::MemoryBlock renamed (const juce::MemoryBlock& state, int index, const juce::String& name) const
    {
        auto changed = block;
        auto* record = static_cast<char*> (changed.getData()) + BANK_HEADER_SIZE + ARRANGEMENT_RECORD_SIZE * index;
        std::fill (record, record + ARRANGEMENT_NAME_LENGTH, ' ');
        std::copy (name.toRawUTF8(), name.toRawUTF8() + juce::jmin (ARRANGEMENT_NAME_LENGTH, name.length()), record);
        std::string text (static_cast<const char*> (state.getData()), state.getSize());
        text.replace (start, end - start, changed.toBase64Encoding().toStdString());   // the same length: the block keeps its size
        return juce::MemoryBlock (text.data(), text.size());
    }
};

class PluginHostTest : public testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        // A documents folder of its own: the plug-in keeps its library there, and writes it when it closes.
        home = juce::File::createTempFile ("zk7-plughost-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        format = GetParam().make();
        description = describe (*format, GetParam().location);
        ASSERT_NE (description, nullptr) << "no " << PLUGIN_NAME << " in " << GetParam().location;
    }

    std::unique_ptr<juce::AudioPluginInstance> instantiate (double& milliseconds)
    {
        juce::String error;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto instance = format->createInstanceFromDescription (*description, 44100.0, 512, error);
        milliseconds = juce::Time::getMillisecondCounterHiRes() - start;
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    void TearDown() override
    {
        description.reset();
        format.reset();
        home.deleteRecursively();
    }

    juce::File home;
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::PluginDescription> description;
};
}

TEST_P (PluginHostTest, AnInstanceRunsShowsItsEditorAndKeepsItsArrangementsInTheHostsState)
{
    double instantiateMs = 0;
    auto plugin = instantiate (instantiateMs);
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), PLUGIN_NAME);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_GT (plugin->getParameters().size(), 2000) << "the value slots as host parameters";

    // It runs: a few blocks with MIDI in.
    plugin->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> audio (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels(), 1), 512);
    for (int block = 0; block < 8; ++block)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        audio.clear();
        plugin->processBlock (audio, midi);
    }
    plugin->releaseResources();

    // Its editor, the program's own main component, in a window of the host.
    const auto editorStart = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    juce::DocumentWindow window ("host", juce::Colours::black, 0);
    window.setContentNonOwned (editor.get(), true);
    window.addToDesktop();
    window.setVisible (true);
    while (! editor->isShowing() && juce::Time::getMillisecondCounterHiRes() - editorStart < 5000)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    const double editorMs = juce::Time::getMillisecondCounterHiRes() - editorStart;
    EXPECT_TRUE (editor->isShowing());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);   // painted and idle for a while
    EXPECT_GE (editor->getWidth(), 1000);
    EXPECT_GE (editor->getHeight(), 700);
    window.clearContentComponent();
    editor.reset();

    // Programs are the 64 arrangements (an LV2 host knows them as the bundle's presets).
    EXPECT_EQ (plugin->getNumPrograms(), ARRANGEMENT_COUNT);
    if (std::string (GetParam().name) == "VST3")
    {
        EXPECT_EQ (plugin->getProgramName (0).trimEnd(), "EDM");
    }
    plugin->setCurrentProgram (5);
    EXPECT_EQ (plugin->getCurrentProgram(), 5);

    // An arrangement renamed in this instance's state is there in a fresh one.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    const auto bank = EmbeddedBank::find (state);
    ASSERT_TRUE (bank.has_value()) << "no arrangement bank in the host's state";
    plugin->setStateInformation (bank->renamed (state, 3, "Renamed In Host").getData(), (int) state.getSize());
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_TRUE (EmbeddedBank::find (saved).has_value());
    EXPECT_EQ (EmbeddedBank::find (saved)->nameOf (3), "Renamed In Host");

    double freshMs = 0;
    auto fresh = instantiate (freshMs);
    ASSERT_NE (fresh, nullptr);
    EXPECT_NE (EmbeddedBank::find (
                   [&]
                   {
                       juce::MemoryBlock b;
                       fresh->getStateInformation (b);
                       return b;
                   }())
                   ->nameOf (3),
               "Renamed In Host");
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock carried;
    fresh->getStateInformation (carried);
    ASSERT_TRUE (EmbeddedBank::find (carried).has_value());
    EXPECT_EQ (EmbeddedBank::find (carried)->nameOf (3), "Renamed In Host");

    // Two instances on one library: the second's own change stays in its host state; only the
    // first (the owner) writes the preset bank when it closes.
    const auto carriedBank = EmbeddedBank::find (carried);
    fresh->setStateInformation (carriedBank->renamed (carried, 4, "Second Instance").getData(), (int) carried.getSize());
    fresh.reset();
    plugin.reset();
    const auto presetBank = home.findChildFiles (juce::File::findFiles, true, "*.arrbank");
    ASSERT_EQ (presetBank.size(), 1);
    juce::MemoryBlock file;
    ASSERT_TRUE (presetBank[0].loadFileAsData (file));
    const std::string written (static_cast<const char*> (file.getData()), file.getSize());
    EXPECT_NE (written.find ("Renamed In Host"), std::string::npos);
    EXPECT_EQ (written.find ("Second Instance"), std::string::npos);

    RecordProperty ("instantiate_ms", juce::String (instantiateMs, 1).toStdString());
    RecordProperty ("editor_open_ms", juce::String (editorMs, 1).toStdString());
    std::cout << GetParam().name << ": instance " << instantiateMs << " ms, editor " << editorMs << " ms\n";
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHostTest,
                          testing::Values (Format { "VST3", [] { return std::make_unique<juce::VST3PluginFormat>(); },
                                                    ZK7_PLUGIN_DIR "/VST3/VelmoranZK7.vst3" },
                                           Format { "LV2", [] { return std::make_unique<juce::LV2PluginFormat>(); }, ZK7_PLUGIN_DIR "/LV2" }),
                          [] (const testing::TestParamInfo<Format>& format) { return std::string (format.param.name); });

int main (int argc, char** argv)
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });   // no window manager under bare Xvfb
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
