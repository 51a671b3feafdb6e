/*
 * Builds and runs the channel mixer: sixteen strips of slot controls laid out from one table, a
 * header row of name slots above them, and a scroll bar that moves the strips under the header.
 * Values come in through showValue, which routes a slot to the strip control at its channel and
 * block index; a program slot goes to showProgram instead, which updates the header slot and
 * category and then reshows the rest of the strip. Gestures go out through valueReported, which
 * shows the value, has the processor store and send it, and queues a channel-chosen word for FX
 * chain fields. Header slot clicks pass on their pending words, and the owner reads pending after
 * each change message.
 */
#include "perform/ChannelMixer.h"
#include "widgets/PageCodes.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour pageBackground (palette::panel);

// The label, bounds, value range and style that configure receives for one strip control.
struct StripControl
{
    const char* label;
    int x, y, w, h, min, max, style;
};

// Indexed by the channel-block index k; negative x keeps a control off the strip.
// clang-format off
constexpr StripControl stripControls[MixerStrip::CONTROL_COUNT] = {
    { "Insert", 2, 6, 54, 26, 1, 2048, SlotControl::NAME },
    { "", -100, 44, 34, 11, 0, 1, SlotControl::DIM },
    { "", -100, 68, 14, 8, 0, 1, SlotControl::PICTURE_TOGGLE },
    { "Aux 1", 2, 48, 54, 26, 1, 2048, SlotControl::NAME },
    { "", 2, 84, 54, 60, 0, 120, SlotControl::KNOB },
    { "", -100, 144, 34, 11, 0, 1, SlotControl::DIM },
    { "Aux 2", 2, 156, 54, 26, 1, 2048, SlotControl::NAME },
    { "", 2, 192, 54, 60, 0, 120, SlotControl::KNOB },
    { "", -100, 252, 34, 11, 0, 1, SlotControl::DIM },
    { "Pan", 2, 264, 54, 76, -64, 64, SlotControl::KNOB },
    { "", 12, 370, 40, 180, -96, 24, SlotControl::FADER },
    { "", -100, -100, 10, 10, 0, 2560, SlotControl::FIELD },
    { "", -100, 334, 30, 14, 0, 1, SlotControl::SWITCH },
    { "", -100, 354, 30, 14, 0, 1, SlotControl::SWITCH },
};
// clang-format on

bool isFxChainField (int k)
{
    // The three FX chain name fields: the constructor widens their ranges, and valueReported
    // queues a channel-chosen word whenever one reports.
    return k == slots::INSERT_FX_CHAIN || k == slots::AUX1_FX_CHAIN || k == slots::AUX2_FX_CHAIN;
}

/** A strip's background: dividers and the "Level" caption. */
void paintStripBackground (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::strip));
    g.setColour (juce::Colour (palette::divider));
    // Strips are 58 pixels wide, so the divider at x 57 is each strip's last pixel column.
    g.drawVerticalLine (57, 0.0f, (float) MixerStrip::HEIGHT);
    g.setColour (juce::Colour (palette::text));
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    // The caption sits just above the fader, which starts at y 370.
    g.drawText ("Level", 0, 354, 58, 16, juce::Justification::centred, false);
}
}

//==============================================================================
MixerStrip::MixerStrip (int ch, SlotControlListener& mixer)
    : channel (ch)
{
    // Each control's table index k doubles as its configure index, so indexOf's result, the table
    // row and the block index given to slots::channelSlot all agree.
    for (int k = 0; k < CONTROL_COUNT; ++k)
    {
        const auto& c = stripControls[k];
        auto control = std::make_unique<SlotControl>();
        control->configure (k, c.label, c.x, c.y, c.w, c.h, c.min, c.max, c.style);
        control->setIds (k, 0, channel);
        control->addListener (&mixer);
        // Only the pan knob uses the alternate knob picture.
        if (k == slots::PAN)
            control->knobPicture = pictures::Id::knobStripAlt;
        addAndMakeVisible (*control);
        controls[(size_t) k] = std::move (control);
    }
    meterDisplay.setBounds (8, 392, 5, 109);
    addAndMakeVisible (meterDisplay);
    category.setBounds (0, 547, 58, 16);
    // The category label lets clicks through to the strip beneath it.
    category.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (category);
    setSize (58, HEIGHT);
}

// valueReported calls this on each strip in turn until one answers, so a control that belongs to
// no strip gets -1 from all sixteen.
int MixerStrip::indexOf (const SlotControl* c) const
{
    for (int k = 0; k < CONTROL_COUNT; ++k)
        if (controls[(size_t) k].get() == c)
            return k;
    return -1;
}

void MixerStrip::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds(), paintStripBackground);
}

//==============================================================================
MixerHeaderRow::MixerHeaderRow (const InstrumentState& m)
    : midi (m)
{
    for (int i = 0; i < 16; ++i)
    {
        slots[(size_t) i] = std::make_unique<NameSlot> (NameSlot::FULL, i);
        // Slot i sits at the same STRIP_PITCH offset as strip i, 58 wide with a 3 pixel gap;
        // resized shifts the whole row by the same left margin as the strips.
        slots[(size_t) i]->setBounds (ChannelMixer::STRIP_PITCH * i, 18, 58, 44);
        addAndMakeVisible (*slots[(size_t) i]);
    }
}

void MixerHeaderRow::paint (juce::Graphics& g)
{
    g.fillAll (pageBackground);   // strips scrolled up pass under the row
    for (int i = 1; i <= 16; ++i)
    {
        // i runs 1 to 16 for the "Chn. n" text, while the current channel is 0-based, hence i - 1.
        const bool current = i - 1 == midi.getCurrentChannel();
        const juce::Rectangle<int> label (ChannelMixer::STRIP_PITCH * (i - 1), 2, 58, 14);
        if (current)
        {
            g.setColour (juce::Colour (palette::outline));
            g.fillRoundedRectangle (label.toFloat(), 3.0f);
        }
        g.setColour (current ? juce::Colours::white : juce::Colour (palette::nameText));
        g.setFont (juce::Font ("Arial", 11.0f, current ? juce::Font::bold : juce::Font::plain));
        g.drawText ("Chn. " + juce::String (i), label, juce::Justification::centred, false);
    }
    g.setColour (juce::Colour (palette::divider));
    g.drawHorizontalLine (getHeight() - 1, 0.0f, (float) getWidth());
}

//==============================================================================
ChannelMixer::ChannelMixer (ArrangementProcessor& p)
    : processor (p),
      midi (p.getMidi()),
      header (midi)
{
    addAndMakeVisible (header);
    for (int i = 0; i < 16; ++i)
    {
        header.slot (i).addChangeListener (this);
        strips[(size_t) i] = std::make_unique<MixerStrip> (i, *this);
        // A box shows what its slot holds, which may lie outside the strip's own range
        // (chains above 2048): a step goes on from there, never jumps into the strip's range.
        for (int k = 0; k < MixerStrip::CONTROL_COUNT; ++k)
            if (const int slot = slots::channelSlot (i, k); isFxChainField (k) && midi.getSlots().exists (slot))
            {
                const auto& info = midi.getSlots().info (slot);
                const auto& c = stripControls[k];
                // Example: the table gives 1..2048; a slot allowing 1..3000 yields 1..3000, capped
                // at LARGEST_PARAMETER_VALUE, while one allowing 1..100 keeps 1..2048.
                strips[(size_t) i]->control (k).setSlotRange (std::min (info.minimum, c.min),
                                                              std::min (std::max (info.maximum, c.max), protocol::LARGEST_PARAMETER_VALUE));
            }
        addAndMakeVisible (*strips[(size_t) i]);
    }
    // The header was added first, so without this the strips would paint over it once scrolled up.
    header.toFront (false);   // strips scrolled up pass under it
    scrollBar.step = WHEEL_STEP;
    scrollBar.addChangeListener (this);
    addChildComponent (scrollBar);
    setSize (944, 678);
    // Fills every strip and header slot from the state before the mixer is first shown.
    refresh();
}

void ChannelMixer::resized()
{
    header.setBounds (leftMarginFor (getWidth()), 0, getWidth(), HEADER_HEIGHT);
    // Only the page scrolls: the header row alone (no strips in view) has nothing to scroll.
    const int stripsInView = getHeight() - HEADER_HEIGHT;
    // The scroll bar runs down the right edge from the bottom of the header, as tall as the strip
    // area in view.
    scrollBar.configure (false, getWidth() - SCROLL_BAR_WIDTH, HEADER_HEIGHT, SCROLL_BAR_WIDTH, juce::jmax (0, stripsInView), KitScrollBar::SCROLL_BAR);
    // Example: height 400 leaves 338 pixels of strips in view, so the maximum is 564 - 338 = 226;
    // at height 700 or more it is 0 and the bar is hidden.
    scrollBar.maximum = juce::jmax (0, MixerStrip::HEIGHT - stripsInView);
    // Clamps the old offset so growing the page never leaves the strips scrolled past the new
    // maximum.
    scrollBar.setValue (juce::jmin (scrollBar.getValue(), scrollBar.maximum));
    scrollBar.setVisible (stripsInView > 0 && scrollBar.maximum > 0);
    placeStrips();
}

void ChannelMixer::placeStrips()
{
    const int leftMargin = leftMarginFor (getWidth());
    for (int i = 0; i < 16; ++i)
        strips[(size_t) i]->setBounds (leftMargin + STRIP_PITCH * i, HEADER_HEIGHT - scrollBar.getValue(), 58, MixerStrip::HEIGHT);
}

void ChannelMixer::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (scrollBar.isVisible())
    {
        // Moves WHEEL_STEP pixels for each row that wheelRows derives from the wheel.
        scrollBar.scrollBy (wheelRows (wheel) * WHEEL_STEP);
        placeStrips();   // at once, not when the scroll bar's message arrives
    }
}

void ChannelMixer::paint (juce::Graphics& g)
{
    g.fillAll (pageBackground);   // the strips paint their part of the page background themselves
}

void ChannelMixer::refresh()
{
    // Only the program slots are shown here; showProgram ends in refreshStrip, so each strip's
    // other controls follow.
    for (int ch = 0; ch < 16; ++ch)
        showValue (slots::programSlot (ch), midi.getValue (slots::programSlot (ch)));
}

void ChannelMixer::refreshStrip (int channel)
{
    for (int k = 0; k < MixerStrip::CONTROL_COUNT; ++k)
        if (k != slots::PROGRAM)
            showValue (slots::channelSlot (channel, k), midi.getValue (slots::channelSlot (channel, k)));
}

void ChannelMixer::showValue (int slot, int value)
{
    if (! midi.getSlots().exists (slot))
        return;
    const auto& info = midi.getSlots().info (slot);
    // Slots that do not exist, are not channel blocks, have a channel outside 0..15 or an index
    // past the strip's controls are ignored.
    if (info.kind != slots::KIND_CHANNEL_BLOCK || ! juce::isPositiveAndBelow (info.channel, 16) || info.index >= MixerStrip::CONTROL_COUNT)
        return;

    // The program index has no strip control; it shows in the header slot and category instead.
    if (info.index == slots::PROGRAM)
        showProgram (info.channel, value);
    else
        strip (info.channel).control (info.index).setValue (value, midi.formatValue (value, displayCodeOf (info)));
}

int ChannelMixer::displayCodeOf (const SlotInfo& info) const
{
    // An aux send shows as the channel's program has its aux typed, as the program editor shows it.
    const bool auxSend = info.index == slots::AUX1_LEVEL || info.index == slots::AUX2_LEVEL;
    // For anything but an aux send, or when programEdit gives null, the slot's own display code
    // applies.
    if (const auto* edit = auxSend ? midi.getStore().programEdit (info.channel) : nullptr)
        return program::auxSendDisplayCode (edit->getField (info.index == slots::AUX1_LEVEL ? program::Field::aux1Type : program::Field::aux2Type));
    return info.displayCode;
}

void ChannelMixer::showProgram (int channel, int program)
{
    const auto& bank = midi.getStore().programs.bank;
    // The program number is padded to four digits: program 7 shows as "0007".
    header.slot (channel).setTexts (juce::String (program).paddedLeft ('0', 4), bank.getName (program));
    // The header slot and the category both take their edited mark from hasUnsavedEdits.
    header.slot (channel).setEdited (midi.hasUnsavedEdits (channel));
    strip (channel).category.setBankText (categoryName (bank.getListCategory (program)));
    strip (channel).category.setEdited (midi.hasUnsavedEdits (channel));
    refreshStrip (channel);
}

void ChannelMixer::meter (int channel, int velocity)
{
    // Channels outside 0..15 are ignored.
    if (juce::isPositiveAndBelow (channel, 16))
        strip (channel).meterDisplay.raise (velocity);
}

void ChannelMixer::showMixer (bool asPage)
{
    refresh();   // values change while it is hidden too: at start the instrument tells what each channel plays
    setVisible (true);
    // Set on every call, so showing the mixer as the program page's header row clears an earlier
    // page state.
    shownAsPage = asPage;
    if (asPage)
        midi.recordPage (page::MIXER);
}

void ChannelMixer::hideMixer()
{
    // shownAsPage is left as it is; isShownAsPage also checks visibility, so it reads false while
    // hidden.
    setVisible (false);
}

void ChannelMixer::valueReported (SlotControl* control, juce::int64 message)
{
    for (int b = 0; b < 16; ++b)
    {
        const int k = strip (b).indexOf (control);
        if (k < 0)
            continue;

        const int slot = slots::channelSlot (b, k);
        const int event = command::code (message);
        // Only drags and steps store and send a value; any other event still reaches the FX chain
        // check below.
        if (event == SlotControl::DRAGGED || event == SlotControl::STEPPED)
        {
            const int v = command::value (message);
            // Shows the value on the strip first, then the processor stores and sends it.
            showValue (slot, v);
            processor.setAndSend (slot, v);
        }
        // Any event on an FX chain field, clicks included, asks the main component to make this
        // channel current.
        if (isFxChainField (k))
        {
            pending.push (command::make (command::CHANNEL_CHOSEN, 0, command::channelTarget (k, b), 0));
            sendChangeMessage();
        }
        // Stops at the owning strip; a control found on no strip is ignored.
        return;
    }
}

void ChannelMixer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Scroll bar changes only move the strips.
    if (source == &scrollBar)
        return placeStrips();
    for (int i = 0; i < 16; ++i)
    {
        if (source != &header.slot (i))
            continue;
        // The header slot's pending words are moved into the mixer's queue, so the owner reads a
        // single queue after the change message.
        for (auto word : header.slot (i).pending.takeAll())
            pending.push (word);
        sendChangeMessage();
    }
}
