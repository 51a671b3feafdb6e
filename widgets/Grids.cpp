/*
 * Two scrolling lists and a scroll bar for the object selectors. BankGrid shows a bank's ids and
 * names in rows, with its own scroll strip. ValueList shows texts paired with values. Both report
 * the user's actions by pushing a command onto pending and then broadcasting a change, so a
 * listener reads the queue after each change message. KitScrollBar is a plain scroll bar, an
 * on/off switch or a 0..127 range band, depending on its mode, and it broadcasts its changes
 * without a queue.
 */
#include "widgets/Grids.h"
#include "model/ObjectType.h"
#include "widgets/Palette.h"
#include "widgets/Pictures.h"

namespace
{
const juce::Colour selectedFill (palette::rowSelected), rowFillA (palette::rowEven), rowFillB (palette::rowOdd);
const juce::Colour idColour (palette::idText), nameColour (palette::nameText), selectedIdColour (palette::selectedIdText),
    selectedNameColour (palette::brightText);
const juce::Colour separator (palette::faint);
}

// One row per wheel event, whatever the size of the delta: turning the wheel up (positive deltaY)
// scrolls one row towards the top.
int wheelRows (const juce::MouseWheelDetails& wheel)
{
    return wheel.deltaY > 0.0f ? -1 : wheel.deltaY < 0.0f ? 1 : 0;
}

BankGrid::BankGrid (const BankIndex* b)
    : bank (b)
{}

void BankGrid::setIds (int newSub, int newGridId)
{
    sub = newSub;
    gridId = newGridId;
}

// With no bank the grid gets an empty list; either way, setIdList resets the selection and the
// scroll.
void BankGrid::loadIds (int mode, int arg)
{
    juce::Array<int> list;
    if (bank != nullptr)
        for (const int id : bank->listIds (mode, arg))
            list.add (id);
    setIdList (list);
}

void BankGrid::setIdList (const juce::Array<int>& newIds)
{
    ids = newIds;
    selectedRow = -1;
    selectedId = 0;
    topRow = 0;
    repaint();
}

// Zero-padded to four digits, so 7 gives "0007"; longer ids are not cut.
juce::String BankGrid::idText (int id)
{
    return juce::String (id).paddedLeft ('0', 4);
}

// The command carries the grid, the channel target that its sub picks, and the selected id, which
// is 0 when nothing is selected.
void BankGrid::post (int code)
{
    pending.push (command::make (code, gridId, command::channelTarget (gridId, sub), selectedId));
    sendChangeMessage();
}

// Does no range check, so callers check the row first. Scrolls only as far as it takes to keep the
// row in view: with 10 visible rows and topRow 0, row 12 makes topRow 3, so the row is the last
// one shown.
void BankGrid::choose (int row)
{
    selectedRow = row;
    selectedId = ids[row];
    if (row < topRow)
        scrollTo (row);
    else if (row >= topRow + getVisibleRows())
        scrollTo (row - getVisibleRows() + 1);
    repaint();
}

// A row out of range is ignored, and nothing is posted.
void BankGrid::selectRow (int row)
{
    if (! juce::isPositiveAndBelow (row, ids.size()))
        return;
    choose (row);
    post (command::SELECTED_BY_PROGRAM);
}

void BankGrid::clearSelection()
{
    selectedRow = -1;
    selectedId = 0;
    repaint();
}

// Every row holding the id is selected in turn, so with duplicates the last one stays selected and
// each match posts. With notify set, each match posts SELECTED_BY_PROGRAM and then SELECTED. An id
// that is not in the list changes nothing.
void BankGrid::selectId (int id, bool notify)
{
    for (int row = 0; row < ids.size(); ++row)
        if (ids[row] == id)
        {
            selectRow (row);
            if (notify)
                post (command::SELECTED);
        }
}

// From no selection (-1), a delta of 1 chooses row 0; a step off either end is ignored.
void BankGrid::stepSelection (int delta)
{
    const int row = selectedRow + delta;
    if (! juce::isPositiveAndBelow (row, ids.size()))
        return;
    choose (row);
    post (command::SELECTED);
}

// Clamped so that the last page is full when the list is longer than the view, and to 0 otherwise;
// it repaints only when topRow changes.
void BankGrid::scrollTo (int row)
{
    const int newTop = juce::jlimit (0, juce::jmax (0, ids.size() - getVisibleRows()), row);
    if (newTop != topRow)
    {
        topRow = newTop;
        repaint();
    }
}

// Matches the name exactly against categories 1..20 and returns a zero-based index, or -999 when
// none matches.
int BankGrid::categoryIndex (const juce::String& name) const
{
    for (int n = 1; n <= 20; ++n)
        if (name == juce::String (categoryName (n)))
            return n - 1;
    return -999;
}

// Adds up the widths from the left: widths {40, 200} put x 50 in column 1, and an x past all of
// them gives the column count.
int BankGrid::columnAt (int x) const
{
    int right = 0;
    for (int c = 0; c < columnWidths.size(); ++c)
        if (x < (right += columnWidths[c]))
            return c;
    return columnWidths.size();
}

// The thumb's height is the visible share of the track, at least 20, and its top moves with topRow
// over the rows that can be scrolled. Example: a 200-pixel track with 10 of 40 rows visible gives
// a 50-pixel thumb, and topRow 15 of 30 puts its top 75 pixels below STRIP_WIDTH.
juce::Rectangle<int> BankGrid::thumbBounds() const
{
    const int travel = getHeight() - 2 * STRIP_WIDTH;
    const int thumbHeight = juce::jmax (20, travel * getVisibleRows() / juce::jmax (1, ids.size()));
    const int range = juce::jmax (1, ids.size() - getVisibleRows());
    const int y = STRIP_WIDTH + (travel - thumbHeight) * topRow / range;
    return { getWidth() - STRIP_WIDTH + 4, y, STRIP_WIDTH - 8, thumbHeight };
}

//==============================================================================
void BankGrid::mouseDown (const juce::MouseEvent& e)
{
    const int x = e.x, y = e.y, width = getWidth();

    // This is the list area; a press at x exactly 0, or exactly on the strip's edge, falls into
    // neither branch.
    if (x > 0 && x < width - STRIP_WIDTH)
    {
        if (ids.isEmpty())
            return;
        // A click below the last row selects the last row.
        choose (juce::jlimit (0, ids.size() - 1, y / rowHeight + topRow));
        post (command::SELECTED);
        // A right click first selects the row as a left click does, then posts a second command, a
        // different one on the third column (index 2).
        if (e.mods.isRightButtonDown())
            post (columnAt (x) == 2 ? command::RIGHT_CLICK_THIRD_COLUMN : command::RIGHT_CLICK);
        return;
    }

    // The strip reacts only when there is something to scroll.
    if (x > width - STRIP_WIDTH && ! allRowsFit())
    {
        const auto thumb = thumbBounds();
        if (thumb.contains (x, y))
        {
            draggingThumb = true;
            // The offset keeps the thumb under the same point of the pointer while it is dragged.
            thumbDragOffset = y - thumb.getY();
            return;
        }
        // A press above or below the thumb pages by a whole view at once, then again every 200 ms
        // until mouseUp stops the timer.
        scrollDirection = y < thumb.getY() ? -1 : 1;
        scrollTo (topRow + scrollDirection * getVisibleRows());
        startTimer (200);
    }
}

void BankGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingThumb)
    {
        // The inverse of thumbBounds: the thumb's top, less the upper strip end, is scaled from
        // its free travel to the rows that can be scrolled.
        const int travel = getHeight() - 2 * STRIP_WIDTH - thumbBounds().getHeight();
        const int range = juce::jmax (1, ids.size() - getVisibleRows());
        scrollTo ((e.y - thumbDragOffset - STRIP_WIDTH) * range / juce::jmax (1, travel));
    }
    else if (e.y < 0)
        scrollTo (topRow - 1);
    else if (e.y > getHeight())
        scrollTo (topRow + 1);
}

void BankGrid::mouseUp (const juce::MouseEvent&)
{
    draggingThumb = false;
    stopTimer();
}

void BankGrid::timerCallback()
{
    scrollTo (topRow + scrollDirection * getVisibleRows());
}

void BankGrid::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The first click of the double click has already selected a row in mouseDown, so CLOSE
    // carries the id that click chose.
    if (e.x < getWidth() - STRIP_WIDTH && selectedRow >= 0)
        post (command::CLOSE);
}

void BankGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    scrollTo (topRow + wheelRows (wheel));
}

//==============================================================================
void BankGrid::paint (juce::Graphics& g)
{
    // The row picture stretched over the list at 0.9 on black, kept between repaints,
    // so each repaint starts with one copy.
    background.draw (g, getLocalBounds(),
                     [area = getLocalBounds().toFloat()] (juce::Graphics& b)
                     {
                         b.fillAll (juce::Colours::black);
                         b.setOpacity (0.9f);
                         pictures::drawInto (b, pictures::Id::gridRow, area);
                     });

    const int width = getWidth() - STRIP_WIDTH;
    // One row more than fits, so that a partly shown row at the bottom is painted.
    const int last = juce::jmin (ids.size(), topRow + getVisibleRows() + 1);
    for (int row = topRow; row < last; ++row)
    {
        const juce::Rectangle<int> area (0, (row - topRow) * rowHeight, width, rowHeight);
        const bool selected = row == selectedRow;
        // The stripe follows the row's index in the list, not its place on screen, so the stripes
        // move with the rows when the list scrolls.
        g.setColour (selected ? selectedFill : (row % 2 == 0 ? rowFillA : rowFillB));
        g.fillRect (area);
        paintRow (g, row, area, selected);
        g.setColour (separator);
        g.drawHorizontalLine (area.getBottom() - 1, 0.0f, (float) width);
    }

    // The scroll strip.
    g.setColour (juce::Colour (palette::well));
    g.fillRect (width, 0, STRIP_WIDTH, getHeight());
    if (! allRowsFit())
        pictures::drawInto (g, pictures::Id::gridThumb, thumbBounds().toFloat());
}

void BankGrid::paintRow (juce::Graphics& g, int row, juce::Rectangle<int> area, bool selected)
{
    const int id = ids[row];
    // The id column ends at the first column width (36 when none is set) plus 6, and the name
    // starts 6 pixels further on. Ids are drawn without an ellipsis; names get one when they are
    // too long.
    const int nameX = (columnWidths.isEmpty() ? 36 : columnWidths[0]) + 6;
    g.setFont (juce::Font ("Arial", 14.0f, selected ? juce::Font::bold : juce::Font::plain));
    g.setColour (selected ? selectedIdColour : idColour);
    g.drawText (idText (id), area.withX (7).withWidth (nameX - 7), juce::Justification::centredLeft, false);
    g.setColour (selected ? selectedNameColour : nameColour);
    // Trailing spaces are dropped; with no bank, the row shows only its id.
    const auto name = bank != nullptr ? juce::String (bank->getName (id)).trimEnd() : juce::String();
    g.drawText (name, area.withTrimmedLeft (nameX + 6), juce::Justification::centredLeft, true);
}

//==============================================================================
void ValueList::setItems (const juce::StringArray& newTexts, const juce::Array<int>& newValues)
{
    // texts and values are parallel, so row i shows texts[i] and selects values[i]. The row count
    // follows values, and a row past the end of texts shows empty text, because StringArray
    // returns an empty string out of range.
    texts = newTexts;
    values = newValues;
    selected = -1;
    topRow = 0;
    repaint();
}

void ValueList::post (int code)
{
    // Only the selected value is carried; the grid and channel fields are 0.
    pending.push (command::make (code, 0, 0, getSelectedValue()));
    sendChangeMessage();
}

void ValueList::select (int index, bool notify)
{
    if (! juce::isPositiveAndBelow (index, values.size()))
        return;
    selected = index;
    // Unlike BankGrid, a row out of view is centred: with 8 visible rows, index 20 scrolls to
    // topRow 16, which shows rows 16 to 23.
    const int visible = juce::jmax (1, getHeight() / rowHeight);
    if (index < topRow || index >= topRow + visible)
        scrollTo (index - visible / 2);
    repaint();
    if (notify)
        post (ROW_SELECTED);
}

bool ValueList::selectValue (int value)
{
    // Only the first row holding the value is selected. An absent value leaves the selection as it
    // is and returns false.
    const int index = values.indexOf (value);
    if (index < 0)
        return false;
    select (index, true);
    return true;
}

void ValueList::moveSelection (int delta)
{
    // From no selection, a delta of +1 selects row 0.
    if (juce::isPositiveAndBelow (selected + delta, values.size()))
        select (selected + delta, true);
}

void ValueList::scrollTo (int row)
{
    const int visible = juce::jmax (1, getHeight() / rowHeight);
    // Always repaints, even when topRow does not change.
    topRow = juce::jlimit (0, juce::jmax (0, values.size() - visible), row);
    repaint();
}

void ValueList::mouseDown (const juce::MouseEvent& e)
{
    // A click below the last row selects the last one; on an empty list the index is -1, and
    // select ignores it.
    select (juce::jmin (values.size() - 1, e.y / rowHeight + topRow), true);
}

void ValueList::mouseDoubleClick (const juce::MouseEvent&)
{
    if (selected >= 0)
        post (DOUBLE_CLICK);
}

void ValueList::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    scrollTo (topRow + wheelRows (wheel));
}

void ValueList::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::listGround));
    // One more than fits, for the partly shown row at the bottom.
    const int visible = getHeight() / rowHeight + 1;
    for (int row = topRow; row < juce::jmin (values.size(), topRow + visible); ++row)
    {
        const juce::Rectangle<int> area (0, (row - topRow) * rowHeight, getWidth(), rowHeight);
        const bool isSelected = row == selected;
        g.setColour (isSelected ? juce::Colour (palette::rowSelectedStrong) : (row % 2 == 0 ? rowFillA : rowFillB));
        g.fillRect (area);
        g.setColour (juce::Colour (isSelected ? palette::brightText : palette::nameText));
        g.setFont (juce::Font ("Arial", 15.0f, isSelected ? juce::Font::bold : juce::Font::plain));
        g.drawText (texts[row], area.reduced (10, 0), juce::Justification::centredLeft, true);
        g.setColour (separator);
        g.drawHorizontalLine (area.getBottom() - 1, 0.0f, (float) getWidth());
    }
}

//==============================================================================
void KitScrollBar::configure (bool isHorizontal, int x, int y, int width, int height, int newMode)
{
    horizontal = isHorizontal;
    mode = newMode;
    // A range bar always works on notes 0..127.
    if (mode == RANGE_BAR)
        maximum = 127;
    setBounds (x, y, width, height);
}

void KitScrollBar::setValue (int v)
{
    // Clamped to 0..maximum; an unchanged value sends no message. A switch is not repainted here,
    // but it still broadcasts.
    v = juce::jlimit (0, maximum, v);
    if (v == value)
        return;
    value = v;
    if (mode != SWITCH)
        repaint();
    sendChangeMessage();
}

void KitScrollBar::setRange (int newLow, int newHigh)
{
    // Takes the values as they come, without clamping or a change message.
    low = newLow;
    high = newHigh;
    if (mode != SWITCH)
        repaint();
}

void KitScrollBar::moveRange (int newHigh)
{
    // Keeps the width and clamps high so that low stays at 0 or above: low 20 and high 50 with a
    // newHigh of 140 give high 127 and low 97.
    const int width = high - low;
    high = juce::jlimit (width, maximum, newHigh);
    low = high - width;
    repaint();
}

void KitScrollBar::setSwitch (int v)
{
    // Clamped to minimum..maximum and repainted, with no change message.
    value = juce::jlimit (minimum, maximum, v);
    repaint();
}

int KitScrollBar::thumbStart() const
{
    // The end pads, each as long as the bar is thick, hold the arrow zones; the thumb moves over
    // the rest in proportion to value / maximum.
    const int padding = thickness();
    return padding + (length() - thumbLength() - 2 * padding) * value / juce::jmax (1, maximum);
}

int KitScrollBar::valueAt (int position) const
{
    const int padding = thickness();
    // The inverse of thumbStart, taken at the thumb's middle. The result is not clamped here;
    // setValue clamps it.
    const int travel = juce::jmax (1, length() - thumbLength() - 2 * padding);
    return (position - padding - thumbLength() / 2) * maximum / travel;
}

void KitScrollBar::mouseDown (const juce::MouseEvent& e)
{
    const int p = horizontal ? e.x : e.y;
    draggingThumb = false;
    if (mode == SWITCH)
    {
        // A click toggles only a two-state switch (maximum 1). The change message is sent on every
        // click, even when the value did not change.
        if (maximum == 1)
            setSwitch (1 - value);
        sendChangeMessage();
        return;
    }
    if (mode == RANGE_BAR)
    {
        // Centres the range on the clicked note: on a bar 254 long, a click at 100 gives note 50,
        // and a width of 30 makes high 65 and low 35.
        moveRange (p * 127 / juce::jmax (1, length()) + (high - low) / 2);
        sendChangeMessage();
        return;
    }
    // Clicks in the end pads step by 1, clicks on the track either side of the thumb step by step,
    // and a press on the thumb starts a drag.
    if (p < thickness())
        scrollBy (-1);
    else if (p > length() - thickness())
        scrollBy (1);
    else if (p < thumbStart())
        scrollBy (-step);
    else if (p > thumbStart() + thumbLength())
        scrollBy (step);
    else
        draggingThumb = true;
}

void KitScrollBar::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingThumb)
        setValue (valueAt (horizontal ? e.x : e.y));
}

void KitScrollBar::paint (juce::Graphics& g)
{
    if (mode == RANGE_BAR)
    {
        g.fillAll (juce::Colours::black);
        // The band scales notes 0..127 to the bar's length.
        const float scale = (float) length() / 127.0f;
        auto band = horizontal ? juce::Rectangle<float> ((float) low * scale, 0, (float) (high - low) * scale, (float) getHeight())
                               : juce::Rectangle<float> (0, (float) low * scale, (float) getWidth(), (float) (high - low) * scale);
        g.setColour (juce::Colour (0xFF24506B));
        g.fillRect (band);
        g.setColour (juce::Colour (palette::title));
        g.drawRect (band, 1.0f);
        return;
    }
    if (mode == SWITCH)
    {
        // Lit while the value is non-zero.
        g.setColour (juce::Colour (value != 0 ? palette::lit : 0xFF20262C));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 3.0f);
        return;
    }
    g.fillAll (juce::Colour (palette::well));
    const auto thumb = horizontal ? juce::Rectangle<int> (thumbStart(), 2, thumbLength(), getHeight() - 4)
                                  : juce::Rectangle<int> (2, thumbStart(), getWidth() - 4, thumbLength());
    g.setColour (juce::Colour (palette::thumb));
    g.fillRoundedRectangle (thumb.toFloat(), 4.0f);
}
