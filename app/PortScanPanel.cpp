/*
 * Runs the MIDI port scan while showing a searching message. If the scan finds nothing, it
 * switches to a NOT CONNECTED notice with the virtual-instrument button and the host settings
 * link. The owner gets a change message when the scan finds the instrument, or after the virtual
 * instrument is chosen. In that case the message comes once it answers or once the timer has given
 * up. The host settings link only calls onVisit, which the owner sets.
 */
#include "app/PortScanPanel.h"
#include "comms/VirtualInstrument.h"
#include "widgets/Palette.h"

PortScanPanel::PortScanPanel (InstrumentState& state)
    : midi (state),
      scan (state),
      useVirtual ("TRY THE VIRTUAL ZK7", USE_VIRTUAL_ID, false, 12.0f, 26)
{
    // Only a successful scan broadcasts; after a failure the panel stays up with its two offers.
    scan.onFinished = [this] (bool wasFound)
    {
        notConnected = ! wasFound;
        useVirtual.setVisible (notConnected);
        hostSettings.setVisible (notConnected);
        repaint();
        if (wasFound)
            sendChangeMessage();
    };

    hostSettings.setButtonText ("Host settings");
    hostSettings.onClick = [this]
    {
        if (onVisit)
            onVisit();
    };
    hostSettings.setBounds (350, 10, 150, 24);
    // Added hidden; the two offers appear only after a failed scan.
    addChildComponent (hostSettings);

    useVirtual.setBounds (436, 62, 150, 30);
    useVirtual.addListener (this);
    addChildComponent (useVirtual);
    setSize (600, 100);
}

void PortScanPanel::useVirtualInstrument()
{
    auto& ports = *midi.getPorts();
    // indexOf gives -1 when the virtual port is not listed, so 0 here means missing and nothing is
    // changed. Otherwise the value follows the port numbering where 0 is NONE.
    const int input = ports.getInputNames().indexOf (VirtualInstrument::PORT_NAME) + 1;
    const int output = ports.getOutputNames().indexOf (VirtualInstrument::PORT_NAME) + 1;
    if (input == 0 || output == 0)
        return;
    ports.selectInput (input);
    ports.selectOutput (output);
    // The choice is saved before the identity request goes out on the new ports.
    midi.saveSettings();
    midi.sendIdentityRequest();

    // Report once the answer is in (or after two seconds), like a scan that found it.
    answerChecks = 0;
    // Polls every 50 ms; 40 checks make the two seconds.
    startTimer (50);
}

void PortScanPanel::timerCallback()
{
    // The timer ends at the first tick that sees a supported device, or at the 40th tick.
    if (! midi.isSupportedDevice() && ++answerChecks < 40)
        return;
    stopTimer();
    // Broadcast whether or not the instrument answered, exactly as a successful scan does.
    sendChangeMessage();
}

void PortScanPanel::buttonClicked (KitButton*, int id)
{
    if (id == USE_VIRTUAL_ID)
        useVirtualInstrument();
}

void PortScanPanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (2.0f);
    g.setColour (juce::Colour (0xEE15222A));
    g.fillRoundedRectangle (area, 10.0f);
    g.setColour (juce::Colour (palette::softWhite));
    g.drawRoundedRectangle (area, 10.0f, 3.0f);

    g.setColour (juce::Colours::white);
    if (! notConnected)
    {
        g.setFont (juce::Font ("Arial", 17.0f, juce::Font::bold));
        g.drawText ("Looking for the ZK7 on every MIDI port...", 10, 30, 560, 24, juce::Justification::centredLeft);
        return;
    }
    g.setFont (juce::Font ("Arial", 17.0f, juce::Font::bold));
    g.drawText ("NOT CONNECTED!", 10, 18, 300, 20, juce::Justification::centredLeft);
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    g.drawText ("- Check USB/MIDI cables.", 30, 43, 360, 18, juce::Justification::centredLeft);
    g.drawText ("- Check ZK7 global setting: Destination should be set to USB.", 30, 63, 560, 18, juce::Justification::centredLeft);
}
