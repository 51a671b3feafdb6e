/*
 * Turns one line of the virtual instrument's keys file into a Command. Lines that start with a
 * known word ("set", "rate", "latency", "faults", "dump…") are split into fields, and any other
 * line is read as hex and kept only if it is one whole three-byte channel message. A line that
 * fits none of these forms comes back as Kind::ignored, so a harness's typo changes nothing on the
 * instrument.
 */
#include "comms/VirtualKeysFile.h"

namespace virtualkeys
{
namespace
{
// words[1] is taken as the channel for every dump form; for "dump-multi" it is really the level,
// the first of the five address numbers. A word past the end reads as an empty string and so as 0:
// "dump-cc 3" asks for controller 0.
Command dumpCommand (const juce::String& line)
{
    Command c;
    juce::StringArray words;
    words.addTokens (line, " ", "");
    words.removeEmptyStrings();
    c.kind = Command::Kind::dump;
    c.channel = words[1].getIntValue();
    if (words[0] == "dump")
        c.dump = Command::Dump::editBuffer;
    else if (words[0] == "dump-arp")
        c.dump = Command::Dump::arpeggiator;
    else if (words[0] == "dump-cc")
    {
        c.dump = Command::Dump::controller;
        c.value = words[2].getIntValue();
    }
    else if (words[0] == "dump-multi" && words.size() == 6)
    {
        c.dump = Command::Dump::multi;
        c.address = { words[1].getIntValue(), words[2].getIntValue(), words[3].getIntValue(), words[4].getIntValue(), words[5].getIntValue() };
        c.text = words.joinIntoString (" ", 1);
    }
    else
        c.kind = Command::Kind::ignored;
    return c;
}
}

Command parseLine (const juce::String& line)
{
    Command c;
    if (line.startsWith ("set "))
    {
        // "set channel level unit block sub param value": a change made on the instrument's panel.
        juce::StringArray n;
        n.addTokens (line.substring (4), " ", "");
        n.removeEmptyStrings();
        // Any count but seven numbers leaves the command ignored, and the early return keeps the
        // line from being read as hex.
        if (n.size() == 7)
        {
            c.kind = Command::Kind::set;
            c.channel = n[0].getIntValue();
            c.address = { n[1].getIntValue(), n[2].getIntValue(), n[3].getIntValue(), n[4].getIntValue(), n[5].getIntValue() };
            c.value = n[6].getIntValue();
        }
        return c;
    }
    if (line.startsWith ("rate "))
    {
        // "rate bytes-per-second": the wire slows to a real cable's pace (0: no limit).
        c.kind = Command::Kind::rate;
        // Text without digits reads as 0, which the instrument takes as no limit on its wire.
        c.value = line.substring (5).getIntValue();
        return c;
    }
    if (line.startsWith ("latency "))
    {
        c.kind = Command::Kind::latency;
        c.value = line.substring (8).getIntValue();
        return c;
    }
    if (line.startsWith ("faults "))
    {
        c.kind = Command::Kind::faults;
        c.text = line.substring (7);
        return c;
    }
    // Also matches "dump-arp", "dump-cc" and "dump-multi"; an unknown word that starts with "dump"
    // is ignored by dumpCommand.
    if (line.startsWith ("dump"))
        return dumpCommand (line);

    juce::MemoryBlock bytes;
    bytes.loadFromHexString (line);
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    // Only whole channel messages: a stray line must not become something the program never sees from an instrument.
    if (bytes.getSize() == 3 && data[0] >= 0x80 && data[0] < 0xF0 && data[1] < 0x80 && data[2] < 0x80)
    {
        c.kind = Command::Kind::message;
        std::copy (data, data + 3, c.message);
    }
    return c;
}
}
