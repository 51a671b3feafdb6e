/*
 * Records MIDI traffic in both directions and turns the recorded entries into monitor lines.
 * record counts every message per direction but keeps a copy only while watching, up to MAX_KEPT
 * entries, and setWatching(false) throws away what was kept. For each direction and channel,
 * MonitorDecoder collects the controllers that arrive in parameter-change order and prints a
 * complete run of seven as one parameter line. A run that is broken off is flushed as plain
 * controller lines, and every other message gets a line of its own.
 */
#include "comms/MidiTraffic.h"
#include "model/ValueFormat.h"

void MidiTraffic::record (Direction direction, const uint8_t* data, size_t size)
{
    // The count rises even when not watching and for empty messages, so the totals cover all
    // traffic.
    counts[direction].fetch_add (1);
    if (! watching.load() || size == 0)
        return;
    if (kept.size() >= MAX_KEPT)
        return;   // the reader stalled: keep what it has not taken yet, drop the newest
    // The entry holds its own copy of the bytes, with a high-resolution millisecond time.
    kept.push ({ juce::Time::getMillisecondCounterHiRes(), direction, protocol::Bytes (data, data + size) });
}

void MidiTraffic::setWatching (bool shouldWatch)
{
    watching = shouldWatch;
    // Taking everything and dropping the result empties the queue, so watching again starts with
    // no stale entries.
    if (! shouldWatch)
        kept.takeAll();
}

//==============================================================================
namespace
{
// The order a run has to arrive in. The number of controllers already held is the index of the
// next one expected.
constexpr int RUN_CONTROLLERS[7] = { 110, 111, 112, 113, 114, 118, 119 };

bool isController (const protocol::Bytes& b)
{
    // Only a full three-byte control change counts, on any channel.
    return b.size() == 3 && (b[0] & 0xF0) == 0xB0;
}
}

MonitorLine MonitorDecoder::lineFor (const MidiTraffic::Entry& entry, const juce::String& text)
{
    const int status = entry.bytes.empty() ? 0 : entry.bytes[0];
    const bool channelMessage = status >= 0x80 && status < 0xF0;
    // Channel messages show channels 1..16 from the low four bits. SysEx and system messages show
    // 0.
    return { entry.time, entry.direction, channelMessage ? (status & 0x0F) + 1 : 0, text };
}

void MonitorDecoder::add (const MidiTraffic::Entry& entry, std::vector<MonitorLine>& lines)
{
    const auto& b = entry.bytes;
    if (b.empty())
        return;
    if (b[0] == 0xF0)
    {
        lines.push_back (lineFor (entry, describeSysEx (b)));
        return;
    }
    if (b[0] < 0x80 || b[0] >= 0xF0)
    {
        lines.push_back (lineFor (entry, "System " + juce::String::toHexString (b.data(), (int) b.size())));
        return;
    }

    // Each direction and channel has its own run, so runs that interleave on different channels
    // don't mix.
    auto& run = runs[entry.direction][b[0] & 0x0F];
    const size_t position = run.controllers.size();
    // The run is cleared as soon as it holds seven, so position stays in 0..6 and the table index
    // stays in range.
    if (isController (b) && b[1] == RUN_CONTROLLERS[position])
    {
        run.controllers.push_back (entry);
        if (run.controllers.size() < 7)
            return;
        // A fresh reader ends on controller 119, so `completed` is set. The line takes the time
        // and channel of the first controller.
        protocol::ControllerRunReader reader;
        for (const auto& controller : run.controllers)
            reader.take (controller.bytes[1], controller.bytes[2]);
        const auto& a = reader.completed->address;
        lines.push_back (lineFor (run.controllers.front(), "Parameter " + juce::String (a.level) + "/" + juce::String (a.unit) + "/" + juce::String (a.block)
                                                               + "/" + juce::String (a.sub) + "/" + juce::String (a.param) + " = "
                                                               + juce::String (reader.completed->value)));
        run.controllers.clear();
        return;
    }
    // Flushing an empty run adds nothing. After a flush, a controller 110 starts a new run, for
    // example when a second run begins before the first ends.
    flushRun (run, lines);   // a run broken off: what came of it shows as it was
    if (isController (b) && b[1] == RUN_CONTROLLERS[0])
    {
        run.controllers.push_back (entry);
        return;
    }
    lines.push_back (lineFor (entry, describeChannelMessage (b)));
}

void MonitorDecoder::flushRun (Run& run, std::vector<MonitorLine>& lines)
{
    for (const auto& controller : run.controllers)
        lines.push_back (lineFor (controller, describeChannelMessage (controller.bytes)));
    run.controllers.clear();
}

void MonitorDecoder::flush (std::vector<MonitorLine>& lines)
{
    for (auto& direction : runs)
        for (auto& run : direction)
            flushRun (run, lines);
}

juce::String MonitorDecoder::describeChannelMessage (const protocol::Bytes& b)
{
    const int status = b[0] & 0xF0;
    const int data1 = b.size() > 1 ? b[1] & 0x7F : 0, data2 = b.size() > 2 ? b[2] & 0x7F : 0;
    // The editors' note names, with the number, which no naming convention can confuse.
    const auto note = [] (int n) { return juce::String (valueformat::noteName (n)) + " (" + juce::String (n) + ")"; };
    switch (status)
    {
        // A Note On with velocity 0 is shown as a Note Off.
        case 0x90: return data2 == 0 ? "Note Off " + note (data1) : "Note On " + note (data1) + "  vel " + juce::String (data2);
        case 0x80: return "Note Off " + note (data1);
        case 0xA0: return "Poly Pressure " + note (data1) + " " + juce::String (data2);
        case 0xB0: return "Controller " + juce::String (data1) + " = " + juce::String (data2);
        // Programs are shown counting from 1.
        case 0xC0: return "Program " + juce::String (data1 + 1);
        case 0xD0: return "Channel Pressure " + juce::String (data1);
        // Bytes 00 40 give 0, the center, and 7F 7F gives 8191.
        case 0xE0: return "Pitch Bend " + juce::String ((data2 << 7 | data1) - 8192);
        default: return juce::String::toHexString (b.data(), (int) b.size());
    }
}

juce::String MonitorDecoder::describeSysEx (const protocol::Bytes& b)
{
    const juce::String length = juce::String ((int) b.size()) + " bytes";
    if (protocol::isIdentityRequest (b))
        return "SysEx Identity Request, " + length;
    if (protocol::parseIdentityReply (b))
        return "SysEx Identity Reply, " + length;
    // The size check makes sure that byte 5, the command, exists before it is read.
    if (protocol::isInstrumentMessage (b) && b.size() > protocol::AT_COMMAND)
        return "SysEx ZK7 command " + juce::String (b[protocol::AT_COMMAND]) + ", " + length;
    return "SysEx, " + length;
}
