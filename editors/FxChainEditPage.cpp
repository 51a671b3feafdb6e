/*
 * Shows a small page that names an FX chain, the channel and the slot it sits in, with a CLOSE
 * button. openFor fills the display and places the page, and closePage hides it and moves it
 * off-screen. A CLOSE click pushes a CLOSE command onto pending and broadcasts a change, so a
 * listener can drain the queue.
 */
#include "editors/FxChainEditPage.h"
#include "widgets/PageCodes.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour pageColour (palette::page);
}

FxChainEditPage::FxChainEditPage (InstrumentState& state)
    : midi (state)
{
    nameDisplay.setBounds (0, 0, 212, 103);
    nameDisplay.setTexts (0, 0, 0, "None", "None", "None", "None");
    addAndMakeVisible (nameDisplay);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);
}

void FxChainEditPage::openFor (int newSlot, int newChannel, int newChain, juce::Rectangle<int> bounds)
{
    slot = newSlot;
    channel = newChannel;
    chain = newChain;
    open = true;
    midi.recordPage (page::FX_CHAIN_EDIT);
    // Display code 2200 turns the chain number into its name, and an empty result is shown as
    // None.
    const juce::String name (midi.formatValue (chain, 2200));
    // Slot 0 reads Insert, slot 3 reads AUX 1 and any other slot reads AUX 2; the channel is shown
    // counting from 1.
    nameDisplay.setTexts (chain, 0, 0, name.isNotEmpty() ? name : juce::String ("None"), "Ch. " + juce::String (channel + 1),
                          slot == 0   ? "Insert"
                          : slot == 3 ? "AUX 1"
                                      : "AUX 2",
                          "FX Chain");
    setVisible (true);
    setBounds (bounds);
}

void FxChainEditPage::closePage()
{
    open = false;
    setVisible (false);
    setBounds (-3200, -3000, 50, 50);
}

void FxChainEditPage::buttonClicked (KitButton*, int)
{
    // The command waits in pending until the change listener takes it; the page does not close
    // itself here.
    pending.push (command::make (command::CLOSE, 0, 0, 0));
    sendChangeMessage();
}

void FxChainEditPage::paint (juce::Graphics& g)
{
    g.fillAll (pageColour);
}

void FxChainEditPage::resized()
{
    closeButton.setBounds (getWidth() - 70, getHeight() - 50, 60, 36);
}
