#pragma once

#include "editors/EditPanel.h"

#include <vector>

/** One physical controller of the instrument on a multi controller page: a
    row of value fields that edit what the controller does in the shown zone.
    Its fields read the zone's controller tables at fieldId + step * index and
    send with the controller index as the sub address. A Mode field decides
    which of the others are shown: mode -1 (off) only the fields shown always,
    mode 0 and mode 1 their own sets. */
class MultiControllerRow : public EditPanel
{
public:
    /** Which modes a field is shown in. */
    enum Shown
    {
        ALWAYS,
        MODE_0,
        MODE_1,
        MODE_0_OR_1
    };
    struct Column
    {
        const char* label;
        int fieldId, min, max, displayCode, param, width;
        Shown shown;
    };
    static constexpr int ROW_HEIGHT = 46, LABEL_WIDTH = 104, MODE_DISPLAY_CODE = 382;

    /** Puts the zone into every field's address, reads every field and applies the mode. */
    void showZone (int zone);
    int getIndex() const { return index; }
    const juce::String& getName() const { return name; }
    /** The field of a column (its number in the row's table). */
    ParameterControl* getField (int column) const { return getControl (column); }

protected:
    MultiControllerRow (InstrumentState& state, const juce::String& name, int index, int groupCode, int block, int step, const std::vector<Column>& columns);

private:
    void valueChanged (ParameterControl& control) override;
    void paintBackground (juce::Graphics& g) override;
    void resized() override { refreshBackground(); }
    void applyMode (int newMode);
    void showFields();
    bool zoneHoldsEntry() const;

    const juce::String name;
    const int index;
    std::vector<Shown> shownIn;
    int zone = 0;
    int mode = -1;
    /** Whether the shown zone's controller list has an entry for this controller. A row without
        one shows "---" instead of its fields, and nothing set on its fields is sent or kept. */
    bool held = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiControllerRow)
};

/** A continuous controller: wheel, slider, knob, controller pedal or pressure (modes -1 and 0). */
class ContinuousControllerRow : public MultiControllerRow
{
public:
    ContinuousControllerRow (InstrumentState& state, const juce::String& name, int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContinuousControllerRow)
};

/** A switch or pedal switch: mode 0 sends values on and off, mode 1 plays keys. */
class SwitchControllerRow : public MultiControllerRow
{
public:
    SwitchControllerRow (InstrumentState& state, const juce::String& name, int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchControllerRow)
};

/** A key trigger: as a switch, with the key that triggers it and what the key does. */
class KeyTriggerRow : public MultiControllerRow
{
public:
    KeyTriggerRow (InstrumentState& state, const juce::String& name, int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyTriggerRow)
};
