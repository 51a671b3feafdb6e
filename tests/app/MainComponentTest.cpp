/*
 * Exercises MainComponent over a fake wire: its start-up state and size, mode changes, the order
 * in which queued states and parameters are handled, the status line through the identity
 * exchange, mode debouncing, the stored window size, painting, and a stress run of notes sent from
 * a second thread. ObservedMainComponent records each state word, and an s or p for each
 * notification, before passing them on to MainComponent. Two more fixtures check that the program
 * writes only inside its library folder, and that a damaged bank raises a notice at start.
 */
#include "support/Fixtures.h"
#include "support/EditorRig.h"
#include "support/FactoryFiles.h"
#include "app/MainComponent.h"
#include "widgets/PageCodes.h"

#include <thread>

namespace
{
/** The main component with a record of every notification it handled. */
class ObservedMainComponent final : public MainComponent
{
public:
    using MainComponent::MainComponent;

    // The record is made before forwarding, so it keeps the order in which notifications arrived.
    void stateMessage (int word) override
    {
        order.push_back ('s');
        words.push_back (word);
        MainComponent::stateMessage (word);
    }

    void parameterMessage (int value, int address) override
    {
        order.push_back ('p');
        MainComponent::parameterMessage (value, address);
    }

    std::vector<int> words;
    std::string order;
};

// This runs the message loop for the given time, so that timers and posted callbacks can happen on
// this thread.
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
}

class MainComponentTest : public ConnectedTest
{
protected:
    void SetUp() override
    {
        ConnectedTest::SetUp();
        midi().setAboutShown (true);   // the start-up panel and its scan have tests of their own
        main = std::make_unique<ObservedMainComponent> (processor.get());
        // Start-up traffic is given 20 ms. Then the records and the wire are emptied, so each test
        // sees only what it caused itself.
        pump (20);
        main->words.clear();
        main->order.clear();
        wire->take();
    }

    void TearDown() override
    {
        main.reset();
        ConnectedTest::TearDown();
    }

    std::unique_ptr<ObservedMainComponent> main;
};

TEST_F (MainComponentTest, StartsOffLineAndAsksForTheInstrument)
{
    main.reset();   // the queues have one reader
    ObservedMainComponent another (processor.get());
    // The identity request is already on the wire when the constructor returns, before any
    // pumping.
    EXPECT_EQ (wire->take(), std::vector<protocol::Bytes> { protocol::identityRequest() });
    pump (20);
    // The single state delivered after start-up is the off-line word.
    EXPECT_EQ (another.words, std::vector<int> { state::word (state::OFF_LINE, 0, 0, 0) });
    EXPECT_EQ (another.getStatusLine(), "OFF-LINE");
    EXPECT_EQ (another.getWidth(), 1024);
    EXPECT_EQ (another.getHeight(), 798);
}

TEST_F (MainComponentTest, SetModeTellsTheInstrumentAndShowsTheModesBrowser)
{
    main->setMode (2);
    EXPECT_EQ (main->getModeShown(), 2);
    EXPECT_EQ (processor->getInstrumentMode(), 2);
    EXPECT_EQ (midi().getActivePage(), (int) page::MULTI_BROWSER);
    // The mode change goes to the instrument as one parameter message.
    EXPECT_EQ (wire->take(), parameterRun (1, { 12, 0, 0, 0, 11 }, 2));

    main->setMode (1);
    EXPECT_EQ (midi().getActivePage(), (int) page::PROGRAM_BROWSER);
    EXPECT_EQ (midi().getPreviousPage(), (int) page::MULTI_BROWSER);
}

TEST_F (MainComponentTest, DrainHandlesStatesBeforeParametersInOrder)
{
    midi().postParameter (300, 5);
    midi().postState (state::word (state::NOTE_ON, 1, 60, 100));
    midi().postParameter (301, 6);
    midi().postState (state::word (state::NOTE_OFF, 1, 60, 0));
    pump (30);

    // Although the four messages were posted interleaved, both states are handled before either
    // parameter, and each kind keeps its own order.
    EXPECT_EQ (main->order, "sspp");
    EXPECT_EQ (main->words, (std::vector<int> { state::word (0x90, 1, 60, 100), state::word (0x80, 1, 60, 0) }));
}

TEST_F (MainComponentTest, StatusLineFollowsTheIdentityExchange)
{
    // This reply is from the supported instrument. The later one differs only in the byte at index
    // 8, and that makes the status name an unknown device.
    const protocol::Bytes zk7 { 0xF0, 0x7E, 0, 0x06, 0x02, 0x07, 0x46, 0, 1, 0, 0xF7 };
    receiveSysEx (zk7);
    pump (30);
    EXPECT_EQ (main->getStatusLine(), "VELMORAN ZK7: ON-LINE");

    // A new identity request drops the status to off-line until the instrument answers again.
    midi().sendIdentityRequest();
    pump (30);
    EXPECT_EQ (main->getStatusLine(), "OFF-LINE");

    const protocol::Bytes otherMember { 0xF0, 0x7E, 0, 0x06, 0x02, 0x07, 0x46, 0, 2, 0, 0xF7 };
    receiveSysEx (otherMember);
    pump (30);
    EXPECT_EQ (main->getStatusLine(), "Connected - Device Unknown: ON-LINE THIS VERSION WILL NOT WORK CORRECTLY WITH Connected - Device Unknown");
}

TEST_F (MainComponentTest, ModeChangeFromTheInstrumentIsDebounced)
{
    main->setMode (1);
    // Undone within 25 ms: the page stays.
    midi().setValue (slots::PLAYING_MODE, 2, false);
    midi().setValue (slots::PLAYING_MODE, 1, false);
    pump (120);
    EXPECT_EQ (midi().getActivePage(), (int) page::PROGRAM_BROWSER);

    // Kept: after 25 ms the mixer is shown instead of the wrong browser.
    midi().setValue (slots::PLAYING_MODE, 2, false);
    // Draining the queues alone does not switch the page. The switch waits for the debounce timer.
    main->drainPendingQueues();
    EXPECT_EQ (midi().getActivePage(), (int) page::PROGRAM_BROWSER);   // not before the debounce has run
    pump (120);
    EXPECT_EQ (midi().getActivePage(), (int) page::MIXER);
    EXPECT_EQ (midi().getPreviousPage(), (int) page::PROGRAM_BROWSER);
}

TEST_F (MainComponentTest, LayoutStoresTheWindowSizeInTheSettings)
{
    main->setSize (1200, 900);
    EXPECT_EQ (midi().getSettings()[SettingsFile::WINDOW_WIDTH], "1200");
    EXPECT_EQ (midi().getSettings()[SettingsFile::WINDOW_HEIGHT], "900");
    // With a 1200 by 900 window, the content area keeps 16 pixels at each side (1200 - 32 = 1168)
    // and starts 64 pixels down, running to the bottom (900 - 64 = 836).
    EXPECT_EQ (main->contentArea(), juce::Rectangle<int> (16, 64, 1168, 836));
}

TEST_F (MainComponentTest, PaintsWithoutAWindow)
{
    const auto image = main->createComponentSnapshot (main->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (500, 400), juce::Colour (0xFF191919));
    EXPECT_LT (image.getPixelAt (500, 30).getBrightness(), 0.05f);   // inside the header band, between the buttons
}

// Notes from the MIDI thread reach the main component exactly once each, in
// order, while the message thread drains; a lost or doubled entry fails.
TEST_F (MainComponentTest, EveryNoteFromTheMidiThreadArrivesOnce)
{
    constexpr int count = 20000;
    std::atomic<bool> done { false };

    std::thread midiThread (
        [&]
        {
            for (int i = 0; i < count; ++i)
            {
                // Each i gives its own channel, note and velocity. For example, i = 16500 gives
                // channel 1, note 0 and velocity 117. OR-ing in 1 makes the velocity odd, so it is
                // never 0, which MIDI treats as a note-off.
                const int channel = (i >> 14) & 15, note = (i >> 7) & 127, velocity = (i & 127) | 1;
                wire->deliver (juce::MidiMessage::noteOn (channel + 1, note, (juce::uint8) velocity));
                wire->deliver (juce::MidiMessage::noteOff (channel + 1, note));
            }
            done = true;
        });

    // Pumping while the thread sends makes the drain run at the same time as delivery. The final
    // pump drains whatever is left.
    while (! done.load())
        pump (5);
    midiThread.join();
    pump (50);

    ASSERT_EQ (main->words.size(), (size_t) count * 2);
    for (int i = 0; i < count; ++i)
    {
        const int channel = (i >> 14) & 15, note = (i >> 7) & 127, velocity = (i & 127) | 1;
        // State words carry the channel counted from 0, while noteOn was given channel + 1.
        ASSERT_EQ (main->words[(size_t) i * 2], state::word (0x90, channel, note, velocity)) << i;
        ASSERT_EQ (main->words[(size_t) i * 2 + 1], state::word (0x80, channel, note, 0)) << i;
    }
}

//==============================================================================
class LibraryConfinementTest : public LibraryTest
{};

TEST_F (LibraryConfinementTest, ProgramWritesOnlyInsideItsLibraryFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Every file under the home folder is listed before the run, so that only files created during
    // it are checked.
    const auto before = home.findChildFiles (juce::File::findFiles, true, "*");
    const auto wire = std::make_shared<FakeWire>();
    {
        // The inner scope destroys the editor and processor before the check, so anything they
        // write on shutdown is counted too.
        ArrangementProcessor processor (std::make_unique<FakeMidiDriver> (wire), std::make_unique<ObjectStore> (library::folder()));
        MainComponent main (&processor);
        processor.getMidi().getPorts()->selectInput (1);
        processor.changeProgramName (3, "Gig");
        processor.setCurrentProgram (3);
        pump (50);
    }

    const auto folder = library::folder();
    int written = 0;
    for (const auto& f : home.findChildFiles (juce::File::findFiles, true, "*"))
    {
        if (before.contains (f))
            continue;
        ++written;
        EXPECT_TRUE (f.isAChildOf (folder)) << f.getFullPathName();
    }
    EXPECT_EQ (written, 12);   // the settings, the preset bank and the ten banks (the favourites once one is assigned)
    EXPECT_TRUE (folder.getChildFile ("velmipzk7.dat").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("ZK7 Preset bank.arrbank").existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("ZK7_ProgramData.dat").existsAsFile());
}

//==============================================================================
class DamagedLibraryStartTest : public EditorRigTest
{};

TEST_F (DamagedLibraryStartTest, ABankReadWithDamageIsNamedAtStartWithWhatWasLoadedAndWhereTheFileIsKept)
{
    EXPECT_EQ (main->getQuestion(), nullptr);   // a whole library starts without a word

    main.reset();
    processor.reset();
    // Damaged program data is written over the library's bank before a fresh start, so the damage
    // is met while loading.
    const auto damaged = factoryProgramsWithDamagedOpener (100);
    ASSERT_NE (damaged, factoryBankFile (typeProgram));
    ASSERT_TRUE (library::writeAtomically (library::file ("ZK7_ProgramData.dat"), damaged.data(), damaged.size()));
    start();
    main = std::make_unique<MainComponent> (processor.get());

    auto* notice = main->getQuestion();
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->isVisible());
    const auto& text = notice->getText();
    // The notice must name the file, the damaged records, what was kept, and the name the
    // unreadable copy is kept under.
    for (const auto* part :
         { "ZK7_ProgramData.dat", "records 99\u2013100 are damaged", "Every whole record in it is loaded", "\"ZK7_ProgramData (unreadable ...).dat\"" })
        EXPECT_TRUE (text.contains (juce::String::fromUTF8 (part))) << part << " in: " << text;
    ASSERT_EQ (notice->getAnswerCount(), 1);
    EXPECT_TRUE (main->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));   // Escape answers a notice's only button
    EXPECT_FALSE (notice->isVisible());
}
