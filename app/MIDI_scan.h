#pragma once

#include "comms/MidiCntrState.h"
#include "comms/MidiPortScan.h"
#include "widgets/Buttons.h"

/** The scan's panel: it runs the port scan and, when nothing answers, says so
    and offers the virtual instrument instead. */
class MIDI_scan : public juce::Component, public juce::ChangeBroadcaster, private stsbutListener, private juce::Timer
{
public:
    explicit MIDI_scan (MidiCntrState& state);

    void start() { scan.start(); }
    bool showsNotConnected() const { return notConnected; }
    /** Chooses the virtual instrument's ports (remembered in the settings) and asks who is there. */
    void useVirtualInstrument();

    void paint (juce::Graphics& g) override;

    static constexpr int USE_VIRTUAL_ID = 2014;
    /** "Host settings" was clicked: the owner opens the web page. */
    std::function<void()> onVisit;

private:
    void buttonClicked (StsBut*, int id) override;
    void timerCallback() override;

    MidiCntrState& midi;
    MidiPortScan scan;
    int answerChecks = 0;
    bool notConnected = false;
    juce::HyperlinkButton hostSettings;
    StsBut useVirtual;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_scan)
};
