#pragma once

#include "comms/InstrumentState.h"
#include "widgets/Displays.h"
#include "widgets/Pictures.h"

/** The controls page: pitch and modulation wheels, nine drawbar faders on
    the drawbar controllers of the current channel, and the channel selector,
    which shows the current channel and changes it. */
class ControlsPage : public juce::Component, private SlotControlListener, private juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    explicit ControlsPage (InstrumentState& state);

    /** Shows the current channel's controller values and wheels. */
    void refresh();
    int getChannel() const { return channelSelector.getChannel(); }
    ChannelSelector& getChannelSelector() { return channelSelector; }
    SlotControl& getFader (int i) { return *faders[i]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void valueReported (SlotControl* control, juce::int64 message) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    InstrumentState& midi;
    PitchModWheel pitchWheel { PitchModWheel::CENTRE, true }, modWheel { 0.0f, false };
    juce::OwnedArray<SlotControl> faders;
    ChannelSelector channelSelector;
    pictures::PaintCache background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlsPage)
};
