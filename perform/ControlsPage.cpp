#include "perform/ControlsPage.h"
#include "model/ProgramRecord.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
// The footage captions, in fader order A to I.
const char* const footages[9] = { "16'", "5 1/3'", "8'", "4'", "2 2/3'", "2'", "1 3/5'", "1 1/3'", "1'" };
}

ControlsPage::ControlsPage (InstrumentState& state)
    : midi (state)
{
    for (int i = 0; i < 9; ++i)
    {
        auto* fader = faders.add (new SlotControl());
        fader->configure (i, juce::String::charToString ((juce::juce_wchar) ('A' + i)), 190 + 60 * i, 42, 40, 178, 0, 127, SlotControl::FADER);
        fader->addListener (this);
        addAndMakeVisible (fader);
    }
    for (auto* wheel : { &pitchWheel, &modWheel })
    {
        wheel->addChangeListener (this);
        addAndMakeVisible (*wheel);
    }
    channelSelector.addChangeListener (this);
    addAndMakeVisible (channelSelector);
}

void ControlsPage::resized()
{
    pitchWheel.setBounds (60, 90, 33, 130);
    modWheel.setBounds (120, 90, 33, 130);
    channelSelector.setBounds (20, 240, 150, 26);

    // Clears the cached panel so it is redrawn at the new size.
    background.clear();
}

void ControlsPage::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds(),
                     [this] (juce::Graphics& b) { panelframes::paintPanel (b, getWidth(), getHeight(), juce::Colour (palette::panelTint)); });
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::bold));
    for (int i = 0; i < 9; ++i)
    {
        const auto& fader = *faders[i];
        g.setColour (juce::Colour (palette::accent));
        g.drawText (footages[i], fader.getX() - 10, 24, fader.getWidth() + 20, 14, juce::Justification::centred);
        g.setColour (juce::Colour (palette::valueText));
        g.drawText (juce::String::charToString ((juce::juce_wchar) ('A' + i)), fader.getX(), 224, fader.getWidth(), 14, juce::Justification::centred);
    }
}

void ControlsPage::refresh()
{
    channelSelector.setChannel (midi.getCurrentChannel() + 1, false);
    // Read back from the selector, so this is the state's current channel turned back into a
    // 0-based index.
    const int channel = getChannel() - 1;
    for (int i = 0; i < 9; ++i)
    {
        const int v = midi.getValue (slots::controllerSlot (channel, program::DRAWBAR_CONTROLLERS[i]));
        faders[i]->setValue (v, juce::String (v));
    }
    // Only the modulation wheel follows controller 1; the pitch wheel is not set from the state.
    modWheel.setValue ((float) midi.getValue (slots::controllerSlot (channel, 1)), false);
}

void ControlsPage::valueReported (SlotControl* control, juce::int64 message)
{
    const int i = faders.indexOf (control);
    // Only drags write to the state; steps and other events from the faders are dropped.
    if (i >= 0 && command::code (message) == SlotControl::DRAGGED)
        midi.setValue (slots::controllerSlot (getChannel() - 1, program::DRAWBAR_CONTROLLERS[i]), command::value (message), true);
}

void ControlsPage::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The selector's channel is 1-based and goes straight to the send calls, while slots take it
    // 0-based.
    const int channel1 = getChannel();
    if (source == &modWheel)
        midi.sendController (channel1, 1, (int) modWheel.getValue());
    else if (source == &pitchWheel)
        midi.sendPitchWheel (channel1, pitchWheel.getPitchBend());
    else if (source == &channelSelector)
    {
        midi.setCurrentChannel (channelSelector.getChannel() - 1);   // the page shows and plays the current channel
        refresh();
    }
    sendChangeMessage();
}
