#pragma once

#include "comms/HandOverQueue.h"
#include "comms/MidiProtocol.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** What goes over the cable in both directions, for the footer's lamps and the
    MIDI monitor. Counting every message costs one atomic add; the messages
    themselves are copied (from the MIDI input thread or the message thread)
    into the hand-over queue only while someone watches. */
class MidiTraffic
{
public:
    enum Direction
    {
        IN = 0,
        OUT = 1
    };

    struct Entry
    {
        double time = 0.0;   // milliseconds, the high-resolution counter
        Direction direction = IN;
        protocol::Bytes bytes;
    };

    /** One message (a complete SysEx or a channel message); safe from any thread. */
    void record (Direction direction, const uint8_t* data, size_t size);

    /** How many messages went this way so far. */
    uint32_t count (Direction direction) const { return counts[direction].load(); }

    /** While watched, messages are kept for take(); not watched, nothing is copied. */
    void setWatching (bool shouldWatch);
    bool isWatching() const { return watching.load(); }
    /** Every message kept since the last call, oldest first. */
    std::vector<Entry> take() { return kept.takeAll(); }

    /** The most messages kept between two takes; past it new ones are not kept, so a stalled reader costs bounded memory. */
    static constexpr size_t MAX_KEPT = 20000;

private:
    std::atomic<uint32_t> counts[2] {};
    std::atomic<bool> watching { false };
    HandOverQueue<Entry> kept;
};

/** One line of the MIDI monitor. */
struct MonitorLine
{
    double time = 0.0;
    MidiTraffic::Direction direction = MidiTraffic::IN;
    int channel = 0;   // 1..16; 0 for SysEx
    juce::String text;
};

/** Turns the traffic into the monitor's lines: notes with their names,
    controllers, programs, pitch bend, SysEx by command and length, and the
    seven controllers of a parameter-change run as one line with its address
    and value. A run broken off shows its controllers one by one. */
class MonitorDecoder
{
public:
    void add (const MidiTraffic::Entry& entry, std::vector<MonitorLine>& lines);
    /** A run still open goes out as single controllers. */
    void flush (std::vector<MonitorLine>& lines);

    static juce::String describeSysEx (const protocol::Bytes& bytes);
    static juce::String describeChannelMessage (const protocol::Bytes& bytes);

private:
    struct Run
    {
        std::vector<MidiTraffic::Entry> controllers;
    };

    void flushRun (Run& run, std::vector<MonitorLine>& lines);
    static MonitorLine lineFor (const MidiTraffic::Entry& entry, const juce::String& text);

    Run runs[2][16];
};
