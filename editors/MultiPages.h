#pragma once

#include "editors/MultiControllers.h"
#include "widgets/Displays.h"

#include <memory>
#include <vector>

class MultiEditBuffer;

/** What the pages of the multi editor share: value controls bound to fields
    of the multi object (group code, field id, zone) and to the addresses they
    send on. A page that follows the zone puts it into every address; the
    multi-wide pages (common, multi FX, mix) keep their own. Every change the
    player makes is sent by the control and written into the multi object, so
    the page and the mirror agree until the instrument's data comes back. */
class MultiPage : public EditPanel
{
public:
    /** Page ids, as the frame's page buttons carry them. */
    enum Id
    {
        ZONE = 0,
        COMMON = 1,
        WHEEL = 2,
        SLIDER = 3,
        SWITCH = 4,
        RIFF = 5,
        MULTI_FX = 6,
        PEDAL_SW = 8,
        DRUM_PADS = 9,
        ARP = 11,
        KEYS = 12,
        CC_PEDAL = 13,
        PRESSURE = 14,
        MIX = 15,
        KNOB = 17
    };

    /** Shows a zone: every control is read again from the multi object. */
    virtual void showZone (int zone);
    /** The instrument's data arrived: the shown zone is read again. */
    void reload() { showZone (zone); }
    /** A control by its field id (the first one with it); nullptr when there is none. */
    ParameterControl* controlForField (int fieldId) const;

    void resized() override { refreshBackground(); }
    void paintOverChildren (juce::Graphics& g) override;

protected:
    MultiPage (InstrumentState& state, int pageId, bool followsZone, const juce::String& title);

    /** Adds controls that draw their own labels above their fields. */
    void addControls (const Binding* bindings, int count);
    /** A low and a high end (fields of the page) that keep their order on screen and on the instrument. */
    void addRange (int lowFieldId, int highFieldId);
    /** The page's visibility rules, after loading and after a change. */
    virtual void applyRules() {}
    /** The controls' zone: the page's, or a column's own on the mix page. */
    virtual void loadControls();
    void valueChanged (ParameterControl& control) override;
    void paintBackground (juce::Graphics& g) override;
    int zoneCount() const;

    int zone = 0;
    const int pageId;
    const bool followsZone;
    const juce::String title;

private:
    std::vector<std::pair<ParameterControl*, ParameterControl*>> ranges;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiPage)
};

/** The zone: its status, channel, program, key and velocity ranges, volume and pan.
    A zone that is off (status 1) shows only its status. */
class MultiZonePage : public MultiPage
{
public:
    // clang-format off
    enum Control { STATUS, CHANNEL, DESTINATION, MIDI_BANK, MIDI_PROGRAM, ENTRY_PROG_CHANGE, BANK_MODE, KEY_LOW, KEY_HIGH,
                   NOTE_MAP, TRANSPOSE, VOLUME, PAN, PROGRAM_ASSIGN, BEND_UP, BEND_DOWN, VELOCITY_MODE, FIXED_VELOCITY,
                   SCALE, OFFSET, VELOCITY_CURVE, VELOCITY_LOW, VELOCITY_HIGH, ARP_ON, COUNT };
    // clang-format on
    static constexpr int STATUS_ACTIVE = 2;

    explicit MultiZonePage (InstrumentState& state);

    bool isActive() const { return active; }
    KeyRangeBar& getKeyBar() { return keyBar; }

private:
    void applyRules() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paintOverChildren (juce::Graphics& g) override;
    void showBars();

    KeyRangeBar keyBar { 505 };
    KitScrollBar velocityBar;
    bool active = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiZonePage)
};

/** Every zone side by side: status, volume, pan, program and transpose. */
class MultiMixPage : public MultiPage
{
public:
    enum Row
    {
        STATUS,
        VOLUME,
        PAN,
        PROGRAM_ASSIGN,
        TRANSPOSE,
        ROWS
    };
    static constexpr int COLUMN_PITCH = 54;

    explicit MultiMixPage (InstrumentState& state);
    /** The control of a zone's column. */
    ParameterControl* getControl (int column, int row) const { return EditPanel::getControl (column * ROWS + row); }
    int getShownColumns() const { return shownColumns; }

private:
    void loadControls() override;
    void paintBackground (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    int shownColumns = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiMixPage)
};

/** The settings of the whole multi: mutes, the FX and organ channels, tempo and clock source. */
class MultiCommonPage : public MultiPage
{
public:
    enum Control
    {
        MUTES,
        AUX_FX_CHANNEL,
        TW3_CHANNEL,
        TEMPO,
        CLOCK_SOURCE,
        FRACTION,
        COUNT
    };
    explicit MultiCommonPage (InstrumentState& state);

private:
    void loadControls() override;
    void valueChanged (ParameterControl& control) override;
    void applyRules() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiCommonPage)
};

/** The multi FX: which FX each MIDI channel uses and its aux sends, and the two aux buses. */
class MultiFxPage : public MultiPage
{
public:
    enum ChannelRow
    {
        ALLOCATION,
        AUX1_SEND,
        AUX1_ROUTING,
        AUX2_SEND,
        AUX2_ROUTING,
        CHANNEL_ROWS
    };
    enum BusControl
    {
        OVERRIDE,
        CHAIN,
        MODULATION,
        BUS_CONTROLS
    };
    explicit MultiFxPage (InstrumentState& state);

private:
    void paintBackground (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFxPage)
};

/** The zone's riff: the song it plays and how it is triggered and synchronised. */
class MultiRiffPage : public MultiPage
{
public:
    explicit MultiRiffPage (InstrumentState& state);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiRiffPage)
};

/** The drum pads' types: shown, not sent. */
class MultiDrumPadsPage : public MultiPage
{
public:
    explicit MultiDrumPadsPage (InstrumentState& state);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiDrumPadsPage)
};

/** A page of controller rows (ContinuousControllerRow, SwitchControllerRow or KeyTriggerRow), scrolled when they do not fit. */
class MultiControllerPage : public MultiPage
{
public:
    enum RowKind
    {
        SLIDERS,
        SWITCHES,
        KEYS
    };
    struct RowEntry
    {
        const char* name;
        int index;
    };

    void showZone (int zone) override;
    int getRowCount() const { return rows.size(); }
    MultiControllerRow& getRow (int i) const { return *rows[i]; }
    /** The row of a controller index; nullptr when the page has none. */
    MultiControllerRow* rowOfController (int index) const;
    KitScrollBar& getScrollBar() { return scrollBar; }

    void resized() override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    MultiControllerPage (InstrumentState& state, int pageId, const juce::String& title, RowKind kind, std::initializer_list<RowEntry> rows);

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void placeRows();
    int visibleRows() const;

    juce::OwnedArray<MultiControllerRow> rows;
    KitScrollBar scrollBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiControllerPage)
};

class MultiWheelPage : public MultiControllerPage
{
public:
    explicit MultiWheelPage (InstrumentState& state);
};
class MultiSlidersPage : public MultiControllerPage
{
public:
    explicit MultiSlidersPage (InstrumentState& state);
};
class MultiKnobsPage : public MultiControllerPage
{
public:
    explicit MultiKnobsPage (InstrumentState& state);
};
class MultiCcPedalPage : public MultiControllerPage
{
public:
    explicit MultiCcPedalPage (InstrumentState& state);
};
class MultiPressurePage : public MultiControllerPage
{
public:
    explicit MultiPressurePage (InstrumentState& state);
};
class MultiSwitchesPage : public MultiControllerPage
{
public:
    explicit MultiSwitchesPage (InstrumentState& state);
};
class MultiPedalSwitchPage : public MultiControllerPage
{
public:
    explicit MultiPedalSwitchPage (InstrumentState& state);
};
class MultiKeyTriggerPage : public MultiControllerPage
{
public:
    explicit MultiKeyTriggerPage (InstrumentState& state);
};

/** The page of a page id; nullptr for the ids that show none (7, 10, 16) and for the arpeggiator (11). */
std::unique_ptr<MultiPage> makeMultiPage (int pageId, InstrumentState& state);
