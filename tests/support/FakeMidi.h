/*
 * A MIDI port driver for tests that records what is sent and lets a test play incoming messages.
 * FakeMidiDriver hands out Input and Output endpoints that share one FakeWire with it: an Output's
 * sendMessageNow appends raw bytes that a test drains with take. Opening an input stores its
 * callback on the wire, so deliver reaches it until that Input is destroyed. Port names are the
 * lists given to the constructor.
 */
#pragma once

#include "comms/MidiPortDriver.h"
#include "comms/MidiProtocol.h"

#include <mutex>

/** What went out on the fake cable, message by message. */
struct FakeWire
{
    // Guards sent, which record fills and take empties; deliver doesn't lock it.
    std::mutex mutex;
    std::vector<protocol::Bytes> sent;
    juce::MidiInputCallback* input = nullptr;   // where the fake instrument's bytes go

    std::vector<protocol::Bytes> take()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        std::vector<protocol::Bytes> taken;
        // Swapping under the lock hands over every message recorded so far and leaves the wire
        // empty for the next ones.
        taken.swap (sent);
        return taken;
    }

    void record (const juce::MidiMessage& m)
    {
        const std::lock_guard<std::mutex> guard (mutex);
        sent.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
    }

    /** Delivers a message as if it came in on the MIDI input. */
    void deliver (const juce::MidiMessage& m)
    {
        // With no input open, the message is dropped; the source passed on is null.
        if (input != nullptr)
            input->handleIncomingMidiMessage (nullptr, m);
    }
};

/** Ports that record what is sent and let a test play the instrument. */
class FakeMidiDriver final : public MidiPortDriver
{
public:
    explicit FakeMidiDriver (std::shared_ptr<FakeWire> w, juce::StringArray ins = { "Fake In" }, juce::StringArray outs = { "Fake Out" })
        : wire (std::move (w)),
          inputs (std::move (ins)),
          outputs (std::move (outs))
    {}

    juce::StringArray getInputNames() override { return inputs; }
    juce::StringArray getOutputNames() override { return outputs; }

    std::unique_ptr<MidiInputEndpoint> openInput (int index, juce::MidiInputCallback& callback) override
    {
        // An index outside the input names opens nothing and returns an empty pointer.
        if (! juce::isPositiveAndBelow (index, inputs.size()))
            return {};
        // Opening an input points the wire at this callback, and a later open replaces it.
        wire->input = &callback;
        return std::make_unique<Input> (wire);
    }

    std::unique_ptr<MidiOutputEndpoint> openOutput (int index) override
    {
        if (! juce::isPositiveAndBelow (index, outputs.size()))
            return {};
        return std::make_unique<Output> (wire);
    }

private:
    struct Input final : MidiInputEndpoint
    {
        explicit Input (std::shared_ptr<FakeWire> w)
            : wire (std::move (w))
        {}
        // Closing the input unhooks the callback, so later deliver calls go nowhere.
        ~Input() override { wire->input = nullptr; }
        void start() override {}
        void stop() override {}
        std::shared_ptr<FakeWire> wire;
    };

    struct Output final : MidiOutputEndpoint
    {
        explicit Output (std::shared_ptr<FakeWire> w)
            : wire (std::move (w))
        {}
        // Each message sent is only recorded on the wire.
        void sendMessageNow (const juce::MidiMessage& m) override { wire->record (m); }
        std::shared_ptr<FakeWire> wire;
    };

    std::shared_ptr<FakeWire> wire;
    juce::StringArray inputs, outputs;
};
