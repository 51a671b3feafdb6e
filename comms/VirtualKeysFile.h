#pragma once

#include "comms/MidiProtocol.h"

#include <juce_core/juce_core.h>

/** The lines of the virtual instrument's keys file, read apart from the instrument
    that plays them (see VirtualInstrument::KEYS_POLL_MS for what each line does). */
namespace virtualkeys
{
struct Command
{
    enum class Kind
    {
        ignored,
        set,
        rate,
        latency,
        faults,
        dump,
        message
    };
    enum class Dump
    {
        editBuffer,
        arpeggiator,
        controller,
        multi
    };

    Kind kind = Kind::ignored;
    /** set, dump: the channel as written (the instrument takes its low four bits). */
    int channel = 0;
    /** set: the parameter; dump multi: the multi parameter (level first). */
    protocol::ParamAddress address;
    /** set: the value; rate, latency: the number; dump controller: the controller number. */
    int value = 0;
    Dump dump = Dump::editBuffer;
    /** faults: the plan's words; dump multi: the address as written. */
    juce::String text;
    /** message: a whole channel message. */
    juce::uint8 message[3] {};
};

/** What one line asks for; Kind::ignored for a line that asks for nothing. */
Command parseLine (const juce::String& line);
}
