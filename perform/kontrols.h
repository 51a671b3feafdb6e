#pragma once

#include "comms/MidiCntrState.h"
#include "widgets/Displays.h"
#include "widgets/Pictures.h"

/** The controls page: pitch and modulation wheels, nine drawbar faders on
    the drawbar controllers of the current channel, and the channel selector,
    which shows the current channel and changes it. */
class kontrols : public juce::Component, private StsContListener, private juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    explicit kontrols (MidiCntrState& state);

    /** Shows the current channel's controller values and wheels. */
    void refresh();
    int getChannel() const { return channelSelector.getChannel(); }
    ChannelCntrClass& getChannelSelector() { return channelSelector; }
    StsCont& getFader (int i) { return *faders[i]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void valueReported (StsCont* control, juce::int64 message) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    MidiCntrState& midi;
    WheelCnt pitchWheel { WheelCnt::CENTRE, true }, modWheel { 0.0f, false };
    juce::OwnedArray<StsCont> faders;
    ChannelCntrClass channelSelector;
    pictures::PaintCache background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (kontrols)
};
