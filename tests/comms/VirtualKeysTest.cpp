/*
 * Checks `virtualkeys::parseLine`, which turns one keys-file line into a `Command`. The command
 * has a kind and, depending on that kind, a channel, address, value, dump target, free text or raw
 * message bytes. A line is either a keyword command or a MIDI channel message written in hex, and
 * any line it cannot take becomes `Kind::ignored` rather than an error.
 */
#include "comms/VirtualKeysFile.h"

#include <gtest/gtest.h>

using Kind = virtualkeys::Command::Kind;
using Dump = virtualkeys::Command::Dump;

TEST (VirtualKeys, EachKindOfLine)
{
    // Channel, then six address numbers ending in the parameter, then the value. Here level 2,
    // unit 1 and parameter 4 are checked, and the value -20 keeps its sign.
    const auto set = virtualkeys::parseLine ("set 3 2 1 0 0 4 -20");
    EXPECT_EQ (set.kind, Kind::set);
    EXPECT_EQ (set.channel, 3);
    EXPECT_EQ (set.address.level, 2);
    EXPECT_EQ (set.address.unit, 1);
    EXPECT_EQ (set.address.param, 4);
    EXPECT_EQ (set.value, -20);

    // For a rate line the number is carried in `value`.
    EXPECT_EQ (virtualkeys::parseLine ("rate 3125").value, 3125);
    EXPECT_EQ (virtualkeys::parseLine ("latency 20").kind, Kind::latency);
    const auto faults = virtualkeys::parseLine ("faults drop 2%, corrupt 1%");
    EXPECT_EQ (faults.kind, Kind::faults);
    // The text after the keyword is kept as written, commas and percent signs included.
    EXPECT_EQ (faults.text, "drop 2%, corrupt 1%");

    const auto cc = virtualkeys::parseLine ("dump-cc 2 7");
    EXPECT_EQ (cc.kind, Kind::dump);
    EXPECT_EQ (cc.dump, Dump::controller);
    EXPECT_EQ (cc.value, 7);
    // The doubled space is accepted, and `text` holds the five numbers with single spaces.
    const auto multi = virtualkeys::parseLine ("dump-multi  5 0 5 0 3");
    EXPECT_EQ (multi.dump, Dump::multi);
    EXPECT_EQ (multi.address.level, 5);
    EXPECT_EQ (multi.address.param, 3);
    EXPECT_EQ (multi.text, "5 0 5 0 3");
    EXPECT_EQ (virtualkeys::parseLine ("dump-arp 1").dump, Dump::arpeggiator);

    // Hex with no spaces is read as a three-byte message.
    const auto note = virtualkeys::parseLine ("903c64");
    EXPECT_EQ (note.kind, Kind::message);
    EXPECT_EQ (note.message[0], 0x90);
    EXPECT_EQ (note.message[2], 0x64);
}

TEST (VirtualKeys, LinesThatAskForNothing)
{
    // A "set" without its seven numbers, an unknown dump, and anything but a whole channel message.
    for (const auto* line : { "set 1 2 3", "set 1 2 3 4 5 6 7 8", "dumpx 3", "dump-multi 5 0 5", "", "f0437e", "903c", "903c6400", "f83c64", "90bc64", "903cff",
                              "not hex at all" })
        EXPECT_EQ (virtualkeys::parseLine (line).kind, Kind::ignored) << line;
}
