/*
 * Checks the protocol helpers that build and read instrument messages: the 7-bit packing of data
 * bytes and its inverse, the fixed SysEx frames for requests, values and edit-buffer blocks, the
 * controller runs for parameter changes, the channel a parameter goes on, and the conversion of
 * UTF-8 names to plain 7-bit text. Known byte vectors pin the formats, and random data checks that
 * packing round-trips.
 */
#include "comms/MidiProtocol.h"

#include <gtest/gtest.h>
#include <random>

using protocol::Bytes;

// Each case pairs data bytes with their packed form ending in 0xF7. For example, 0xFF packs to
// 0x7F, 0x01: its low seven bits, then its eighth bit alone in the next byte.
TEST (Packing, KnownVectors)
{
    struct Case
    {
        Bytes data;
        Bytes midi;
    };
    // clang-format off
    const Case cases[] = {
        { {}, { 0xF7 } },
        { { 0x61, 0x62, 0x63 }, { 0x61, 0x44, 0x0D, 0x03, 0xF7 } },
        { { 0xFF }, { 0x7F, 0x01, 0xF7 } },
        { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, { 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7 } },
        { { 0x80, 0, 0, 0, 0, 0, 0x80 }, { 0x00, 0x01, 0, 0, 0, 0, 0x00, 0x40, 0xF7 } },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        EXPECT_EQ (protocol::pack (c.data), c.midi);
        // Dropping the last byte checks that unpack also accepts input without the end marker.
        Bytes withoutEnd (c.midi.begin(), c.midi.end() - 1);
        EXPECT_EQ (protocol::unpack (c.midi), c.data);
        EXPECT_EQ (protocol::unpack (withoutEnd), c.data);
    }
}

TEST (Packing, GroupSizes)
{
    // 7 data bytes make one group of 8; an eighth byte starts a group of 2.
    const std::pair<size_t, size_t> sizes[] = { { 0, 0 }, { 1, 2 }, { 6, 7 }, { 7, 8 }, { 8, 10 }, { 14, 16 }, { 15, 18 } };
    // The packed size before the end byte is the data's bits split into 7-bit bytes, rounded up:
    // 15 bytes are 120 bits, which take 18 bytes.
    for (const auto& [dataSize, midiSize] : sizes)
    {
        const Bytes packed = protocol::pack (Bytes (dataSize, 0xA5));
        EXPECT_EQ (packed.size(), midiSize + 1) << dataSize;
        EXPECT_EQ (packed.back(), 0xF7);
        // Every byte before the end marker stays below 0x80, so no packed byte can read as a
        // status byte.
        for (size_t i = 0; i + 1 < packed.size(); ++i)
            EXPECT_LT (packed[i], 0x80);
    }
}

TEST (Packing, UnpackDropsOnlyOneTrailingEnd)
{
    // 0xF7 is never a packed byte, but only the last one is taken as the end marker.
    EXPECT_EQ (protocol::unpack (Bytes { 0x61, 0x44, 0xF7, 0xF7 }).size(), 2u);
}

TEST (Packing, RoundTripsRandomData)
{
    std::mt19937 random (7);
    for (int trial = 0; trial < 500; ++trial)
    {
        // Random lengths up to 699 bytes also exercise partial final groups.
        Bytes data (random() % 700);
        for (auto& b : data)
            b = (uint8_t) random();
        EXPECT_EQ (protocol::unpack (protocol::pack (data)), data);
    }
}

TEST (Messages, FixedFrames)
{
    EXPECT_EQ (protocol::identityRequest(), (Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }));
    EXPECT_EQ (protocol::editBufferRequest (4, 0, 3, 0), (Bytes { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x04, 0, 0, 0, 3, 0, 0, 0xF7 }));
    // Requests share REQUEST_SIZE bytes whatever their selectors.
    EXPECT_EQ (protocol::editBufferRequest (2, 5, 6, 0).size(), (size_t) protocol::REQUEST_SIZE);
    // Values go as two 7-bit bytes, high first: 133 = 1 × 128 + 5, and 8191 gives 0x3F, 0x7F.
    EXPECT_EQ (protocol::channelValue (3, 133), (Bytes { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x20, 3, 1, 5, 0xF7 }));
    EXPECT_EQ (protocol::channelValue (15, 8191), (Bytes { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x20, 15, 0x3F, 0x7F, 0xF7 }));
    // The global value splits the same way: 200 = 1 × 128 + 72.
    EXPECT_EQ (protocol::globalValue (200), (Bytes { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x11, 1, 72, 0xF7 }));
    EXPECT_EQ (protocol::selectChannel (9), (Bytes { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x40, 9, 0xF7 }));
    // The data is packed after the selectors and gives the same bytes as the packing test.
    EXPECT_EQ (protocol::editBufferData (2, 1, 4, 0, 3, { 0x61, 0x62, 0x63 }),
               (Bytes { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x02, 0, 0, 1, 4, 0, 3, 0x61, 0x44, 0x0D, 0x03, 0xF7 }));
    // A block 0 carries the name raw before its packed data.
    protocol::EditBufferMessage common;
    common.command = 11;
    common.d = 1;
    common.name = "AB";
    common.data = { 0x61, 0x62, 0x63 };
    // The name field is padded with spaces so that the header and name fill 32 bytes; the packed
    // data follows.
    Bytes expected { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0, 0, 0, 0, 0, 1, 'A', 'B' };
    expected.resize (32, ' ');
    expected.insert (expected.end(), { 0x61, 0x44, 0x0D, 0x03, 0xF7 });
    EXPECT_EQ (protocol::editBufferMessage (common), expected);
}

TEST (Messages, ParameterChangeValues)
{
    struct Case
    {
        int value;
        int high;
        int low;
    };
    // The value is offset by 8192 into 0..16383, clamped, then split high and low: -64 gives 8128
    // = 63 × 128 + 64, while 9000 and -9000 clamp to the ends.
    const Case cases[] = { { -8192, 0, 0 }, { 8191, 127, 127 }, { 0, 64, 0 }, { -64, 63, 64 }, { -1, 63, 127 }, { 9000, 127, 127 }, { -9000, 0, 0 } };

    for (const auto& c : cases)
    {
        const auto run = protocol::parameterChange ({ 1, 2, 3, 4, 5 }, c.value);
        ASSERT_EQ (run.size(), 7u);
        // The five address fields go on controllers 110 to 114, and the value's high and low parts
        // on 118 and 119.
        const int controllers[] = { 110, 111, 112, 113, 114, 118, 119 };
        const int values[] = { 1, 2, 3, 4, 5, c.high, c.low };
        for (size_t i = 0; i < 7; ++i)
        {
            EXPECT_EQ (run[i].controller, controllers[i]);
            EXPECT_EQ (run[i].value, values[i]) << c.value << " controller " << controllers[i];
        }
    }
}

TEST (Messages, LevelFifteenGoesOnChannelOne)
{
    // A level 15 address goes on channel 1 even when channel 9 is given; the other address gets
    // channel 9 plus one.
    EXPECT_EQ (protocol::parameterChannel ({ 15, 0, 0, 0, 0 }, 9), 1);
    EXPECT_EQ (protocol::parameterChannel ({ 1, 0, 0, 0, 0 }, 9), 10);
}

// Accented letters lose their marks, ligatures become two letters, typographic dashes, quotes and
// ellipses become ASCII, and a tab becomes a space; a character with no plain form, or a cut
// sequence, becomes one '?'.
TEST (InstrumentText, NamesBecomePlainSevenBitLetters)
{
    // Input as a desktop keyboard gives it (UTF-8); output as the instrument holds it.
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        { "Caf\xc3\xa9 \xc3\x89t\xc3\xa9", "Cafe Ete" },
        { "Na\xc3\xafve Stra\xc3\x9f" "e", "Naive Strasse" },
        { "\xc3\x85ngstr\xc3\xb6m \xc3\x86ther", "Angstrom AEther" },
        { "\xc5\x81\xc3\xb3" "d\xc5\xba \xc5\x92uvre", "Lodz OEuvre" },
        { "Rock \xe2\x80\x93 \xe2\x80\x9cLive\xe2\x80\x9d", "Rock - \"Live\"" },
        { "Bass\xe2\x80\xa6", "Bass..." },
        { "Tab\there", "Tab here" },
        { "\xe6\x97\xa5\xe6\x9c\xac", "??" },          // no plain form: one '?' per character
        { "Cut \xc3", "Cut ?" },                        // a broken sequence at the end
        { "Plain ASCII 123", "Plain ASCII 123" },
    };
    // clang-format on
    for (const auto& [in, out] : cases)
        EXPECT_EQ (protocol::instrumentText (in), out) << in;
}
