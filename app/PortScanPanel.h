#pragma once

#include "comms/InstrumentState.h"
#include "comms/MidiPortScan.h"
#include "widgets/Buttons.h"

/** The scan's panel: it runs the port scan and, when nothing answers, says so
    and offers the virtual instrument instead. */
class PortScanPanel : public juce::Component, public juce::ChangeBroadcaster, private KitButtonListener, private juce::Timer
{
public:
    explicit PortScanPanel (InstrumentState& state);

    void start() { scan.start(); }
    bool showsNotConnected() const { return notConnected; }
    /** Chooses the virtual instrument's ports (remembered in the settings) and asks who is there. */
    void useVirtualInstrument();

    void paint (juce::Graphics& g) override;

    static constexpr int USE_VIRTUAL_ID = 2014;
    /** "Host settings" was clicked: the owner opens the web page. */
    std::function<void()> onVisit;

private:
    void buttonClicked (KitButton*, int id) override;
    void timerCallback() override;

    InstrumentState& midi;
    MidiPortScan scan;
    int answerChecks = 0;
    bool notConnected = false;
    juce::HyperlinkButton hostSettings;
    KitButton useVirtual;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortScanPanel)
};
