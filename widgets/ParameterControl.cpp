/*
 * One instrument parameter shown as one of many kinds of control (knob, fader, slider, switch,
 * value box and others), with its value kept between min and max. Call setup for the field, label
 * and range, setAddress for where edits go, and setKindAndBounds for the look, which ends in
 * setRange working out the kind's geometry. Clicks, drags and wheel turns go through userSet,
 * which clamps the value and updates geometry. It then queues a VALUE_CHANGED word with a change
 * message, sends the edit to the instrument state, and reports old and new value with a gesture
 * number to onUserEdit. Values set by the program go through setValue or setValueSilently instead.
 */
#include "widgets/ParameterControl.h"
#include "comms/ObjectStore.h"
#include "widgets/Palette.h"
#include "widgets/Pictures.h"

using pictures::Id;

ParameterControl::ParameterControl (InstrumentState* s)
    : state (s)
{}

void ParameterControl::setup (int newFieldId, const juce::String& newLabel, int newMin, int newMax, int newDisplayCode)
{
    fieldId = newFieldId;
    label = newLabel;
    min = newMin;
    // A value no parameter change can carry is never offered (FX chain rows go to 8192,
    // which no object ID reaches).
    max = std::min (newMax, protocol::LARGEST_PARAMETER_VALUE);
    displayCode = newDisplayCode;
    // A new setup starts from the bottom of the range.
    value = min;
}

void ParameterControl::setAddress (int newLevel, int newGroupCode, int newChannel, int newUnit, int newBlock, int newSub, int newParam)
{
    level = newLevel;
    groupCode = newGroupCode;
    // Only the low four bits are kept, so the channel is 0 to 15; 17 becomes 1.
    channel = newChannel & 15;
    unit = newUnit;
    block = newBlock;
    sub = newSub;
    param = newParam;
}

void ParameterControl::applyDefaultColours()
{
    // Resets both colours before the kind overrides them. A colour set earlier, for example by
    // setSelectorLook, is lost when the kind changes.
    valueColour = juce::Colours::white;
    labelColour = juce::Colour (palette::softWhite);
    switch (kind)
    {
        case FIELD:
        case SELECTOR_FIELD:
        case FIELD_2: valueColour = juce::Colour (0xFFFCFCFC); break;
        case LONG_FIELD: valueColour = juce::Colour (palette::valueText); break;
        // A small box with a narrow range, such as 0 to 3, shows its value brighter.
        case SMALL_BOX: valueColour = juce::Colour (max - min < 4 ? palette::brightText : palette::valueText); break;
        case NAME_FIELD:
            valueColour = juce::Colour (palette::text);
            valueFontHeight = 12.0f;
            valueJustification = juce::Justification::centredLeft;
            break;
        case DIM_STEP:
            labelColour = juce::Colour (palette::faint);
            valueColour = juce::Colour (palette::disabledText);
            break;
        default: break;
    }
}

void ParameterControl::setKindAndBounds (int newKind, float x, float y, float width, float height)
{
    kind = newKind;
    // bounds keeps the unscaled layout; the component itself gets the scaled size.
    bounds = { x, y, width, height };
    applyDefaultColours();
    setBounds (scaled (x), scaled (y), scaled (width), scaled (height));
    setRange (min, max);   // after the bounds: the slider's track hangs on the width
}

void ParameterControl::setRange (int newMin, int newMax)
{
    min = newMin;
    max = newMax;
    // A range whose top is below 15 gets a drag divisor of 15.
    if (max < 15)
        dragDivisor = 15.0f;
    switch (kind)
    {
        case KNOB:
            frame = 0;
            // A knob's frame comes from its range in updateGeometry, not from this number.
            travelPerPixel = (float) (max - min);
            break;
        case DRAG_AREA: frame = 2; break;
        case FADER:
            capSize = 13;
            // Value per pixel of fader travel over 133 pixels; 0 to 127 gives about 0.955.
            travelPerPixel = (float) (max - min) / 133.0f;
            break;
        case SLIDER:
            capSize = 41;
            travelPerPixel = (float) (max - min) / 109.0f;
            break;
        // A small box's value colour depends on the range, so the colours are worked out again.
        case SMALL_BOX: applyDefaultColours(); break;
        default: break;
    }
    // With max below min the value is held at min.
    value = juce::jlimit (min, juce::jmax (min, max), value);
    updateGeometry();
}

void ParameterControl::setSelectorLook()
{
    selectorLook = true;
    valueBold = true;
    valueColour = juce::Colours::white;
    repaint();
}

void ParameterControl::updateGeometry()
{
    const int r = max - min;
    if (kind == KNOB && r > 0)
    {
        // The knob turns through 300 degrees over its range, and the picture strip has one frame
        // per 5.3 degrees. For 0 to 127, the value 64 gives 151.2 degrees and frame 29; 127 gives
        // 300 degrees, which is past frame 53, so frame 54.
        const float angle = 300.0f * (float) (value - min) / (float) r;
        frame = juce::jlimit (0, 54, juce::roundToInt (angle / 5.3f));
        if (angle / 5.3f > 53.0f)
            frame = 54;
    }
    else if (kind == FADER && travelPerPixel > 0.0f)
        capPosition = (int) ((float) (max - value) / travelPerPixel) + 1;
    else if (kind == SLIDER && travelPerPixel > 0.0f)
    {
        // The track takes the right-hand 150 pixels; the value text fills the space to its left.
        trackX = juce::roundToInt ((float) getWidth() - 150.0f);
        // The cap starts 10 pixels into the track. For 0 to 127, 0 is at 10 and 127 at 119.
        capPosition = (int) ((float) (value - min) / travelPerPixel) + 10;
    }
}

//==============================================================================
void ParameterControl::setValueSilently (int v)
{
    // Changes value and picture only: nothing is queued, sent or reported.
    v = juce::jlimit (min, juce::jmax (min, max), v);
    if (v == value)
        return;
    value = v;
    updateGeometry();
    repaint();
}

void ParameterControl::setValue (int v, bool notify, bool shouldSend)
{
    if (juce::jlimit (min, juce::jmax (min, max), v) == value && ! reportsUnchanged)
        return;   // the current value again: no repaint, no command, no send
    // Kept so reportEdit can give the value from before the change.
    const int old = value;
    setValueSilently (v);
    if (notify)
        post (command::VALUE_CHANGED);
    if (shouldSend)
    {
        send();
        if (notify)
            reportEdit (old, ++gesture);   // a choice from the value selector is one step
    }
}

void ParameterControl::reportEdit (int old, int inGesture)
{
    // Nothing is reported for a control with no address level or with no listener.
    if (onUserEdit && level != 0)
        onUserEdit (*this, old, value, inGesture);
}

void ParameterControl::pushAlong (int v)
{
    // Used by coupleRange. The partner's value is sent but queues no command. It is reported as
    // PUSHED_ALONG only if the value really changed.
    const int old = value;
    setValue (v, false, true);
    if (value != old)
        reportEdit (old, PUSHED_ALONG);
}

void ParameterControl::userSet (int v)
{
    // The same clamp as setValueSilently, so a step past either end does nothing at all.
    v = juce::jlimit (min, juce::jmax (min, max), v);
    if (v == value)
        return;
    const int old = value;
    setValueSilently (v);
    post (command::VALUE_CHANGED);
    send();
    reportEdit (old, dragging ? gesture : ++gesture);   // one drag is one gesture
}

void ParameterControl::post (int code)
{
    // Only a value change carries its group, channel and value; other codes carry the bare channel
    // and zero.
    if (code == command::VALUE_CHANGED)
        pending.push (command::make (code, fieldId, command::channelTarget (groupCode, channel), value));
    else
        pending.push (command::make (code, fieldId, channel, 0));
    sendChangeMessage();
}

void ParameterControl::send()
{
    // A control with no address level only shows its value.
    if (level == 0 || state == nullptr)
        return;
    state->sendParameterEdit (bitRole, getAddress(), channel, value);

    if (linkedSend)
    {
        static const int pairedSubs[] = { 3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16 };
        // A second edit is built from level, unit, block and sub. Its param is 1 when block is 3,
        // param is 0 and sub is one of the listed values; otherwise it keeps the control's param.
        const bool paired = block == 3 && param == 0 && std::find (std::begin (pairedSubs), std::end (pairedSubs), sub) != std::end (pairedSubs);
        state->sendParameterEdit (bitRole, { level, unit, block, sub, paired ? 1 : param }, channel, value);
    }
}

void ParameterControl::clickStep()
{
    // Clicks walk back and forth across the range. For 0 to 2 starting at 0 they give 1, 2, 1, 0,
    // 1, and for a 0/1 switch they toggle. With min equal to max nothing changes.
    if (value == min)
    {
        stepUp = true;
        userSet (value + 1);
    }
    else if (value == max)
    {
        stepUp = false;
        userSet (value - 1);
    }
    else
        userSet (stepUp ? value + 1 : value - 1);
    repaint();
}

juce::String ParameterControl::valueText() const
{
    if (absent)
        return "---";
    return state != nullptr ? state->formatValue (value, displayCode) : juce::String (value);
}

void ParameterControl::listValues (juce::StringArray& texts, juce::Array<int>& values) const
{
    // Display codes above 1999 list their values through the next code up.
    const int code = displayCode > 1999 ? displayCode + 1 : displayCode;
    for (int v = min; v <= max; ++v)
    {
        const auto text = state != nullptr ? state->formatValue (v, code) : juce::String (v);
        // Values whose text is empty are left out, so values can have gaps but always stays
        // parallel to texts.
        if (text.isNotEmpty())
        {
            texts.add (text);
            values.add (v);
        }
    }
}

ParameterControl* coupleRange (const ParameterControl& moved, ParameterControl& low, ParameterControl& high)
{
    ParameterControl* partner = nullptr;
    // Whichever end was moved past the other drags it along. Low moved to 60 over a high of 50
    // pushes high to 60. Returns the control that moved, or null when the pair was already in
    // order.
    if (&moved == &low && low.getValue() > high.getValue())
        partner = &high;
    else if (&moved == &high && high.getValue() < low.getValue())
        partner = &low;
    if (partner != nullptr)
        partner->pushAlong (moved.getValue());
    return partner;
}

void ParameterControl::readFromMulti (int zone)
{
    if (state != nullptr)
    {
        const auto& multi = state->getStore().multiEdit;
        setValueSilently (multi.getValue (groupCode, fieldId, zone));
        // A field past the end of this zone shows "---", is dimmed and ignores the mouse.
        setAbsent (multi.isPastZoneEnd (groupCode, fieldId, zone));
    }
}

void ParameterControl::setAbsent (bool isAbsent)
{
    if (absent == isAbsent)
        return;
    absent = isAbsent;
    setInterceptsMouseClicks (! absent, false);
    setAlpha (absent ? 0.4f : 1.0f);
    repaint();
}

//==============================================================================
bool ParameterControl::isValueBox() const
{
    return kind == FIELD || kind == SMALL_BOX || kind == NAME_FIELD || kind == SELECTOR_FIELD || kind == FIELD_2;
}

juce::Point<float> ParameterControl::travelOf (const juce::MouseEvent& e) const
{
    // Right and up make more; a fader only goes up and down, a slider only sideways.
    switch (kind)
    {
        case FADER: return { 0.0f, (float) -e.y };
        case SLIDER: return { (float) e.x, 0.0f };
        default: return { (float) e.x, (float) -e.y };
    }
}

void ParameterControl::mouseDown (const juce::MouseEvent& e)
{
    // A report-only control tells listeners it was pressed and changes nothing.
    if (reportOnly)
    {
        sendChangeMessage();
        return;
    }
    switch (kind)
    {
        case SWITCH:
        case STEP_AREA:
        case LONG_FIELD:
        case STEP_AREA_2:
        case MINI_AB:
        case MINI_PRE_POST:
        case PICTURE_TOGGLE:
        case DIM_STEP: clickStep(); return;
        case KNOB:
        case DRAG_AREA:
        case FADER:
        case SLIDER: break;
        default:
            if (! isValueBox())
                return;
            // A box with a tiny range steps on click instead of opening a drag.
            if (hasTinyRange())
            {
                clickStep();
                return;
            }
            break;
    }
    dragging = true;
    boxMoved = false;
    // Every userSet call during this drag reuses this gesture number, so one drag is reported as
    // one gesture.
    ++gesture;
    const auto travel = travelOf (e);
    drag.begin (travel.x, travel.y, value, e.mods.isShiftDown());
    repaint();
}

void ParameterControl::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || reportOnly)
        return;
    const bool fine = e.mods.isShiftDown();
    const auto travel = travelOf (e);
    switch (kind)
    {
        case FADER:
        case SLIDER:
        {
            // The cap follows the pointer; with Shift it moves finely from where it is.
            const int finely = drag.valueAt (travel.x, travel.y, value, 1.0f / travelPerPixel, fine);
            // Without Shift the cap jumps to the pointer. On a 0 to 127 fader at scale 1 with the
            // pointer at y 90: 90 minus 20 is 70, minus half the cap (6) is 64, times 0.955 is 61,
            // so the value is 127 minus 61, which is 66.
            if (fine)
                userSet (finely);
            else if (kind == FADER)
                userSet (max - (int) (travelPerPixel * (float) ((int) ((float) e.y - 20.0f * scale) - capSize / 2)));
            else
                userSet ((int) ((float) (e.x - capSize / 2 - trackX) * travelPerPixel + (float) min));
            break;
        }
        case KNOB: userSet (drag.valueAt (travel.x, travel.y, value, dragDivisor, fine)); break;
        default:
            if (! isValueBox() || (! boxMoved && e.getDistanceFromDragStart() < BOX_DRAG_THRESHOLD))
                break;   // a box pressed and barely moved is still a click
            boxMoved = true;
            userSet (drag.valueAt (travel.x, travel.y, value, dragDivisor, fine));
            break;
    }
}

void ParameterControl::mouseUp (const juce::MouseEvent&)
{
    if (reportOnly || ! dragging)
        return;
    // Knobs, faders and sliders queue nothing on release; their values went out while dragging.
    dragging = false;
    if (isValueBox() && ! boxMoved)
        post (command::OPEN_SELECTOR);   // clicked, not dragged
    repaint();
}

void ParameterControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! reportOnly)   // a control that only reports clicks asks for no selector either
        post (command::OPEN_SELECTOR);
}

void ParameterControl::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (reportOnly)
        return;   // shows a value it must not change
    // One step per wheel event, whatever the size of the turn; sideways scrolling is ignored.
    if (wheel.deltaY > 0)
        userSet (value + 1);
    else if (wheel.deltaY < 0)
        userSet (value - 1);
}

//==============================================================================
void ParameterControl::paint (juce::Graphics& g)
{
    // Unless the owner draws the label, a 16-pixel label band sits above the body.
    const int top = ownerDrawsLabel ? 0 : scaled (16.0f);
    paintBody (g, top);

    if (! ownerDrawsLabel)
    {
        g.setColour (labelColour);
        g.setFont (juce::Font ("Arial", labelFontHeight * scale, juce::Font::plain));
        g.drawText (label, 0, 0, getWidth(), scaled (16.0f), labelJustification, true);
    }
}

void ParameterControl::paintBody (juce::Graphics& g, int top)
{
    const int w = getWidth();
    int textY = top + scaled (4.0f);
    // Draws a 24-high field from left, stretched middle and right pictures of 10 by 24 each.
    auto field = [&] (int y)
    {
        const int h = scaled (24.0f);
        pictures::draw (g, Id::fieldLeft, { 0, y, scaled (10.0f), h }, { 0, 0, 10, 24 });
        pictures::draw (g, Id::fieldMiddle, { scaled (10.0f), y, w - scaled (20.0f), h }, { 0, 0, 10, 24 });
        pictures::draw (g, Id::fieldRight, { w - scaled (10.0f), y, scaled (10.0f), h }, { 0, 0, 10, 24 });
    };

    switch (kind)
    {
        case FIELD:
        case SMALL_BOX:
        case FIELD_2:
            if (selectorLook)
                pictures::draw (g, Id::bar, { 0, top, scaled (181.0f), scaled (22.0f) }, { 0, 0, 200, 22 });
            else
                field (top);
            break;
        case SWITCH:
        {
            const bool on = value != 0;
            g.setOpacity (on ? 0.9f : 0.4f);
            pictures::drawAt (g, on ? Id::lampOn : Id::lampOff, 0, top + (getHeight() - top - 12) / 2);
            g.setOpacity (1.0f);
            g.setColour (labelColour);
            g.setFont (juce::Font ("Arial", labelFontHeight * scale, juce::Font::plain));
            g.drawText (label, scaled (30.0f), top, w - scaled (30.0f), getHeight() - top, juce::Justification::centredLeft, true);
            return;
        }
        case KNOB:
        {
            // Centres the 48-wide socket. The strip's frames are 47 pixels apart, and frame picks
            // one of them.
            const int knobX = (w - 48) / 2;
            pictures::drawAt (g, Id::knobSocket, knobX, top);
            pictures::draw (g, altKnob ? Id::knobStripAlt : Id::knobStrip, { knobX + 1, top + 1, 46, 46 }, { frame * 47, 0, 46, 46 });
            textY = scaled (65.0f);
            break;
        }
        case FADER:
        {
            const int trackLeft = w / 2 - 4;
            g.setColour (juce::Colour (palette::track));
            g.fillRoundedRectangle ((float) trackLeft, (float) scaled (20.0f), 8.0f, (float) scaled (140.0f), 7.0f);
            g.setColour (juce::Colour (0x66FFFFFF));
            // Nine ticks mark the 140-pixel track into eight equal parts.
            for (int tick = 0; tick < 9; ++tick)
                g.drawHorizontalLine (scaled (20.0f) + tick * scaled (140.0f) / 8, (float) trackLeft - 8.0f, (float) trackLeft - 2.0f);
            // The cap sits one pixel lower while dragged, which makes it look pressed.
            pictures::drawAt (g, Id::faderCap, w / 2 - 18, scaled ((float) capPosition + 18.0f) + (dragging ? 1 : 0));
            textY = scaled (170.0f);
            break;
        }
        case LONG_FIELD:
            pictures::draw (g, Id::bar, { 0, top, w - 14, 22 }, { 0, 0, 200, 22 });
            pictures::drawAt (g, Id::barEnd, w - 14, top);
            break;
        case SLIDER:
            pictures::drawAt (g, Id::sliderTrack, trackX, scaled (18.0f));
            pictures::drawAt (g, Id::sliderCap, trackX + capPosition - 20, scaled (18.0f));
            g.setColour (valueColour);
            g.setFont (juce::Font ("Arial", 12.0f * scale, juce::Font::plain));
            g.drawText (valueText(), 0, scaled (18.0f), trackX, scaled (18.0f), juce::Justification::centred, true);
            return;
        case MINI_AB:
        case MINI_PRE_POST:
        {
            pictures::drawAt (g, value == 0 ? Id::miniSwitchA : Id::miniSwitchB, 0, top);
            g.setColour (juce::Colour (0xFFEBEBEB));
            g.setFont (juce::Font ("Arial", 10.0f * scale, juce::Font::bold));
            const juce::String text = kind == MINI_AB ? (value == 0 ? "A" : "B") : (value == 0 ? "PRE" : "POST");
            g.drawText (text, 0, top, 34, 11, juce::Justification::centred, false);
            return;
        }
        case SELECTOR_FIELD:
            pictures::draw (g, Id::bar, { 0, top, scaled (180.0f), scaled (24.0f) }, { 0, 0, 200, 22 });
            textY = top + scaled (5.0f);
            break;
        case PICTURE_TOGGLE:
        {
            const bool on = value != 0;
            g.setOpacity (on ? 0.9f : 0.4f);
            pictures::drawAt (g, on ? Id::lampOn : Id::lampOff, (w - 19) / 2, (getHeight() - 12) / 2);
            g.setOpacity (1.0f);
            return;
        }
        case NAME_FIELD: break;
        // These kinds draw nothing; they only take mouse input.
        default: return;   // the invisible kinds
    }

    // Kinds that did not return above draw their value text at textY.
    g.setColour (valueColour);
    g.setFont (juce::Font ("Arial", valueFontHeight * scale, valueBold ? juce::Font::bold : juce::Font::plain));
    g.drawText (valueText(), 0, textY, w, scaled (14.0f), valueJustification, true);
}

std::optional<int> keypad::valueOf (const juce::KeyPress& key)
{
    // Digits need no modifier; with Ctrl or Alt a key means something else.
    if (key.getModifiers().isCommandDown() || key.getModifiers().isAltDown())
        return std::nullopt;
    const auto c = key.getTextCharacter();
    // Digits map to 0 to 9, Return to ENTER, Backspace to CLEAR, and any other key to no value.
    if (c >= '0' && c <= '9')
        return (int) (c - '0');
    if (key.isKeyCode (juce::KeyPress::returnKey))
        return ENTER;
    if (key.isKeyCode (juce::KeyPress::backspaceKey))
        return CLEAR;
    return std::nullopt;
}
