/*
 * Builds the rows of controller fields for the multi editor. A column table for each controller
 * kind (continuous, switch, key trigger) gives each field's label, field id, range, display code,
 * parameter, width and the Mode values that show it. MultiControllerRow lays the columns out left
 * to right, with the mode 1 columns placed back where the mode 0 ones began, since only one set
 * shows at a time. showZone readdresses every field to the zone, reads it and shows the fields for
 * the mode it read. An edit on a zone that has no entry for the controller is put back on the
 * field, and a Mode change between off and on asks the instrument for the zone block again.
 */
#include "editors/MultiControllers.h"
#include "comms/ObjectStore.h"
#include "model/MultiParams.h"
#include "widgets/Palette.h"

namespace
{
using Column = MultiControllerRow::Column;
// GAP is the spacing between columns; fields sit FIELD_TOP below the row's top and are
// FIELD_HEIGHT tall.
constexpr int GAP = 3, FIELD_TOP = 3, FIELD_HEIGHT = 40;
/** Shown in place of the fields of a controller the zone has no entry for. */
const char* const ABSENT = "---";

// Label, field, range, display code, parameter, width, shown in.
// clang-format off
const std::vector<Column> sliderColumns {
    { "Mode", 7, -1, 0, 382, 14, 60, MultiControllerRow::ALWAYS },
    { "Destination", 0, -1, 181, 337, 0, 130, MultiControllerRow::MODE_0 },
    { "Scale", 2, -300, 300, 782, 1, 62, MultiControllerRow::MODE_0 },
    { "Offset", 3, -1, 127, 783, 2, 62, MultiControllerRow::MODE_0 },
    { "Curve", 6, 1, 3, 377, 7, 80, MultiControllerRow::MODE_0 },
    { "Entry Position", 4, -1, 127, 783, 5, 84, MultiControllerRow::MODE_0 },
    { "Exit Value", 5, -1, 127, 783, 6, 70, MultiControllerRow::MODE_0 },
};
// clang-format on

/** The fields a switch sends in mode 0 (values) and mode 1 (keys); a key trigger's keys may be -1 (none). */
std::vector<Column> switchValueAndKeyColumns (int lowestKey)
{
    // clang-format off
    std::vector<Column> columns {
        { "Destination", 0, -1, 181, 337, 0, 130, MultiControllerRow::MODE_0 },
        { "ON Value", 2, -1, 127, 783, 2, 62, MultiControllerRow::MODE_0 },
        { "OFF Value", 3, -1, 127, 783, 3, 62, MultiControllerRow::MODE_0 },
        { "Entry State", 4, -1, 1, 379, 4, 62, MultiControllerRow::MODE_0 },
        { "Exit State", 5, -1, 1, 379, 5, 62, MultiControllerRow::MODE_0 },
        { "Velocity", 18, 0, 127, 384, 20, 50, MultiControllerRow::MODE_1 },
    };
    // clang-format on
    static const char* const keyLabels[] = { "Key 1", "Key 2", "Key 3", "Key 4", "Key 5", "Key 6", "Key 7", "Key 8" };
    // Adds eight Key columns with field ids 10..17 and parameters 21..28. lowestKey is their
    // minimum: switches pass 0, and key triggers pass -1 so that "none" can be chosen.
    for (int k = 0; k < 8; ++k)
        columns.push_back ({ keyLabels[k], 10 + k, lowestKey, 127, 363, 21 + k, 50, MultiControllerRow::MODE_1 });
    return columns;
}

std::vector<Column> switchColumns()
{
    // A switch puts Mode (range -1..1) and Type, both always shown, ahead of the shared value and
    // key columns.
    std::vector<Column> columns { { "Mode", 7, -1, 1, 382, 17, 60, MultiControllerRow::ALWAYS }, { "Type", 6, 0, 1, 378, 6, 70, MultiControllerRow::ALWAYS } };
    const auto rest = switchValueAndKeyColumns (0);
    columns.insert (columns.end(), rest.begin(), rest.end());
    return columns;
}

std::vector<Column> keyColumns()
{
    // clang-format off
    std::vector<Column> columns { { "Mode", 7, -1, 1, 382, 17, 60, MultiControllerRow::ALWAYS },
                                  { "Type", 6, 0, 1, 378, 6, 70, MultiControllerRow::ALWAYS },
                                  { "Do", 9, 0, 1, 383, 18, 60, MultiControllerRow::MODE_0_OR_1 },
                                  { "Key", 8, -1, 127, 363, 19, 50, MultiControllerRow::MODE_0_OR_1 } };
    // clang-format on
    const auto rest = switchValueAndKeyColumns (-1);
    // Key triggers put Do and Key, shown in both modes, ahead of the shared columns, whose keys
    // then accept -1.
    columns.insert (columns.end(), rest.begin(), rest.end());
    return columns;
}

bool shownInMode (MultiControllerRow::Shown shown, int mode)
{
    switch (shown)
    {
        case MultiControllerRow::ALWAYS: return true;
        case MultiControllerRow::MODE_0: return mode == 0;
        case MultiControllerRow::MODE_1: return mode == 1;
        case MultiControllerRow::MODE_0_OR_1: return mode == 0 || mode == 1;
    }
    // Reached only for a Shown value outside the four cases.
    return false;
}
}

MultiControllerRow::MultiControllerRow (InstrumentState& s, const juce::String& rowName, int controllerIndex, int groupCode, int block, int step,
                                        const std::vector<Column>& columns)
    : EditPanel (s),
      name (rowName),
      index (controllerIndex)
{
    // x starts just past the row's name, and widest tracks the furthest right edge any column
    // reaches.
    int x = LABEL_WIDTH, modeOneX = -1, modeZeroX = -1, widest = x;
    for (const auto& c : columns)
    {
        // The mode 1 fields take the place of the mode 0 ones: only one set is ever shown.
        if (c.shown == MODE_0 && modeZeroX < 0)
            modeZeroX = x;
        // The first mode 1 column jumps back to where the first mode 0 column began. In
        // switchColumns, Destination starts at 104 + 60 + 3 + 70 + 3 = 240, and Velocity is placed
        // back at 240.
        if (c.shown == MODE_1 && modeOneX < 0)
            x = modeOneX = modeZeroX >= 0 ? modeZeroX : x;
        // clang-format off
        auto& control = addControl ({ c.label, c.fieldId + step * index, c.min, c.max, c.displayCode, groupCode,
                                      multi::param::ZONE, block, index, c.param, 0, ParameterControl::FIELD,
                                      (float) x, (float) FIELD_TOP, (float) c.width, (float) FIELD_HEIGHT });
        // clang-format on
        control.ownerDrawsLabel = false;
        control.labelFontHeight = 11.0f;
        // shownIn gets one entry per control added, so its indexes line up with controls. Each
        // field id is offset by step * index, so every controller reads its own slot of the zone's
        // table.
        shownIn.push_back (c.shown);
        x += c.width + GAP;
        widest = std::max (widest, x);
    }
    // The row is as wide as the furthest edge reached, which may belong to the mode 0 set or to
    // the mode 1 set.
    setSize (widest, ROW_HEIGHT);
    // Mode is set to 0 and then -1 is applied, so the guard in applyMode sees a change and
    // showFields runs, leaving only the ALWAYS fields visible.
    mode = 0;
    applyMode (-1);
}

bool MultiControllerRow::zoneHoldsEntry() const
{
    const auto* multiObject = &state.getStore().multiEdit;
    const auto& modeField = *controls[0];
    // The entry counts as present when the multi edit holds the Mode field (controls[0]) for the
    // zone.
    return multiObject != nullptr && multiObject->holdsField (modeField.getGroupCode(), modeField.getFieldId(), zone);
}

void MultiControllerRow::showZone (int newZone)
{
    zone = newZone;
    // The background is redrawn only when held flips, because it carries the name's colour and the
    // --- mark.
    if (const bool nowHeld = zoneHoldsEntry(); nowHeld != held)
    {
        held = nowHeld;
        refreshBackground();
    }
    for (auto* control : controls)
    {
        // The instrument cannot hold a value for an entry the zone does not have: such fields send nothing.
        const auto a = control->getAddress();
        // In an unheld row, each field's address gets 0 in place of multi::param::ZONE; the group
        // code, block, sub and param are kept.
        control->setAddress (held ? multi::param::ZONE : 0, control->getGroupCode(), 0, zone, a.block, a.sub, a.param);
        control->readFromMulti (zone);
    }
    // The mode comes from the Mode field just read, so the visible fields match the zone.
    mode = controls[0]->getValue();
    showFields();
}

void MultiControllerRow::applyMode (int newMode)
{
    // Applying the current mode again skips the visibility pass.
    if (newMode == mode)
        return;
    mode = newMode;
    showFields();
}

void MultiControllerRow::showFields()
{
    // Every field is hidden in an unheld row, whatever the mode.
    for (size_t i = 0; i < shownIn.size(); ++i)
        controls[(int) i]->setVisible (held && shownInMode (shownIn[i], mode));
}

void MultiControllerRow::valueChanged (ParameterControl& control)
{
    if (! held)
    {
        control.readFromMulti (zone);   // refused: nothing was sent, the field shows the zone's nothing again
        return;
    }
    // Only the Mode field, display code 382, changes which fields show.
    if (control.getDisplayCode() != MODE_DISPLAY_CODE)
        return;
    // Switched on or off, the entry changes size on the instrument: its zone block tells the new shape.
    if ((mode == -1) != (control.getValue() == -1))
        state.sendSysEx (protocol::editBufferRequest (protocol::CMD_MULTI, 0, 2, zone));
    applyMode (control.getValue());
}

void MultiControllerRow::paintBackground (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF1E2124));
    g.fillRoundedRectangle (0.0f, 1.0f, (float) getWidth(), (float) getHeight() - 2.0f, 4.0f);
    // An unheld row draws its name in the disabled colour and --- where its fields would be.
    g.setColour (juce::Colour (held ? 0xFFD8D8D8 : palette::disabledText));
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::bold));
    g.drawText (name, 8, 0, LABEL_WIDTH - 12, getHeight(), juce::Justification::centredLeft, true);
    if (! held)
        g.drawText (ABSENT, LABEL_WIDTH, 0, 60, getHeight(), juce::Justification::centredLeft, false);
}

//==============================================================================
ContinuousControllerRow::ContinuousControllerRow (InstrumentState& s, const juce::String& rowName, int controllerIndex)
    : MultiControllerRow (s, rowName, controllerIndex, 37, multi::param::SLIDER_BLOCK, multi::param::SLIDER_STEP, sliderColumns)
{}

SwitchControllerRow::SwitchControllerRow (InstrumentState& s, const juce::String& rowName, int controllerIndex)
    : MultiControllerRow (s, rowName, controllerIndex, 39, multi::param::SWITCH_BLOCK, multi::param::SWITCH_STEP, switchColumns())
{}

KeyTriggerRow::KeyTriggerRow (InstrumentState& s, const juce::String& rowName, int controllerIndex)
    : MultiControllerRow (s, rowName, controllerIndex, 111, multi::param::SWITCH_BLOCK, multi::param::SWITCH_STEP, keyColumns())
{}
