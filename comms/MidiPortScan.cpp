/*
 * Tries MIDI port pairs one step at a time on a timer until the instrument answers an identity
 * request. start counts the system ports, remembers the stored port names and runs the first step.
 * Each timer tick either ends the scan or takes the next step. finish puts the remembered names
 * back when nothing answered and calls onFinished.
 */
#include "comms/MidiPortScan.h"
#include "comms/VirtualInstrument.h"

MidiPortScan::MidiPortScan (InstrumentState& state)
    : midi (state)
{}

MidiPortScan::~MidiPortScan()
{
    stopTimer();
    midi.setScanning (false);
}

int MidiPortScan::systemCount (const juce::StringArray& names)
{
    // Only the last name is dropped, and only when it is virtual: {"A", "B", virtual} counts 2.
    const bool lastIsVirtual = ! names.isEmpty() && MidiDriverWithVirtualInstrument::isVirtual (names[names.size() - 1]);
    return names.size() - (lastIsVirtual ? 1 : 0);
}

void MidiPortScan::start()
{
    auto* ports = midi.getPorts();
    if (ports == nullptr)
    {
        finish (false);
        return;
    }
    inputs = systemCount (ports->getInputNames());
    outputs = systemCount (ports->getOutputNames());
    // Read before any step selects a port, so finish can restore them.
    rememberedInput = midi.getSettings()[SettingsFile::INPUT_PORT];
    rememberedOutput = midi.getSettings()[SettingsFile::OUTPUT_PORT];
    midi.forgetSupportedDevice();
    midi.setScanning (true);
    choosingInput = true;
    input = output = steps = 0;
    step();
}

void MidiPortScan::stop()
{
    stopTimer();
    midi.setScanning (false);
}

// Ports are 1-based, and a new input keeps the previous output until the next step. With 2 inputs
// and 2 outputs the steps are in1, out1, out2, a step with no change, then in2, out1, out2, a step
// with no change, and a final step that finishes. Every step except the final one sends a request
// and waits DWELL_MS.
void MidiPortScan::step()
{
    auto& ports = *midi.getPorts();
    if (choosingInput)
    {
        if (++input > inputs)
        {
            finish (midi.isSupportedDevice());
            return;
        }
        ports.selectInput (input);
        output = 0;
        choosingInput = false;
    }
    else if (++output <= outputs)
        ports.selectOutput (output);
    else
        choosingInput = true;   // this step changes no port

    ++steps;
    startTimer (DWELL_MS);
    midi.sendIdentityRequest();
}

void MidiPortScan::timerCallback()
{
    // Stopped first, so a step that starts the timer again begins a full dwell.
    stopTimer();
    if (midi.isSupportedDevice())
        finish (true);
    else
        step();
}

void MidiPortScan::finish (bool found)
{
    stop();
    if (! found)
    {
        // The last pair tried stays open, but the next start looks for the ports the player chose.
        midi.getSettings().set (SettingsFile::INPUT_PORT, rememberedInput);
        midi.getSettings().set (SettingsFile::OUTPUT_PORT, rememberedOutput);
    }
    if (onFinished)
        onFinished (found);
}
