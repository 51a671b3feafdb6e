/*
 * Tests the organ editor in two parts. The first is a table test of program::drawbarRegistration,
 * which turns a program record's (controller, value) assignment list into nine drawbar values. The
 * second is a fixture that opens the organ editor for channel index 4 on program 119. It drives
 * the editor with simulated mouse drags and with controllers sent from the instrument. Each result
 * is checked in three places: the drawbar control, the MIDI value slot 256 + 128 * channel +
 * controller, and what the instrument received.
 */
#include "support/EditorRig.h"
#include "support/Mouse.h"
#include "widgets/PageCodes.h"
#include "model/ProgramRecord.h"

namespace
{
// Program numbers: the fixture asserts that program 119 opens the organ editor and program 40 does
// not.
constexpr int ORGAN = 119, PIANO = 40;
// Drawbar order, which indexes both the registration array and drawbar (d); the table test maps
// controllers 12, 13, 22 … 28 to indices 0 … 8, so EIGHT is controller 22.
enum Drawbar
{
    SIXTEEN,
    FIVE_THIRDS,
    EIGHT,
    FOUR,
    TWO_THIRDS,
    TWO,
    ONE_THREE_FIFTHS,
    ONE_THIRD,
    ONE
};

/** A program record without layers whose assignment list holds these (controller, value) entries. */
Bytes recordWithAssignments (const std::vector<std::pair<int, int>>& entries)
{
    // Zero-filled bytes up to just past the first layer's offset plus four; the assignment list is
    // appended after them.
    Bytes record ((size_t) program::layerOffset (0) + 1 + 4, 0);   // no layers, an empty name list
    // The list header's last byte is the entry count, truncated to uint8_t, so the list can hold
    // at most 255 entries.
    record.insert (record.end(), { 0x00, 0x03, 0x00, (uint8_t) entries.size() });
    for (const auto& [controller, value] : entries)
        record.insert (record.end(), { 1, 7, (uint8_t) value, (uint8_t) controller });
    return record;
}
}

// Each case builds a record and compares all nine values, for example { 13, 100 }, { 13, 5 } gives
// 100 at index 1 because the later entry for the same controller is ignored.
TEST (DrawbarRegistration, TheFirstUsableEntryOfEachDrawbarsControllerWins)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> entries;
        std::array<int, program::DRAWBAR_COUNT> expected;
    };
    // clang-format off
    const Case cases[] = {
        { "one entry each", { { 12, 8 }, { 13, 7 }, { 22, 6 }, { 23, 5 }, { 24, 4 }, { 25, 3 }, { 26, 2 }, { 27, 1 }, { 28, 127 } },
          { 8, 7, 6, 5, 4, 3, 2, 1, 127 } },
        { "two entries for 13: the first", { { 13, 100 }, { 13, 5 } }, { 0, 100, 0, 0, 0, 0, 0, 0, 0 } },
        { "controllers 0 and 255 never count", { { 0, 90 }, { 255, 91 }, { 22, 64 } }, { 0, 0, 64, 0, 0, 0, 0, 0, 0 } },
        { "values above 127 are 127", { { 23, 200 } }, { 0, 0, 0, 127, 0, 0, 0, 0, 0 } },
        { "no entries: all at 0", {}, {} },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (program::drawbarRegistration (recordWithAssignments (c.entries)), c.expected) << c.what;
    // An empty record must not be read past and yields nine zeros.
    EXPECT_EQ (program::drawbarRegistration ({}), (std::array<int, program::DRAWBAR_COUNT> {}));   // a record cut short
}

/** The organ editor opened from the main component on MIDI channel 5, playing a factory organ. */
class OrganEditTest : public EditorRigTest
{
protected:
    // Zero-based channel: MIDI channel 5, controller status byte 0xB4.
    static constexpr int CHANNEL = 4;

    // The base rig must be set up before the editor opens, and settle lets the page build before
    // it is fetched; the ASSERTs stop every test if no open organ editor exists.
    void SetUp() override
    {
        EditorRigTest::SetUp();
        openProgramEditorFor (CHANNEL, ORGAN);
        settle();
        organ = main->getOrganEditor();
        ASSERT_NE (organ, nullptr);
        ASSERT_TRUE (organ->isOpen());
    }

    SlotControl& drawbar (int d) { return organ->getDrawbars().getDrawbar (d); }
    // For EIGHT on channel 4 this is 256 + 512 + 22 = 790, the slot the drag test checks directly.
    int slotOf (int d, int channel = CHANNEL) { return 256 + 128 * channel + DrawbarPanel::controllers[d]; }

    // Waits for the instrument to process everything first, then looks for an exact byte match
    // anywhere in what it received, in any order.
    bool instrumentGot (std::initializer_list<uint8_t> message)
    {
        instrument->waitUntilIdle();
        const protocol::Bytes wanted (message);
        for (const auto& m : instrument->getReceived())
            if (m == wanted)
                return true;
        return false;
    }

    /** The instrument's player moves a drawbar: the controller comes over the cable. */
    void instrumentMoves (int channel, int controller, int value)
    {
        // MidiMessage::controllerEvent takes 1-based channels, hence channel + 1.
        instrument->sendFromInstrument (juce::MidiMessage::controllerEvent (channel + 1, controller, value));
        // The predicate is never true, so this pumps for the full 100 and gives the incoming
        // controller time to reach the page.
        pumpUntil ([this] { return false; }, 100);
    }

    OrganEditor* organ = nullptr;
};

// Opening must set each drawbar and its slot from the program's registration without sending it:
// the instrument's controllers stay at 0.
TEST_F (OrganEditTest, OpensOnlyForOrganProgramsAndShowsTheProgramsRegistration)
{
    EXPECT_EQ (midi().getActivePage(), (int) page::ORGAN_EDITOR);
    EXPECT_EQ (organ->getNameDisplay().getName(), juce::String (store().programs.getName (ORGAN)));
    const auto registration = program::drawbarRegistration (store().programEdits[CHANNEL]->getProgramBlock());
    for (int d = 0; d < DrawbarPanel::COUNT; ++d)
    {
        EXPECT_EQ (drawbar (d).getValue(), registration[(size_t) d]) << d;
        EXPECT_EQ (midi().getValue (slotOf (d)), registration[(size_t) d]) << d;
    }
    for (const int controller : DrawbarPanel::controllers)   // stored, not sent
        EXPECT_EQ (instrument->getController (CHANNEL, controller), 0);

    // A second organ editor refuses a piano channel, and a plain program editor refuses the organ
    // channel, and neither opens.
    OrganEditor other (processor.get());
    midi().setChannelProgram (2, PIANO, false);
    EXPECT_FALSE (other.openForChannel (2, { 0, 0, 984, 680 }));
    EXPECT_FALSE (other.isOpen());
    ProgramEditor piano (processor.get());
    EXPECT_FALSE (piano.openForChannel (CHANNEL, { 0, 0, 984, 680 }));
}

TEST_F (OrganEditTest, PullingTheEightFootDrawbarSendsControllerTwentyTwoOnChannelFive)
{
    auto& eight = drawbar (EIGHT);
    // Pressed at y 30 and dragged down to 150: pulling out raises the value.
    eight.mouseDown (press (eight, 17, 30));
    eight.mouseDrag (mouseAt (eight, { 17.0f, 150.0f }, { 17.0f, 30.0f }));
    const int pulled = eight.getValue();
    EXPECT_GT (pulled, 100);   // pulled down, out of the panel: louder
    EXPECT_EQ (midi().getValue (256 + 128 * 4 + 22), pulled);
    // Controller 22 on status 0xB4 with the pulled value.
    EXPECT_TRUE (instrumentGot ({ 0xB4, 22, (uint8_t) pulled }));
    EXPECT_EQ (instrument->getController (CHANNEL, 22), pulled);

    // Dragged above the press point, the value clamps at 0, and the instrument follows.
    eight.mouseDrag (mouseAt (eight, { 17.0f, 24.0f }, { 17.0f, 30.0f }));
    EXPECT_EQ (eight.getValue(), 0);   // pushed all the way in
    instrument->waitUntilIdle();
    EXPECT_EQ (instrument->getController (CHANNEL, 22), 0);
}

TEST_F (OrganEditTest, DrawbarsMovedOnTheInstrumentMoveOnThePageOnlyOnTheirChannel)
{
    // Controller 24 is TWO_THIRDS.
    instrumentMoves (CHANNEL, 24, 99);
    EXPECT_EQ (drawbar (TWO_THIRDS).getValue(), 99);
    EXPECT_EQ (midi().getValue (slotOf (TWO_THIRDS)), 99);

    const int before = drawbar (TWO_THIRDS).getValue();
    // The same controller on the next channel updates that channel's slot only.
    instrumentMoves (CHANNEL + 1, 24, 5);
    EXPECT_EQ (midi().getValue (slotOf (TWO_THIRDS, CHANNEL + 1)), 5);
    EXPECT_EQ (drawbar (TWO_THIRDS).getValue(), before);

    // Another program's layers arriving leave the drawbars where the player put them.
    store().programEdits[CHANNEL]->setLayer (0, store().programEdits[CHANNEL]->getLayer (0).getBlock());
    EXPECT_EQ (drawbar (TWO_THIRDS).getValue(), 99);
}

// Closing and reopening must show what the instrument plays (the pulled drawbar and controller 27,
// ONE_THIRD, set to 33), not the stored registration.
TEST_F (OrganEditTest, ReopenedThePageShowsTheDrawbarsTheInstrumentPlays)
{
    const auto registration = program::drawbarRegistration (store().programEdits[CHANNEL]->getProgramBlock());
    auto& eight = drawbar (EIGHT);
    eight.mouseDown (press (eight, 17, 30));
    eight.mouseDrag (mouseAt (eight, { 17.0f, 150.0f }, { 17.0f, 30.0f }));
    const int pulled = eight.getValue();
    ASSERT_NE (pulled, registration[EIGHT]);
    instrumentMoves (CHANNEL, 27, 33);   // and one moved on the instrument
    instrument->waitUntilIdle();
    ASSERT_EQ (instrument->getController (CHANNEL, 22), pulled);

    organ->closeEditor();
    ASSERT_TRUE (organ->openForChannel (CHANNEL, { 0, 0, 984, 680 }));
    settle();
    EXPECT_EQ (drawbar (EIGHT).getValue(), instrument->getController (CHANNEL, 22));
    EXPECT_EQ (drawbar (ONE_THIRD).getValue(), 33);

    // Another program and back: the organ plays its own registration again.
    midi().setChannelProgram (CHANNEL, PIANO, true);
    midi().setChannelProgram (CHANNEL, ORGAN, true);
    settle();
    ASSERT_TRUE (organ->openForChannel (CHANNEL, { 0, 0, 984, 680 }));
    EXPECT_EQ (drawbar (EIGHT).getValue(), registration[EIGHT]);
}

TEST_F (OrganEditTest, ArpOpensTheArpeggiatorAndClosingThePageRemovesIt)
{
    // The arpeggiator appears asynchronously, so the test waits up to 1000 for it.
    organ->getButton (ProgramEditorBase::ARP_ID)->click();
    pumpUntil ([this] { return organ->getArpeggiator() != nullptr; }, 1000);
    ASSERT_NE (organ->getArpeggiator(), nullptr);
    // CLOSE is hidden while the arpeggiator is shown and returns once the page closes.
    EXPECT_FALSE (organ->getButton (ProgramEditorBase::CLOSE_ID)->isVisible());
    EXPECT_EQ (midi().getArpContext().kind, InstrumentState::ARP_PROGRAM);
    EXPECT_EQ (midi().getArpContext().number, CHANNEL);

    // A field with many values asks for the value selector, which edits that control.
    auto& latch = *organ->getArpeggiator()->getPanel().control (ArpPanel::LATCH);
    // A press and release on LATCH opens the main component's parameter selector; it is closed
    // before the page closes.
    latch.mouseDown (press (latch, 40, 30));
    latch.mouseUp (press (latch, 40, 30));
    settle();
    ASSERT_NE (main->getParameterSelector(), nullptr);
    EXPECT_TRUE (main->getParameterSelector()->isOpen());
    main->getParameterSelector()->close();

    organ->closeEditor();
    EXPECT_EQ (organ->getArpeggiator(), nullptr);
    EXPECT_TRUE (organ->getButton (ProgramEditorBase::CLOSE_ID)->isVisible());
}

// Two undo entries are made: the whole drag is one, the chain choice is the other, and undo takes
// them back newest first.
TEST_F (OrganEditTest, UndoTakesBackADrawbarsDragAndAChainChoiceAndRedoMakesThemAgain)
{
    const int before = drawbar (EIGHT).getValue();
    auto& eight = drawbar (EIGHT);
    eight.mouseDown (press (eight, 17, 30));
    // Three drag steps in one press still make a single undo step.
    for (const float y : { 60.0f, 90.0f, 150.0f })   // one drag, several steps: one undo step
        eight.mouseDrag (mouseAt (eight, { 17.0f, y }, { 17.0f, 30.0f }));
    eight.mouseUp (mouseAt (eight, { 17.0f, 150.0f }, { 17.0f, 30.0f }));
    const int pulled = eight.getValue();
    ASSERT_NE (pulled, before);
    EXPECT_TRUE (organ->getButton (ProgramEditorBase::UNDO_ID)->isEnabled());

    // An insert chain chosen for the page's channel in the FX chain selector.
    const int chainSlot = slots::channelSlot (CHANNEL, slots::INSERT_FX_CHAIN);
    // Chooses 6 if the chain is already 5 and 5 otherwise, so the choice always changes the value.
    const int chainBefore = midi().getValue (chainSlot), chain = chainBefore == 5 ? 6 : 5;
    main->showFxSelector (CHANNEL, slots::INSERT_FX_CHAIN, chainBefore, true);
    // The target packs the slot kind into the high nibble and the channel into the low nibble.
    main->fxSelectorCommand (command::make (command::SELECTED, 0, (slots::INSERT_FX_CHAIN << 4) | CHANNEL, chain));
    settle();
    ASSERT_EQ (midi().getValue (chainSlot), chain);

    // Command+Z is handled and undoes the chain choice first.
    EXPECT_TRUE (organ->getUndo().handleKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    settle();
    EXPECT_EQ (midi().getValue (chainSlot), chainBefore);
    EXPECT_EQ (organ->getFx().getControl (ProgramFxPanel::INSERT_FX)->getValue(), chainBefore);

    // The second undo takes back the drag and empties the history, which also disables the UNDO
    // button.
    organ->getUndo().undo();
    instrument->waitUntilIdle();
    EXPECT_EQ (drawbar (EIGHT).getValue(), before);
    EXPECT_EQ (instrument->getController (CHANNEL, 22), before);
    EXPECT_FALSE (organ->getUndo().canUndo());
    EXPECT_FALSE (organ->getButton (ProgramEditorBase::UNDO_ID)->isEnabled());

    // Redo makes the drag again on the page and on the instrument.
    organ->getUndo().redo();
    instrument->waitUntilIdle();
    EXPECT_EQ (drawbar (EIGHT).getValue(), pulled);
    EXPECT_EQ (instrument->getController (CHANNEL, 22), pulled);
}

// A pulled drawbar marks the channel as edited; writing it stores a registration that has the
// pulled EIGHT and the factory values elsewhere.
TEST_F (OrganEditTest, APulledDrawbarIsAnEditAndAWriteStoresTheRegistrationThePlayerHears)
{
    ASSERT_FALSE (midi().hasUnsavedEdits (CHANNEL));
    auto& eight = drawbar (EIGHT);
    eight.mouseDown (press (eight, 17, 30));
    eight.mouseDrag (mouseAt (eight, { 17.0f, 150.0f }, { 17.0f, 30.0f }));
    const int pulled = eight.getValue();
    ASSERT_NE (pulled, program::drawbarRegistration (store().programs.bank.getRecord (ORGAN))[(size_t) EIGHT]);
    EXPECT_TRUE (midi().hasUnsavedEdits (CHANNEL)) << "a drawbar pulled edits the organ program";

    main->showWriteDialog (WriteDialog::WRITE, WriteDialog::PROGRAM, CHANNEL);
    auto* dialog = main->getWriteDialog();
    ASSERT_NE (dialog, nullptr);
    const int destination = dialog->getDestination();
    dialog->setName ("My Drawbars");
    dialog->getButton (WriteDialog::WRITE_ID)->click();
    // Waits up to 5000 for the written record to reach the chosen destination.
    ASSERT_TRUE (pumpUntil ([this, destination] { return ! instrument->getRecord (typeProgram, destination).empty(); }, 5000));

    // The instrument holds the registration as pulled, in the entries a program's registration is read from.
    const auto stored = program::drawbarRegistration (instrument->getRecord (typeProgram, destination));
    const auto heard = program::drawbarRegistration (store().programs.bank.getRecord (ORGAN));
    for (int d = 0; d < DrawbarPanel::COUNT; ++d)
        EXPECT_EQ (stored[(size_t) d], d == EIGHT ? pulled : heard[(size_t) d]) << d;
}
