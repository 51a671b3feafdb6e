/*
 * Tests the arpeggiator page of the program editor and its panel against a virtual instrument. The
 * step lanes are first tested alone, for how a drag turns into values. ArpEditorTest opens the
 * page on a rig, edits fields, lanes, presets and key zones, and checks both what the panel shows
 * and what the instrument then holds or has received. ArpPanelTest builds the panel directly for a
 * channel program or a multi zone, loads hand-made blocks, and checks which fields show, how
 * malformed blocks load clamped, and that a zone refuses a mode change. After an edit most tests
 * call settle() before reading the instrument back.
 */
#include "support/ProgramEditorRig.h"
#include "support/Mouse.h"

using F = ArpPanel::Field;

namespace
{
/** The fields the panel shows now. */
std::set<int> shownFields (ArpPanel& panel)
{
    // Walks every field number from BEATS through SYNC_TYPE inclusive, so a field numbered outside
    // that span is never reported even when visible.
    std::set<int> shown;
    for (int field = F::BEATS; field <= F::SYNC_TYPE; ++field)
        if (panel.control (field)->isVisible())
            shown.insert (field);
    return shown;
}

/** A block laid out for n steps with the given parameters set. */
Bytes arpBlock (int steps, std::initializer_list<std::pair<int, int>> parameters)
{
    // Starts from 52 zero bytes laid out for the step count, then writes each (parameter, value)
    // pair at index 0 in list order.
    auto data = arp::withSteps (Bytes (52, 0), steps);
    for (const auto& [param, value] : parameters)
        arp::applyParameter (data, param, 0, value);
    return data;
}
}

TEST (ArpLanes, NotesMoveASemitoneEveryFewPixelsAndShiftMovesEveryLaneFinely)
{
    // Each lane as high as puts one value on each pixel of its bars (the note lane goes by semitones instead):
    // the lane, its height, a 40-pixel drag up without Shift (-1: the step follows the pointer) and with it.
    NoteLane notes;
    VelocityLane velocities;
    DurationLane durations;
    BeatLane beats;
    // Holds the lane by reference, so every case drives the lane objects declared above, and
    // changes made in one pass stay on them.
    struct Case
    {
        StepLane& lane;
        int height, coarse, fine;
    };
    // clang-format off
    const Case cases[] = {
        { notes, 100, 8, 2 },            // five pixels a semitone, twenty with Shift
        { velocities, 255 + 22, -1, 10 },
        { durations, 100 + 22, -1, 10 },
        { beats, 64 + 22, -1, 10 },
    };
    // clang-format on
    const auto shift = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier;
    for (const auto& c : cases)
    {
        // Four steps wide. The press at x = 80 is expected to land on step 1, the one set to 10,
        // while step 0 must stay at 0.
        c.lane.setBounds (0, 0, 4 * StepLane::STEP_WIDTH, c.height);
        // Presses at the lane's vertical middle and drags exactly 40 pixels straight up, so only
        // the vertical distance matters.
        const juce::Point<float> from (80.0f, (float) c.height / 2.0f), to (80.0f, (float) c.height / 2.0f - 40.0f);
        for (const bool fine : { false, true })
        {
            // Resets the values before each pass, so the coarse and the fine pass both start from
            // step 1 at 10.
            c.lane.setValues ({ 0, 10, 1, 0 });
            const auto mods = fine ? shift : juce::ModifierKeys::leftButtonModifier;
            c.lane.mouseDown (mouseAt (c.lane, from, from, 1, mods));
            // In a direct lane without Shift (coarse -1) the press itself may already set the step
            // to the pointer's value, so the "press moves nothing" check is skipped there.
            if (fine || c.coarse >= 0)
            {
                EXPECT_EQ (c.lane.getValue (1), 10) << c.lane.getParam() << " a press alone moves nothing";
            }
            c.lane.mouseDrag (mouseAt (c.lane, to, from, 1, mods));
            // Relative change of step 1. For notes, 40 pixels at five pixels a semitone gives 8,
            // and at twenty with Shift gives 2, matching the table.
            const int moved = c.lane.getValue (1) - 10;
            if (fine)
            {
                EXPECT_EQ (moved, c.fine) << c.lane.getParam();
            }
            else if (c.coarse >= 0)
            {
                EXPECT_EQ (moved, c.coarse) << c.lane.getParam();
            }
            else
            {
                // A direct lane must end on exactly the value its own valueAtY maps the drag's end
                // point to.
                EXPECT_EQ (c.lane.getValue (1), c.lane.valueAtY ((int) to.y)) << c.lane.getParam();
            }
            EXPECT_EQ (c.lane.getValue (0), 0) << c.lane.getParam();   // only the step pressed
        }
    }
}

/** ARP on the program editor of channel 3, against the virtual instrument. */
class ArpEditorTest : public ProgramEditorRigTest
{
protected:
    // Opens the arpeggiator page before every test, so each one starts with the panel shown and
    // its block requested.
    void SetUp() override
    {
        ProgramEditorRigTest::SetUp();
        openArp();
    }

    // Clicks the ARP button, lets the rig settle, and asserts the page exists. A failed ASSERT
    // here only returns from this helper, not from the calling test.
    void openArp()
    {
        editor->getButton (ProgramEditorBase::ARP_ID)->click();
        settle();
        ASSERT_NE (editor->getArpeggiator(), nullptr);
    }

    // Reaches the panel through the open page, so it is meant for use only while openArp has left
    // the page open.
    ArpPanel& panel() { return editor->getArpeggiator()->getPanel(); }
    ParameterControl& control (int field) { return *panel().control (field); }
    // Waits for the instrument to go idle first, so the returned block reflects every message sent
    // before the call.
    Bytes instrumentArp()
    {
        instrument->waitUntilIdle();
        return instrument->getArpeggiator (CHANNEL);
    }
    // Counts the received messages that equal this one request byte for byte. The channel byte is
    // its only variable part.
    int blockRequests()
    {
        instrument->waitUntilIdle();
        const protocol::Bytes request { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x02, 0x00, 0x00, CHANNEL, 0x06, 0x00, 0x00, 0xF7 };
        const auto received = instrument->getReceived();
        return (int) std::count (received.begin(), received.end(), request);
    }

    /** Picks a preset in the preset list, as the player does. */
    void pickPreset (int id)
    {
        editor->getArpeggiator()->showPresetChooser();
        auto& grid = editor->getArpeggiator()->getPresetChooser()->getGrid();
        // Looks the preset up by id rather than by row. The assert fails the helper when the list
        // does not hold it.
        const int row = grid.getIds().indexOf (id);
        ASSERT_GE (row, 0);
        grid.scrollTo (row);
        // Clicks 5 pixels into the row, measured from the top visible row. For example, row 120
        // with top row 115 and a row height of 20 gives y = 105.
        grid.mouseDown (press (grid, 80, (float) ((row - grid.getTopRow()) * grid.rowHeight + 5)));
        settle();
    }

    /** How often the instrument received the preset parameter with this preset. */
    int presetRuns (int id)
    {
        instrument->waitUntilIdle();
        const auto received = instrument->getReceived();
        // Builds the exact byte run of a preset-parameter edit carrying this id, addressed to
        // channel CHANNEL + 1.
        const auto run = parameterRun (CHANNEL + 1, { 1, 0, 0, 0, arp::PRESET }, id);
        int count = 0;
        // Counts each position where the run begins, stepping one byte past every match, over
        // everything received since the rig started.
        for (auto at = received.begin(); (at = std::search (at, received.end(), run.begin(), run.end())) != received.end(); ++at)
            ++count;
        return count;
    }

    /** The instrument's arpeggiator in the step-sequencer mode, as the page shows it. */
    void stepMode()
    {
        // Sets step mode only when the field is not already at 1, then insists that the instrument
        // itself holds mode 1 after settling.
        if (control (F::MODE).getValue() != 1)
            control (F::MODE).setValue (1, true, true);
        settle();
        ASSERT_EQ (arp::readParameter (instrumentArp(), arp::MODE), 1);
    }
};

TEST_F (ArpEditorTest, OpensWithTheArpeggiatorTheInstrumentHolds)
{
    // Opening must have asked the instrument for the arpeggiator block at least once.
    EXPECT_GE (blockRequests(), 1);
    const auto data = instrumentArp();
    ASSERT_GT (data.size(), 52u);
    EXPECT_EQ (editor->getButton (ProgramEditorBase::CLOSE_ID)->isVisible(), false);
    // Each listed field must show the value stored at its own parameter address in the
    // instrument's block.
    for (const int field : { (int) F::MODE, (int) F::TEMPO, (int) F::LATCH, (int) F::KEY_LOW, (int) F::NUMBER_STEPS })
        EXPECT_EQ (control (field).getValue(), arp::readParameter (data, control (field).getAddress().param)) << field;
    EXPECT_EQ (panel().getSequencer().getSteps(), arp::shownSteps (data));
    for (int step = 0; step < arp::shownSteps (data); ++step)
        EXPECT_EQ (panel().getSequencer().getLane (arp::DURATIONS).getValue (step), arp::stepValue (data, arp::DURATIONS, step));

    // The latch field is addressed at level 1, block 6, on the editor's channel, while the preset
    // field lives in block 0.
    const auto address = control (F::LATCH).getAddress();
    EXPECT_EQ (address.level, 1);
    EXPECT_EQ (address.block, 6);
    EXPECT_EQ (control (F::LATCH).getChannel(), CHANNEL);
    EXPECT_EQ (control (F::PRESET).getAddress().block, 0);
    EXPECT_EQ (control (F::PRESET).valueText(), "Edited Arp");
}

TEST_F (ArpEditorTest, TheProgramEditorsUndoTakesBackAnArpeggiatorEditAndThePanelShowsIt)
{
    // Picks a latch value that differs from the current one: 3, or 4 when the current value is
    // already 3.
    const int before = control (F::LATCH).getValue(), latch = before == 3 ? 4 : 3;
    control (F::LATCH).setValue (latch, true, true);
    settle();
    ASSERT_EQ (arp::readParameter (instrumentArp(), arp::LATCH), latch);
    // The arpeggiator edit must have landed on the program editor's own undo stack.
    ASSERT_TRUE (editor->getUndo().canUndo());

    editor->getUndo().undo();
    settle();
    EXPECT_EQ (arp::readParameter (instrumentArp(), arp::LATCH), before);
    EXPECT_EQ (control (F::LATCH).getValue(), before) << "the panel asked the instrument again";
    editor->getUndo().redo();
    settle();
    EXPECT_EQ (arp::readParameter (instrumentArp(), arp::LATCH), latch);
}

TEST_F (ArpEditorTest, AStepDraggedGoesOutWithItsIndexAndComesBackFromTheInstrument)
{
    stepMode();
    auto& notes = panel().getSequencer().getLane (arp::NOTES);
    ASSERT_GE (notes.getStepCount(), 3);
    // Centre of step 2's bar, so the press is unambiguously on that step.
    const auto area = notes.barArea (2);
    const juce::Point<float> from ((float) area.getCentreX(), (float) area.getCentreY());
    const int before = notes.getValue (2);
    notes.mouseDown (press (notes, from.x, from.y));
    notes.mouseDrag (mouseAt (notes, from.translated (0.0f, -25.0f), from));
    const int dragged = notes.getValue (2);
    // Integer division: a 25-pixel drag at five pixels a semitone raises the note by 5.
    ASSERT_EQ (dragged, before + 25 / (int) StepLane::PIXELS_PER_SEMITONE);
    settle();
    // The step index goes out as part of the parameter address (2 here) together with the
    // note-lane parameter.
    EXPECT_EQ (instrument->getParameter (CHANNEL, 1, 0, 6, 2, arp::NOTE_LANE), dragged);
    EXPECT_EQ (arp::stepValue (instrumentArp(), arp::NOTES, 2), dragged);

    // One wheel notch down over step 2 lowers its note by exactly one, with no drag involved.
    notes.mouseWheelMove (press (notes, (float) area.getCentreX(), 40.0f), wheel (-1.0f));
    settle();
    EXPECT_EQ (arp::stepValue (instrumentArp(), arp::NOTES, 2), dragged - 1);

    // Closed and opened again: the page shows what the instrument says, not what it remembered.
    editor->closeArpeggiator();
    settle();
    openArp();
    EXPECT_EQ (panel().getSequencer().getLane (arp::NOTES).getValue (2), dragged - 1);
}

TEST_F (ArpEditorTest, ANewStepCountResizesTheSequencerAndAsksAgain)
{
    stepMode();
    const int requests = blockRequests();
    control (F::NUMBER_STEPS).setValue (5, true, true);
    // Runs the message loop for 20 ms so the resize happens before the size and width are checked,
    // ahead of the full settle below.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (panel().getSequencer().getSteps(), 5);
    EXPECT_EQ (panel().getSequencer().getWidth(), 5 * StepLane::STEP_WIDTH);
    settle();
    // A changed step count must trigger a fresh block request.
    EXPECT_GT (blockRequests(), requests);
    EXPECT_EQ (arp::storedSteps (instrumentArp()), 5);
    // Five steps fit in the view, so the scroll bar has no range.
    EXPECT_EQ (panel().getScrollBar().maximum, 0);   // five steps fit: nothing to scroll
}

TEST_F (ArpEditorTest, APresetFromTheListBecomesTheArpeggiator)
{
    auto& preset = control (F::PRESET);
    // A press and release on the preset field opens the preset chooser.
    preset.mouseDown (press (preset, 50, 20));   // a click on a selector field asks for its list
    preset.mouseUp (press (preset, 50, 20));
    settle();
    auto* chooser = editor->getArpeggiator()->getPresetChooser();
    ASSERT_NE (chooser, nullptr);
    auto& grid = chooser->getGrid();
    ASSERT_GT (grid.getRowCount(), 100);
    // Uses a row past 100, which the assert above guarantees exists, so the grid must scroll
    // before the click.
    const int row = 120;
    grid.scrollTo (row);
    const int id = grid.getIds()[row];
    grid.mouseDown (press (grid, 80, (float) ((row - grid.getTopRow()) * grid.rowHeight + 5)));
    settle();

    // Choosing a preset closes the chooser on its own.
    EXPECT_EQ (editor->getArpeggiator()->getPresetChooser(), nullptr);
    EXPECT_EQ (preset.getValue(), id);
    EXPECT_EQ (instrument->getParameter (CHANNEL, 1, 0, 0, 0, arp::PRESET), id);
    const auto record = store().arps.bank.getRecord (id);
    // The instrument's block must equal the stored preset record from byte 20 to its end.
    EXPECT_EQ (instrumentArp(), Bytes (record.begin() + 20, record.end()));
    // The test expects the stored presets with ids above 100 to be step sequences and the rest
    // classic. The panel learns this only from the instrument's reply.
    EXPECT_EQ (control (F::MODE).getValue(), id > 100 ? 1 : 0);   // reloaded from the instrument's reply
    EXPECT_EQ (panel().getSequencer().getSteps(), arp::shownSteps (instrumentArp()));
}

TEST_F (ArpEditorTest, APresetChoiceIsSentButTheOneShownNeverOverTheEditsMadeSince)
{
    // Preset 1 first (the field shows 1 as "Edited Arp": the program's own), then one preset twice.
    struct Case
    {
        int preset, timesReceived;
    };
    // presetRuns counts everything received since setup. Picking preset 1 sends nothing, picking
    // 120 sends it once, and picking 120 again must leave the count at 1.
    for (const auto& c : { Case { 1, 0 }, Case { 120, 1 }, Case { 120, 1 } })
    {
        pickPreset (c.preset);
        EXPECT_EQ (presetRuns (c.preset), c.timesReceived) << c.preset;
    }
}

TEST_F (ArpEditorTest, TheKeyRangeBarMovesBothKeyZones)
{
    // Classic mode shows the key bar. The zones are set to 36..60, a width of 24.
    control (F::MODE).setValue (0, true, true);
    control (F::KEY_LOW).setValue (36, true, true);
    control (F::KEY_HIGH).setValue (60, true, true);
    settle();
    auto& bar = panel().getKeyBar();
    // Presses inside the range at note 48 and drags to note 60, so the bar moves the whole range
    // rather than one edge.
    bar.mouseDown (press (bar, bar.noteX (48), 10));
    bar.mouseDrag (mouseAt (bar, { bar.noteX (60), 10.0f }, { bar.noteX (48), 10.0f }));
    settle();
    const int low = control (F::KEY_LOW).getValue(), high = control (F::KEY_HIGH).getValue();
    EXPECT_GT (low, 36);   // the range slid up the keys, keeping its width
    // The width stays 24 after the move, with both ends sent to the instrument.
    EXPECT_EQ (high - low, 24);
    EXPECT_EQ (bar.getLow(), low);
    EXPECT_EQ (arp::readParameter (instrumentArp(), arp::KEY_LOW), low);
    EXPECT_EQ (arp::readParameter (instrumentArp(), arp::KEY_HIGH), high);
}

TEST_F (ArpEditorTest, AKeyZoneMovedPastTheOtherTakesItAlongOnTheInstrument)
{
    control (F::MODE).setValue (0, true, true);
    // Raises the high zone to 60 first, so that the low zone moved to 70 crosses it.
    control (F::KEY_HIGH).setValue (60, true, true);
    settle();
    control (F::KEY_LOW).setValue (70, true, true);
    settle();
    // The high zone is pulled up to 70 together with the low zone, in the field, on the instrument
    // and on the bar.
    EXPECT_EQ (control (F::KEY_HIGH).getValue(), 70);
    EXPECT_EQ (arp::readParameter (instrumentArp(), arp::KEY_LOW), 70);
    EXPECT_EQ (arp::readParameter (instrumentArp(), arp::KEY_HIGH), 70);
    EXPECT_EQ (panel().getKeyBar().getHigh(), 70);
}

TEST_F (ArpEditorTest, EscapeClosesThePresetListThenThePopup)
{
    editor->getArpeggiator()->showPresetChooser();
    ASSERT_NE (editor->getArpeggiator()->getPresetChooser(), nullptr);
    // Each call closes only the topmost popup: first the preset list, then the page. A third call
    // finds nothing and returns false.
    EXPECT_TRUE (editor->closeTopPopup());
    EXPECT_EQ (editor->getArpeggiator()->getPresetChooser(), nullptr);
    EXPECT_EQ (control (F::PRESET).valueText(), "Edited Arp");   // closed without a choice
    EXPECT_TRUE (editor->closeTopPopup());
    EXPECT_EQ (editor->getArpeggiator(), nullptr);
    // With the page gone the editor's close button shows again.
    EXPECT_TRUE (editor->getButton (ProgramEditorBase::CLOSE_ID)->isVisible());
    EXPECT_FALSE (editor->closeTopPopup());   // nothing left: Escape is the key player's again
    settle();
}

TEST_F (ArpEditorTest, ClosingThePageTakesThePopupAlong)
{
    // Closing the whole editor must also remove the arpeggiator page and bring back the close
    // button.
    editor->closeEditor();
    EXPECT_EQ (editor->getArpeggiator(), nullptr);
    EXPECT_TRUE (editor->getButton (ProgramEditorBase::CLOSE_ID)->isVisible());
    settle();   // the popup is deleted after the event; nothing may reach it then
}

//==============================================================================
/** The panel alone, for a channel's program or for a multi zone. */
class ArpPanelTest : public VirtualRigTest
{
protected:
    std::unique_ptr<ArpPanel> make (int kind, int number)
    {
        // Builds the panel straight on the rig's MIDI layer for the given context kind and number,
        // with no editor around it.
        auto panel = std::make_unique<ArpPanel> (midi(), InstrumentState::ArpContext { kind, number });
        panel->setSize (964, 622);
        return panel;
    }
};

TEST_F (ArpPanelTest, TheModeAndItsSubRulesDecideWhatIsShown)
{
    auto panel = make (InstrumentState::ARP_PROGRAM, 0);
    // The fields every non-off mode shows. The lambdas below add per-mode fields to this set.
    const std::set<int> always = { F::MODE, F::PRESET, F::KEY_LOW, F::KEY_HIGH, F::STATE, F::LATCH, F::TEMPO, F::FRACTION, F::LIMIT_OPTION, F::SYNC_TYPE };
    const auto with = [&always] (std::initializer_list<int> more)
    {
        auto fields = always;
        fields.insert (more);
        return fields;
    };
    const std::set<int> classic = { F::BEATS, F::SHIFT_LIMIT, F::SHIFT_MODE, F::PLAY_ORDER, F::VELOCITY, F::DURATION_MODE };
    const auto classicWith = [&with, &classic] (std::initializer_list<int> more)
    {
        auto fields = with (more);
        fields.insert (classic.begin(), classic.end());
        return fields;
    };
    struct Case
    {
        const char* what;
        Bytes data;
        std::set<int> shown;
        bool sequencer, keyBar;
    };
    // clang-format off
    const Case cases[] = {
        { "off", arpBlock (8, { { arp::MODE, -1 }, { arp::TEMPO, 120 } }), { F::MODE, F::PRESET }, false, false },
        { "step sequencer", arpBlock (8, { { arp::MODE, 1 }, { arp::TEMPO, 120 } }), with ({ F::NUMBER_STEPS }), true, true },
        { "classic, shift by amount, velocity 5, fixed duration",
          arpBlock (8, { { arp::MODE, 0 }, { arp::TEMPO, 120 }, { arp::VELOCITY, 5 } }),
          classicWith ({ F::AMOUNT, F::FIXED_VELOCITY, F::DURATION }), false, true },
        { "classic, shift pattern, velocity 6, duration pattern",
          arpBlock (8, { { arp::MODE, 0 }, { arp::TEMPO, 120 }, { arp::SHIFT_MODE, 1 }, { arp::VELOCITY, 6 }, { arp::DURATION_MODE, 1 } }),
          classicWith ({ F::SHIFT_PATTERN, F::VELOCITY_PATTERN, F::DURATION_PATTERN }), false, true },
        { "classic, velocity 2: neither velocity field", arpBlock (8, { { arp::MODE, 0 }, { arp::TEMPO, 120 }, { arp::VELOCITY, 2 } }),
          classicWith ({ F::AMOUNT, F::DURATION }), false, true },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        panel->load (c.data);
        EXPECT_EQ (shownFields (*panel), c.shown) << c.what;
        // The sequencer's visibility is read from its parent component, which is what the panel
        // shows or hides.
        EXPECT_EQ (panel->getSequencer().getParentComponent()->isVisible(), c.sequencer) << c.what;
        EXPECT_EQ (panel->getKeyBar().isVisible(), c.keyBar) << c.what;
    }

    // A tempo of 19 is the system's: no fraction. Changing it shows the fraction again.
    panel->load (arpBlock (8, { { arp::MODE, 0 }, { arp::TEMPO, 19 } }));
    EXPECT_FALSE (panel->control (F::FRACTION)->isVisible());
    // Sets the tempo from outside the panel, then runs the message loop for 20 ms so the panel can
    // react before the fraction's visibility is checked.
    panel->control (F::TEMPO)->setValue (90, true, false);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (panel->control (F::FRACTION)->isVisible());
}

TEST_F (ArpPanelTest, StoredValuesAndHostileBlocksLoadClamped)
{
    auto panel = make (InstrumentState::ARP_PROGRAM, 0);
    // An 80-byte block whose bytes 16 and 17 must read as tempo 120 with fraction 50, and whose
    // byte 51 must read as four steps.
    Bytes tempo (80, 0);
    tempo[16] = 0x2F;
    tempo[17] = 0x12;
    tempo[51] = 4;
    panel->load (tempo);
    EXPECT_EQ (panel->control (F::TEMPO)->getValue(), 120);
    EXPECT_EQ (panel->control (F::FRACTION)->getValue(), 50);
    EXPECT_EQ (panel->getSequencer().getSteps(), 4);

    // 60 bytes of 0xFF with a step-count byte of 200, loaded after an empty and a one-byte block.
    // Each of the three must load with values in range.
    Bytes huge (60, 0xFF);
    huge[51] = 200;
    for (const auto& data : { Bytes(), Bytes { 1 }, huge })
    {
        panel->load (data);
        EXPECT_LE (panel->getSequencer().getSteps(), arp::MAX_STEPS);
        EXPECT_GE (panel->control (F::NUMBER_STEPS)->getValue(), 1);
        EXPECT_LE (panel->control (F::FIXED_VELOCITY)->getValue(), 127);
    }
    // After the last block, the one with 200 steps, the step count is capped at MAX_STEPS.
    EXPECT_EQ (panel->getSequencer().getSteps(), arp::MAX_STEPS);
    // Step 47 lies beyond the 60 bytes supplied, so it reads as 0.
    EXPECT_EQ (panel->getSequencer().getLane (arp::BEATS_LANE).getValue (47), 0);   // past the data
}

TEST_F (ArpPanelTest, AZoneEditsItsOwnAddressesButNeverItsMode)
{
    // A panel for multi zone index 2. Its fields address that zone rather than a channel program.
    auto panel = make (InstrumentState::ARP_ZONE, 2);
    panel->load (arpBlock (8, { { arp::MODE, 0 }, { arp::TEMPO, 120 } }));
    EXPECT_FALSE (panel->control (F::TEMPO)->isVisible());   // the zone follows the multi's tempo
    EXPECT_FALSE (panel->control (F::FRACTION)->isVisible());

    panel->control (F::LATCH)->setValue (4, true, true);
    settle();
    // The latch edit arrives at the zone's address, with 2 as the zone number, not at a channel's
    // program.
    EXPECT_EQ (instrument->getParameter (0, 5, 2, 5, 0, arp::LATCH), 4);

    // Counts the messages received before the mode change, to prove later that nothing more went
    // out.
    const auto runsBefore = instrument->getReceived().size();
    panel->control (F::MODE)->setValue (1, true, true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    settle();
    // The mode snaps back to 0 and the panel shows its refusal message.
    EXPECT_EQ (panel->control (F::MODE)->getValue(), 0);
    EXPECT_EQ (panel->getMessage(), juce::String (ArpPanel::REFUSAL));
    EXPECT_EQ (instrument->getReceived().size(), runsBefore);   // nothing went out for the mode
    EXPECT_FALSE (panel->getSequencer().getParentComponent()->isVisible());

    // The refusal message must clear by itself within REFUSAL_MS plus a one-second margin.
    ASSERT_TRUE (pumpUntil ([&panel] { return panel->getMessage().isEmpty(); }, ArpPanel::REFUSAL_MS + 1000));

    auto& beats = panel->getSequencer().getLane (arp::BEATS_LANE);
    panel->load (arpBlock (8, { { arp::MODE, 1 } }));
    // A wheel notch up at x = 60 lands on step index 1 of the beats lane in a block loaded as a
    // step sequence.
    beats.mouseWheelMove (press (beats, 60.0f, 20.0f), wheel (1.0f));
    settle();
    EXPECT_EQ (instrument->getParameter (0, 5, 2, 5, 1, arp::BEAT_LANE), 2);   // step 2 of zone 3's beat lane, one up
}

TEST_F (ArpPanelTest, AZoneWhoseTextsFollowItsFieldsShowsAndChangesNoSteps)
{
    // Multi 1 (the instrument plays it from the start): zone 1's text block says texts follow its
    // fixed fields (its byte 42 is 1), zone 4's is laid out for a step sequence.
    const auto multi = instrument->getMultiBuffer();
    // Parses the instrument's current multi buffer, so the zones' arpeggiator blocks can be taken
    // out of it.
    MultiEditBuffer mirror;
    mirror.loadRecord (multi);
    const auto texts = mirror.getZoneArpData (0);
    // Zone 1's block is exactly the fixed part with no step data, and zone 4's is longer.
    ASSERT_EQ ((long) texts.size(), arp::FIXED_SIZE);
    ASSERT_GT ((long) mirror.getZoneArpData (3).size(), arp::FIXED_SIZE);

    auto panel = make (InstrumentState::ARP_ZONE, 0);
    auto withTexts = texts;
    // Only the mode byte says step sequencer. With no step data, neither the sequencer nor the
    // step count may show.
    arp::applyParameter (withTexts, arp::MODE, 0, 1);   // a step sequencer, as far as its mode says
    panel->load (withTexts);
    EXPECT_FALSE (panel->getSequencer().getParentComponent()->isVisible());
    EXPECT_FALSE (panel->control (F::NUMBER_STEPS)->isVisible());
    // Fields in the fixed part still read, here the low key at byte 4.
    EXPECT_EQ (arp::readParameter (withTexts, arp::KEY_LOW), bytes::u8 (texts, 4)) << "its fields still read";

    // The instrument takes no step change into such a zone: its texts stay as they are.
    for (const int param : { arp::NOTE_LANE, arp::NUMBER_STEPS })
    {
        // Sends a note-lane edit and a step-count edit into zone 1 directly. The instrument's
        // multi buffer must stay byte for byte as before.
        midi().sendParameterEdit (0, { 5, 0, 5, 2, param }, 0, 7);
        settle();
        EXPECT_EQ (instrument->getMultiBuffer(), multi) << param;
    }
    // Its fields still take a change.
    midi().sendParameterEdit (0, { 5, 0, 5, 0, arp::LATCH }, 0, 3);
    settle();
    MultiEditBuffer after;
    after.loadRecord (instrument->getMultiBuffer());
    EXPECT_EQ (arp::readParameter (after.getZoneArpData (0), arp::LATCH), 3);
}
