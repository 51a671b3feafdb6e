/*
 * Exercises the kit's smaller widgets with synthetic events from Mouse.h and with snapshots of
 * their painting. The widgets covered are buttons and message boxes (with the order and safety of
 * their listener calls), the bank grids and their command words, SlotControl knobs, faders,
 * drawbars and toggles, the display parts, the search field's focus, ScaledView's fit, and
 * pictures drawn at screen scales. Widgets that queue commands are read through pending.takeAll()
 * and the command accessors; listener widgets are read through the small recording structs at the
 * top. Pixel checks compare createComponentSnapshot images, so they depend on the look the test
 * process installs.
 */
#include "browse/LibraryWidgets.h"
#include "model/ObjectType.h"
#include "support/FactoryFiles.h"
#include "support/Mouse.h"
#include "widgets/Displays.h"
#include "widgets/ProgramGrid.h"
#include "widgets/ScaledView.h"
#include "widgets/SearchField.h"
#include "widgets/ValueMenu.h"
#include "widgets/NameSlot.h"
#include "resources/Fonts.h"
#include "model/ValueFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Appends its tag to a shared vector on each click, so several logs together show which listener
// heard first.
struct ClickLog : KitButtonListener
{
    explicit ClickLog (std::vector<int>& o, int t)
        : order (o),
          tag (t)
    {}
    void buttonClicked (KitButton*, int) override { order.push_back (tag); }
    std::vector<int>& order;
    int tag;
};

// Records every word a SlotControl reports, in the order reported.
struct Reports : SlotControlListener
{
    void valueReported (SlotControl*, juce::int64 message) override { words.push_back (message); }
    std::vector<juce::int64> words;
};

// Counts change broadcasts; the progress bar test reads the count after each dispatch.
struct Changes : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
}

TEST (Buttons, PressReleaseAndListenerOrder)
{
    std::vector<int> order;
    ClickLog first (order, 1), second (order, 2);
    // The third argument true makes this button momentary. The checks show that listeners hear the
    // press itself and that the button never looks pressed.
    KitButton button ("OK", 5, true, 12.0f, 20);
    button.setBounds (0, 0, 80, 30);
    button.addListener (&first);
    button.addListener (&second);
    button.addListener (&first);   // a listener is added once

    button.mouseDown (press (button, 10, 10));
    EXPECT_FALSE (button.isPressed());                // momentary: no pressed look
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));   // last registered first

    KitButton onRelease ("GO", 6, false, 12.0f, 20);
    onRelease.setBounds (0, 0, 80, 30);
    // This button is not momentary and notifies on release. A press only shows it pressed. A
    // release at x 90, outside its 80 × 30 bounds, sends nothing. A release at x -1 falls within
    // the two-pixel allowance and counts.
    onRelease.notifyOnRelease = true;
    onRelease.addListener (&first);
    order.clear();
    onRelease.mouseDown (press (onRelease, 10, 10));
    EXPECT_TRUE (order.empty());
    EXPECT_TRUE (onRelease.isPressed());
    onRelease.mouseUp (mouseAt (onRelease, { 90, 10 }, { 10, 10 }));   // released outside
    EXPECT_TRUE (order.empty());
    onRelease.mouseDown (press (onRelease, 10, 10));
    onRelease.mouseUp (mouseAt (onRelease, { -1, 5 }, { 10, 10 }));   // the two-pixel allowance
    EXPECT_EQ (order, std::vector<int> { 1 });
    EXPECT_FALSE (onRelease.isPressed());
}

TEST (Buttons, AListenerMayDeleteTheButtonItIsToldAbout)
{
    // The owner closes the popup from the click (the last registered hears first);
    // the listener registered before it hears nothing from a button that is gone.
    struct Closer : KitButtonListener
    {
        void buttonClicked (KitButton*, int) override
        {
            ++heard;
            button.reset();
        }
        std::unique_ptr<KitButton> button;
        int heard = 0;
    } closer;
    std::vector<int> order;
    ClickLog earlier (order, 1);

    closer.button = std::make_unique<KitButton> ("CLOSE", 1, true, 12.0f, 20);
    closer.button->setBounds (0, 0, 80, 30);
    closer.button->addListener (&earlier);
    closer.button->addListener (&closer);
    // The button calls listeners last registered first, so closer destroys the button and earlier
    // is never called. The button must not touch its own state or its listener list after the call
    // that deleted it.
    closer.button->mouseDown (press (*closer.button, 10, 10));
    EXPECT_EQ (closer.heard, 1);
    EXPECT_EQ (closer.button, nullptr);
    EXPECT_TRUE (order.empty());
}

TEST (MessageBox, ItsListenerMayDeleteItFromItsOwnButton)
{
    // A question closed by its own OK: the box and the button it was pressed on go at once.
    struct Owner : MessageBoxListener
    {
        void messageConfirmed (MessageBox*, int) override
        {
            ++confirmed;
            box.reset();
        }
        void messageCancelled (MessageBox*, int) override
        {
            ++cancelled;
            box.reset();
        }
        void messageTimedOut (MessageBox*, int) override {}
        std::unique_ptr<MessageBox> box;
        int confirmed = 0, cancelled = 0;
    } owner;

    // Each pass builds a new box. OK in the first pass and Cancel in the second each delete the
    // box from inside the listener, which must leave owner.box null.
    for (const bool ok : { true, false })
    {
        owner.box = std::make_unique<MessageBox> ("Sure?", 3, 0, 0, 400, 200);
        owner.box->addListener (&owner);
        auto& button = ok ? owner.box->getOkButton() : owner.box->getCancelButton();
        button.mouseDown (press (button, 5, 5));
        EXPECT_EQ (owner.box, nullptr);
    }
    EXPECT_EQ (owner.confirmed, 1);
    EXPECT_EQ (owner.cancelled, 1);
}

TEST (ProgressBar, FullBarBroadcastsInsteadOfRepainting)
{
    // Five segments. The change message goes out only once progress reaches 5;
    // dispatchPendingMessages delivers it at once instead of through the message loop.
    SegmentedProgressBar bar (5, 200, 30);
    Changes changes;
    bar.addChangeListener (&changes);
    bar.setProgress (4);
    bar.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 0);
    bar.setProgress (5);
    bar.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
}

TEST (MessageBox, ButtonsAndTimeOutReachTheListener)
{
    struct Answers : MessageBoxListener
    {
        void messageConfirmed (MessageBox*, int code) override { log += "ok" + juce::String (code); }
        void messageCancelled (MessageBox*, int code) override { log += "cancel" + juce::String (code); }
        void messageTimedOut (MessageBox*, int code) override { log += "timeout" + juce::String (code); }
        juce::String log;
    } answers;

    MessageBox box ("Sure?", 9, 0, 0, 400, 200);
    box.addListener (&answers);
    box.getOkButton().mouseDown (press (box.getOkButton(), 5, 5));
    box.getCancelButton().mouseDown (press (box.getCancelButton(), 5, 5));
    // Calls the time-out directly rather than waiting for the timer. Each of the three answers
    // carries the box's code 9.
    box.timerCallback();
    EXPECT_EQ (answers.log, "ok9cancel9timeout9");
    // The OK button sits at x (400 - 180) / 2 = 110.
    EXPECT_EQ (box.getOkButton().getX(), (400 - 180) / 2);
}

//==============================================================================
class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Five rows of 43 pixels, 400 pixels wide.
        grid.setSize (400, 43 * 5);
        // The grid's words come out with target 11 × 16 + 3 and arg 11, so in channelTarget's
        // terms 11 is the kind and 3 the channel.
        grid.setIds (3, 11);
        grid.loadIds (BankIndex::LIST_EXISTING, 0);
    }

    // Drains pending and keeps only each word's code, in order.
    std::vector<int> codes()
    {
        std::vector<int> list;
        for (const auto w : grid.pending.takeAll())
            list.push_back (command::code (w));
        return list;
    }

    // Declared before grid, so it is built first; grid is constructed with its address.
    BankIndex bank = factoryIndex (typeProgram);
    BankGrid grid { &bank };
};

// channelTarget packs the kind above a 4-bit channel: 11 × 16 + 15 = 191 = 0xBF. Kind 114 gives
// 1824, which is more than a byte, and still splits back into 114 and 0.
TEST (CommandWordTarget, TheKindAndTheChannelComeBackOutAsTheyWentIn)
{
    // A program (kind 11) on channel 16 is 0xBF, as the browsers and editors have always sent it.
    const auto word = command::make (command::SELECTED, 0, command::channelTarget (11, 15), 5);
    EXPECT_EQ (command::target (word), 0xBF);
    EXPECT_EQ (command::targetKind (word), 11);
    EXPECT_EQ (command::targetChannel (word), 15);
    const auto multi = command::make (command::CLOSE, 0, command::channelTarget (114, 0), 0);
    EXPECT_EQ (command::targetKind (multi), 114);
    EXPECT_EQ (command::targetChannel (multi), 0);
    EXPECT_EQ (command::value (multi), 0);
}

TEST_F (GridTest, SelectionAndItsCommands)
{
    // The factory program index gives 1141 rows, and nothing is selected before a press.
    ASSERT_EQ (grid.getRowCount(), 1141);
    EXPECT_EQ (grid.getSelectedRow(), -1);

    // y 91 falls in row 2 at 43 pixels a row, and row 2 holds id 3. The press queues one word:
    // code 7, arg 11, with the id as its value.
    grid.mouseDown (press (grid, 50, 43 * 2 + 5));
    EXPECT_EQ (grid.getSelectedId(), 3);
    const auto words = grid.pending.takeAll();
    ASSERT_EQ (words.size(), 1);
    EXPECT_EQ (command::code (words[0]), 7);
    EXPECT_EQ (command::arg (words[0]), 11);
    EXPECT_EQ (command::target (words[0]), 11 * 16 + 3);
    EXPECT_EQ (command::value (words[0]), 3);

    // Stepping moves one row on, to id 4, and queues another code 7.
    grid.stepSelection (1);
    EXPECT_EQ (grid.getSelectedId(), 4);
    EXPECT_EQ (codes(), std::vector<int> { 7 });

    // Id 2045 sits at row 1138. To show it, the top row becomes 1134, which makes it the last of
    // the five visible rows. The selection queues code 14, then 7.
    grid.selectId (2045, true);
    EXPECT_EQ (grid.getSelectedId(), 2045);
    EXPECT_EQ (grid.getTopRow(), 1138 - 4);   // row 1138 scrolled into view at the bottom
    EXPECT_EQ (codes(), (std::vector<int> { 14, 7 }));

    grid.selectId (5000, true);   // not listed: nothing
    EXPECT_EQ (grid.getSelectedId(), 2045);
    EXPECT_TRUE (codes().empty());

    // A right press on the top row queues code 7, then 91. A double click then queues only 13.
    grid.mouseDown (mouseAt (grid, { 50, 10 }, { 50, 10 }, 1, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (codes(), (std::vector<int> { 7, 91 }));
    grid.mouseDoubleClick (press (grid, 50, 10));
    EXPECT_EQ (codes(), std::vector<int> { 13 });

    // Loading another list clears the selection and scrolls back to the top.
    grid.loadIds (BankIndex::LIST_CATEGORY, 4);
    EXPECT_EQ (grid.getSelectedRow(), -1);
    EXPECT_EQ (grid.getTopRow(), 0);
}

TEST_F (GridTest, PressesBelowTheRowsAndInTheScrollStrip)
{
    // With only ids 1 and 2, y 200 is row 4, past the end of the list, so the press picks the last
    // id.
    grid.setIdList ({ 1, 2 });
    grid.mouseDown (press (grid, 50, 200));
    EXPECT_EQ (grid.getSelectedId(), 2);   // below the last row: the last row

    grid.loadIds (BankIndex::LIST_EXISTING, 0);
    // x 390 lies in the scroll strip at the right edge. A press there pages down by the five
    // visible rows, moving the top row from 0 to 5; one notch up then goes back one row, to 4.
    grid.mouseDown (press (grid, 390, 200));
    EXPECT_EQ (grid.getSelectedRow(), -1);   // the strip never selects
    EXPECT_EQ (grid.getTopRow(), 5);         // it pages down
    grid.mouseUp (press (grid, 390, 200));
    grid.mouseWheelMove (press (grid, 50, 50), wheel (1.0f));
    EXPECT_EQ (grid.getTopRow(), 4);
    grid.mouseWheelMove (press (grid, 50, 50), wheel (0.0f));   // sideways, or between notches
    EXPECT_EQ (grid.getTopRow(), 4);
}

TEST (ListWheel, EveryListMovesOneRowForEachNotch)
{
    // What the desktop reports for one notch of a mouse wheel, turned towards the player.
    const auto notchDown = wheel (-50.0f / 256.0f), notchUp = wheel (50.0f / 256.0f), between = wheel (0.0f);
    juce::StringArray texts;
    juce::Array<int> values;
    for (int k = 1; k <= 40; ++k)
    {
        texts.add ("Row " + juce::String (k));
        values.add (k);
    }
    // A grid without a bank works from the id list it is given directly.
    BankGrid grid (nullptr);
    grid.setIdList (values);
    ValueList items;
    items.setItems (texts, values);
    ArrangementRows rows;
    rows.setNames (texts);

    struct List
    {
        const char* name;
        juce::Component& component;
        std::function<int()> topRow;
    };
    // Each list is 240 pixels high over 40 rows. Down, down, a zero delta and up must leave the
    // top row at 1, however small the deltas are.
    for (const auto& list :
         { List { "bank grid", grid, [&grid] { return grid.getTopRow(); } }, List { "value list", items, [&items] { return items.getTopRow(); } },
           List { "arrangement rows", rows, [&rows] { return rows.getTopRow(); } } })
    {
        list.component.setSize (300, 240);
        // The zero-delta event sits between the notches and must move nothing.
        for (const auto* event : { &notchDown, &notchDown, &between, &notchUp })
            list.component.mouseWheelMove (press (list.component, 50, 50), *event);
        EXPECT_EQ (list.topRow(), 1) << list.name;
    }
}

TEST (GridTexts, IdsHaveFourDigits)
{
    // idText pads ids to four digits, and 8191 already has four. An unknown category name gives
    // -999.
    EXPECT_EQ (BankGrid::idText (7), "0007");
    EXPECT_EQ (BankGrid::idText (123), "0123");
    EXPECT_EQ (BankGrid::idText (8191), "8191");
    BankGrid grid (nullptr);
    EXPECT_EQ (grid.categoryIndex ("ORGAN"), 3);
    EXPECT_EQ (grid.categoryIndex ("NOPE"), -999);
}

TEST (ProgramGridTest, DoubleClickTellsTheListeners)
{
    struct Events : ProgramGridListener
    {
        void gridEvent (ProgramGrid*, int event, int id) override { seen.emplace_back (event, id); }
        std::vector<std::pair<int, int>> seen;
    } events;

    auto bank = factoryIndex (typeProgram);
    // Id 2 lies under y 50. The double click reaches the listeners as one event (15, 2), and
    // nothing is queued beyond the press's code 7.
    ProgramGrid grid (&bank);
    grid.setSize (400, 200);
    grid.addListener (&events);
    grid.loadIds (BankIndex::LIST_EXISTING, 0);
    grid.mouseDown (press (grid, 50, 50));
    grid.mouseDoubleClick (press (grid, 50, 50));
    ASSERT_EQ (events.seen.size(), 1u);
    EXPECT_EQ (events.seen[0], std::make_pair (15, 2));
    EXPECT_EQ (grid.pending.size(), 1);   // the press's 7 only
}

//==============================================================================
TEST (ListenerControl, DragsTogglesAndWheel)
{
    Reports reports;
    // A 50 × 70 knob on 0..127. With setIds (4, 2, 5), its reports carry target 2 × 16 + 5 = 37.
    SlotControl knob;
    knob.configure (4, "", 0, 0, 50, 70, 0, 127, SlotControl::KNOB);
    knob.setIds (4, 2, 5);
    knob.addListener (&reports);
    knob.setValue (100, "100");

    knob.mouseDown (press (knob, 20, 20));
    // One pixel right is half of a two-pixel step and reports nothing. Ten pixels make 5 steps, so
    // 100 becomes 105, reported as DRAGGED.
    knob.mouseDrag (mouseAt (knob, { 21, 20 }, { 20, 20 }));   // half a step: nothing
    EXPECT_TRUE (reports.words.empty());
    knob.mouseDrag (mouseAt (knob, { 30, 20 }, { 20, 20 }));
    ASSERT_EQ (reports.words.size(), 1u);
    EXPECT_EQ (command::code (reports.words[0]), SlotControl::DRAGGED);
    EXPECT_EQ (command::target (reports.words[0]), 2 * 16 + 5);
    EXPECT_EQ (knob.getValue(), 105);
    knob.mouseUp (mouseAt (knob, { 30, 20 }, { 20, 20 }));

    // With Shift the same drag moves it a quarter as far, on this knob and on the editors' value controls.
    knob.mouseDown (press (knob, 20, 20));
    // With Shift, 5 steps at a quarter rate are 1.25, so 105 becomes 106.
    knob.mouseDrag (mouseAt (knob, { 30, 20 }, { 20, 20 }, 1, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (knob.getValue(), 106);
    knob.mouseUp (mouseAt (knob, { 30, 20 }, { 20, 20 }));

    knob.setValue (127, "127");
    // At the maximum 127, a notch up leaves the value unchanged.
    knob.mouseWheelMove (press (knob, 1, 1), wheel (1.0f));
    EXPECT_EQ (knob.getValue(), 127);

    SlotControl toggle;
    // A MIN_MAX_TOGGLE flips between its bounds 3 and 9 on each press and reports TOGGLED.
    toggle.configure (1, "", 0, 0, 48, 20, 3, 9, SlotControl::MIN_MAX_TOGGLE);
    toggle.addListener (&reports);
    toggle.setValue (3, "");
    toggle.mouseDown (press (toggle, 5, 5));
    EXPECT_EQ (toggle.getValue(), 9);
    toggle.mouseDown (press (toggle, 5, 5));
    EXPECT_EQ (toggle.getValue(), 3);
    EXPECT_EQ (command::code (reports.words.back()), SlotControl::TOGGLED);

    SlotControl fresh;
    fresh.configure (0, "", 0, 0, 40, 178, 0, 127, SlotControl::FADER);
    EXPECT_EQ (fresh.getValue(), -1);   // min - 1: no value yet
}

TEST (ListenerControl, ShiftDragsKnobsFadersAndDrawbarsAQuarterAsFast)
{
    // A style sized to one value per pixel (two pixels a knob step), a 40-pixel drag the way it grows from 50,
    // and the change without Shift (a fader's or drawbar's value goes to the pointer's place) and with it.
    struct Case
    {
        // The height sizes the travel so that a fader or drawbar has one value per pixel; dy is
        // the drag measured from y 60.
        int style, height;
        float dy;
        int coarse, fine;
    };
    // clang-format off
    const Case cases[] = {
        { SlotControl::KNOB, 80, -40.0f, 20, 5 },
        { SlotControl::FADER, 100 + 30, -40.0f, 40, 10 },                        // to 90 at y = 20
        { SlotControl::DRAWBAR, 100 + SlotControl::DRAWBAR_TOP, 40.0f, 26, 10 },     // to 76 at y = 100
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SlotControl control;
        control.configure (1, "", 0, 0, 40, c.height, 0, c.style == SlotControl::KNOB ? 127 : 100, c.style);
        Reports reports;
        control.addListener (&reports);
        for (const bool fine : { false, true })
        {
            control.setValue (50, "50");
            const juce::Point<float> from (20.0f, 60.0f);   // on a fader's cap
            // Knob: 40 pixels at two a step give +20, and with Shift +5. Fader: the cap goes to
            // the pointer at y 20, value 90, so +40; with Shift, 40 / 4 = 10. Drawbar: pulled down
            // to y 100 it reaches 76, so +26; with Shift, again +10.
            dragFrom (control, from, from.translated (0.0f, c.dy), fine);
            EXPECT_EQ (control.getValue() - 50, fine ? c.fine : c.coarse) << "style " << c.style << (fine ? " with Shift" : "");
        }
        ASSERT_FALSE (reports.words.empty());
        EXPECT_EQ (command::code (reports.words.back()), SlotControl::DRAGGED);
    }
}

TEST (ListenerControl, LabelledFieldsAndKnobsDrawTheirLabel)
{
    // The same control with and without a label: the label's line must differ.
    struct Case
    {
        int style, width, height;
        const char* text;
    };
    // One field and one knob, each drawn once with an empty label and once with "Insert". More
    // than 20 differing pixels in the top 12 rows show that the label is painted.
    for (const auto& c : { Case { SlotControl::NAME, 54, 26, "1874 Soft Hall Large" }, Case { SlotControl::KNOB, 54, 76, "< 0 >" } })
    {
        auto snapshot = [&c] (const char* label)
        {
            SlotControl control;
            control.configure (0, label, 0, 0, c.width, c.height, 0, 2048, c.style);
            control.setValue (1874, c.text);
            return control.createComponentSnapshot (control.getLocalBounds(), true, 1.0f);
        };
        const auto plain = snapshot (""), labelled = snapshot ("Insert");
        int differing = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < c.width; ++x)
                differing += plain.getPixelAt (x, y) != labelled.getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (differing, 20) << c.style;
    }
}

TEST (NameDisplay, MouseCodes)
{
    // Presses in different places on the 230 × 110 display give codes 501, 502 and 503. The
    // release after the press at 10, 10 gives 506. With inputMode set, the press at 10, 40 gives
    // 507 instead of 502.
    NameDisplay lcd (0, 230, 110);
    lcd.mouseDown (press (lcd, 10, 40));
    EXPECT_EQ (lcd.getMouseCode(), 502);
    lcd.mouseDown (press (lcd, 70, 10));
    EXPECT_EQ (lcd.getMouseCode(), 503);
    lcd.mouseDown (press (lcd, 10, 10));
    EXPECT_EQ (lcd.getMouseCode(), 501);
    lcd.mouseUp (press (lcd, 10, 10));
    EXPECT_EQ (lcd.getMouseCode(), 506);
    lcd.inputMode = true;
    lcd.mouseDown (press (lcd, 10, 40));
    EXPECT_EQ (lcd.getMouseCode(), 507);

    // The display names a category as the browser's filters do.
    struct Line
    {
        int category, sub;
        const char* text;
    };
    // Sub 0 gives the category name alone, and a named sub adds ": name". Category 6 with sub 1
    // shows just "PADS". Category 25 shows its number.
    for (const auto& c :
         { Line { 5, 0, "STRINGS" }, Line { 5, 1, "STRINGS: Mellotron" }, Line { 8, 0, "BRASS / WIND" }, Line { 9, 0, "ENSEMBLE" },
           Line { 11, 2, "GUITAR / BASS: Guitar" }, Line { 14, 0, "FM" }, Line { 4, 2, "ORGAN: British Combo" }, Line { 6, 1, "PADS" }, Line { 25, 0, "25" } })
        EXPECT_EQ (NameDisplay::categoryLine (c.category, c.sub), c.text) << c.category << "/" << c.sub;
    // Categories 0..15 each match categoryName and have short names of six characters or fewer.
    for (int category = 0; category <= 15; ++category)
    {
        EXPECT_EQ (NameDisplay::categoryLine (category, 0), juce::String (categoryName (category)));
        EXPECT_LE (categoryShortName (category).size(), 6u) << category;
    }
    EXPECT_EQ (NameDisplay::tileFor (7, 3), juce::Point<int> (8, 0));
    EXPECT_EQ (NameDisplay::tileFor (1, 4), juce::Point<int> (1, 3));
    EXPECT_EQ (NameDisplay::tileFor (5, 1), juce::Point<int> (9, 1));
}

TEST (DataWheel, WrapsAndKeepsItsDirection)
{
    DataWheel knob;
    // Positions form a circle: up from 35 wraps to 0, and down from 0 wraps back to 35. The
    // direction records the sign of the last move.
    knob.setPosition (35);
    knob.mouseWheelMove (press (knob, 1, 1), wheel (1.0f));
    EXPECT_EQ (knob.getPosition(), 0);
    EXPECT_EQ (knob.getDirection(), 1);
    knob.mouseWheelMove (press (knob, 1, 1), wheel (-1.0f));
    EXPECT_EQ (knob.getPosition(), 35);
    EXPECT_EQ (knob.getDirection(), -1);
}

TEST (Wheels, SpringBackToTheMiddle)
{
    PitchModWheel pitch (64.0f, true);
    // A 40-pixel drag up from the centre 64 gives 104. Releasing returns the wheel to 64, and 64 ×
    // 128 = 8192.
    pitch.mouseDown (press (pitch, 10, 60));
    pitch.mouseDrag (mouseAt (pitch, { 10, 20 }, { 10, 60 }));
    EXPECT_FLOAT_EQ (pitch.getValue(), 104.0f);
    pitch.mouseUp (press (pitch, 10, 20));
    EXPECT_FLOAT_EQ (pitch.getValue(), 64.0f);   // the centre: 64 × 128 is pitch bend 8192 exactly
    EXPECT_EQ (pitch.getPitchBend(), 8192);

    PitchModWheel modulation (0.0f, false);
    // A downward notch at the minimum 0 leaves the modulation wheel at 0. Set to 127, it shows
    // frame 34.
    modulation.mouseWheelMove (press (modulation, 1, 1), wheel (-1.0f));
    EXPECT_FLOAT_EQ (modulation.getValue(), 0.0f);
    modulation.setValue (127.0f, false);
    EXPECT_EQ (modulation.getFrame(), 34);
}

TEST (LevelMeter, KeepsTheHigherLevel)
{
    LevelMeter meter;
    // raise keeps the higher level: 40 after 90 leaves 90, while 100 replaces it.
    meter.raise (90);
    meter.raise (40);
    EXPECT_EQ (meter.getLevel(), 90);
    meter.raise (100);
    EXPECT_EQ (meter.getLevel(), 100);
}

TEST (ValueMenus, OfferEveryValueWithAText)
{
    juce::PopupMenu menu;
    // Item ids are 1000 plus the value. Format 318 writes 0 and 1 as NO and YES.
    valuemenu::addValues (menu, 0, 3, [] (int v) { return juce::String (valueformat::formatValue (v, 318)); });
    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().text);
    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>> { { 1000, "NO" }, { 1001, "YES" }, { 1002, "2" }, { 1003, "3" } }));

    juce::PopupMenu empty;
    // Under format 650, no value from 0 to 5 becomes an item.
    valuemenu::addValues (empty, 0, 5, [] (int v) { return juce::String (valueformat::formatValue (v, 650)); });
    EXPECT_EQ (empty.getNumItems(), 0);
}

TEST (Look, ArialIsTheEmbeddedFaceEverywhere)
{
    // The look hands out the embedded Liberation Sans for "Arial": widths follow its metrics, not the machine's fonts.
    const auto regular = embeddedSansRegular();
    // The embedded face is built directly from its data. "Arial" at 14 must measure the same as it
    // and carry the same typeface name, and bold must measure wider.
    const juce::Font embedded (juce::Typeface::createSystemTypefaceFor (regular.data, regular.size));
    const juce::Font arial ("Arial", 14.0f, juce::Font::plain);
    EXPECT_FLOAT_EQ (arial.getStringWidthFloat ("VELMORAN ZK7: ON-LINE"), embedded.withHeight (14.0f).getStringWidthFloat ("VELMORAN ZK7: ON-LINE"));
    EXPECT_EQ (arial.getTypefacePtr()->getName(), embedded.getTypefacePtr()->getName());
    EXPECT_GT (juce::Font ("Arial", 14.0f, juce::Font::bold).getStringWidthFloat ("PROGRAM"), arial.getStringWidthFloat ("PROGRAM"));
}

TEST (Look, ALitButtonIsOutlinedInBlue)
{
    KitButton button ("PROGRAM", 301, false, 13.0f, 36);
    button.setBounds (0, 0, 96, 44);
    // Pixel (48, 4) near the top edge is grey while the button is unlit and blue once it is lit.
    // Pixel (48, 10), further in, is dark.
    auto image = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (48, 4), juce::Colour (0xFF7E7E7E));
    button.setLit (true);
    image = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (48, 4), juce::Colour (0xFF0063E8));
    EXPECT_EQ (image.getPixelAt (48, 10), juce::Colour (0xFF292929));
}

TEST (NameSlots, TwoLineBreaking)
{
    struct Case
    {
        const char* name;
        const char* line1;
        const char* line2;
    };
    // clang-format off
    const Case cases[] = {
        { "Standard Grand", "Standard", "Grand" },
        { "Big Hall Strings Pad", "Big Hall", "Strings Pad" },          // spaces at 3 and 7: the second one
        { "Ab Cd Efghijklm", "Ab Cd", "Efghijklm" },                    // spaces at 2 and 5
        { "Mo Tubular", "Mo", "Tubular" },                              // no second space: the first
        { "Short", "Short", "" },                                       // nine or fewer characters
        { "Nospacesatallhere", "Nospacesatallhere", "" },
        { "Dyn 9ft Grand       ", "Dyn 9ft", "Grand" },                 // a padded bank name
        { "Warm Grand          ", "Warm", "Grand" },                    // padding is no word break
        { "Organ     ", "Organ", "" },
        { "Twenty Characters Xy", "Twenty", "Characters Xy" },          // the last character stays
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The cases fix where breakName splits. Trailing padding is trimmed first, a name of nine
        // characters or fewer stays on one line, and a name with no space stays whole however long
        // it is.
        const auto [line1, line2] = NameSlot::breakName (c.name);
        EXPECT_EQ (line1, c.line1) << c.name;
        EXPECT_EQ (line2, c.line2) << c.name;
    }
}

TEST (NameSlots, AClickAsksForTheChannel)
{
    NameSlot slot (NameSlot::FULL, 3);
    // A press and release on a FULL slot for channel 3 queue one word: code 12, target 0xB3 = 11 ×
    // 16 + 3. This is the same kind-11 packing as in the CommandWordTarget example.
    slot.mouseDown (press (slot, 5, 5));
    slot.mouseUp (press (slot, 5, 5));
    const auto words = slot.pending.takeAll();
    ASSERT_EQ (words.size(), 1);
    EXPECT_EQ (command::code (words[0]), 12);
    EXPECT_EQ (command::target (words[0]), 0xB3);
}

TEST (ListenerControl, ADrawbarShowsItsNumberOnlyWhileItIsPulled)
{
    SlotControl drawbar;
    drawbar.configure (0, "16'", 0, 0, 40, 160, 0, 127, SlotControl::DRAWBAR);
    drawbar.setValue (40, "40");
    // Snapshots only the strip above the drawbar, DRAWBAR_TOP pixels high.
    const auto top = [&drawbar] { return drawbar.createComponentSnapshot ({ 0, 0, 40, SlotControl::DRAWBAR_TOP }); };
    const auto differ = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };
    // Pulled down 30 pixels while held. The strip is captured before the release and again after
    // it, and the value does not change in between.
    drawbar.mouseDown (press (drawbar, 20, 60));
    drawbar.mouseDrag (mouseAt (drawbar, { 20.0f, 90.0f }, { 20.0f, 60.0f }));
    const int pulledTo = drawbar.getValue();
    const auto pulled = top();
    drawbar.mouseUp (mouseAt (drawbar, { 20.0f, 90.0f }, { 20.0f, 60.0f }));
    ASSERT_EQ (drawbar.getValue(), pulledTo);
    const auto released = top();
    EXPECT_TRUE (differ (pulled, released)) << "the same drawbar, held and let go, looks the same above it: no number while pulled";

    // A drawbar set to the same value without any press must look, above the bar, like the
    // released one.
    SlotControl resting;   // at the same place, never touched
    resting.configure (0, "16'", 0, 0, 40, 160, 0, 127, SlotControl::DRAWBAR);
    resting.setValue (pulledTo, juce::String (pulledTo));
    EXPECT_FALSE (differ (resting.createComponentSnapshot ({ 0, 0, 40, SlotControl::DRAWBAR_TOP }), released)) << "the number stays after the release";
}

TEST (ListenerControl, ADrawbarsNumberStandsOutFromEveryKnobAndShaftWhileItIsPulled)
{
    // The number's pixels are those that turn bright while the drawbar is held; what lies between
    // them, inside the number's box, must be far darker, whatever the drawbar's colour and length.
    const auto brightness = [] (juce::Colour c) { return (c.getRed() + c.getGreen() + c.getBlue()) / (3.0f * 255.0f); };
    // Three pictures at three values make nine drawbars. A press at 17, 100 holds each one, so the
    // strip can be compared held and released.
    for (const auto picture : { pictures::Id::drawbarBrown, pictures::Id::drawbarWhite, pictures::Id::drawbarBlack })
        for (const int value : { 0, 64, 127 })
        {
            SlotControl drawbar;
            drawbar.configure (0, {}, 0, 0, 35, 178, 0, 127, SlotControl::DRAWBAR);
            drawbar.drawbarPicture = picture;
            drawbar.setValue (value, juce::String (value));
            const juce::Rectangle<int> top (0, 0, 35, SlotControl::DRAWBAR_TOP);
            const auto released = drawbar.createComponentSnapshot (top);
            drawbar.mouseDown (press (drawbar, 17, 100));
            const auto held = drawbar.createComponentSnapshot (top);
            drawbar.mouseUp (press (drawbar, 17, 100));

            juce::Rectangle<int> numberBox;
            std::vector<juce::Point<int>> number;
            // The number is made of the pixels that change between released and held and are
            // brighter than 0.7. numberBox grows to their bounding box.
            for (int y = 0; y < top.getHeight(); ++y)
                for (int x = 0; x < top.getWidth(); ++x)
                    if (held.getPixelAt (x, y) != released.getPixelAt (x, y) && brightness (held.getPixelAt (x, y)) > 0.7f)
                    {
                        number.push_back ({ x, y });
                        numberBox = numberBox.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : numberBox.getUnion ({ x, y, 1, 1 });
                    }
            ASSERT_FALSE (number.empty()) << "no number while held";
            // Sums the brightness of the number's pixels and, separately, of the other pixels
            // inside its box.
            float numberLight = 0.0f, aroundLight = 0.0f;
            int around = 0;
            for (int y = numberBox.getY(); y < numberBox.getBottom(); ++y)
                for (int x = numberBox.getX(); x < numberBox.getRight(); ++x)
                {
                    const float b = brightness (held.getPixelAt (x, y));
                    if (std::find (number.begin(), number.end(), juce::Point<int> (x, y)) != number.end())
                        numberLight += b;
                    else
                    {
                        aroundLight += b;
                        ++around;
                    }
                }
            ASSERT_GT (around, 0);
            // The number's mean brightness must exceed that of the rest of its box by more than
            // 0.55.
            EXPECT_GT (numberLight / (float) number.size() - aroundLight / (float) around, 0.55f) << "picture " << (int) picture << " pulled to " << value;
        }
}

TEST (SearchFieldTest, ShowsPlainlyWhileItHasTheKeys)
{
    SearchField field;
    const auto idle = field.findColour (juce::TextEditor::backgroundColourId);
    const auto idleFrame = field.findColour (juce::TextEditor::outlineColourId);
    EXPECT_FALSE (field.hasKeys());
    // Gaining focus changes both the background and the outline colour; losing focus restores the
    // background.
    field.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE (field.hasKeys());
    EXPECT_NE (field.findColour (juce::TextEditor::backgroundColourId), idle);
    EXPECT_NE (field.findColour (juce::TextEditor::outlineColourId), idleFrame);
    field.focusLost (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (field.hasKeys());
    EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), idle);
}

TEST (SearchFieldTest, AClickAnywhereElseGivesTheKeysBack)
{
    // Keyboard focus needs a display: this runs under Xvfb with the window tests, not in the display-less sanitizer runs.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    // A page that takes the keys when the field gives them back, with the field and a button on it.
    juce::Component page;
    page.setWantsKeyboardFocus (true);
    SearchField field;
    juce::TextButton button ("LIST");
    button.setWantsKeyboardFocus (false);   // as the window's own buttons: a click does not move the keys
    page.addAndMakeVisible (field);
    page.addAndMakeVisible (button);
    field.setBounds (10, 10, 200, 30);
    button.setBounds (10, 60, 100, 30);
    page.setBounds (0, 0, 300, 120);
    page.addToDesktop (0);
    page.setVisible (true);
    auto* peer = page.getPeer();
    ASSERT_NE (peer, nullptr);

    // Sends a left press and, one millisecond later, a release through the peer, so the events
    // take the desktop's route.
    const auto click = [peer] (juce::Point<float> at)
    {
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, 0.0f, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, juce::MouseInputSource::defaultPressure, 0.0f, now + 1);
    };
    click ({ 50.0f, 25.0f });
    EXPECT_TRUE (field.hasKeys());
    click ({ 120.0f, 25.0f });   // inside the field again
    EXPECT_TRUE (field.hasKeys());
    // The button takes no focus, so the page, which wants it, receives the keys the field gives
    // up.
    click ({ 50.0f, 75.0f });   // the button
    EXPECT_FALSE (field.hasKeys());
    EXPECT_TRUE (page.hasKeyboardFocus (false));
    page.removeFromDesktop();
}

TEST (ScaledViewTest, TheContentScalesUniformlyCentredAndKeepsItsOwnCoordinates)
{
    auto content = std::make_unique<juce::Component>();
    auto* inner = new juce::Component();
    inner->setBounds (100, 50, 20, 10);
    content->addAndMakeVisible (inner);
    auto* contentPointer = content.get();
    // The view takes ownership of content, which is designed at 1024 × 768. contentPointer and
    // inner stay usable as plain pointers for the checks.
    ScaledView view (std::move (content), 1024, 768);
    view.setVisible (true);

    struct Case
    {
        int width, height;
        float scale;
        juce::Point<float> origin;
    };
    // clang-format off
    const Case cases[] = {
        { 1024, 768, 1.0f, { 0.0f, 0.0f } },
        { 2048, 1536, 2.0f, { 0.0f, 0.0f } },
        { 2048, 1000, 1000.0f / 768.0f, { (2048.0f - 1024.0f * 1000.0f / 768.0f) / 2.0f, 0.0f } },   // bars left and right
        { 1280, 1200, 1.25f, { 0.0f, (1200.0f - 960.0f) / 2.0f } },                                      // bars above and below
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The scale is the smaller of width / 1024 and height / 768, and the content is centred on
        // the other axis. 2048 × 1000 gives 1000 / 768 ≈ 1.302 and a left bar of (2048 - 1333.3) /
        // 2 ≈ 357.3. 1280 × 1200 gives 1.25 and a top bar of (1200 - 960) / 2 = 120.
        view.setSize (c.width, c.height);
        EXPECT_FLOAT_EQ (view.getScale(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ (contentPointer->getBounds(), juce::Rectangle<int> (0, 0, 1024, 768));   // laid out as designed
        // A point of the inner component, as the view sees it, is where the scale puts it.
        const auto seen = view.getLocalPoint (inner, juce::Point<float> (0.0f, 0.0f));
        EXPECT_NEAR (seen.x, c.origin.x + 100.0f * c.scale, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR (seen.y, c.origin.y + 50.0f * c.scale, 0.01f) << c.width << "x" << c.height;
        // A point inside inner, at 105, 55 in content coordinates, scaled and offset into view
        // coordinates, must hit inner.
        const auto hit = (c.origin + juce::Point<float> (105.0f, 55.0f) * c.scale).roundToInt();
        EXPECT_EQ (view.getComponentAt (hit), inner) << c.width << "x" << c.height;
    }
    delete inner;
}

namespace
{
/** Whether two images hold the same pixels. */
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes never count as the same, so the pixel loop can index both images
    // alike.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
}

/** On a scaled screen a picture is drawn from a copy painted at that scale, pixel for pixel,
    not from the design-size bitmap stretched (which blurs every edge). */
TEST (PicturesAtScale, AScaledContextGetsTheCopyDrawnAtItsScale)
{
    using pictures::Id;
    // At each scale, the copy of each picture is round(width × scale) wide. Drawing the picture
    // through a context scaled by the same amount must reproduce that copy pixel for pixel.
    for (const float scale : { 1.0f, 1.5f, 2.0f })
        for (const auto id : { Id::knobSocket, Id::barEnd, Id::fieldLeft, Id::headerLogo })   // even sizes: whole pixels at 1.5
        {
            const auto size = pictures::sizeOf (id);
            const auto copy = pictures::get (id, scale);
            EXPECT_EQ (copy.getWidth(), juce::roundToInt ((float) size.getWidth() * scale));

            juce::Image screen (juce::Image::ARGB, copy.getWidth(), copy.getHeight(), true);
            {
                juce::Graphics g (screen);
                g.addTransform (juce::AffineTransform::scale (scale));
                // scaleOf must report the scale that was added to the context's transform.
                EXPECT_FLOAT_EQ (pictures::scaleOf (g), scale);
                pictures::drawAt (g, id, 0, 0);
            }
            EXPECT_TRUE (samePixels (screen, copy)) << (int) id << " at " << scale;
        }

    // Between the quarter steps the next larger copy is used; the design size is the smallest.
    EXPECT_EQ (pictures::get (Id::knobSocket, 1.1f).getWidth(), 60);
    // knobSocket is 48 wide at design size. 1.1 takes the 1.25 copy, 48 × 1.25 = 60, while 0.5
    // uses the design size, since no copy is smaller.
    EXPECT_EQ (pictures::get (Id::knobSocket, 0.5f).getWidth(), 48);
}

TEST (PicturesAtScale, AStretchedPartLooksLikeTheStretchItself)
{
    // Stretched parts are kept between paints: each size and part must still
    // come out as a stretch of that very part, the second time as the first.
    // On the (opaque) screen they may differ from a direct stretch by rounding only.
    using pictures::Id;
    const auto picture = pictures::get (Id::knobSocket, 1.0f);
    const auto size = pictures::sizeOf (Id::knobSocket);
    // Two sources: the whole picture, and its left half stretched over the same destination.
    const juce::Rectangle<int> wholeSource = size, leftHalf { 0, 0, size.getWidth() / 2, size.getHeight() };
    const auto background = juce::Colour (0xFF202225);
    auto worstDifference = [] (const juce::Image& a, const juce::Image& b)
    {
        int worst = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()) });
            }
        return worst;
    };
    struct Case
    {
        juce::Rectangle<int> source, dest;
    };
    // The fourth case repeats the first after other sizes and a half-source stretch have been
    // kept, so a kept stretch reused for the wrong size or part would show. Each case is drawn
    // twice.
    for (const auto& c : { Case { wholeSource, { 3, 5, 90, 30 } }, Case { wholeSource, { 3, 5, 91, 30 } }, Case { leftHalf, { 3, 5, 90, 30 } },
                           Case { wholeSource, { 3, 5, 90, 30 } } })
    {
        // RGB images are opaque, so a channel difference of at most 2 allows for rounding only.
        juce::Image expected (juce::Image::RGB, 100, 40, true), drawn (juce::Image::RGB, 100, 40, true);
        {
            juce::Graphics g (expected);
            g.fillAll (background);
            g.drawImage (picture, c.dest.getX(), c.dest.getY(), c.dest.getWidth(), c.dest.getHeight(), c.source.getX(), c.source.getY(), c.source.getWidth(),
                         c.source.getHeight());
        }
        for (int pass = 0; pass < 2; ++pass)
        {
            juce::Graphics g (drawn);
            g.fillAll (background);
            pictures::draw (g, Id::knobSocket, c.dest, c.source);
            EXPECT_LE (worstDifference (drawn, expected), 2) << c.dest.toString() << " from " << c.source.toString() << ", pass " << pass;
        }
    }
}

TEST (PicturesAtScale, APaintCacheIsPaintedAgainOnlyWhenTheScaleOrAreaChanges)
{
    // painted counts calls of the painter, that is, real repaints as opposed to draws from the
    // cache.
    pictures::PaintCache cache;
    int painted = 0;
    const auto painter = [&painted] (juce::Graphics& g)
    {
        ++painted;
        g.fillAll (juce::Colours::red);
    };
    juce::Image screen (juce::Image::ARGB, 200, 200, true);
    auto drawAt = [&] (float scale, juce::Rectangle<int> area)
    {
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale (scale));
        cache.draw (g, area, painter);
    };
    // The same scale and area twice paint once.
    drawAt (1.0f, { 0, 0, 50, 40 });
    drawAt (1.0f, { 0, 0, 50, 40 });
    EXPECT_EQ (painted, 1);
    drawAt (2.0f, { 0, 0, 50, 40 });
    EXPECT_EQ (painted, 2);
    // At scale 2, the 50 × 40 area covers 100 × 80 pixels, so (99, 79) is its last pixel.
    EXPECT_EQ (screen.getPixelAt (99, 79), juce::Colours::red);   // the whole area at the new scale
    // A wider area repaints, making 3. clear forces the next draw to repaint even though nothing
    // else changed, making 4.
    drawAt (2.0f, { 0, 0, 60, 40 });
    cache.clear();
    drawAt (2.0f, { 0, 0, 60, 40 });
    EXPECT_EQ (painted, 4);
}
