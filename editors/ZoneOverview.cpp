/*
 * Builds sixteen rows of zone controls and listens to the broadcasters of every row. load fills
 * the rows from a multi edit buffer and shows only as many rows as the buffer has zones. It also
 * places each row's cover from the zone's status. Change messages come back through
 * changeListenerCallback, which finds the row by its broadcaster. In selection mode it picks that
 * row; in edit mode it handles the row's queued words, forwarding selector requests into this
 * component's pending queue with currentControl set.
 */
#include "editors/ZoneOverview.h"
#include "comms/ObjectStore.h"
#include "model/MultiParams.h"
#include "widgets/Palette.h"

namespace
{
// reportOnly follows selection mode, so every control of a selection-mode overview carries it.
void configure (ParameterControl& c, int zone, int fieldId, const char* label, int min, int max, int displayCode, int param, int kind,
                juce::Rectangle<float> bounds, bool selectionMode)
{
    c.setup (fieldId, label, min, max, displayCode);
    c.setAddress (5, ZoneOverview::GROUP, 0, zone, 0, 0, param);
    c.setKindAndBounds (kind, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    c.reportOnly = selectionMode;
}
}

ZoneOverview::Row::Row (InstrumentState& s, int zone, bool selectionMode)
    : program (&s),
      low (&s),
      high (&s),
      status (&s)
{
    // Rows stack ROW_PITCH apart below TOP: zone 3 sits at y = 8 + 28 * 3 = 92, and each control
    // one pixel lower.
    const float y = (float) (TOP + ROW_PITCH * zone);
    configure (program, zone, PROGRAM, "Program Assign", 0, 8191, 2100, multi::param::ZONE_PROGRAM, ParameterControl::SELECTOR_FIELD, { 25, y + 1, 140, 22 },
               selectionMode);
    configure (low, zone, KEY_LOW, "Key Zone Low", 0, 127, 777, 15, ParameterControl::SMALL_BOX, { 168, y + 1, 36, 18 }, selectionMode);
    configure (high, zone, KEY_HIGH, "Key Zone High", 0, 127, 777, 16, ParameterControl::SMALL_BOX, { 552, y + 1, 36, 18 }, selectionMode);
    // At x -100 the status control lies left of the component's bounds, so it is never seen, but
    // it still holds the zone's status for placeCover.
    configure (status, zone, STATUS, "Status", 1, 2, 327, 0, ParameterControl::FIELD, { -100, y + 1, 80, 18 }, selectionMode);
    bar.setTopLeftPosition (206, (int) y + 1);
    bar.draggable = ! selectionMode;
}

ZoneOverview::ZoneOverview (InstrumentState& s, bool selection)
    : state (s),
      selectionMode (selection)
{
    for (int zone = 0; zone < ZONES; ++zone)
    {
        // All sixteen rows are built and registered whatever the zone count; load hides those past
        // it. Status is not a reporter, so its changes never reach changeListenerCallback.
        auto* row = rows.add (new Row (state, zone, selectionMode));
        for (juce::Component* c : { (juce::Component*) &row->program, (juce::Component*) &row->low, (juce::Component*) &row->high,
                                    (juce::Component*) &row->status, (juce::Component*) &row->bar, (juce::Component*) &row->cover })
            addAndMakeVisible (c);
        for (auto* b : row->reporters())
            b->addChangeListener (this);
    }
    setSize (WIDTH, TOP + ROW_PITCH * ZONES);
}

ZoneOverview::~ZoneOverview()
{
    for (auto* row : rows)
        for (auto* b : row->reporters())
            b->removeChangeListener (this);
}

ParameterControl& ZoneOverview::getControl (int zone, int fieldId)
{
    // An out-of-range zone is clamped (20 gives row 15), and any field id but the three named
    // gives the program control.
    auto& row = *rows[juce::jlimit (0, ZONES - 1, zone)];
    switch (fieldId)
    {
        case KEY_LOW: return row.low;
        case KEY_HIGH: return row.high;
        case STATUS: return row.status;
        default: return row.program;
    }
}

//==============================================================================
void ZoneOverview::load (const MultiEditBuffer* source)
{
    const auto* multi = source != nullptr ? source : &state.getStore().multiEdit;
    // A null buffer gives no rows; otherwise the count is clamped to 0..16.
    zoneCount = multi != nullptr ? juce::jlimit (0, ZONES, multi->getEditedZoneCount()) : 0;
    for (int zone = 0; zone < ZONES; ++zone)
    {
        auto& row = *rows[zone];
        const bool shown = zone < zoneCount;
        for (juce::Component* c : { (juce::Component*) &row.program, (juce::Component*) &row.low, (juce::Component*) &row.high, (juce::Component*) &row.bar })
            c->setVisible (shown);
        // A hidden row's cover is hidden too, so it cannot catch clicks over an empty row.
        if (! shown)
        {
            row.cover.setVisible (false);
            continue;
        }
        // Values load before the bar and cover are placed, since both read them back from the
        // controls.
        for (auto* c : { &row.program, &row.low, &row.high, &row.status })
            c->setValueSilently (multi->getValue (c->getGroupCode(), c->getFieldId(), zone));
        row.bar.setRange (row.low.getValue(), row.high.getValue());
        placeCover (row, zone);
    }
    // Keeps the selection within the shown rows: with 5 zones a selection of 9 becomes 4, with
    // none it becomes 0, and -1 stays -1.
    selectedZone = juce::jmin (selectedZone, juce::jmax (0, zoneCount - 1));
    repaint();
}

void ZoneOverview::placeCover (Row& row, int zone)
{
    row.cover.setVisible (true);
    // Any status but STATUS_ON covers x 25 to 589, over the program and both key boxes, brought to
    // the front so it takes their clicks.
    if (row.status.getValue() != STATUS_ON)
    {
        row.cover.setBounds (25, TOP + ROW_PITCH * zone, 564, 26);
        row.cover.toFront (false);
    }
    else
        row.cover.setBounds (-10, -10, 5, 5);
}

//==============================================================================
int ZoneOverview::zoneOf (juce::ChangeBroadcaster* source) const
{
    for (int zone = 0; zone < ZONES; ++zone)
        if (rows[zone]->reporters().contains (source))
            return zone;
    return -1;
}

void ZoneOverview::select (int zone)
{
    selectedZone = zone;
    repaint();
    sendChangeMessage();
}

void ZoneOverview::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    const int zone = zoneOf (source);
    if (zone < 0)
        return;
    auto& row = *rows[zone];

    if (selectionMode)
    {
        // The queued words are discarded so they do not pile up; the click only picks the row.
        for (auto* c : { &row.program, &row.low, &row.high })
            c->pending.takeAll();
        select (zone);
        return;
    }
    if (source == &row.bar)
    {
        // Dragging the bar moves both ends of the range, and both are sent.
        row.low.setValue (row.bar.getLow(), false, true);
        row.high.setValue (row.bar.getHigh(), false, true);
        return;
    }
    if (source == &row.cover)
        return;

    // Only program, low or high remain among the reporters here, so the cast holds.
    auto& control = *static_cast<ParameterControl*> (source);
    for (const auto word : control.pending.takeAll())
        controlWord (control, zone, word);
}

void ZoneOverview::controlWord (ParameterControl& control, int zone, juce::int64 word)
{
    auto& row = *rows[zone];
    switch (command::code (word))
    {
        case command::VALUE_CHANGED:
            if (&control == &row.low || &control == &row.high)
                rangeMoved (row, control);
            break;
        case command::OPEN_SELECTOR:
            // currentControl is set before the owner is told, so it names this control when the
            // owner handles the word.
            currentControl = &control;
            pending.push (word);
            sendChangeMessage();
            break;
        default: break;
    }
}

void ZoneOverview::rangeMoved (Row& row, ParameterControl& moved)
{
    coupleRange (moved, row.low, row.high);
    // Set after coupleRange, so the bar shows both boxes as that call left them.
    row.bar.setRange (row.low.getValue(), row.high.getValue());
}

//==============================================================================
void ZoneOverview::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::panel));
    g.setColour (juce::Colour (0xFFB0B0B0));
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    // Numbers only the shown rows, 1-based: zone 0 is labelled "1.".
    for (int zone = 0; zone < zoneCount; ++zone)
        g.drawText (juce::String (zone + 1) + ".", 2, TOP + ROW_PITCH * zone, 22, 26, juce::Justification::centredLeft);
}

void ZoneOverview::paintOverChildren (juce::Graphics& g)
{
    // Drawn over the children so the band covers the row's controls.
    if (! selectionMode || zoneCount == 0 || selectedZone < 0)
        return;
    const juce::Rectangle<float> band (-2.0f, (float) (TOP + ROW_PITCH * selectedZone), (float) WIDTH, 24.0f);
    g.setColour (juce::Colour (palette::bandFill));
    g.fillRect (band);
    g.setColour (juce::Colour (palette::bandFrame));
    g.drawRect (band, 1.0f);
}
