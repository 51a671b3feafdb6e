#pragma once

#include "comms/MidiPortDriver.h"
#include "comms/MidiProtocol.h"
#include "comms/MidiTraffic.h"

class SettingsFile;

/** Opens and closes the MIDI ports, remembers the chosen ports by name in the
    settings and puts every outgoing byte on the output. Port indices in the
    interface are 1-based; 0 means no port. */
class MidiPorts
{
public:
    MidiPorts (MidiPortDriver& driver, SettingsFile& settings, juce::MidiInputCallback& inputCallback);
    ~MidiPorts();

    void openInput (int index1);
    void openOutput (int index1);
    void selectInput (int index1);
    void selectOutput (int index1);
    int findInputIndex (const juce::String& name);
    int findOutputIndex (const juce::String& name);

    juce::StringArray getInputNames() { return driver.getInputNames(); }
    juce::StringArray getOutputNames() { return driver.getOutputNames(); }

    bool isInputOpen() const { return input != nullptr; }
    bool isOutputOpen() const { return output != nullptr; }
    int getInputIndex() const { return inputIndex; }
    MidiPortDriver& getDriver() { return driver; }
    int getOutputIndex() const { return outputIndex; }

    void sendController (int channel, int number, int value);
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendPitchWheel (int channel, int position);
    /** Sends several channel messages together (a parameter-change run). */
    void sendBuffer (const juce::MidiBuffer& buffer);
    void sendSysEx (const uint8_t* bytes, size_t size);
    void sendSysEx (const protocol::Bytes& bytes) { sendSysEx (bytes.data(), bytes.size()); }

    /** Where every message put on the output is told (the lamps and the monitor); nullptr for nowhere. */
    void setTraffic (MidiTraffic* newTraffic) { traffic = newTraffic; }

private:
    void sendOne (const juce::MidiMessage& message);
    static int findIndex (const juce::StringArray& names, const juce::String& name);

    MidiPortDriver& driver;
    SettingsFile& settings;
    juce::MidiInputCallback& inputCallback;

    std::unique_ptr<MidiInputEndpoint> input;
    std::unique_ptr<MidiOutputEndpoint> output;
    int inputIndex = -1;
    int outputIndex = -1;
    MidiTraffic* traffic = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPorts)
};
