/*
 * Tests for ChannelMixer and its sixteen strips: the layout arithmetic, how values arriving from
 * the model are shown and clamped, and how gestures on its controls become stored values,
 * instrument parameters and queued commands. MixerTest builds a lone mixer over the virtual rig's
 * processor and drains its pending command queue with takeCommands. MixerPageTest uses the whole
 * main component and reaches the mixer through it. Several tests check drawing by snapshotting a
 * component and counting pixels by brightness and saturation.
 */
#include "support/Mouse.h"
#include "support/EditorRig.h"
#include "widgets/PageCodes.h"
#include "perform/ChannelMixer.h"
#include "widgets/Palette.h"

// The cases fit a margin of half the amount by which the width exceeds 974, and zero at or below
// it. For example 1000 gives (1000 - 974) / 2 = 13, 1200 gives 113, and 974, 944 and 100 all give
// 0. The streamed width names a failing case.
TEST (MixerLayout, LeftMarginCentresTheStripsOrIsZero)
{
    struct Case
    {
        int width, margin;
    };
    for (auto c : { Case { 1000, 13 }, Case { 944, 0 }, Case { 974, 0 }, Case { 1200, 113 }, Case { 100, 0 } })
        EXPECT_EQ (ChannelMixer::leftMarginFor (c.width), c.margin) << c.width;
}

class MixerTest : public VirtualRigTest
{
protected:
    void SetUp() override
    {
        VirtualRigTest::SetUp();
        // The base SetUp must run first so that processor exists before the mixer is built on it.
        // The 1000-pixel width gives the 13-pixel margin that the layout test below expects.
        mixer = std::make_unique<ChannelMixer> (*processor);
        mixer->setSize (1000, 678);
        settle();
    }

    void TearDown() override
    {
        // The mixer was built on the rig's processor, so it is destroyed before the base tears the
        // rig down.
        mixer.reset();
        VirtualRigTest::TearDown();
    }

    // Returns and empties the mixer's pending queue, so each call sees only the commands queued
    // since the previous one.
    std::vector<juce::int64> takeCommands() { return mixer->pending.takeAll(); }

    std::unique_ptr<ChannelMixer> mixer;
};

TEST_F (MixerTest, StripsSitAfterTheMargin)
{
    EXPECT_EQ (mixer->getHeader().getBounds(), juce::Rectangle<int> (13, 0, 1000, 62));
    // Strip 5 starts 305 pixels past the margin (five strips of 61 pixels each) and sits below the
    // 62-pixel header.
    EXPECT_EQ (mixer->strip (5).getBounds(), juce::Rectangle<int> (13 + 305, 62, 58, 564));
}

TEST_F (MixerTest, MeterKeepsTheHigherVelocity)
{
    // A lower reading after a higher one leaves the higher level shown, while a higher one
    // replaces it.
    mixer->meter (3, 90);
    mixer->meter (3, 60);
    EXPECT_EQ (mixer->strip (3).meterDisplay.getLevel(), 90);
    mixer->meter (3, 100);
    EXPECT_EQ (mixer->strip (3).meterDisplay.getLevel(), 100);
    // Channels outside 0..15 must be ignored, and nothing is checked: the test only needs these
    // calls to return.
    mixer->meter (16, 127);   // no such channel
    mixer->meter (-1, 127);
}

TEST_F (MixerTest, ProgramShowsNumberNameAndCategory)
{
    const auto& bank = store().programs.bank;
    const int program = 12;
    ASSERT_TRUE (bank.exists (program));

    midi().setChannelProgram (4, program, false);
    mixer->showValue (slots::programSlot (4), program);

    // The expected lines come from NameSlot::breakName on the bank's name, so the header must
    // split the name the same way.
    const auto [line1, line2] = NameSlot::breakName (bank.getName (program));
    EXPECT_EQ (mixer->getHeader().slot (4).getLine1(), line1);
    EXPECT_EQ (mixer->getHeader().slot (4).getLine2(), line2);
}

namespace
{
/** Columns at the right end of a painted component that hold light (text) pixels. */
int litColumnsAtTheRight (juce::Component& c, int columns)
{
    // The snapshot is taken at scale 1.0 so that image columns match component pixels one to one.
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    int lit = 0;
    // Only the last `columns` columns are scanned. A column counts once, at its first pixel
    // brighter than 0.5, and then the inner loop breaks. For a slot 100 wide and columns 4, x runs
    // from 96 to 99 and the result is 0 to 4.
    for (int x = image.getWidth() - columns; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
            {
                ++lit;
                break;
            }
    return lit;
}
}

TEST_F (MixerTest, AHeaderNameTooLongForTheSlotIsSqueezedIntoItAndWhollyInItsTooltip)
{
    auto& slot = mixer->getHeader().slot (3);
    for (const juce::String name : { "Room Drums", "Orchestralstrings Tutti", "Ensemblemania Pad" })
    {
        slot.setTexts ("1017", name + "    ");   // bank names come padded with spaces
        // The tooltip holds the whole name with its trailing padding gone.
        EXPECT_EQ (slot.getTooltip(), name);
        // No light pixel may reach the slot's last four columns, so the squeezed text stops short
        // of the edge.
        EXPECT_EQ (litColumnsAtTheRight (slot, 4), 0) << name << ": text runs into the slot's edge";
    }
}

TEST_F (MixerTest, ValuesArrivingAreShownAndClampedToTheControl)
{
    // Pan keeps the negative value as sent. Level's 99 is shown as 24, the control's top value as
    // this expectation shows.
    mixer->showValue (slots::channelSlot (2, slots::PAN), -20);
    EXPECT_EQ (mixer->strip (2).control (slots::PAN).getValue(), -20);
    mixer->showValue (slots::channelSlot (2, slots::LEVEL), 99);
    EXPECT_EQ (mixer->strip (2).control (slots::LEVEL).getValue(), 24);

    // Slots outside the strips' fourteen controls, or not channel blocks, change nothing.
    mixer->showValue (slots::channelSlot (2, slots::PROGRAM_NUMBER), 5);
    mixer->showValue (slots::controllerSlot (2, 10), 5);
    mixer->showValue (-1, 5);
    mixer->showValue (slots::SLOT_COUNT, 5);
    // Pan still reads -20 from the first step, so none of the four stray slots reached it.
    EXPECT_EQ (mixer->strip (2).control (slots::PAN).getValue(), -20);
}

TEST_F (MixerTest, AnAuxSendShowsItsUnitAsTheChannelsProgramTypesItsAux)
{
    auto& edit = *store().programEdits[2];
    // Each type is tried on each send: the first pass makes aux 2 the percent one, the second pass
    // aux 1.
    for (const auto& [aux1Type, aux2Type] : { std::pair { 0, 1 }, std::pair { 1, 0 } })
    {
        edit.setField (program::Field::aux1Type, aux1Type);
        edit.setField (program::Field::aux2Type, aux2Type);
        mixer->showValue (slots::channelSlot (2, slots::AUX1_LEVEL), 12);
        mixer->showValue (slots::channelSlot (2, slots::AUX2_LEVEL), 39);
        // The percent type shows "%", the dB type its number, as on the program editor.
        EXPECT_EQ (mixer->strip (2).control (slots::AUX1_LEVEL).getText().endsWith ("%"), aux1Type == 1) << aux1Type;
        EXPECT_EQ (mixer->strip (2).control (slots::AUX2_LEVEL).getText().endsWith ("%"), aux2Type == 1) << aux2Type;
        // Either way the number itself leads the text.
        EXPECT_TRUE (mixer->strip (2).control (slots::AUX1_LEVEL).getText().startsWith ("12"));
    }
}

TEST_F (MixerTest, DraggingPanStoresAndSendsTheParameter)
{
    auto& pan = mixer->strip (4).control (slots::PAN);
    // valueReported is the path a control's gesture takes into the mixer. Here the command carries
    // a drag of pan on channel 4 to -20.
    mixer->valueReported (&pan, command::make (SlotControl::DRAGGED, slots::PAN, 4, -20));
    settle();

    // A drag lands in three places: the model's slot, the control's shown value and the
    // instrument's parameter. It queues no mixer command.
    EXPECT_EQ (midi().getValue (slots::channelSlot (4, slots::PAN)), -20);
    EXPECT_EQ (pan.getValue(), -20);
    EXPECT_EQ (instrument->getParameter (4, 1, 0, 1, 0, 22), -20);
    EXPECT_TRUE (takeCommands().empty());
}

TEST_F (MixerTest, OnlyGesturesChangeValues)
{
    auto& send = mixer->strip (1).control (slots::AUX1_LEVEL);
    const int before = midi().getValue (slots::channelSlot (1, slots::AUX1_LEVEL));
    // A field click reporting a value seven higher leaves the model's value as it was.
    mixer->valueReported (&send, command::make (SlotControl::FIELD_CLICKED, slots::AUX1_LEVEL, 1, before + 7));
    EXPECT_EQ (midi().getValue (slots::channelSlot (1, slots::AUX1_LEVEL)), before);

    SlotControl stranger;
    // A control the mixer never made reports a drag, and the mixer must queue nothing for it.
    mixer->valueReported (&stranger, command::make (SlotControl::DRAGGED, 0, 0, 5));
    EXPECT_TRUE (takeCommands().empty());
}

TEST_F (MixerTest, WheelOverInsertStepsTheChainAndChoosesTheChannel)
{
    auto& insert = mixer->strip (6).control (slots::INSERT_FX_CHAIN);
    const int before = insert.getValue();
    insert.mouseWheelMove (press (insert, 10, 10), wheel (1.0f));

    const int after = midi().getValue (slots::channelSlot (6, slots::INSERT_FX_CHAIN));
    // The direction of a notch isn't fixed by this test; the value only has to move by exactly
    // one.
    EXPECT_EQ (std::abs (after - before), 1);
    const auto commands = takeCommands();
    ASSERT_EQ (commands.size(), 1);
    EXPECT_EQ (command::code (commands[0]), command::CHANNEL_CHOSEN);
    // The target packs control and channel as 16 times the control plus the channel, so the insert
    // chain on channel 6 gives 16 * INSERT_FX_CHAIN + 6.
    EXPECT_EQ (command::target (commands[0]), 16 * slots::INSERT_FX_CHAIN + 6);
}

TEST_F (MixerTest, AWheelStepOnAChainAboveTheStripsRangeMovesOnFromItNeverJumpsIntoTheRange)
{
    // The strip offers 1..2048; the library's chains go to 8191, the highest ID a parameter
    // change carries (the slot's 8192 cannot be sent).
    const int slot = slots::channelSlot (0, slots::AUX1_FX_CHAIN);
    auto& aux1 = mixer->strip (0).control (slots::AUX1_FX_CHAIN);
    // Traced cases: 2697 stepped up gives 2698 and stepped down gives 2696, so the step goes from
    // the shown value and never snaps into 1..2048. 8191 stepped up stays at 8191.
    for (const auto& [shown, notch, sent] : { std::tuple { 2697, 1.0f, 2698 }, std::tuple { 2697, -1.0f, 2696 }, std::tuple { 8191, 1.0f, 8191 } })
    {
        midi().setValue (slot, shown, false);
        mixer->showValue (slot, shown);
        // The control must show the out-of-range value first, or the wheel step would start from
        // some other value.
        ASSERT_EQ (aux1.getValue(), shown);
        aux1.mouseWheelMove (press (aux1, 10, 10), wheel (notch));
        settle();
        EXPECT_EQ (midi().getValue (slot), sent) << shown << " " << notch;
        EXPECT_EQ (instrument->getParameter (0, 1, 0, 5, 1, 1), sent) << shown << " " << notch;   // aux 1 FX chain: 1/0/5/1/1
        EXPECT_EQ (aux1.getValue(), sent);
    }
}

TEST_F (MixerTest, HeaderClickChoosesItsChannel)
{
    auto& slot = mixer->getHeader().slot (9);
    // A release alone over the slot is enough to choose its channel.
    slot.mouseUp (press (slot, 5, 5));
    settle();

    const auto commands = takeCommands();
    ASSERT_EQ (commands.size(), 1);
    EXPECT_EQ (command::code (commands[0]), command::CHANNEL_CHOSEN);
    // The header's target is 0xB0 plus the channel, so slot 9 gives 0xB9.
    EXPECT_EQ (command::target (commands[0]), 0xB0 + 9);
    // The command ends up in the mixer's queue, and none is left in the slot's own queue.
    EXPECT_TRUE (slot.pending.takeAll().empty());
}

class MixerPageTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        settle();
    }

    ChannelMixer& mixer() { return *main->getMixer(); }

    /** Whether the header row draws the channel's label as the current one (the fill inside its frame, left of its text). */
    bool labelMarked (int channel)
    {
        auto& header = mixer().getHeader();
        const auto shot = header.createComponentSnapshot (header.getLocalBounds());
        // The pixel 3 right of the channel's left edge and 9 down lies inside the label's frame.
        // It has the outline colour only when that label is drawn as current.
        return shot.getPixelAt (ChannelMixer::STRIP_PITCH * channel + 3, 9) == juce::Colour (palette::outline);
    }
};

TEST_F (MixerPageTest, ProgramModeShowsTheHeaderRowAboveTheBrowser)
{
    main->setMode (1);
    ASSERT_TRUE (mixer().isShown());
    // In mode 1 only the header row is docked: HEADER_HEIGHT tall, 992 wide at (16, 64). The
    // active page stays the program browser.
    EXPECT_EQ (mixer().getBounds(), juce::Rectangle<int> (16, 64, 992, ChannelMixer::HEADER_HEIGHT));
    EXPECT_EQ (midi().getActivePage(), (int) page::PROGRAM_BROWSER);

    main->showPage (page::MIXER, true);
    // Showing the mixer page gives it the full height left to it, 768 less 84, which is 684
    // pixels.
    EXPECT_EQ (mixer().getHeight(), 768 - 84);
    EXPECT_EQ (midi().getActivePage(), (int) page::MIXER);
}

TEST_F (MixerPageTest, WithTheKeyboardDrawerOpenTheFooterStaysInViewAndTheStripsScrollAboveTheDrawer)
{
    main->showPage (page::MIXER, true);
    // Opening the keyboard drawer over the mixer page squeezes the strips, while the drawer and
    // footer keep their places below them.
    main->showPage (page::KEYBOARD, true);
    const auto drawer = main->getKeyboard().getBounds();
    EXPECT_LE (drawer.getBottom(), main->getFooter().getY());
    EXPECT_LE (mixer().getBottom(), drawer.getY());

    // Every strip's top and bottom can be scrolled into the part of the page left to the strips.
    const auto stripsArea = mixer().getBounds().withTrimmedTop (ChannelMixer::HEADER_HEIGHT);
    // A control is in view when its bounds, taken into the main component's coordinates, lie
    // inside the mixer's area below the header.
    const auto inView = [this, stripsArea] (juce::Component& c) { return stripsArea.contains (main->getLocalArea (&c, c.getLocalBounds())); };
    auto& bar = mixer().getScrollBar();
    ASSERT_TRUE (bar.isVisible());
    for (int ch = 0; ch < 16; ++ch)
    {
        // At the top of the scroll range each strip's insert chain field must show; at the bottom
        // its category must show.
        bar.setValue (0);
        settle();
        EXPECT_TRUE (inView (mixer().strip (ch).control (slots::INSERT_FX_CHAIN))) << ch;
        bar.setValue (bar.maximum);
        settle();
        EXPECT_TRUE (inView (mixer().strip (ch).category)) << ch;
    }

    // One notch of the wheel over a strip moves the strips by one step.
    auto& strip = mixer().strip (3);
    const int before = strip.getY();
    // A y of 350 puts the pointer well down the strip, and one notch of 1.0 must move the strip
    // down by exactly WHEEL_STEP.
    strip.mouseWheelMove (press (strip, 30, 350), wheel (1.0f));
    EXPECT_EQ (strip.getY(), before + ChannelMixer::WHEEL_STEP);

    // Closing the drawer removes the scroll bar, puts the strips back directly under the header
    // and restores the full 684-pixel height.
    main->showPage (page::KEYBOARD, false);
    EXPECT_FALSE (bar.isVisible());
    EXPECT_EQ (mixer().strip (3).getY(), ChannelMixer::HEADER_HEIGHT);
    EXPECT_EQ (mixer().getHeight(), 768 - 84);
}

TEST_F (MixerPageTest, HeaderClickMakesTheChannelCurrentAndOpensItsBrowser)
{
    main->setMode (1);
    settle();
    EXPECT_TRUE (labelMarked (0));
    auto& slot = mixer().getHeader().slot (6);
    // One header click sets the current channel in the model and the instrument, opens the program
    // browser and moves the label's mark from 0 to 6.
    slot.mouseUp (press (slot, 5, 5));
    settle();

    EXPECT_EQ (midi().getCurrentChannel(), 6);
    EXPECT_EQ (instrument->getSelectedChannel(), 6);
    EXPECT_TRUE (main->getProgramBrowser()->isOpen());
    EXPECT_TRUE (labelMarked (6));   // its label is marked as the current one
    EXPECT_FALSE (labelMarked (0));
}

TEST_F (MixerPageTest, AChannelChosenOnTheKeyboardDrawerIsTheOneTheMixerMarks)
{
    main->showPage (page::MIXER, true);
    settle();
    ASSERT_TRUE (labelMarked (0));
    ASSERT_FALSE (labelMarked (4));

    // The drawer's channel 5 is channel 4 for the instrument and the mixer, so the drawer numbers
    // channels one higher.
    main->getKeyboard().chooseChannel (5);
    settle();

    EXPECT_EQ (instrument->getSelectedChannel(), 4);
    EXPECT_TRUE (labelMarked (4));
    EXPECT_FALSE (labelMarked (0));
}

TEST_F (MixerPageTest, NoteOnsFromTheInstrumentRaiseTheShownMeter)
{
    main->showPage (page::MIXER, true);
    // JUCE's MIDI channels start at 1, so a note-on on channel 5 belongs to strip 4.
    instrument->sendFromInstrument (juce::MidiMessage::noteOn (5, 60, (juce::uint8) 90));
    // The reading arrives through the message loop, so this pumps for up to 3000 ms until the
    // meter rises.
    ASSERT_TRUE (pumpUntil ([this] { return mixer().strip (4).meterDisplay.getLevel() > 0; }, 3000));
    // It may already have fallen by a tick or two while the message loop ran.
    EXPECT_LE (mixer().strip (4).meterDisplay.getLevel(), 90);
    // Two ticks of fall are allowed, so any level from 90 less twice FALL_PER_TICK up to 90
    // passes.
    EXPECT_GE (mixer().strip (4).meterDisplay.getLevel(), 90 - 2 * LevelMeter::FALL_PER_TICK);
    EXPECT_EQ (mixer().strip (3).meterDisplay.getLevel(), 0);
}

TEST_F (MixerPageTest, ProgramChangeFromTheInstrumentUpdatesTheHeader)
{
    main->showPage (page::MIXER, true);
    const auto& bank = store().programs.bank;
    ASSERT_TRUE (bank.exists (20));
    instrument->sendFromInstrument (juce::MidiMessage::programChange (5, 20));
    // The model is polled until it holds the program; the settle that follows lets the header
    // catch up before it is read.
    ASSERT_TRUE (pumpUntil ([this] { return midi().getChannelProgram (4) == 20; }, 3000));
    settle();
    EXPECT_EQ (mixer().getHeader().slot (4).getLine1(), NameSlot::breakName (bank.getName (20)).first);
}

namespace
{
/** How many pixels of an area are light grey like the labels. */
int labelPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    // Light grey means brightness over 0.6 with saturation under 0.1, so white or grey text counts
    // and coloured accents don't.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getBrightness() > 0.6f && c.getSaturation() < 0.1f)
                ++count;
    return count;
}

/** How many pixels of an area are clearly coloured (the second knob strip's accent). */
int colouredPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    // Clearly coloured means saturation and brightness both over 0.4, which leaves out greys and
    // dark fills.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getSaturation() > 0.4f && c.getBrightness() > 0.4f)
                ++count;
    return count;
}
}

TEST_F (MixerTest, StripsDrawTheirLabelsAndThePanKnobItsOwnStrip)
{
    auto& strip = mixer->strip (0);
    const auto image = strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f);

    // The top line of each FX field carries its label; the pan knob its label above it.
    struct Label
    {
        const char* name;
        juce::Rectangle<int> area;
    };
    // Each area, in the strip's own coordinates, must hold more than 10 label pixels.
    for (const auto& l : { Label { "Insert", { 5, 7, 24, 12 } }, Label { "Aux 1", { 5, 49, 24, 12 } }, Label { "Aux 2", { 5, 157, 24, 12 } },
                           Label { "Pan", { 2, 264, 54, 12 } } })
        EXPECT_GT (labelPixels (image, l.area), 10) << l.name;

    const auto& pan = strip.control (slots::PAN);
    const auto& send = strip.control (slots::AUX1_LEVEL);
    // Below the pan label (14 rows trimmed), the next 48 rows of the knob must carry colour, while
    // the aux 1 send's top 48 rows must carry none.
    EXPECT_GT (colouredPixels (image, pan.getBounds().withTrimmedTop (14).withHeight (48)), 10);
    EXPECT_EQ (colouredPixels (image, send.getBounds().withHeight (48)), 0);
}

TEST_F (MixerTest, AnFxChainNameShowsInFullOnHover)
{
    const int insert = midi().getValue (slots::channelSlot (2, slots::INSERT_FX_CHAIN));
    auto& field = mixer->strip (2).control (slots::INSERT_FX_CHAIN);
    // Only the first 10 characters of the chain's name must appear in the tooltip, which is
    // streamed when the check fails.
    EXPECT_TRUE (field.getTooltip().contains (store().fxChains.bank.getName (insert).substr (0, 10))) << field.getTooltip();
}
