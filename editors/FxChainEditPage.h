/*
 * Declares the FX chain page. Its public pending queue is read by whoever listens for its change
 * messages. The constructor shows None in every field, so openFor must run before the page names a
 * chain.
 */
#pragma once

#include "comms/InstrumentState.h"
#include "widgets/Buttons.h"
#include "widgets/Displays.h"

/** The small page the FX chain selector's EDIT opens: the chain's name and CLOSE. */
class FxChainEditPage : public juce::Component, private KitButtonListener, public juce::ChangeBroadcaster
{
public:
    explicit FxChainEditPage (InstrumentState& state);

    void openFor (int slot, int channel, int chain, juce::Rectangle<int> bounds);
    void closePage();
    bool isOpen() const { return open; }

    /* Holds the CLOSE command that buttonClicked queues; the listener empties it after each change
       message. */
    CommandQueue pending;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (KitButton* button, int id) override;

    InstrumentState& midi;
    int slot = 0, channel = 0, chain = 0;
    bool open = false;
    NameDisplay nameDisplay { 0, 212, 103 };
    KitButton closeButton { "CLOSE", buttonid::CLOSE, false, 12.0f, 32 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxChainEditPage)
};
