/*
 * Wraps the system's MIDI devices as endpoints behind a driver and lets MidiPorts open and close
 * them by 1-based index. The select calls store the chosen port's name in the settings and then
 * open it, while findInputIndex and findOutputIndex map a stored name back to an index. Every send
 * method checks and clamps its values, then passes one whole message to sendOne. sendOne writes it
 * to the output and reports it to the traffic listener.
 */
#include "comms/MidiPorts.h"
#include "comms/SettingsFile.h"

namespace
{
class SystemInput final : public MidiInputEndpoint
{
public:
    explicit SystemInput (std::unique_ptr<juce::MidiInput> in)
        : device (std::move (in))
    {}
    void start() override { device->start(); }
    void stop() override { device->stop(); }

private:
    std::unique_ptr<juce::MidiInput> device;
};

class SystemOutput final : public MidiOutputEndpoint
{
public:
    explicit SystemOutput (std::unique_ptr<juce::MidiOutput> out)
        : device (std::move (out))
    {}
    void sendMessageNow (const juce::MidiMessage& message) override { device->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> device;
};

class SystemMidiDriver final : public MidiPortDriver
{
public:
    juce::StringArray getInputNames() override { return namesOf (juce::MidiInput::getAvailableDevices()); }
    juce::StringArray getOutputNames() override { return namesOf (juce::MidiOutput::getAvailableDevices()); }

    // Devices are listed again at each call, so the index is checked against the current list and
    // an index outside it returns nullptr.
    std::unique_ptr<MidiInputEndpoint> openInput (int index, juce::MidiInputCallback& callback) override
    {
        const auto devices = juce::MidiInput::getAvailableDevices();
        if (! juce::isPositiveAndBelow (index, devices.size()))
            return {};
        auto device = juce::MidiInput::openDevice (devices[index].identifier, &callback);
        return device != nullptr ? std::make_unique<SystemInput> (std::move (device)) : nullptr;
    }

    std::unique_ptr<MidiOutputEndpoint> openOutput (int index) override
    {
        const auto devices = juce::MidiOutput::getAvailableDevices();
        if (! juce::isPositiveAndBelow (index, devices.size()))
            return {};
        auto device = juce::MidiOutput::openDevice (devices[index].identifier);
        return device != nullptr ? std::make_unique<SystemOutput> (std::move (device)) : nullptr;
    }

private:
    static juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& devices)
    {
        juce::StringArray names;
        for (const auto& d : devices)
            names.add (d.name);
        return names;
    }
};
}

std::unique_ptr<MidiPortDriver> createSystemMidiDriver()
{
    return std::make_unique<SystemMidiDriver>();
}

MidiPorts::MidiPorts (MidiPortDriver& d, SettingsFile& s, juce::MidiInputCallback& callback)
    : driver (d),
      settings (s),
      inputCallback (callback)
{}

MidiPorts::~MidiPorts()
{
    // Index 0 closes each port without opening another.
    openOutput (0);
    openInput (0);
}

void MidiPorts::openInput (int index1)
{
    if (input != nullptr)
    {
        // Stopped before it is destroyed, so no callback arrives while it is torn down.
        input->stop();
        input.reset();
    }
    inputIndex = -1;

    if (index1 > 0)
    {
        // The 0-based index is kept even if opening fails, so getInputIndex can name a port while
        // isInputOpen is false.
        inputIndex = index1 - 1;
        input = driver.openInput (inputIndex, inputCallback);
        if (input != nullptr)
            input->start();
    }
}

void MidiPorts::openOutput (int index1)
{
    output.reset();
    outputIndex = -1;

    if (index1 > 0)
    {
        outputIndex = index1 - 1;
        output = driver.openOutput (outputIndex);
    }
}

void MidiPorts::selectInput (int index1)
{
    const auto names = driver.getInputNames();
    if (index1 == 0)
        settings.set (SettingsFile::INPUT_PORT, "NONE");
    else if (index1 > 0 && index1 <= names.size())
        settings.set (SettingsFile::INPUT_PORT, names[index1 - 1]);
    // An index above the list leaves the stored name as it was, and the driver then opens nothing.
    openInput (index1);
}

void MidiPorts::selectOutput (int index1)
{
    const auto names = driver.getOutputNames();
    if (index1 == 0)
        settings.set (SettingsFile::OUTPUT_PORT, "NONE");
    else if (index1 > 0 && index1 <= names.size())
        settings.set (SettingsFile::OUTPUT_PORT, names[index1 - 1]);
    openOutput (index1);
}

int MidiPorts::findIndex (const juce::StringArray& names, const juce::String& name)
{
    // Names of two characters or fewer mean no port. Otherwise an unknown name gives -1 + 1 = 0,
    // and the first name gives 1.
    if (name.length() <= 2)
        return 0;
    return names.indexOf (name) + 1;
}

int MidiPorts::findInputIndex (const juce::String& name)
{
    return findIndex (driver.getInputNames(), name);
}
int MidiPorts::findOutputIndex (const juce::String& name)
{
    return findIndex (driver.getOutputNames(), name);
}

void MidiPorts::sendOne (const juce::MidiMessage& message)
{
    // With no output open nothing is sent or recorded, so the traffic listener sees only messages
    // that went out.
    if (output == nullptr)
        return;
    output->sendMessageNow (message);
    if (traffic != nullptr)
        traffic->record (MidiTraffic::OUT, message.getRawData(), (size_t) message.getRawDataSize());
}

void MidiPorts::sendBuffer (const juce::MidiBuffer& buffer)
{
    // Each event goes out at once, in buffer order, and its sample position plays no part.
    for (const auto metadata : buffer)
        sendOne (metadata.getMessage());
}

void MidiPorts::sendController (int channel, int number, int value)
{
    // Channel 0 passes the check and is clamped to 1. The controller number is masked, so 130
    // becomes 2, and the value is clamped to 0..127.
    if (channel >= 0 && channel <= 16)
        sendOne (juce::MidiMessage::controllerEvent (juce::jlimit (1, 16, channel), number & 0x7F, juce::jlimit (0, 127, value)));
}

void MidiPorts::sendNoteOn (int channel, int note, int velocity)
{
    if (channel >= 0 && channel <= 16 && note >= 0 && note <= 127)
        sendOne (juce::MidiMessage::noteOn (juce::jlimit (1, 16, channel), note, (juce::uint8) juce::jlimit (0, 127, velocity)));
}

void MidiPorts::sendNoteOff (int channel, int note)
{
    if (channel >= 0 && channel <= 16 && note >= 0 && note <= 127)
        sendOne (juce::MidiMessage::noteOff (juce::jlimit (1, 16, channel), note, (juce::uint8) 0));
}

void MidiPorts::sendPitchWheel (int channel, int position)
{
    // The position is clamped to the 14-bit range, where 8192 is the centre.
    if (channel >= 0 && channel <= 16)
        sendOne (juce::MidiMessage::pitchWheel (juce::jlimit (1, 16, channel), juce::jlimit (0, 16383, position)));
}

void MidiPorts::sendSysEx (const uint8_t* bytes, size_t size)
{
    // Whole, however long, and straight out like every other message: a queue
    // drops what waits too long, and a slice sent on its own loses its bytes in
    // the system's MIDI encoder, which starts each send afresh.
    if (size > 0)
        sendOne (juce::MidiMessage (bytes, (int) size));
}
