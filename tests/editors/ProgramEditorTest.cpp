/*
 * Tests the program editor page, the layer list, the layer-strip helpers and the main component's
 * routing between the program browser, program editor, organ editor and FX chain selector. In the
 * ProgramEditTest fixture a player's edit goes from a ParameterControl to the instrument's edit
 * buffer. After settle, the test reads that buffer back and checks it at fixed byte offsets (out
 * gain at 0x50, an aux send at 0x6F). Changes made on the instrument, in the mirror or by undo
 * flow back into the panels. The routing fixture drives the main component with command words
 * whose target packs a page kind or status into the high nibble and the channel into the low
 * nibble. A closing test checks that compare swaps the stored program in and the edits back out
 * unchanged.
 */
#include "support/EditorRig.h"
#include "support/ProgramEditorRig.h"
#include "support/Mouse.h"
#include "widgets/PageCodes.h"
#include "widgets/ValueSelector.h"
#include "model/ProgramParams.h"

using F = program::Field;
using protocol::ParamAddress;
using Common = ProgramCommonPanel;
using Fx = ProgramFxPanel;
using Strip = LayerStrip;

namespace
{
// Parameter addresses used with sendParameterChange and changeOnBoard; the pitch-bend address
// matches the getParameter (CHANNEL, 1, 0, 1, 0, 19) check.
const ParamAddress outGain { 1, 0, 1, 0, 20 }, pitchBendDown { 1, 0, 1, 0, 19 };

/** A program record with count layers, each a copy of the first layer of a factory program. */
Bytes recordWithLayers (const Bytes& factory, int count, int storedCount)
{
    Bytes record = bytes::slice (factory, 0, program::LAYERS_START);
    const Bytes layer = bytes::slice (factory, program::layerOffset (0), program::LAYER_SIZE);
    for (int k = 0; k < count; ++k)
        record.insert (record.end(), layer.begin(), layer.end());
    // storedCount is truncated to one byte.
    record[program::LAYER_COUNT] = (uint8_t) storedCount;
    return record;
}
}

class ProgramEditTest : public ProgramEditorRigTest
{
protected:
    // The store's own copy of the channel's program, which the page loads from.
    ProgramEditBuffer& mirror() { return *store().programEdits[(size_t) CHANNEL]; }
    // Waits for the instrument to go idle, so every edit already sent is present in the buffer.
    Bytes buffer()
    {
        instrument->waitUntilIdle();
        return instrument->getEditBuffer (CHANNEL);
    }
    ParameterControl& common (int index) { return *editor->getCommon().getControl (index); }
    ParameterControl& fx (int index) { return *editor->getFx().getControl (index); }
    ParameterControl& strip (int layer, int index) { return *editor->getLayers().getStrip (layer).getControl (index); }

    /** What a player's edit does: the control takes the value, sends it and reports it. */
    void userSets (ParameterControl& control, int value)
    {
        control.setValue (value, true, true);
        settle();
    }
};

// The parameter change is sent while the page is closed; the ASSERT shows the mirror did not take
// it, so only a fresh request on opening can bring -41 to the page.
TEST_F (ProgramEditTest, OpeningShowsWhatTheInstrumentsEditBufferHolds)
{
    // The instrument's edit buffer was changed behind the mirror's back; reopening asks for it again.
    editor->closeEditor();
    midi().sendParameterChange (outGain, CHANNEL, -41);
    settle();
    ASSERT_NE (mirror().getField (F::outGain), -41);

    ASSERT_TRUE (editor->openForChannel (CHANNEL, { 0, 0, 1000, 700 }));
    ASSERT_TRUE (pumpUntil ([this] { return common (Common::OUT_GAIN).getValue() == -41; }));
    EXPECT_EQ (editor->getLayers().getLayerCount(), mirror().getLayerCount());
    EXPECT_EQ (editor->getNameDisplay().getName(), juce::String (store().programs.getName (PROGRAM)));
    EXPECT_EQ (midi().getActivePage(), (int) page::PROGRAM_EDITOR);
    EXPECT_EQ (common (Common::OUT_GAIN).getChannel(), CHANNEL);
    // Both a common control and a layer strip's control are tied to the page's channel.
    EXPECT_EQ (strip (3, Strip::LEVEL).getChannel(), CHANNEL);
}

TEST_F (ProgramEditTest, EditsReachTheInstrumentsEditBuffer)
{
    userSets (common (Common::OUT_GAIN), -7);
    userSets (strip (2, Strip::LEVEL), -15);
    userSets (fx (Fx::AUX1_SEND), 77);

    const auto b = buffer();
    // Signed bytes for gain and level, while the aux send is the low seven bits of 0x6F.
    EXPECT_EQ (bytes::s8 (b, 0x50), -7);
    EXPECT_EQ (bytes::s8 (b, program::layerOffset (2) + program::layer::LEVEL), -15);
    EXPECT_EQ (bytes::u8 (b, 0x6F) & 0x7F, 77);
    // An untouched layer stays as the mirror holds it.
    EXPECT_EQ (bytes::s8 (b, program::layerOffset (1) + program::layer::LEVEL), mirror().getLayer (1).getLevel());
}

// A stored 12 shows as -12, and a shown -5 reaches the instrument as 5.
TEST_F (ProgramEditTest, PitchBendDownIsShownNegatedAndSentPositive)
{
    mirror().setField (F::pitchBendDown, 12);
    editor->getCommon().loadFromProgram (CHANNEL);
    EXPECT_EQ (common (Common::PB_DOWN).getValue(), -12);
    EXPECT_EQ (common (Common::PB_DOWN).valueText(), "-12 ST");

    userSets (common (Common::PB_DOWN), -5);
    EXPECT_EQ (instrument->getParameter (CHANNEL, 1, 0, 1, 0, 19), 5);
    EXPECT_EQ (bytes::s8 (buffer(), 0x4E), 5);
}

TEST_F (ProgramEditTest, MonoOnlyFlagsShowOnlyInMonoPlay)
{
    struct Case
    {
        int mono, portamento;
        bool portamentoShown, rateShown;
    };
    // Portamento, legato and mono crossfade show whenever mono is on; rate and attack show only
    // when mono and portamento are both on.
    for (const auto& c : { Case { 0, 0, false, false }, Case { 0, 1, false, false }, Case { 1, 0, true, false }, Case { 1, 1, true, true } })
    {
        mirror().setField (F::monophonic, c.mono);
        mirror().setField (F::portamento, c.portamento);
        editor->getCommon().loadFromProgram (CHANNEL);
        EXPECT_EQ (common (Common::PORTAMENTO).isVisible(), c.portamentoShown) << c.mono << c.portamento;
        EXPECT_EQ (common (Common::LEGATO).isVisible(), c.portamentoShown);
        EXPECT_EQ (common (Common::MONO_XFADE).isVisible(), c.portamentoShown);
        EXPECT_EQ (common (Common::RATE).isVisible(), c.rateShown);
        EXPECT_EQ (common (Common::ATTACK).isVisible(), c.rateShown);
    }
    // Switching mono off from the page hides them at once and keeps the other flags on the instrument.
    userSets (common (Common::MONOPHONIC), 0);
    EXPECT_FALSE (common (Common::RATE).isVisible());
    EXPECT_EQ (bytes::u8 (buffer(), 0x3D) & 0x03, 0x02);
}

TEST_F (ProgramEditTest, SendKnobsFollowTheirAuxType)
{
    struct Case
    {
        int send, typeIndex, type, max, displayCode;
    };
    // Type 1 gives a send range up to 100 with display code 782, and type 0 gives up to 120 with
    // code 119.
    for (const auto& c : { Case { Fx::AUX1_SEND, Fx::AUX1_TYPE, 1, 100, 782 }, Case { Fx::AUX1_SEND, Fx::AUX1_TYPE, 0, 120, 119 },
                           Case { Fx::AUX2_SEND, Fx::AUX2_TYPE, 1, 100, 782 }, Case { Fx::AUX2_SEND, Fx::AUX2_TYPE, 0, 120, 119 } })
    {
        userSets (fx (c.typeIndex), c.type);
        EXPECT_EQ (fx (c.send).getMax(), c.max) << c.send << " type " << c.type;
        EXPECT_EQ (fx (c.send).getDisplayCode(), c.displayCode);
        EXPECT_EQ (fx (c.send).getLabel(), "Send");
    }
    // The type bit went out in the whole flags byte.
    EXPECT_EQ (bytes::u8 (buffer(), 0x6C) & 0x06, 0x00);
}

TEST_F (ProgramEditTest, EverySendKnobShowsEveryValueOfItsRange)
{
    // setValueSilently changes the value without sending, so the sweep does not flood the
    // instrument.
    const auto showsEveryValue = [] (ParameterControl& send)
    {
        for (int v = send.getMin(); v <= send.getMax(); ++v)
        {
            send.setValueSilently (v);
            EXPECT_TRUE (send.valueText().isNotEmpty()) << send.getLabel() << " code " << send.getDisplayCode() << " value " << v;
        }
    };
    for (const int type : { 0, 1 })   // the dB sends and the percent ones
        for (const auto& [send, typeIndex] : { std::pair { Fx::AUX1_SEND, Fx::AUX1_TYPE }, std::pair { Fx::AUX2_SEND, Fx::AUX2_TYPE } })
        {
            userSets (fx (typeIndex), type);
            showsEveryValue (fx (send));
        }
    // The mixer's and the parameter page's send knobs show their slots' values.
    for (const int k : { slots::AUX1_LEVEL, slots::AUX2_LEVEL })
    {
        const auto& info = midi().getSlots().info (slots::channelSlot (CHANNEL, k));
        for (int v = info.minimum; v <= info.maximum; ++v)
            EXPECT_TRUE (midi().formatValue (v, info.displayCode).isNotEmpty()) << "slot " << k << " value " << v;
    }
}

TEST_F (ProgramEditTest, AKeyRangeEndMovedPastTheOtherTakesItAlongOnTheInstrument)
{
    const long low = program::layerOffset (0) + program::layer::ZONE_LOW, high = program::layerOffset (0) + program::layer::ZONE_HIGH;
    // One end is set, then the other moved past it: both ends hold the moved one's key.
    struct Case
    {
        int set, setTo, moved, movedTo;
    };
    // The second case starts from the first case's result of both ends at 70: low goes to 50, then
    // high at 40 drops below it and pulls low down to 40.
    for (const auto& c : { Case { Strip::ZONE_HIGH, 60, Strip::ZONE_LOW, 70 }, Case { Strip::ZONE_LOW, 50, Strip::ZONE_HIGH, 40 } })
    {
        userSets (strip (0, c.set), c.setTo);
        userSets (strip (0, c.moved), c.movedTo);
        EXPECT_EQ (strip (0, Strip::ZONE_LOW).getValue(), c.movedTo);
        EXPECT_EQ (strip (0, Strip::ZONE_HIGH).getValue(), c.movedTo);
        const auto b = buffer();
        EXPECT_EQ (bytes::u8 (b, low), c.movedTo);
        EXPECT_EQ (bytes::u8 (b, high), c.movedTo);
    }
}

TEST_F (ProgramEditTest, ALayerWithoutANameShowsKeyMapOnesName)
{
    // Overwrites layer 1's name with the UNNAMED marker, then replaces the whole layer in the
    // mirror.
    auto block = mirror().getLayer (1).getBlock();
    const std::string unnamed = program::layer::UNNAMED;
    std::copy (unnamed.begin(), unnamed.end(), block.begin() + program::layer::NAME);
    mirror().setLayer (1, block);
    settle();   // the mirror announces the replaced layer; the page reloads it

    const auto& shown = editor->getLayers().getStrip (1).getShownName();
    EXPECT_EQ (shown, strip (1, Strip::KEYMAP1).valueText());
    EXPECT_NE (shown, juce::String (unnamed));
    // An own name that is only spaces falls back to the second argument.
    EXPECT_EQ (layerstrip::shownName ("Bright", "Keys"), "Bright");
    EXPECT_EQ (layerstrip::shownName ("   ", "Keys"), "Keys");
}

TEST_F (ProgramEditTest, AClickOnALayersNameBoxOpensTheNameEntryAndTheNameReachesTheInstrument)
{
    auto& second = editor->getLayers().getStrip (1);
    const auto inBox = LayerStrip::nameBox().getCentre().toFloat();
    // A press and release at the centre of the name box opens the entry, preset with the layer's
    // own name.
    second.mouseDown (press (second, inBox.x, inBox.y));
    second.mouseUp (press (second, inBox.x, inBox.y));
    auto* entry = editor->getLayerNameEntry();
    ASSERT_NE (entry, nullptr);
    EXPECT_TRUE (entry->isVisible());
    EXPECT_EQ (entry->getText(), juce::String (program::layer::ownName (mirror().getLayer (1).getBlock())));

    entry->getField().setText ("Warm Strings", false);
    entry->press (TextDialog::OK);
    settle();
    EXPECT_EQ (editor->getLayerNameEntry(), nullptr);
    // The name is stored as 20 bytes padded with spaces.
    EXPECT_EQ (bytes::printable (buffer(), program::layerOffset (1) + program::layer::NAME, 20), "Warm Strings        ");
    EXPECT_EQ (second.getShownName().trimEnd(), "Warm Strings");
    EXPECT_TRUE (midi().hasUnsavedEdits (CHANNEL)) << "a new name is an edit to write";

    // CANCEL keeps the name; a click outside the box opens nothing.
    second.mouseUp (press (second, inBox.x, inBox.y));
    editor->getLayerNameEntry()->getField().setText ("Other", false);
    editor->getLayerNameEntry()->press (TextDialog::CANCEL);
    settle();
    EXPECT_EQ (second.getShownName().trimEnd(), "Warm Strings");
    // (5, 40) lies outside the name box.
    second.mouseUp (press (second, 5.0f, 40.0f));
    EXPECT_EQ (editor->getLayerNameEntry(), nullptr);
}

TEST_F (ProgramEditTest, ThePageFollowsChangesMadeOnTheInstrument)
{
    instrument->changeOnBoard (CHANNEL, outGain, -23);
    EXPECT_TRUE (pumpUntil ([this] { return common (Common::OUT_GAIN).getValue() == -23; }));
    // This address is the one the test expects to move layer strip 4's level.
    instrument->changeOnBoard (CHANNEL, { 2, 4, 11, 0, 1 }, -31);
    EXPECT_TRUE (pumpUntil ([this] { return strip (4, Strip::LEVEL).getValue() == -31; }));
    // Another channel's change leaves this page alone.
    instrument->changeOnBoard (CHANNEL + 1, outGain, 5);
    settle();
    EXPECT_EQ (common (Common::OUT_GAIN).getValue(), -23);
}

TEST_F (ProgramEditTest, PartsArrivingInOneDrainAllReachTheirPanels)
{
    // A layer and the common part handed over back to back, as one drain of the inbox does.
    const auto record = mirror().getRecord();
    auto layer = bytes::slice (record, program::layerOffset (3), program::LAYER_SIZE);
    layer[program::layer::LEVEL] = (uint8_t) -33;
    auto commonPart = mirror().getCommonBlock();
    // The common block begins at record byte 25, so Out Gain at 0x50 sits at index 55.
    commonPart[0x50 - 25] = (uint8_t) -12;   // Out Gain, record byte 0x50
    // The layer and the common part are both handed over before one settle, and neither update may
    // be lost.
    mirror().setLayer (3, layer);
    mirror().setCommonPart (bytes::slice (record, 0, program::NAME_SIZE), commonPart);
    settle();
    EXPECT_EQ (strip (3, Strip::LEVEL).getValue(), -33);
    EXPECT_EQ (common (Common::OUT_GAIN).getValue(), -12);
}

TEST_F (ProgramEditTest, ButtonsQueueTheirWordsWithTheChannelsProgram)
{
    // A press on CLOSE queues exactly one word: code CLOSE, arg 0, target 0xB0 + channel and the
    // channel's program as value.
    editor->getButton (ProgramEditor::CLOSE_ID)->mouseDown (press (*editor->getButton (ProgramEditor::CLOSE_ID), 5, 5));
    const auto words = editor->pending.takeAll();
    ASSERT_EQ (words.size(), 1u);
    EXPECT_EQ (command::code (words[0]), command::CLOSE);
    EXPECT_EQ (command::arg (words[0]), 0);
    EXPECT_EQ (command::target (words[0]), 0xB0 + CHANNEL);
    EXPECT_EQ (command::value (words[0]), PROGRAM);

    const int layers = editor->getLayers().getLayerCount();
    EXPECT_EQ (editor->importLayerMenu().getNumItems(), layers);
    // Menu ids are 1-based and the word carries the 0-based layer, so 3 becomes arg 2; 0 and ids
    // past the count queue nothing.
    editor->importLayerChosen (3);
    editor->importLayerChosen (0);            // dismissed: nothing
    editor->importLayerChosen (layers + 1);   // past the layers: nothing
    const auto chosen = editor->pending.takeAll();
    ASSERT_EQ (chosen.size(), 1u);
    EXPECT_EQ (command::code (chosen[0]), command::IMPORT_LAYER);
    EXPECT_EQ (command::arg (chosen[0]), 2);

    // With no layers the import menu is empty.
    editor->getLayers().setLayerCount (0);
    EXPECT_EQ (editor->importLayerMenu().getNumItems(), 0);
}

TEST_F (ProgramEditTest, ASelectorRequestNamesTheControlThatAsked)
{
    auto& aux2 = fx (Fx::AUX2_FX);
    // A double-click queues OPEN_SELECTOR as the last word and records which control asked for it.
    aux2.mouseDoubleClick (press (aux2, 10, 10));
    settle();
    const auto words = editor->pending.takeAll();
    ASSERT_FALSE (words.empty());
    EXPECT_EQ (command::code (words.back()), command::OPEN_SELECTOR);
    ASSERT_NE (editor->getCurrentControl(), nullptr);
    EXPECT_EQ (editor->getCurrentControl()->getFieldId(), Fx::AUX2_FIELD);
}

TEST_F (ProgramEditTest, ANegativeNumberTypedInTheSelectorReachesTheInstrument)
{
    struct Case
    {
        ParameterControl* control;
        const char* typed;
        int value;
        long place;
    };
    for (const auto& c : { Case { &strip (1, Strip::LEVEL), "-12", -12, program::layerOffset (1) + program::layer::LEVEL },
                           Case { &common (Common::OUT_GAIN), "-7", -7, 0x50 } })
    {
        // A standalone selector opened on the control; each typed character is one key press and
        // Return commits.
        ValueSelector selector;
        selector.setBounds (0, 0, 1024, 768);
        selector.open (*c.control);
        for (const auto key : juce::String (c.typed))
            selector.handleKey (juce::KeyPress (0, {}, key));
        selector.handleKey (juce::KeyPress (juce::KeyPress::returnKey));
        settle();
        EXPECT_EQ (c.control->getValue(), c.value) << c.typed;
        EXPECT_EQ (bytes::s8 (buffer(), c.place), c.value) << c.typed;
    }
}

TEST_F (ProgramEditTest, UndoTakesBackAWholeDragAndRedoMakesItAgain)
{
    auto& gain = common (Common::OUT_GAIN);
    const int before = gain.getValue();
    gain.mouseDown (press (gain, 30, 40));
    // Six drag steps from the press at 40 up to 16 form one undo entry; the pan setting is a
    // second one.
    for (int y = 36; y >= 16; y -= 4)
        gain.mouseDrag (mouseAt (gain, { 30.0f, (float) y }, { 30, 40 }));
    gain.mouseUp (mouseAt (gain, { 30, 16 }, { 30, 40 }));
    settle();
    const int dragged = gain.getValue();
    ASSERT_NE (dragged, before);
    userSets (common (Common::OUT_PAN), 9);

    // Two undos empty the history.
    editor->getUndo().undo();
    editor->getUndo().undo();
    settle();
    EXPECT_EQ (gain.getValue(), before);
    EXPECT_EQ (bytes::s8 (buffer(), 0x50), before);
    EXPECT_FALSE (editor->getUndo().canUndo());

    // Command+Y redoes only the drag, while a plain 'z' without a modifier is not handled.
    EXPECT_TRUE (editor->getUndo().handleKey (juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 0)));
    settle();
    EXPECT_EQ (bytes::s8 (buffer(), 0x50), dragged);
    EXPECT_FALSE (editor->getUndo().handleKey (juce::KeyPress ('z')));

    // Another program on the channel starts a fresh history.
    midi().setChannelProgram (CHANNEL, PROGRAM + 1, true);
    settle();
    EXPECT_FALSE (editor->getUndo().canUndo());
    EXPECT_FALSE (editor->getUndo().canRedo());
}

TEST_F (ProgramEditTest, UndoTakesBackAMovedRangeEndWithTheEndItPushedAndRedoMovesBoth)
{
    const long low = program::layerOffset (0) + program::layer::ZONE_LOW, high = program::layerOffset (0) + program::layer::ZONE_HIGH;
    // Sets high 90, low 50, high 70, then high 40, which pushes low down to 40 as well.
    userSets (strip (0, Strip::ZONE_HIGH), 90);
    userSets (strip (0, Strip::ZONE_LOW), 50);
    userSets (strip (0, Strip::ZONE_HIGH), 70);
    userSets (strip (0, Strip::ZONE_HIGH), 40);   // below the low end: it is pushed to 40 too
    ASSERT_EQ (bytes::u8 (buffer(), low), 40);

    const auto ends = [this, low, high] { return std::pair { bytes::u8 (buffer(), low), bytes::u8 (buffer(), high) }; };
    // One undo restores both ends, (50, 70), because the pushed end belongs to the same step.
    editor->getUndo().undo();
    settle();
    EXPECT_EQ (ends(), (std::pair { 50, 70 }));
    EXPECT_EQ (strip (0, Strip::ZONE_LOW).getValue(), 50);
    EXPECT_EQ (strip (0, Strip::ZONE_HIGH).getValue(), 70);
    EXPECT_TRUE (editor->getUndo().canUndo());

    editor->getUndo().redo();
    settle();
    EXPECT_EQ (ends(), (std::pair { 40, 40 }));
    EXPECT_FALSE (editor->getUndo().canRedo());
    // Two more undos take back the push and the move to 70, leaving (50, 90).
    editor->getUndo().undo();
    editor->getUndo().undo();
    settle();
    EXPECT_EQ (ends(), (std::pair { 50, 90 }));
}

TEST_F (ProgramEditTest, AnOrganProgramDoesNotOpenHere)
{
    editor->closeEditor();
    midi().setChannelProgram (CHANNEL, 119, true);
    settle();
    ASSERT_TRUE (mirror().isOrganProgram());
    EXPECT_FALSE (editor->openForChannel (CHANNEL, { 0, 0, 1000, 700 }));
    EXPECT_FALSE (editor->isOpen());
}

//==============================================================================
class LayerListTest : public VirtualRigTest
{
protected:
    void SetUp() override
    {
        VirtualRigTest::SetUp();
        layers = std::make_unique<LayerList> (midi());
    }

    void TearDown() override
    {
        // The list is released before the base rig that owns midi() is torn down.
        layers.reset();
        VirtualRigTest::TearDown();
    }

    /** Shows a record with dataLayers layers whose count byte says storedCount. */
    void show (int dataLayers, int storedCount)
    {
        // Layer copies are taken from factory program 1.
        store().programEdits[0]->loadRecord (recordWithLayers (store().programs.bank.getRecord (1), dataLayers, storedCount));
        layers->loadFromProgram (0);
    }

    int visibleStrips()
    {
        int n = 0;
        for (int k = 0; k < LayerList::STRIPS; ++k)
            n += layers->getStrip (k).isVisible() ? 1 : 0;
        return n;
    }

    std::unique_ptr<LayerList> layers;
};

TEST_F (LayerListTest, StripsAndScrollBarFollowTheLayerCount)
{
    struct Case
    {
        int layers;
        bool scrollBar;
        int maximum;
    };
    // Seven strips fit without scrolling, and each further layer adds 50 to the maximum: 8 layers
    // give 50 and 32 give 1250.
    for (const auto& c : { Case { 0, false, 0 }, Case { 1, false, 0 }, Case { 7, false, 0 }, Case { 8, true, 50 }, Case { 32, true, 1250 } })
    {
        show (c.layers, c.layers);
        EXPECT_EQ (visibleStrips(), c.layers);
        EXPECT_EQ (layers->getScrollBar().isVisible(), c.scrollBar) << c.layers;
        EXPECT_EQ (layers->getScrollBar().maximum, c.maximum) << c.layers;
    }
}

TEST_F (LayerListTest, ScrollingMovesByWholeStrips)
{
    show (12, 12);
    // Each wheel notch scrolls one strip of 50 pixels, so two notches put strip 2 at the top.
    layers->mouseWheelMove (press (*layers, 100, 100), wheel (-1.0f));
    layers->mouseWheelMove (press (*layers, 100, 100), wheel (-1.0f));
    EXPECT_EQ (layers->getStrip (0).getY(), -100);
    EXPECT_EQ (layers->getStrip (2).getY(), 0);
    for (int k = 0; k < 10; ++k)
        layers->mouseWheelMove (press (*layers, 100, 100), wheel (-1.0f));
    // Twelve layers allow at most 5 * 50 = 250 of scrolling, which leaves strip 11 at 550 - 250.
    EXPECT_EQ (layers->getStrip (11).getY(), 6 * LayerList::PITCH);   // the last strip stops in view
    // 130 is 30 past 100, more than half of a 50 strip, so it snaps to 150, while 120 snaps back
    // to 100.
    layers->getScrollBar().setValue (130);                            // more than half-way to the next strip snaps to it
    settle();
    EXPECT_EQ (layers->getStrip (0).getY(), -150);
    layers->getScrollBar().setValue (120);
    settle();
    EXPECT_EQ (layers->getStrip (0).getY(), -100);
}

TEST_F (LayerListTest, ACountPastTheDataShowsEmptyStripsNotStaleOnes)
{
    show (32, 32);
    ASSERT_GT (layers->getStrip (20).getControl (Strip::KEYMAP1)->getValue(), 0);
    // The stated count is capped at 32, and strips past the carried data show zeros, not the
    // previous program's values.
    show (2, 200);   // says 200 layers, carries 2
    EXPECT_EQ (layers->getLayerCount(), 32);
    EXPECT_EQ (layers->getStrip (20).getControl (Strip::KEYMAP1)->getValue(), 0);
    EXPECT_GT (layers->getStrip (1).getControl (Strip::KEYMAP1)->getValue(), 0);

    // A record of 70 bytes of 0xFF is loaded, and painting it must still work.
    store().programEdits[0]->loadRecord (Bytes (70, 0xFF));   // shorter than one layer
    layers->loadFromProgram (0);
    EXPECT_LE (layers->getLayerCount(), 32);
    juce::Image image (juce::Image::ARGB, 1000, 400, true);
    juce::Graphics g (image);
    layers->paintEntireComponent (g, false);   // paints without reading past the blocks
}

TEST (LayerStripKeys, ShadingCoversWholeKeys)
{
    // An octave spans 28 pixels, keys above the top clamp to 28 * 10 + 19 = 299 and negative keys
    // clamp to 0; positions never decrease.
    EXPECT_EQ (layerstrip::keyX (0), 0);
    EXPECT_EQ (layerstrip::keyX (12), 28);
    EXPECT_EQ (layerstrip::keyX (128), 28 * 10 + 19);   // one past G9, the top key: still on the 301 pixels
    EXPECT_EQ (layerstrip::keyX (-3), 0);
    for (int key = 0; key < 127; ++key)
        EXPECT_LE (layerstrip::keyX (key), layerstrip::keyX (key + 1)) << key;
}

//==============================================================================
class ProgramEditorRoutingTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        main->setMode (1);
        // Channel 2 plays program 40, a piano with ten layers.
        midi().setChannelProgram (2, 40, true);
        settle();
    }

    void edit (int channel)
    {
        // OPEN_EDITOR with the program kind, a target of kind << 4 plus the channel, and the
        // channel's program as value.
        main->iPrgSelCommand (
            command::make (command::OPEN_EDITOR, page::KIND_PROGRAM, (page::KIND_PROGRAM << 4) + channel, midi().getChannelProgram (channel)));
        settle();
    }

    Bytes buffer (int channel)
    {
        instrument->waitUntilIdle();
        return instrument->getEditBuffer (channel);
    }
};

TEST_F (ProgramEditorRoutingTest, EditOpensTheEditorAndCloseReturnsToTheBrowser)
{
    edit (2);
    auto* editor = main->getProgramEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isOpen());
    EXPECT_EQ (editor->getChannel(), 2);
    EXPECT_FALSE (main->getProgramBrowser()->isOpen());

    // Target 0xB2 is channel 2; closing returns to the browser on the same channel.
    main->programEditorCommand (*editor, command::make (command::CLOSE, 0, 0xB2, 40));
    EXPECT_FALSE (editor->isOpen());
    EXPECT_TRUE (main->getProgramBrowser()->isOpen());
    EXPECT_EQ (main->getProgramBrowser()->getChannel(), 2);
}

TEST_F (ProgramEditorRoutingTest, AnOrganProgramOpensTheOrganEditorAndAnotherProgramSwitchesPages)
{
    midi().setChannelProgram (4, 119, true);
    settle();
    edit (4);
    auto* organ = main->getOrganEditor();
    ASSERT_NE (organ, nullptr);
    EXPECT_TRUE (organ->isOpen());
    // openProgramPage returns whichever program page is open, here the organ editor.
    EXPECT_EQ (main->openProgramPage(), organ);
    EXPECT_TRUE (main->getProgramEditor() == nullptr || ! main->getProgramEditor()->isOpen());
    EXPECT_EQ (midi().getActivePage(), (int) page::ORGAN_EDITOR);

    // A piano chosen on the edited channel: the program editor takes over, and back again.
    midi().setChannelProgram (4, 40, true);
    settle();
    ASSERT_NE (main->getProgramEditor(), nullptr);
    EXPECT_TRUE (main->getProgramEditor()->isOpen());
    EXPECT_FALSE (organ->isOpen());
    midi().setChannelProgram (4, 119, true);
    settle();
    EXPECT_TRUE (organ->isOpen());
    EXPECT_FALSE (main->getProgramEditor()->isOpen());

    main->programEditorCommand (*organ, command::make (command::CLOSE, 0, 0xB4, 119));
    EXPECT_FALSE (organ->isOpen());
    EXPECT_TRUE (main->getProgramBrowser()->isOpen());
}

TEST_F (ProgramEditorRoutingTest, EveryShownLayerStripEndsAboveTheFooter)
{
    edit (2);   // program 40 has ten layers: the list scrolls
    auto& layers = main->getProgramEditor()->getLayers();
    ASSERT_GT (layers.getLayerCount(), LayerList::SHOWN);
    const auto footer = main->getFooter().getBounds();
    const auto list = main->getLocalArea (&layers, layers.getLocalBounds());
    EXPECT_LE (list.getBottom(), footer.getY());
    for (int k = 0; k < layers.getLayerCount(); ++k)
    {
        auto& strip = layers.getStrip (k);
        // The visible part of each strip inside the list must miss the footer and be either empty
        // or the strip's full height.
        const auto seen = main->getLocalArea (&strip, strip.getLocalBounds()).getIntersection (list);
        EXPECT_FALSE (seen.intersects (footer)) << "layer " << k + 1;
        EXPECT_TRUE (seen.isEmpty() || seen.getHeight() == strip.getHeight()) << "layer " << k + 1 << " is cut";
    }
}

TEST_F (ProgramEditorRoutingTest, TheNameDisplayLeavesTheFxPanelInView)
{
    midi().setChannelProgram (4, 119, true);   // an organ
    settle();
    for (const int channel : { 2, 4 })
    {
        edit (channel);
        auto* page = main->openProgramPage();
        ASSERT_NE (page, nullptr);
        const auto display = page->getNameDisplay().getBounds();
        for (int i = 0; i < ProgramFxPanel::COUNT; ++i)
        {
            auto& control = *page->getFx().getControl (i);
            EXPECT_FALSE (display.intersects (page->getLocalArea (&control, control.getLocalBounds()))) << "channel " << channel << ", control " << i;
        }
        // The top 24 pixels of the FX panel hold its title and must stay clear too.
        EXPECT_FALSE (display.intersects (page->getFx().getBounds().withHeight (24))) << "the panel's title, channel " << channel;
        // Each page is closed before the next channel's page is opened.
        main->programEditorCommand (*page, command::make (command::CLOSE, 0, 0xB0 + channel, midi().getChannelProgram (channel)));
    }
}

TEST_F (ProgramEditorRoutingTest, AChainChosenByCategoryReachesFieldMixerAndInstrument)
{
    edit (2);
    auto* editor = main->getProgramEditor();
    auto& field = *editor->getFx().getControl (Fx::INSERT_FX);
    field.mouseDoubleClick (press (field, 10, 10));
    settle();
    auto* selector = main->getFxSelector();
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getSlot(), (int) page::KIND_INSERT_CHAIN);
    // The header shows the channel 1-based.
    EXPECT_EQ (selector->headerText(), "Ch. 3   Insert");

    const auto reverbs = store().fxChains.getChainsInCategory ("Reverb");
    ASSERT_FALSE (reverbs.empty());
    // List mode 1 is the Reverb category, and the grid's ids must equal that category's chains.
    selector->setListMode (1, true);   // Reverb
    EXPECT_EQ (idsOf (selector->getGrid()), reverbs);
    const int chain = reverbs.front();
    main->fxSelectorCommand (command::make (command::SELECTED, 0, (page::KIND_INSERT_CHAIN << 4) + 2, chain));
    settle();

    EXPECT_EQ (field.getValue(), chain);
    EXPECT_EQ (midi().getValue (slots::channelSlot (2, slots::INSERT_FX_CHAIN)), chain);
    // The chosen chain reaches the field, the mixer slot and a 16-bit value in the edit buffer.
    EXPECT_EQ (bytes::u16 (buffer (2), program::INSERT_CHAIN), chain);

    // Closing the selector leaves the editor open.
    main->fxSelectorCommand (command::make (command::CLOSE, 0, (page::KIND_INSERT_CHAIN << 4) + 2, 0));
    EXPECT_EQ (main->getFxSelector(), nullptr);
    EXPECT_TRUE (editor->isOpen());
}

TEST_F (ProgramEditorRoutingTest, SelectNoneEmptiesTheAuxTwoSlot)
{
    main->showFxSelector (2, page::KIND_AUX2_CHAIN, 100, false);
    auto* selector = main->getFxSelector();
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->headerText(), "Ch. 3   AUX 2");
    KitButton* none = buttonNamed (*selector, "SELECT NONE");
    ASSERT_NE (none, nullptr);
    // A full press and release on SELECT NONE is needed.
    none->mouseDown (press (*none, 5, 5));
    none->mouseUp (press (*none, 5, 5));
    settle();
    EXPECT_EQ (midi().getValue (38), 0);
    EXPECT_EQ (bytes::u16 (buffer (2), program::AUX2_CHAIN), 0);
}

TEST_F (ProgramEditorRoutingTest, TheProgramListsChainFieldOpensTheSelector)
{
    // The parameter page lists the program's slots; its chain field opens the selector on a click,
    // and openedByEditor is false.
    main->iPrgSelCommand (command::make (command::PARAMETER_PAGE, page::KIND_PROGRAM, (page::KIND_PROGRAM << 4) + 2, 40));
    auto* list = main->getProgramList();
    ASSERT_NE (list, nullptr);
    auto* aux1 = list->controlFor (slots::channelSlot (2, slots::AUX1_FX_CHAIN));
    ASSERT_NE (aux1, nullptr);
    aux1->mouseDown (press (*aux1, 20, 5));
    aux1->mouseUp (press (*aux1, 20, 5));   // a click on the field, not a drag
    settle();
    ASSERT_NE (main->getFxSelector(), nullptr);
    EXPECT_EQ (main->getFxSelector()->getSlot(), (int) page::KIND_AUX1_CHAIN);
    EXPECT_FALSE (main->getFxSelector()->openedByEditor);
}

TEST_F (ProgramEditTest, CompareLetsTheStoredProgramBeHeardAndPutsTheEditsBackByteForByte)
{
    userSets (common (Common::OUT_GAIN), -30);
    userSets (strip (1, Strip::LEVEL), -5);
    const auto edited = buffer();
    const auto stored = store().programs.bank.getRecord (PROGRAM);
    ASSERT_NE (edited, stored);
    auto& compare = *editor->getButton (ProgramEditorBase::COMPARE_ID);

    // While comparing, the instrument holds the stored record and the panels show the mirror's
    // values.
    compare.click();
    EXPECT_TRUE (editor->isComparing());
    EXPECT_TRUE (compare.isLit());
    EXPECT_EQ (buffer(), stored);   // the instrument plays the stored program
    EXPECT_EQ (common (Common::OUT_GAIN).getValue(), mirror().getField (F::outGain));
    EXPECT_NE (common (Common::OUT_GAIN).getValue(), -30);
    // No edits while comparing: the panels and UNDO take no clicks, Ctrl+Z does nothing.
    for (juce::Component* panel : { (juce::Component*) &editor->getCommon(), (juce::Component*) &editor->getLayers(), (juce::Component*) &editor->getFx() })
    {
        EXPECT_FALSE (panel->isEnabled());
        EXPECT_EQ (panel->getAlpha(), MUTED_ALPHA);   // and look it
        bool self = true, children = true;
        panel->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
    }
    EXPECT_FALSE (editor->getButton (ProgramEditorBase::UNDO_ID)->isEnabled());
    // Command+Z is consumed but changes nothing, and the edits still count as unsaved.
    EXPECT_TRUE (editor->getUndo().handleKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (buffer(), stored);
    EXPECT_TRUE (midi().hasUnsavedEdits (CHANNEL));   // the edits are only waiting

    // Leaving compare puts the edits back byte for byte in both the instrument's buffer and the
    // mirror.
    compare.click();
    EXPECT_FALSE (editor->isComparing());
    EXPECT_FALSE (compare.isLit());
    EXPECT_EQ (editor->getCommon().getAlpha(), 1.0f);
    EXPECT_EQ (buffer(), edited);
    EXPECT_EQ (mirror().getRecord(), edited);
    EXPECT_EQ (common (Common::OUT_GAIN).getValue(), -30);
    EXPECT_TRUE (editor->getCommon().isEnabled());
    EXPECT_TRUE (editor->getButton (ProgramEditorBase::UNDO_ID)->isEnabled());

    // Closing the page while comparing puts the edits back too.
    compare.click();
    editor->closeEditor();
    EXPECT_EQ (buffer(), edited);
    EXPECT_FALSE (editor->isComparing());
}
