#pragma once

#include "arrange/DaduRAAudioProcessor.h"
#include "widgets/CommandWord.h"
#include "widgets/Displays.h"
#include "widgets/Grids.h"
#include "widgets/NameSlot.h"

/** One channel's strip: FX chains, sends, pan, level fader, a level meter and
    the category of the channel's program. Its controls report to the mixer. */
class Mixer_Channel : public juce::Component, public juce::ChangeBroadcaster
{
public:
    static constexpr int CONTROL_COUNT = 14, HEIGHT = 564;

    Mixer_Channel (int channel, StsContListener& mixer);

    StsCont& control (int k) { return *controls[(size_t) k]; }
    /** The control's index k, or -1 when it belongs to another strip. */
    int indexOf (const StsCont* c) const;
    Vu_Meter meterDisplay;
    NameSlot category { NameSlot::SMALL, 0 };

    void paint (juce::Graphics& g) override;

private:
    int channel;
    /** Dividers and the "Level" caption, kept between repaints. */
    pictures::PaintCache background;
    std::array<std::unique_ptr<StsCont>, CONTROL_COUNT> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mixer_Channel)
};

/** The header row: one name slot per channel, showing its program's number
    and name; a click chooses that channel. */
class MixButt : public juce::Component
{
public:
    /** Marks the state's current channel, so the player sees which channel plays. */
    explicit MixButt (const MidiCntrState& midi);
    NameSlot& slot (int channel) { return *slots[(size_t) channel]; }
    void paint (juce::Graphics& g) override;

private:
    const MidiCntrState& midi;
    std::array<std::unique_ptr<NameSlot>, 16> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixButt)
};

/** The channel mixer: sixteen strips under the header row. Gestures store
    the value and send it; values from the instrument or other pages arrive
    through showValue. Queues code 12 (make a channel current) for the main
    component. Given less height than the strips need (the keyboard drawer is
    open), the strips scroll under the header row, by the wheel or a scroll bar. */
class ChMixerComp : public juce::Component, public StsContListener, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int STRIP_PITCH = 61;
    static constexpr int HEADER_HEIGHT = 62, SCROLL_BAR_WIDTH = 10, WHEEL_STEP = 40;

    explicit ChMixerComp (DaduRAAudioProcessor& processor);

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

    Mixer_Channel& strip (int channel) { return *strips[(size_t) channel]; }
    MixButt& getHeader() { return header; }
    /** Marks the channel now current in the header row. */
    void showCurrentChannel() { header.repaint(); }
    LscrollClass& getScrollBar() { return scrollBar; }
    CommandQueue pending;

    void valueReported (StsCont* control, juce::int64 message) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    void showProgram (int channel, int program);
    /** The strips below the header row, moved up by the scroll bar's value. */
    void placeStrips();

    DaduRAAudioProcessor& processor;
    MidiCntrState& midi;
    bool shownAsPage = false;
    MixButt header;
    std::array<std::unique_ptr<Mixer_Channel>, 16> strips;
    LscrollClass scrollBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChMixerComp)
};
