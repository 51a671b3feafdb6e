/*
 * Checks ParameterControl from two sides at once: the command words it queues in pending for the
 * program, and the controller messages that reach wire through the connected fixture's midi().
 * Each test builds a control with control(), moves it with the Mouse.h press, drag and wheel
 * helpers or with direct setters, then drains both queues with takeAll() and take(), so each check
 * sees only what the last step produced. The drag tests rely on fixed rates per kind, stated in
 * their tables and trailing comments. After each ValueSelector choice the tests run the message
 * loop for 20 ms before reading the control's value.
 */
#include "support/Fixtures.h"
#include "support/Mouse.h"
#include "widgets/ParameterControl.h"
#include "widgets/ValueSelector.h"

// Built on ConnectedTest, which supplies midi() for the control and wire for what was sent.
class ParameterControlTest : public ConnectedTest
{
protected:
    // Makes a control with arg 7 and the label "Test" on the given range. Its address yields
    // target 43 × 16 + 2 = 690 in its command words, and the parameter run 1/0/5/0/2 on channel 3
    // on the wire, as AUserChangeSendsOneParameterRunAndReportsIt checks. The bounds matter,
    // because the click and drag tests pick points inside them.
    std::unique_ptr<ParameterControl> control (int kind, int min, int max, float width = 80, float height = 40)
    {
        auto c = std::make_unique<ParameterControl> (&midi());
        c->setup (7, "Test", min, max, 0);
        c->setAddress (1, 43, 2, 0, 5, 0, 2);
        c->setKindAndBounds (kind, 0, 0, width, height);
        return c;
    }

    // Keeps only the VALUE_CHANGED values, in order, and drops other words such as selector
    // requests; reading empties pending.
    std::vector<int> changesOf (ParameterControl& c)
    {
        std::vector<int> values;
        for (const auto w : c.pending.takeAll())
            if (command::code (w) == command::VALUE_CHANGED)
                values.push_back (command::value (w));
        return values;
    }
};

TEST_F (ParameterControlTest, ValuesAreClampedAndRepeatsChangeNothing)
{
    auto c = control (ParameterControl::FIELD, -10, 10);
    // 50 is past max 10, so the value lands on 10. The seven wire messages are the five address
    // controllers and the two value controllers, as listed in the 8192 test.
    c->setValue (50, true, true);
    EXPECT_EQ (c->getValue(), 10);
    EXPECT_EQ (c->pending.size(), 1);
    EXPECT_EQ (wire->take().size(), 7u);

    // A silent set clamps at the bottom as well: -99 becomes the minimum -10.
    c->setValueSilently (-99);
    EXPECT_EQ (c->getValue(), -10);
    c->pending.takeAll();

    // At the maximum, a user set beyond it queues and sends nothing.
    c->setValue (10, false, false);
    auto knob = control (ParameterControl::KNOB, 0, 127, 70, 82);
    knob->setValueSilently (127);
    // One notch up from 127 would reach 128, past the maximum, so the value stays and neither
    // queue gets anything.
    knob->mouseWheelMove (press (*knob, 10, 10), wheel (1.0f));
    EXPECT_EQ (knob->getValue(), 127);
    EXPECT_EQ (knob->pending.size(), 0);
    EXPECT_TRUE (wire->take().empty());
}

TEST_F (ParameterControlTest, AnFxChainRowTo8192OffersOnlyWhatAParameterChangeCarries)
{
    // 8192 + 8192 does not fit two 7-bit controllers: the control stops at 8191, and what it shows is what is sent.
    auto c = std::make_unique<ParameterControl> (&midi());
    c->setup (84, "Insert FX", 0, 8192, 2200);
    c->setAddress (1, 122, 2, 0, 5, 0, 1);   // the insert FX chain, 1/0/5/0/1
    c->setKindAndBounds (ParameterControl::FIELD, 0, 0, 160, 38);
    // getMax already reports 8191 before any value is set, and a set to 8192 stops there too.
    EXPECT_EQ (c->getMax(), 8191);
    c->setValue (8192, true, true);
    EXPECT_EQ (c->getValue(), 8191);
    // Controllers 110..114 the address, 118 and 119 (8191 + 8192) >> 7 and & 127.
    const std::vector<protocol::Bytes> sent {
        cc (3, 110, 1), cc (3, 111, 0), cc (3, 112, 5), cc (3, 113, 0), cc (3, 114, 1), cc (3, 118, 127), cc (3, 119, 127)
    };
    EXPECT_EQ (wire->take(), sent);
}

TEST_F (ParameterControlTest, AUserChangeSendsOneParameterRunAndReportsIt)
{
    auto c = control (ParameterControl::KNOB, 0, 127, 70, 82);
    c->mouseWheelMove (press (*c, 10, 10), wheel (1.0f));
    // One notch moves 0 to 1. parameterRun builds the expected run: five address controllers, then
    // the value, on channel 3.
    EXPECT_EQ (wire->take(), parameterRun (3, { 1, 0, 5, 0, 2 }, 1));

    const auto words = c->pending.takeAll();
    ASSERT_EQ (words.size(), 1);
    // The word carries code 17, the arg 7 from setup, the target from setAddress's second and
    // third numbers, and the new value 1.
    EXPECT_EQ (command::code (words[0]), 17);
    EXPECT_EQ (command::arg (words[0]), 7);
    EXPECT_EQ (command::target (words[0]), 43 * 16 + 2);   // 690
    EXPECT_EQ (command::value (words[0]), 1);

    // Level 0 never sends.
    c->setAddress (0, 43, 2, 0, 5, 0, 2);
    c->mouseWheelMove (press (*c, 10, 10), wheel (1.0f));
    EXPECT_TRUE (wire->take().empty());
    EXPECT_EQ (c->getValue(), 2);
}

TEST_F (ParameterControlTest, TheCurrentValueAgainChangesNothing)
{
    auto c = control (ParameterControl::LONG_FIELD, 0, 100, 200, 40);
    c->setAddress (1, 0, 2, 0, 5, 0, 2);
    c->setValue (40, true, true);
    c->pending.takeAll();
    wire->take();

    // Picked again in the value selector: no command, nothing on the wire.
    ValueSelector chooser;
    chooser.setBounds (0, 0, 1024, 768);
    chooser.open (*c);
    auto& list = chooser.getList();
    // Highlights each row without committing it (second argument false) until the highlighted row
    // holds 40. The if-initializer selects the row before each comparison.
    for (int row = 0; row < list.getCount(); ++row)
        if (list.select (row, false); list.getSelectedValue() == 40)
            break;
    // Commits the row that was found. The 20 ms loop lets the choice reach the control before the
    // checks.
    list.select (list.getSelectedIndex(), true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (c->getValue(), 40);
    EXPECT_TRUE (c->pending.takeAll().empty());
    EXPECT_TRUE (wire->take().empty());

    // A control that reports unchanged values (a favourite's assignment) still does.
    c->reportsUnchanged = true;
    c->setValue (40, true, true);
    EXPECT_EQ (c->pending.takeAll().size(), 1);
    EXPECT_FALSE (wire->take().empty());
}

TEST_F (ParameterControlTest, ClicksWalkUpAndDownTheStates)
{
    // Range 0..2 starting at 0: clicks rise to the top, then turn back down, giving 1, 2, 1, 0, 1.
    auto three = control (ParameterControl::LONG_FIELD, 0, 2, 200, 40);
    std::vector<int> seen;
    for (int click = 0; click < 5; ++click)
    {
        three->mouseDown (press (*three, 10, 10));
        seen.push_back (three->getValue());
    }
    EXPECT_EQ (seen, (std::vector<int> { 1, 2, 1, 0, 1 }));

    auto toggle = control (ParameterControl::SWITCH, 0, 1);
    toggle->mouseDown (press (*toggle, 5, 5));
    toggle->mouseDown (press (*toggle, 5, 5));
    // A switch flips between 0 and 1 on each press, and both flips are reported as changes.
    EXPECT_EQ (changesOf (*toggle), (std::vector<int> { 1, 0 }));
}

TEST_F (ParameterControlTest, FieldsStepOrAskForTheSelector)
{
    // Four values (0..3) step on a press, from 0 to 1. Five values (0..4) keep the value and
    // instead queue one word with code 19, arg 7 and target 2.
    auto small = control (ParameterControl::FIELD, 0, 3);
    small->mouseDown (press (*small, 5, 5));
    EXPECT_EQ (small->getValue(), 1);

    auto large = control (ParameterControl::FIELD, 0, 4);
    large->mouseDown (press (*large, 5, 5));
    large->mouseUp (press (*large, 5, 5));
    EXPECT_EQ (large->getValue(), 0);
    const auto words = large->pending.takeAll();
    ASSERT_EQ (words.size(), 1);
    EXPECT_EQ (command::code (words[0]), 19);
    EXPECT_EQ (command::arg (words[0]), 7);
    EXPECT_EQ (command::target (words[0]), 2);
}

TEST_F (ParameterControlTest, EveryKindOfValueBoxAnswersAClickADragAndTheWheelAlike)
{
    // The five kinds that count as value boxes; the loop at the end checks that KNOB, SWITCH,
    // LONG_FIELD and FADER do not.
    const int kinds[] = { ParameterControl::FIELD, ParameterControl::SMALL_BOX, ParameterControl::NAME_FIELD, ParameterControl::SELECTOR_FIELD,
                          ParameterControl::FIELD_2 };
    for (const int kind : kinds)
    {
        auto box = control (kind, 0, 100, 80, 40);
        box->setValueSilently (50);
        EXPECT_TRUE (box->isValueBox()) << kind;

        // A click (pressed and let go, the pointer moved less than a drag) asks for the selector.
        box->mouseDown (press (*box, 20, 20));
        // A one-pixel move stays below the drag distance, so the release counts as a click.
        box->mouseDrag (mouseAt (*box, { 21, 20 }, { 20, 20 }));
        box->mouseUp (mouseAt (*box, { 21, 20 }, { 20, 20 }));
        auto words = box->pending.takeAll();
        ASSERT_EQ (words.size(), 1) << kind;
        EXPECT_EQ (command::code (words[0]), command::OPEN_SELECTOR) << kind;
        EXPECT_EQ (box->getValue(), 50) << kind;

        // A drag moves it as a knob does (two pixels a step, up and right make more) and asks for nothing.
        box->mouseDown (press (*box, 20, 20));
        // 20 pixels up at two pixels a step: 50 becomes 60.
        box->mouseDrag (mouseAt (*box, { 20, 0 }, { 20, 20 }));
        box->mouseUp (mouseAt (*box, { 20, 0 }, { 20, 20 }));
        EXPECT_EQ (box->getValue(), 60) << kind;
        words = box->pending.takeAll();
        ASSERT_FALSE (words.empty()) << kind;
        for (const auto word : words)
            EXPECT_EQ (command::code (word), command::VALUE_CHANGED) << kind;

        // One notch down: 60 becomes 59.
        box->mouseWheelMove (press (*box, 20, 20), wheel (-1.0f));
        EXPECT_EQ (box->getValue(), 59) << kind;

        // A tiny range steps on a click instead.
        auto tiny = control (kind, 0, 2, 80, 40);
        // On range 0..2, a click steps 0 to 1 and reports it instead of asking for the selector.
        tiny->mouseDown (press (*tiny, 20, 20));
        tiny->mouseUp (press (*tiny, 20, 20));
        EXPECT_EQ (changesOf (*tiny), (std::vector<int> { 1 })) << kind;
    }
    for (const int kind : { ParameterControl::KNOB, ParameterControl::SWITCH, ParameterControl::LONG_FIELD, ParameterControl::FADER })
        EXPECT_FALSE (control (kind, 0, 100)->isValueBox()) << kind;
}

TEST_F (ParameterControlTest, ShiftDragsEveryDraggedKindAQuarterAsFast)
{
    // kind, range, where the drag starts and ends, the value before, the change without and with Shift.
    struct Case
    {
        int kind, max;
        juce::Point<float> from, to;
        int start, coarse, fine;
    };
    // clang-format off
    const Case cases[] = {
        { ParameterControl::KNOB, 127, { 30, 60 }, { 30, 20 }, 10, 20, 5 },        // two pixels a step
        { ParameterControl::SMALL_BOX, 127, { 20, 30 }, { 60, 30 }, 10, 20, 5 },
        { ParameterControl::FIELD, 127, { 20, 30 }, { 20, -10 }, 10, 20, 5 },
        { ParameterControl::FADER, 133, { 30, 100 }, { 30, 60 }, 40, 59, 10 },     // a pixel a step; the cap goes to the pointer (99)
        { ParameterControl::SLIDER, 109, { 90, 20 }, { 130, 20 }, 40, 20, 10 },    // the cap goes to the pointer (60)
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // One control per case, 200 × 200, so every start and end point lies inside it. Each case
        // runs twice from the same start value, first plain and then with Shift.
        auto dragged = control (c.kind, 0, c.max, 200, 200);
        for (const bool fine : { false, true })
        {
            dragged->setValueSilently (c.start);
            // Knob: 40 pixels up at two a step gives +20, and with Shift +5. Fader: without Shift
            // the cap goes to the pointer, so the value becomes 99 and the change is 59; with
            // Shift, 40 pixels at a quarter rate give +10.
            dragFrom (*dragged, c.from, c.to, fine);
            EXPECT_EQ (dragged->getValue() - c.start, fine ? c.fine : c.coarse) << "kind " << c.kind << (fine ? " with Shift" : "");
        }
    }
}

TEST_F (ParameterControlTest, ShiftPressedInTheMiddleOfADragGoesOnFromWhereTheValueIs)
{
    auto fader = control (ParameterControl::FADER, 0, 133, 60, 200);
    fader->mouseDown (press (*fader, 30, 100));
    fader->mouseDrag (mouseAt (*fader, { 30, 80 }, { 30, 100 }));
    // Whatever the plain 20-pixel drag produced becomes the base for the Shift part.
    const int coarse = fader->getValue();
    const auto shift = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier;
    fader->mouseDrag (mouseAt (*fader, { 30, 80 }, { 30, 100 }, 1, shift));
    EXPECT_EQ (fader->getValue(), coarse);   // no jump
    // 20 more pixels up at a pixel a step and a quarter rate: 20 / 4 = 5.
    fader->mouseDrag (mouseAt (*fader, { 30, 60 }, { 30, 100 }, 1, shift));
    EXPECT_EQ (fader->getValue(), coarse + 5);
}

TEST_F (ParameterControlTest, KnobDragStepsAndFrames)
{
    auto coarse = control (ParameterControl::KNOB, 0, 10, 70, 82);
    // Range 0..10 takes a step per 15 pixels, and range 0..127 a step per 2 pixels, as the
    // trailing comments state.
    coarse->mouseDown (press (*coarse, 30, 30));
    coarse->mouseDrag (mouseAt (*coarse, { 30, 0 }, { 30, 30 }));   // 30 pixels up
    EXPECT_EQ (coarse->getValue(), 2);                              // one step per 15 pixels

    auto fine = control (ParameterControl::KNOB, 0, 127, 70, 82);
    fine->mouseDown (press (*fine, 30, 30));
    fine->mouseDrag (mouseAt (*fine, { 40, 20 }, { 30, 30 }));   // 10 right, 10 up
    EXPECT_EQ (fine->getValue(), 10);                            // one step per 2 pixels
    fine->mouseUp (press (*fine, 40, 20));

    // Shift held: a quarter as far for the same drag.
    fine->setValueSilently (0);
    fine->mouseDown (press (*fine, 30, 30));
    fine->mouseDrag (mouseAt (*fine, { 40, 20 }, { 30, 30 }, 1, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    // 10 steps at a quarter rate would be 2.5; the result is 2.
    EXPECT_EQ (fine->getValue(), 2);
    fine->mouseUp (press (*fine, 40, 20));

    fine->setValueSilently (0);
    // The frame follows round(300 × value / 127 / 5.3). For 122: 288.2 / 5.3 ≈ 54.4, so 54. For
    // 64: 151.2 / 5.3 ≈ 28.5, so 29.
    EXPECT_EQ (fine->getFrame(), 0);
    fine->setValueSilently (122);
    EXPECT_EQ (fine->getFrame(), 54);
    fine->setValueSilently (64);
    EXPECT_EQ (fine->getFrame(), juce::roundToInt (300.0f * 64.0f / 127.0f / 5.3f));
}

TEST_F (ParameterControlTest, LinkedSendRepeatsWithTheSecondParameter)
{
    auto c = control (ParameterControl::FIELD, 0, 3);
    // Here the third address number 0 gives channel 1, where 2 gave channel 3. With linkedSend,
    // one click sends the run twice: the second time its last address number is 1.
    c->setAddress (1, 0, 0, 0, 3, 4, 0);
    c->linkedSend = true;
    c->mouseDown (press (*c, 5, 5));
    auto expected = parameterRun (1, { 1, 0, 3, 4, 0 }, 1);
    const auto second = parameterRun (1, { 1, 0, 3, 4, 1 }, 1);
    expected.insert (expected.end(), second.begin(), second.end());
    EXPECT_EQ (wire->take(), expected);
}

TEST_F (ParameterControlTest, TheValueSelectorSetsTheChosenValue)
{
    auto c = control (ParameterControl::LONG_FIELD, -1, 5, 200, 40);
    // Running setup again keeps the range -1..5, which the chooser lists as 7 rows.
    c->setup (7, "Chooser", -1, 5, 783);
    c->setValueSilently (3);
    ValueSelector chooser;
    chooser.setBounds (0, 0, 1024, 768);
    chooser.open (*c);
    ASSERT_TRUE (chooser.isOpen());
    EXPECT_EQ (chooser.getList().getCount(), 7);

    // The list carries -1 as 65535 in its 16-bit command value; it still arrives as -1.
    chooser.getList().select (0, true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (c->getValue(), -1);
    EXPECT_EQ (changesOf (*c), (std::vector<int> { -1 }));

    // Digit 4 then key 100 (Enter, as the comment below calls it) set 4. Key 201 moves to the next
    // value, 5; at the end of the list it changes nothing.
    for (const int key : { 4, 100 })
        chooser.pressKey (key);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (c->getValue(), 4);
    chooser.pressKey (201);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (c->getValue(), 5);
    chooser.pressKey (201);   // already at the end
    EXPECT_EQ (c->getValue(), 5);

    // Enter with nothing typed keeps the chosen value (it is not taken as 0).
    chooser.pressKey (100);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (c->getValue(), 5);

    // Digits stop at the widest value's length.
    for (const int key : { 9, 9, 9 })
        chooser.pressKey (key);
    // Only the first 9 is kept.
    EXPECT_EQ (chooser.getTypedNumber(), "9");

    // A press on the chooser itself closes it.
    chooser.mouseDown (press (chooser, 100, 100));
    EXPECT_FALSE (chooser.isOpen());
}
