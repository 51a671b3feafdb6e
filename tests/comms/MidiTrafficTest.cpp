/*
 * These tests check MonitorDecoder and MidiTraffic. The decoder turns each raw MIDI entry into one
 * readable line. It folds the seven controllers of a parameter-change run into a single
 * "Parameter" line, and it shows a run that breaks off or is flushed as plain controllers.
 * MidiTraffic counts every recorded message per direction but keeps entries only while watching,
 * and it caps what is kept at MAX_KEPT. take() hands each kept entry out once, even when several
 * threads record at the same time.
 */
#include "comms/MidiTraffic.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace
{
MidiTraffic::Entry entry (MidiTraffic::Direction direction, protocol::Bytes bytes)
{
    // Entries get time 0, since the decoder's text and channel are all the tests compare.
    return { 0.0, direction, std::move (bytes) };
}

/** The seven controllers of a parameter-change run on a channel (0-based). */
std::vector<protocol::Bytes> run (int channel, std::array<int, 5> address, int value)
{
    // The signed value travels offset by 8192 and split into two 7-bit bytes. For example, -5
    // gives v = 8187, so the high byte is 8187 >> 7 = 63 and the low byte is 8187 & 0x7F = 123.
    const int v = value + 8192;
    // Controllers 110 to 114 carry the five address parts, and 118 and 119 carry the high and low
    // value bytes, in that order.
    const int numbers[7] = { 110, 111, 112, 113, 114, 118, 119 };
    const int values[7] = { address[0], address[1], address[2], address[3], address[4], v >> 7, v & 0x7F };
    std::vector<protocol::Bytes> messages;
    for (int k = 0; k < 7; ++k)
        messages.push_back ({ (uint8_t) (0xB0 + channel), (uint8_t) numbers[k], (uint8_t) values[k] });
    return messages;
}

std::vector<juce::String> texts (const std::vector<MonitorLine>& lines)
{
    std::vector<juce::String> out;
    for (const auto& line : lines)
        out.push_back (line.text);
    return out;
}
}

TEST (MonitorDecoder, EachMessageReadsAsWhatItMeans)
{
    struct Case
    {
        protocol::Bytes bytes;
        const char* text;
        int channel;
    };
    // clang-format off
    const Case cases[] = {
        { { 0x90, 60, 100 }, "Note On C4 (60)  vel 100", 1 },
        { { 0x91, 61, 0 }, "Note Off C#4 (61)", 2 },
        { { 0x8F, 36, 0 }, "Note Off C2 (36)", 16 },
        { { 0xB2, 22, 127 }, "Controller 22 = 127", 3 },
        { { 0xC0, 4 }, "Program 5", 1 },
        { { 0xE0, 0, 64 }, "Pitch Bend 0", 1 },
        { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }, "SysEx Identity Request, 6 bytes", 0 },
        { { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0xF7 }, "SysEx ZK7 command 2, 13 bytes", 0 },
        { { 0xF0, 0x41, 0x10, 0xF7 }, "SysEx, 4 bytes", 0 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Each case gets a fresh decoder, so nothing pending from one case can show up in the
        // next.
        MonitorDecoder decoder;
        std::vector<MonitorLine> lines;
        decoder.add (entry (MidiTraffic::IN, c.bytes), lines);
        ASSERT_EQ (lines.size(), 1u) << c.text;
        EXPECT_EQ (lines[0].text, c.text);
        EXPECT_EQ (lines[0].channel, c.channel) << c.text;
    }
}

TEST (MonitorDecoder, AParameterRunIsOneLineAndABrokenOneShowsItsControllers)
{
    MonitorDecoder decoder;
    std::vector<MonitorLine> lines;
    // Two channels' runs interleaved, and one going the other way, each complete.
    const auto a = run (0, { 1, 0, 6, 2, 34 }, -5), b = run (4, { 5, 2, 5, 0, 3 }, 4), c = run (0, { 1, 0, 1, 0, 20 }, 12);
    // The three runs are fed one message at a time in turn. Runs a and c share channel 0 but go in
    // opposite directions, so the decoder must track a pending run per channel and per direction
    // for each run to stay whole.
    for (size_t k = 0; k < 7; ++k)
    {
        decoder.add (entry (MidiTraffic::OUT, a[k]), lines);
        decoder.add (entry (MidiTraffic::OUT, b[k]), lines);
        decoder.add (entry (MidiTraffic::IN, c[k]), lines);
    }
    EXPECT_EQ (texts (lines), (std::vector<juce::String> { "Parameter 1/0/6/2/34 = -5", "Parameter 5/2/5/0/3 = 4", "Parameter 1/0/1/0/20 = 12" }));
    EXPECT_EQ (lines[1].channel, 5);
    EXPECT_EQ (lines[2].direction, MidiTraffic::IN);

    // Broken off by a note: what came shows as plain controllers, then the note.
    lines.clear();
    decoder.add (entry (MidiTraffic::OUT, a[0]), lines);
    decoder.add (entry (MidiTraffic::OUT, a[1]), lines);
    // The note arrives after only two of the seven controllers, so the held ones come out as plain
    // controllers before the note's own line.
    decoder.add (entry (MidiTraffic::OUT, { 0x90, 60, 1 }), lines);
    EXPECT_EQ (texts (lines), (std::vector<juce::String> { "Controller 110 = 1", "Controller 111 = 0", "Note On C4 (60)  vel 1" }));

    // A run left open shows when flushed; a new run start restarts it.
    lines.clear();
    decoder.add (entry (MidiTraffic::OUT, a[0]), lines);
    // A second controller 110 starts the run over, so the first one is let out as a plain
    // controller and the new one stays held.
    decoder.add (entry (MidiTraffic::OUT, a[0]), lines);
    EXPECT_EQ (texts (lines), (std::vector<juce::String> { "Controller 110 = 1" }));
    // flush lets out the held controller, giving two lines.
    decoder.flush (lines);
    EXPECT_EQ (lines.size(), 2u);
}

TEST (MidiTraffic, NothingIsKeptUnlessWatchedAndTheKeptAreBounded)
{
    MidiTraffic traffic;
    const uint8_t note[3] = { 0x90, 60, 100 };
    // Not watching yet: the message is counted but not kept.
    traffic.record (MidiTraffic::IN, note, 3);
    EXPECT_EQ (traffic.count (MidiTraffic::IN), 1u);
    EXPECT_TRUE (traffic.take().empty());

    traffic.setWatching (true);
    // Fifty messages beyond the cap are recorded. take returns only MAX_KEPT of them, while the
    // count still includes all of them.
    for (size_t k = 0; k < MidiTraffic::MAX_KEPT + 50; ++k)
        traffic.record (MidiTraffic::OUT, note, 3);
    EXPECT_EQ (traffic.take().size(), MidiTraffic::MAX_KEPT);   // a reader that stalls costs bounded memory
    EXPECT_EQ (traffic.count (MidiTraffic::OUT), MidiTraffic::MAX_KEPT + 50);
    // This entry is kept while watching and then dropped when watching stops.
    traffic.record (MidiTraffic::OUT, note, 3);
    traffic.setWatching (false);
    EXPECT_TRUE (traffic.take().empty());   // stopping drops what was kept
}

TEST (MidiTraffic, EveryMessageFromEveryThreadIsTakenExactlyOnce)
{
    MidiTraffic traffic;
    traffic.setWatching (true);
    constexpr int THREADS = 4, PER_THREAD = 3000;
    std::atomic<bool> done { false };
    std::set<int> seen;
    int duplicates = 0;
    std::thread reader (
        [&]
        {
            const auto takeSome = [&]
            {
                for (const auto& e : traffic.take())
                {
                    const int id = e.bytes[1] << 14 | e.bytes[2] << 7 | e.bytes[3];
                    duplicates += seen.insert (id).second ? 0 : 1;
                }
            };
            // The last take after done picks up whatever was recorded after the loop's final take.
            // done is set only once every writer has joined, so nothing can come after it.
            while (! done.load())
                takeSome();
            takeSome();
        });
    std::vector<std::thread> writers;
    for (int t = 0; t < THREADS; ++t)
        writers.emplace_back (
            [&traffic, t]
            {
                for (int k = 0; k < PER_THREAD; ++k)
                {
                    const int id = t * PER_THREAD + k;
                    const uint8_t message[5] = { 0xF0, (uint8_t) (id >> 14), (uint8_t) ((id >> 7) & 0x7F), (uint8_t) (id & 0x7F), 0xF7 };
                    // Even threads record IN and odd threads record OUT, so both counters are
                    // exercised and their sum is checked at the end.
                    traffic.record (t % 2 == 0 ? MidiTraffic::IN : MidiTraffic::OUT, message, 5);
                }
            });
    for (auto& w : writers)
        w.join();
    done = true;
    reader.join();
    EXPECT_EQ ((int) seen.size(), THREADS * PER_THREAD);
    EXPECT_EQ (duplicates, 0);
    EXPECT_EQ (traffic.count (MidiTraffic::IN) + traffic.count (MidiTraffic::OUT), (uint32_t) (THREADS * PER_THREAD));
}
