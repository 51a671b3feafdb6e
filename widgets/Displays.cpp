/*
 * Draws and drives the small custom controls of the pages: a slot control that acts as a knob,
 * fader, drawbar, toggle, stepper or text field, a patch name display, a key range bar, a data
 * wheel, pitch and modulation wheels, a level meter and a channel selector. SlotControl turns
 * mouse gestures into values through changeTo and reports them to its listeners as command words
 * that carry the event, the control id, a group and sub target, and the value. The other widgets
 * send change broadcasts, and their owners then read the new state back. Painting draws from the
 * picture sheets and the palette colours.
 */
#include "widgets/Displays.h"
#include "widgets/Pictures.h"
#include "model/ObjectType.h"
#include "model/ValueFormat.h"
#include "widgets/Palette.h"

using pictures::Id;

namespace
{
// One centred line; text that is too wide is cut off with an ellipsis.
void drawValueText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour, float height)
{
    g.setColour (colour);
    g.setFont (juce::Font ("Arial", height, juce::Font::plain));
    g.drawText (text, area, juce::Justification::centred, true);
}

/** Text squeezed to fit its area where it can be, with an ellipsis only past that. */
void drawFittedValueText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour, float height)
{
    g.setColour (colour);
    g.setFont (juce::Font ("Arial", height, juce::Font::plain));
    // Kept to one line, with glyphs squeezed down to 70% of their width before an ellipsis is
    // used.
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.7f);
}

// Height of the label line that paintKnob and paintField reserve when the control is tall enough
// to hold it.
constexpr int LABEL_HEIGHT = 12;
}

//==============================================================================
void SlotControl::configure (int id, const juce::String& newLabel, int x, int y, int width, int height, int newMin, int newMax, int newStyle)
{
    controlId = id;
    label = newLabel;
    // The slot range starts equal to the gesture range; setSlotRange can change it later.
    min = lowest = newMin;
    max = highest = newMax;
    style = newStyle;
    // One below min means there is no value yet: paint then leaves a fader's text empty and a lamp
    // dark.
    value = min - 1;
    setBounds (x, y, width, height);
}

void SlotControl::setIds (int id, int newGroup, int newSub)
{
    controlId = id;
    // Every reported word targets channelTarget(group, sub), which is group << 4 plus sub, so a
    // sub above 15 would spill into the group bits.
    group = newGroup;
    sub = newSub;
}

void SlotControl::setSlotRange (int newLowest, int newHighest)
{
    // setValue and the wheel clamp to this range, while drags and clicks clamp to min..max through
    // changeTo.
    lowest = newLowest;
    highest = newHighest;
}

void SlotControl::setValue (int v, const juce::String& newText)
{
    // The value may fall outside min..max here; capY clamps it again before it places the cap.
    value = juce::jlimit (lowest, highest, v);
    text = newText;
    if (style == NAME)
        setTooltip (text);   // a long FX chain name shows in full on hover
    // Example: with min 0, max 127 and value 64, 300 * 64 / 127 / 5.3 is about 28.5, so frame 29;
    // near max the result is capped at frame 54.
    if (style == KNOB && max > min)
        frame = juce::jlimit (0, 54, juce::roundToInt (300.0f * (float) (value - min) / (float) (max - min) / 5.3f));
    // When repaintOnSet is off, the owner sees the dirty flag and repaints; paint clears the flag.
    if (repaintOnSet)
        repaint();
    else
        dirty = true;
}

void SlotControl::report (int event)
{
    // Example: with group 2 and sub 3 the target is 35; the value goes out in the low 16 bits and
    // reads back signed.
    const auto message = command::make (event, controlId, command::channelTarget (group, sub), value);
    // The checker stops the loop if a listener deletes this control during the call.
    listeners.callChecked (juce::Component::BailOutChecker (this), [this, message] (SlotControlListener& l) { l.valueReported (this, message); });
}

bool SlotControl::changeTo (int v)
{
    // Gestures are bounded by min..max, and the text shown becomes the plain number.
    v = juce::jlimit (min, max, v);
    if (v == value)
        return false;
    setValue (v, juce::String (v));
    return true;
}

int SlotControl::capY() const
{
    // max sits at travelTop and min at the bottom of the travel. Example: range 0..100, length
    // 200, value 25 gives travelTop + 150.
    const int range = juce::jmax (1, max - min);
    return travelTop() + travelLength() * (max - juce::jlimit (min, max, value)) / range;
}

// A pointer above DRAWBAR_TOP gives a value under min, and one past the bottom gives a value over
// max; changeTo clamps both.
int SlotControl::drawbarValueAtY (int y) const
{
    // Pulled out downwards: the knob follows the pointer, so lower means more.
    return min + (y - DRAWBAR_TOP) * (max - min) / juce::jmax (1, getHeight() - DRAWBAR_TOP);
}

int SlotControl::valueAtY (int y) const
{
    // This is the inverse of capY: travelTop maps to max and the end of the travel maps to min.
    return max - (y - travelTop()) * (max - min) / travelLength();
}

juce::Point<float> SlotControl::travelOf (const juce::MouseEvent& e) const
{
    // A knob grows to the right and up, a fader up, a drawbar as it is pulled out downwards.
    switch (style)
    {
        case KNOB:
        // y is negated so that upward motion counts as positive.
        case KNOB_AREA: return { (float) e.x, (float) -e.y };
        case DRAWBAR: return { 0.0f, (float) e.y };
        default: return { 0.0f, (float) -e.y };
    }
}

float SlotControl::pixelsPerStep() const
{
    const int range = juce::jmax (1, max - min);
    switch (style)
    {
        case KNOB:
        // A knob with fewer than 15 steps needs 15 pixels per step; larger ranges use pixelScale.
        case KNOB_AREA: return range < 15 ? 15.0f : pixelScale;
        case DRAWBAR: return (float) (getHeight() - DRAWBAR_TOP) / (float) range;
        // Example: 200 pixels of travel over 100 steps gives 2 pixels per step.
        default: return (float) travelLength() / (float) range;
    }
}

void SlotControl::mouseDown (const juce::MouseEvent& e)
{
    // mouseUp uses the start point to decide whether a FIELD was clicked.
    dragStart = e.getPosition();
    switch (style)
    {
        case KNOB:
        case KNOB_AREA:
        case DRAWBAR:
            dragging = true;
            if (style == DRAWBAR)
                repaint();   // its number shows while it is held
            break;
        case FADER:
        // A fader is grabbed only within 10 pixels of its cap; a press elsewhere does not start a
        // drag.
        case FADER_AREA: dragging = std::abs (e.y - capY()) <= 10; break;
        case SWITCH:
        case TOGGLE:
        case PICTURE_TOGGLE:
            // Toggles flip between 0 and 1 at the press itself, without any drag.
            changeTo (value == 0 ? 1 : 0);
            report (TOGGLED);
            break;
        case MIN_MAX_TOGGLE:
            // A value that is neither min nor max goes to min.
            changeTo (value == min ? max : min);
            report (TOGGLED);
            break;
        default: break;
    }
    const auto travel = travelOf (e);
    // The drag helper is seeded for every style with the start travel, the value and the Shift
    // state.
    drag.begin (travel.x, travel.y, value, e.mods.isShiftDown());
}

void SlotControl::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    const bool fine = e.mods.isShiftDown();
    const auto travel = travelOf (e);
    // This relative result is kept for knobs and for any Shift drag; otherwise the pointer
    // position replaces it below.
    const int moved = drag.valueAt (travel.x, travel.y, value, pixelsPerStep(), fine);
    int v = moved;
    // Faders and drawbars follow the pointer; with Shift they move finely from where they are.
    if (! fine && style == DRAWBAR)
        v = drawbarValueAtY (e.y);
    else if (! fine && style != KNOB && style != KNOB_AREA)
        v = valueAtY (e.y);
    // DRAGGED goes out only when the clamped value really changed.
    if (changeTo (v))
        report (DRAGGED);
}

void SlotControl::mouseUp (const juce::MouseEvent& e)
{
    // Dragging ends for every style. A FIELD reports a click only when the press began more than
    // 10 pixels in from its left edge and the release falls in its top 13 pixels.
    dragging = false;
    if (style == DRAWBAR)
        repaint();   // the number shown while pulling goes
    // A name field (an FX chain's) has nothing to drag: a click on it asks for its selector.
    if ((style == FIELD && dragStart.x > 10 && e.y < 13) || style == NAME)
        report (FIELD_CLICKED);
    else if (style == STEP || style == STEP_2)
    {
        // Steppers wrap around. Example: with range 0..3, the value 3 goes back to 0.
        changeTo (value >= max ? min : value + 1);
        report (STEPPED);
    }
}

void SlotControl::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A purely horizontal scroll is ignored.
    if (wheel.deltaY == 0.0f)
        return;
    // One step from the value shown, which may lie outside the control's own range.
    const int next = juce::jlimit (lowest, highest, value + (wheel.deltaY > 0 ? 1 : -1));
    if (next != value)
        setValue (next, juce::String (next));
    // STEPPED goes out even when the value sits at an end of the range and did not move.
    report (STEPPED);
}

void SlotControl::paint (juce::Graphics& g)
{
    // The control counts as clean once it is painted.
    dirty = false;
    const int w = getWidth(), h = getHeight();
    // Only the fader's text and the lamps use this; knobs and fields draw their text either way.
    const bool hasValue = value >= min;

    switch (style)
    {
        case KNOB: paintKnob (g); break;
        case FADER:
        {
            g.setColour (juce::Colour (palette::track));
            // The track is 8 pixels wide, centred, and runs 6 pixels past the travel.
            g.fillRoundedRectangle ((float) w / 2 - 4, (float) travelTop(), 8.0f, (float) travelLength() + 6.0f, 4.0f);
            pictures::drawAt (g, Id::faderCap, w / 2 - 18, capY() - 3);
            drawValueText (g, hasValue ? text : juce::String(), { 0, h - 16, w, 14 }, juce::Colour (palette::valueText), 12.0f);
            break;
        }
        case DRAWBAR:
        {
            // The drawbar slides out of the panel by its value: its knob ends at the pulled length.
            const auto size = pictures::sizeOf (drawbarPicture);
            // At min the knob's bottom edge is at DRAWBAR_TOP, and at max it is at the bottom
            // edge; a missing value (min - 1) is drawn as min.
            const int pulled = DRAWBAR_TOP + (h - DRAWBAR_TOP) * juce::jmax (0, value - min) / juce::jmax (1, max - min);
            pictures::drawAt (g, drawbarPicture, (w - size.getWidth()) / 2, pulled - size.getHeight());
            if (dragging)   // its number above it while it is pulled, on a dark plate: it reads over every knob and shaft
            {
                const juce::Rectangle<int> plate (1, 2, w - 2, DRAWBAR_TOP - 4);
                g.setColour (juce::Colour (palette::fieldOverPicture));
                g.fillRoundedRectangle (plate.toFloat(), 3.0f);
                drawValueText (g, juce::String (value), plate, juce::Colours::white, 12.0f);
            }
            break;
        }
        case SWITCH:
        case TOGGLE:
        case PICTURE_TOGGLE:
        case MIN_MAX_TOGGLE:
        {
            // A lamp is lit for any real value other than min, so a MIN_MAX_TOGGLE lights at max.
            const bool on = hasValue && value != min;
            g.setOpacity (on ? 0.9f : 0.4f);
            // A SWITCH puts its lamp at the left with the label to its right; the other styles
            // centre the lamp.
            pictures::drawAt (g, on ? Id::lampOn : Id::lampOff, style == SWITCH ? 0 : (w - 19) / 2, (h - 12) / 2);
            g.setOpacity (1.0f);
            if (style == SWITCH)
                drawValueText (g, label, { 24, 0, w - 24, h }, juce::Colour (palette::text), 12.0f);
            break;
        }
        case FIELD:
        case NAME:
        case LONG_FIELD: paintField (g); break;
        case DIM: drawValueText (g, text, getLocalBounds(), juce::Colour (palette::disabledText), 11.0f); break;
        default: break;
    }
}

void SlotControl::paintKnob (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // A labelled knob tall enough for it carries its label above the socket.
    const int top = label.isNotEmpty() && h >= 48 + LABEL_HEIGHT + 13 ? LABEL_HEIGHT + 2 : 0;
    if (top > 0)
        drawValueText (g, label, { 0, 0, w, LABEL_HEIGHT }, juce::Colour (palette::text), 11.0f);
    pictures::drawAt (g, Id::knobSocket, (w - 48) / 2, top);
    // Frames sit 47 pixels apart in the knob strip. Example: frame 29 is read from x = 1363.
    pictures::draw (g, knobPicture, { (w - 48) / 2 + 1, top + 1, 46, 46 }, { frame * 47, 0, 46, 46 });
    // Under the knob, kept inside short controls such as the mixer's send knobs.
    drawValueText (g, text, { 0, juce::jmin (top + 50, h - 13), w, 13 }, juce::Colours::white, 12.0f);
}

void SlotControl::paintField (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The field is built from three 10x24 pieces: the ends are stretched to the height, and the
    // middle also to the width minus 20.
    pictures::draw (g, Id::fieldLeft, { 0, 0, 10, h }, { 0, 0, 10, 24 });
    pictures::draw (g, Id::fieldMiddle, { 10, 0, w - 20, h }, { 0, 0, 10, 24 });
    pictures::draw (g, Id::fieldRight, { w - 10, 0, 10, h }, { 0, 0, 10, 24 });
    auto area = getLocalBounds().reduced (3, 1);
    // With no label, or under 24 pixels of height, the text fills the whole field.
    if (label.isEmpty() || h < 2 * LABEL_HEIGHT)
    {
        drawFittedValueText (g, text, area, juce::Colour (palette::brightText), style == NAME ? 11.0f : 12.0f);
        return;
    }
    // Label and object number share the top line, so the name below gets the whole width.
    const auto number = text.upToFirstOccurrenceOf (" ", false, false);
    // Example: "12 Piano" puts the label on the left, "12" on the right and "Piano" below it;
    // "Piano" alone is not numbered, and "12" alone leaves the line below empty.
    const bool numbered = number.containsOnly ("0123456789") && number.isNotEmpty();
    auto top = area.removeFromTop (LABEL_HEIGHT);
    g.setColour (juce::Colour (palette::text));
    g.setFont (juce::Font ("Arial", 10.0f, juce::Font::plain));
    g.drawText (label, top, numbered ? juce::Justification::centredLeft : juce::Justification::centred, true);
    if (numbered)
        g.drawText (number, top, juce::Justification::centredRight, true);
    drawFittedValueText (g, numbered ? text.fromFirstOccurrenceOf (" ", false, false) : text, area, juce::Colour (palette::brightText), 11.0f);
}

//==============================================================================
NameDisplay::NameDisplay (int m, int width, int height)
    : mode (m)
{
    setSize (width, height);
}

void NameDisplay::setTexts (int n, int c, int s, const juce::String& newName, const juce::String& l1, const juce::String& l2, const juce::String& l3)
{
    number = n;
    category = c;
    subCategory = s;
    name = newName;
    line1 = l1;
    line2 = l2;
    line3 = l3;
    // New texts drop any number that was being typed.
    editedNumber = -1;
    repaint();
}

void NameDisplay::showEditedNumber (int n)
{
    // The typed number replaces the stored one on screen and is shown with a trailing underscore.
    editedNumber = n;
    repaint();
}
void NameDisplay::setName (const juce::String& newName)
{
    name = newName;
    repaint();
}

void NameDisplay::setPositionAndScale (int x, int y, float scale)
{
    displayScale = scale;
    setTopLeftPosition (x, y);
    repaint();
}

juce::String NameDisplay::categoryLine (int c, int s)
{
    // The same names as the browser's filters, the mixer and the library use.
    const juce::String word (categoryName (c));
    const auto sub = subCategoryName (c, s);
    // When the sub name is empty, only the category word is shown; otherwise the line reads
    // "Category: Sub".
    return sub.empty() ? word : word + ": " + juce::String (sub);
}

juce::Point<int> NameDisplay::tileFor (int c, int s)
{
    // A sub that is not in the list maps to row 0.
    auto rowOf = [s] (std::initializer_list<std::pair<int, int>> rows)
    {
        for (const auto& [sub, row] : rows)
            if (sub == s)
                return row;
        return 0;
    };
    // Returns the column and row of the background tile for drawDisplayTile; an unknown category
    // gets 0, 0.
    switch (c)
    {
        case 1:
        case 4: return { c, rowOf ({ { 2, 1 }, { 3, 2 }, { 4, 3 } }) };
        case 2: return { 2, s >= 0 && s <= 3 ? s : 0 };
        case 3: return { 3, rowOf ({ { 2, 1 } }) };
        case 5: return { 9, rowOf ({ { 1, 1 } }) };
        case 6: return { 6, 0 };
        case 7: return { s == 2 ? 5 : s == 3 ? 8 : 7, 0 };
        case 8: return { 10, 0 };
        case 9: return { 12, 0 };
        case 10: return { 19, 0 };
        case 11: return { s == 2 ? 14 : 13, 0 };
        case 12: return { s == 2 ? 16 : 15, 0 };
        case 13: return { 20, 0 };
        default: return { 0, 0 };
    }
}

void NameDisplay::setEdited (bool shouldShowEdited)
{
    if (edited == shouldShowEdited)
        return;
    edited = shouldShowEdited;
    repaint();
}

void NameDisplay::paint (juce::Graphics& g)
{
    // Mode -1 is the short 216x48 display with only the number and name; every other mode uses
    // 212x103 and adds the category and three lines.
    const auto display = mode == -1 ? getLocalBounds().withSizeKeepingCentre (216, 48).toFloat() : getLocalBounds().withSizeKeepingCentre (212, 103).toFloat();
    const auto tile = tileFor (category, subCategory);
    pictures::drawDisplayTile (g, tile.x, tile.y, display);
    g.setColour (pressed ? juce::Colour (palette::lit) : juce::Colours::black);
    g.drawRoundedRectangle (display, 6.0f, 2.0f);

    auto area = display.reduced (8.0f, 5.0f).toNearestInt();
    if (edited)
    {
        g.setColour (juce::Colour (palette::editedMark));
        g.setFont (juce::Font ("Arial", 10.0f * displayScale, juce::Font::bold));
        g.drawText ("EDITED", area.withHeight (14), juce::Justification::centredRight);
    }
    g.setFont (juce::Font ("Arial", 12.0f * displayScale, juce::Font::plain));
    g.setColour (juce::Colour (palette::keyText));
    // A typed number is shown even when it is 0. Example: 7 shows as "0007_". A stored number
    // below 1 with nothing typed leaves its row blank, but the row's height is still used.
    const int shown = editedNumber >= 0 ? editedNumber : number;
    if (shown >= 1 || editedNumber >= 0)
        g.drawText (juce::String (shown).paddedLeft ('0', 4) + (editedNumber >= 0 ? "_" : ""), area.removeFromTop (14), juce::Justification::centredLeft);
    else
        area.removeFromTop (14);

    g.setFont (juce::Font ("Arial", 17.0f * displayScale, juce::Font::bold));
    g.setColour (juce::Colour (palette::brightText));
    // Trailing spaces are trimmed, and a name that is too long ends in an ellipsis.
    g.drawText (name.trimEnd(), area.removeFromTop (22), juce::Justification::centredLeft, true);
    if (mode == -1)
        return;

    g.setFont (juce::Font ("Arial", 12.0f * displayScale, juce::Font::plain));
    g.setColour (juce::Colour (palette::amber));
    g.drawText (categoryLine (category, subCategory), area.removeFromTop (16), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (palette::keyText));
    for (const auto* line : { &line1, &line2, &line3 })
        g.drawText (*line, area.removeFromTop (14), juce::Justification::centredLeft, true);
}

void NameDisplay::mouseDown (const juce::MouseEvent& e)
{
    // The regions scale with the display. Example: at scale 1.5, a press below y 48 counts as
    // PRESS_BELOW.
    pressed = true;
    if (inputMode)
        mouseCode = PRESS_WHILE_INPUT;
    else if ((float) e.y > 32.0f * displayScale)
        mouseCode = PRESS_BELOW;
    else if ((float) e.x > 62.0f * displayScale)
        mouseCode = PRESS_RIGHT;
    else
        mouseCode = PRESS_NAME;
    repaint();
    // The owner reads mouseCode when the change message arrives.
    sendChangeMessage();
}

void NameDisplay::mouseUp (const juce::MouseEvent&)
{
    mouseCode = RELEASE;
    // While input mode is on, the pressed frame stays after the button is released.
    if (! inputMode)
        pressed = false;
    repaint();
    sendChangeMessage();
}

//==============================================================================
KeyRangeBar::KeyRangeBar (int width)
{
    // Only the 505-pixel width gets the large keyboard picture and a height of 34.
    setSize (width, width == 505 ? 34 : 14);
}

void KeyRangeBar::setRange (int lowNote, int highNote)
{
    low = juce::jlimit (0, 127, lowNote);
    high = juce::jlimit (0, 127, highNote);
    repaint();
}

void KeyRangeBar::mouseDown (const juce::MouseEvent& e)
{
    // The start note and range are recorded even when the bar is not draggable.
    dragNote = noteAt (e.x);
    dragLow = low;
    dragHigh = high;
}

void KeyRangeBar::mouseDrag (const juce::MouseEvent& e)
{
    if (! draggable)
        return;
    // The range moves as a whole within 0..127. Example: 100..120 dragged up by 20 notes is
    // clamped to a shift of 7, giving 107..127.
    const int delta = juce::jlimit (-dragLow, 127 - dragHigh, noteAt (e.x) - dragNote);
    // No message is sent when the shift leaves the range where it was.
    if (dragLow + delta == low && dragHigh + delta == high)
        return;
    setRange (dragLow + delta, dragHigh + delta);
    sendChangeMessage();
}

float KeyRangeBar::noteX (int note) const
{
    // 75 white keys for notes 0..127; a black key sits on the line between its neighbours.
    static const int whiteIndex[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    const float whiteWidth = (float) getWidth() / 75.0f;
    // Example: note 61 gives 5 * 7 + 0 = 35 white keys from the left, and as a black key it is
    // shifted a further 0.65 of a key.
    const float x = (float) ((note / 12) * 7 + whiteIndex[note % 12]) * whiteWidth;
    return pictures::isBlackKey (note) ? x + whiteWidth * 0.65f : x;
}

void KeyRangeBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF232528));
    pictures::drawAt (g, getWidth() == 505 ? pictures::Id::keyboardLarge : pictures::Id::keyboardSmall, 0, 0);
    const float whiteWidth = (float) getWidth() / 75.0f, h = (float) getHeight();

    g.setColour (juce::Colour (palette::dimmer));
    // SPLIT darkens from low to the right end; the other modes darken outside low..high, where
    // high's right edge is one white key past noteX.
    if (mode == SPLIT)
        g.fillRect (noteX (low), 0.0f, (float) getWidth() - noteX (low), h);
    else
    {
        g.fillRect (0.0f, 0.0f, noteX (low), h);
        g.fillRect (noteX (high) + whiteWidth, 0.0f, (float) getWidth() - noteX (high) - whiteWidth, h);
        // The darkening alone is faint on the small picture: the range also gets a frame.
        g.setColour (juce::Colour (palette::title));
        g.drawRect (juce::Rectangle<float> (noteX (low), 0.0f, noteX (high) + whiteWidth - noteX (low), h), 1.0f);
    }
}

//==============================================================================
void DataWheel::setPosition (int p)
{
    // Positions wrap into 0..35. Example: -1 becomes 35, and 37 becomes 1.
    p = ((p % 36) + 36) % 36;
    if (p == position)
        return;
    direction = p > position ? 1 : -1;
    position = p;
    sendChangeMessage();
    repaint();
}

void DataWheel::mouseDrag (const juce::MouseEvent& e)
{
    // The angle is measured from the centre at (50, 50), with 0 at the top and increasing
    // clockwise. Example: pointing right gives 90 degrees, so position 8.
    const float angle = juce::radiansToDegrees (std::atan2 ((float) e.x - 50.0f, 50.0f - (float) e.y));
    const float degrees = angle < 0.0f ? angle + 360.0f : angle;
    setPosition (juce::jlimit (0, 35, (int) (degrees * 35.0f / 360.0f)));
}

void DataWheel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;
    // The wheel wraps around and takes its direction from the scroll sign, even when it wraps.
    const int next = position + (wheel.deltaY > 0 ? 1 : -1);
    const int wrapped = next > 35 ? 0 : next < 0 ? 35 : next;
    direction = wheel.deltaY > 0 ? 1 : -1;
    position = wrapped;
    sendChangeMessage();
    repaint();
}

void DataWheel::paint (juce::Graphics& g)
{
    // The strip holds one 120-pixel frame per position.
    pictures::draw (g, pictures::Id::dataWheelStrip, { 0, 0, 120, 120 }, { position * 120, 0, 120, 120 });
}

//==============================================================================
PitchModWheel::PitchModWheel (float initialValue, bool shouldSpring)
    : value (initialValue),
      springs (shouldSpring)
{
    setSize (33, 130);
}

void PitchModWheel::setValue (float v, bool byUser)
{
    // Calls with byUser false update the display without telling listeners.
    v = juce::jlimit (0.0f, 127.0f, v);
    if (v == value)
        return;
    value = v;
    if (byUser)
        sendChangeMessage();
    repaint();
}

void PitchModWheel::mouseDown (const juce::MouseEvent&)
{
    dragStartValue = value;
}
void PitchModWheel::mouseDrag (const juce::MouseEvent& e)
{
    // Dragging up raises the value by one unit per pixel, counted from the value at the press.
    setValue (dragStartValue - (float) e.getDistanceFromDragStartY(), true);
}

void PitchModWheel::mouseUp (const juce::MouseEvent&)
{
    // A spring wheel returns to CENTRE on release, and listeners hear of it.
    if (springs)
        setValue (CENTRE, true);
}

void PitchModWheel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY != 0.0f)
        setValue (value + (wheel.deltaY > 0 ? 1.0f : -1.0f), true);
}

void PitchModWheel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF0E0D0D));
    // Frames sit 68 pixels apart in the strip, and a 65x260 area is taken from each.
    pictures::draw (g, pictures::Id::wheelStrip, { 0, 0, getWidth(), getHeight() }, { 68 * getFrame() + 1, 0, 65, 260 });
}

//==============================================================================
void LevelMeter::raise (int newLevel)
{
    // A lower level is ignored; the meter then falls by FALL_PER_TICK on each tick until it
    // reaches 0, where the timer stops.
    if (newLevel < level)
        return;
    level = juce::jlimit (0, 127, newLevel);
    startTimer (TICK_MS);
    repaint();
}

void LevelMeter::timerCallback()
{
    level = juce::jmax (0, level - FALL_PER_TICK);
    if (level == 0)
        stopTimer();
    repaint();
}

void LevelMeter::paint (juce::Graphics& g)
{
    // The dark meter, and the lit one over it up to the level.
    const auto area = getLocalBounds().toFloat();
    pictures::drawInto (g, pictures::Id::meterPanel, area);
    // Example: level 64 on a 200-pixel meter lights the bottom 100 pixels.
    const int litHeight = getHeight() * level / 127;
    g.reduceClipRegion (0, getHeight() - litHeight, getWidth(), litHeight);
    pictures::drawInto (g, pictures::Id::meterPanelLit, area);
}

//==============================================================================
void ChannelSelector::setChannel (int channel1, bool byUser)
{
    // Channels wrap around: 17 becomes 1 and 0 becomes 16.
    channel1 = channel1 > 16 ? 1 : channel1 < 1 ? 16 : channel1;
    if (channel1 == channel)
        return;
    channel = channel1;
    if (byUser)
        sendSynchronousChangeMessage();   // the page follows before anything shows it the old channel
    repaint();
}

void ChannelSelector::mouseDown (const juce::MouseEvent& e)
{
    // A press on the left half steps down and one on the right half steps up.
    setChannel (channel + (e.x < getWidth() / 2 ? -1 : 1), true);
}

void ChannelSelector::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (palette::listGround));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (juce::Colour (palette::valueText));
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    g.drawText ("<", getLocalBounds().removeFromLeft (20), juce::Justification::centred);
    g.drawText (">", getLocalBounds().removeFromRight (20), juce::Justification::centred);
    g.drawText ("Channels: " + juce::String (channel), getLocalBounds(), juce::Justification::centred);
}
