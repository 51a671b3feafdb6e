#pragma once

#include "editors/MultiControllers.h"
#include "widgets/Displays.h"

#include <memory>
#include <vector>

class ObjMultiClass;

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
    VlmCont* controlForField (int fieldId) const;

    void resized() override { refreshBackground(); }
    void paintOverChildren (juce::Graphics& g) override;

protected:
    MultiPage (MidiCntrState& state, int pageId, bool followsZone, const juce::String& title);

    /** Adds controls that draw their own labels above their fields. */
    void addControls (const Binding* bindings, int count);
    /** A low and a high end (fields of the page) that keep their order on screen and on the instrument. */
    void addRange (int lowFieldId, int highFieldId);
    /** The page's visibility rules, after loading and after a change. */
    virtual void applyRules() {}
    /** The controls' zone: the page's, or a column's own on the mix page. */
    virtual void loadControls();
    void valueChanged (VlmCont& control) override;
    void paintBackground (juce::Graphics& g) override;
    int zoneCount() const;

    int zone = 0;
    const int pageId;
    const bool followsZone;
    const juce::String title;

private:
    std::vector<std::pair<VlmCont*, VlmCont*>> ranges;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiPage)
};

/** The zone: its status, channel, program, key and velocity ranges, volume and pan.
    A zone that is off (status 1) shows only its status. */
class Setp_Zone : public MultiPage
{
public:
    // clang-format off
    enum Control { STATUS, CHANNEL, DESTINATION, MIDI_BANK, MIDI_PROGRAM, ENTRY_PROG_CHANGE, BANK_MODE, KEY_LOW, KEY_HIGH,
                   NOTE_MAP, TRANSPOSE, VOLUME, PAN, PROGRAM_ASSIGN, BEND_UP, BEND_DOWN, VELOCITY_MODE, FIXED_VELOCITY,
                   SCALE, OFFSET, VELOCITY_CURVE, VELOCITY_LOW, VELOCITY_HIGH, ARP_ON, COUNT };
    // clang-format on
    static constexpr int STATUS_ACTIVE = 2;

    explicit Setp_Zone (MidiCntrState& state);

    bool isActive() const { return active; }
    ZoneKeyClass& getKeyBar() { return keyBar; }

private:
    void applyRules() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paintOverChildren (juce::Graphics& g) override;
    void showBars();

    ZoneKeyClass keyBar { 505 };
    LscrollClass velocityBar;
    bool active = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Setp_Zone)
};

/** Every zone side by side: status, volume, pan, program and transpose. */
class Setp_Mix : public MultiPage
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

    explicit Setp_Mix (MidiCntrState& state);
    /** The control of a zone's column. */
    VlmCont* getControl (int column, int row) const { return EditPanel::getControl (column * ROWS + row); }
    int getShownColumns() const { return shownColumns; }

private:
    void loadControls() override;
    void paintBackground (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    int shownColumns = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Setp_Mix)
};

/** The settings of the whole multi: mutes, the FX and organ channels, tempo and clock source. */
class Setp_Common : public MultiPage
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
    explicit Setp_Common (MidiCntrState& state);

private:
    void loadControls() override;
    void valueChanged (VlmCont& control) override;
    void applyRules() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Setp_Common)
};

/** The multi FX: which FX each MIDI channel uses and its aux sends, and the two aux buses. */
class Setp_FX : public MultiPage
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
    explicit Setp_FX (MidiCntrState& state);

private:
    void paintBackground (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Setp_FX)
};

/** The zone's riff: the song it plays and how it is triggered and synchronised. */
class Setp_Riff : public MultiPage
{
public:
    explicit Setp_Riff (MidiCntrState& state);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Setp_Riff)
};

/** The drum pads' types: shown, not sent. */
class Setp_DrumPads : public MultiPage
{
public:
    explicit Setp_DrumPads (MidiCntrState& state);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Setp_DrumPads)
};

/** A page of controller rows (Multi_Slider, Multi_Switch or Multi_Key), scrolled when they do not fit. */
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
    LscrollClass& getScrollBar() { return scrollBar; }

    void resized() override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    MultiControllerPage (MidiCntrState& state, int pageId, const juce::String& title, RowKind kind, std::initializer_list<RowEntry> rows);

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void placeRows();
    int visibleRows() const;

    juce::OwnedArray<MultiControllerRow> rows;
    LscrollClass scrollBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiControllerPage)
};

class Setp_Wheel : public MultiControllerPage
{
public:
    explicit Setp_Wheel (MidiCntrState& state);
};
class Setp_Sliders : public MultiControllerPage
{
public:
    explicit Setp_Sliders (MidiCntrState& state);
};
class Setp_Knobs : public MultiControllerPage
{
public:
    explicit Setp_Knobs (MidiCntrState& state);
};
class Setp_CCPedal : public MultiControllerPage
{
public:
    explicit Setp_CCPedal (MidiCntrState& state);
};
class Setp_Pressure : public MultiControllerPage
{
public:
    explicit Setp_Pressure (MidiCntrState& state);
};
class Setp_Switches : public MultiControllerPage
{
public:
    explicit Setp_Switches (MidiCntrState& state);
};
class Setp_PedalSW : public MultiControllerPage
{
public:
    explicit Setp_PedalSW (MidiCntrState& state);
};
class Setp_KeyTrig : public MultiControllerPage
{
public:
    explicit Setp_KeyTrig (MidiCntrState& state);
};

/** The page of a page id; nullptr for the ids that show none (7, 10, 16) and for the arpeggiator (11). */
std::unique_ptr<MultiPage> makeMultiPage (int pageId, MidiCntrState& state);
