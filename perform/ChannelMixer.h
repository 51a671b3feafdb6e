#pragma once

#include "arrange/ArrangementProcessor.h"
#include "widgets/CommandWord.h"
#include "widgets/Displays.h"
#include "widgets/Grids.h"
#include "widgets/NameSlot.h"

/** One channel's strip: FX chains, sends, pan, level fader, a level meter and
    the category of the channel's program. Its controls report to the mixer. */
class MixerStrip : public juce::Component, public juce::ChangeBroadcaster
{
public:
    static constexpr int CONTROL_COUNT = 14, HEIGHT = 564;

    MixerStrip (int channel, SlotControlListener& mixer);

    SlotControl& control (int k) { return *controls[(size_t) k]; }
    /** The control's index k, or -1 when it belongs to another strip. */
    int indexOf (const SlotControl* c) const;
    LevelMeter meterDisplay;
    NameSlot category { NameSlot::SMALL, 0 };

    void paint (juce::Graphics& g) override;

private:
    int channel;
    /** Dividers and the "Level" caption, kept between repaints. */
    pictures::PaintCache background;
    std::array<std::unique_ptr<SlotControl>, CONTROL_COUNT> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerStrip)
};

/** The header row: one name slot per channel, showing its program's number
    and name; a click chooses that channel. */
class MixerHeaderRow : public juce::Component
{
public:
    /** Marks the state's current channel, so the player sees which channel plays. */
    explicit MixerHeaderRow (const InstrumentState& midi);
    NameSlot& slot (int channel) { return *slots[(size_t) channel]; }
    void paint (juce::Graphics& g) override;

private:
    const InstrumentState& midi;
    std::array<std::unique_ptr<NameSlot>, 16> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerHeaderRow)
};

/** The channel mixer: sixteen strips under the header row. Gestures store
    the value and send it; values from the instrument or other pages arrive
    through showValue. Queues code 12 (make a channel current) for the main
    component. Given less height than the strips need (the keyboard drawer is
    open), the strips scroll under the header row, by the wheel or a scroll bar. */
class ChannelMixer : public juce::Component, public SlotControlListener, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int STRIP_PITCH = 61;
    static constexpr int HEADER_HEIGHT = 62, SCROLL_BAR_WIDTH = 10, WHEEL_STEP = 40;

    explicit ChannelMixer (ArrangementProcessor& processor);

    /** (width - 974) / 2, never below 0. */
    static int leftMarginFor (int width) { return juce::jmax (0, (width - 974) / 2); }

    void refresh();
    void showValue (int slot, int value);
    void refreshStrip (int channel);
    void meter (int channel, int velocity);
    /** Shows the mixer; as a page of its own it is recorded in the page history,
        as the header row of the program page it is not. */
    void showMixer (bool asPage = true);
    void hideMixer();
    bool isShown() const { return isVisible(); }
    /** Shown as the mixer page, not only as the header row above the program pages. */
    bool isShownAsPage() const { return isVisible() && shownAsPage; }

    MixerStrip& strip (int channel) { return *strips[(size_t) channel]; }
    MixerHeaderRow& getHeader() { return header; }
    /** Marks the channel now current in the header row. */
    void showCurrentChannel() { header.repaint(); }
    KitScrollBar& getScrollBar() { return scrollBar; }
    CommandQueue pending;

    void valueReported (SlotControl* control, juce::int64 message) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    void showProgram (int channel, int program);
    int displayCodeOf (const SlotInfo& info) const;
    /** The strips below the header row, moved up by the scroll bar's value. */
    void placeStrips();

    ArrangementProcessor& processor;
    InstrumentState& midi;
    bool shownAsPage = false;
    MixerHeaderRow header;
    std::array<std::unique_ptr<MixerStrip>, 16> strips;
    KitScrollBar scrollBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelMixer)
};
