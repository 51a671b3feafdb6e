#pragma once

#include "widgets/Displays.h"
#include "widgets/ParameterControl.h"

class MultiEditBuffer;

/** The dark cover over a zone that is switched off; a click on it is broadcast. */
class ZoneOffCover : public juce::Component, public juce::ChangeBroadcaster
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0x99000000)); }
    void mouseDown (const juce::MouseEvent&) override { sendChangeMessage(); }

    JUCE_LEAK_DETECTOR (ZoneOffCover)
};

/** The zones of the multi being played, one row each: its program, its key
    range as numbers and as a bar over the keys, and a cover when the zone is
    off. In edit mode the rows send what the player changes; in selection mode
    a click only picks the row. Words for the owner (19 open the value
    selector for getCurrentControl()) are queued in pending. */
class ZoneOverview : public juce::Component, private juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int ZONES = 16, WIDTH = 600, ROW_PITCH = 28, TOP = 8;
    enum FieldId
    {
        STATUS = 2,
        KEY_LOW = 17,
        KEY_HIGH = 18,
        PROGRAM = 93
    };
    static constexpr int GROUP = 43, STATUS_ON = 2;

    ZoneOverview (InstrumentState& state, bool selectionMode);
    ~ZoneOverview() override;

    /** Reads every row from a multi object (the multi being played when none is given) and
        shows as many rows as it has zones. */
    void load (const MultiEditBuffer* source = nullptr);

    int getZoneCount() const { return zoneCount; }
    /** The row picked in selection mode; -1 for none. */
    int getSelectedZone() const { return selectedZone; }
    void clearSelection()
    {
        selectedZone = -1;
        repaint();
    }
    ParameterControl* getCurrentControl() const { return currentControl; }
    ParameterControl& getControl (int zone, int fieldId);
    KeyRangeBar& getBar (int zone) { return rows[zone]->bar; }
    ZoneOffCover& getCover (int zone) { return rows[zone]->cover; }

    CommandQueue pending;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    struct Row
    {
        Row (InstrumentState& state, int zone, bool selectionMode);
        /** Everything in the row that reports a click or a change. */
        juce::Array<juce::ChangeBroadcaster*> reporters() { return { &program, &low, &high, &bar, &cover }; }
        ParameterControl program, low, high, status;
        KeyRangeBar bar { 341 };
        ZoneOffCover cover;
    };

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void controlWord (ParameterControl& control, int zone, juce::int64 word);
    void rangeMoved (Row& row, ParameterControl& moved);
    void placeCover (Row& row, int zone);
    void select (int zone);
    int zoneOf (juce::ChangeBroadcaster* source) const;

    InstrumentState& state;
    const bool selectionMode;
    juce::OwnedArray<Row> rows;
    int zoneCount = 0;
    int selectedZone = 0;
    ParameterControl* currentControl = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneOverview)
};
