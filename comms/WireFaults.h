#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <set>
#include <string>

/** What a bad cable does to the virtual instrument's replies, for tests and
    for players who want to see how the program copes. Part of the
    instrument's probe, not of the instrument: it only decides, per reply,
    whether the reply is lost, damaged, cut or refused.

    Written as a line of words, e.g. "drop 2%, corrupt 1%", "refuse @4100-4103",
    "silence", "corrupt 20% seed 7", "bare" (negative replies without type and
    ID), "none". A fault with a percentage strikes replies at random; with
    "@IDs" it strikes every reply about those objects. */
class WireFaults
{
public:
    enum class Kind
    {
        none,
        drop,
        corrupt,
        truncate,
        refuse,
        silence
    };

    /** Nothing, with the reason in error, for a line it does not understand. */
    static std::optional<WireFaults> parse (const std::string& text, std::string& error);

    /** What happens to the reply about object id (-1: a reply that names none). Refusals
        are decided before an answer is made, the rest as it goes on the wire. */
    bool refuses (int id);
    Kind onWire (int id);
    /** Changes one byte of the message to another value, any of 0..255. */
    void damage (Bytes& message);

    bool bareNegatives() const { return bare; }

private:
    struct Rule
    {
        double chance = 0.0;   // 0..1; 0 with ids: every reply about them
        std::set<int> ids;
        bool always = false;   // "silence" alone
        bool strikes (int id, juce::Random& random) const;
    };
    Rule rules[6];
    bool bare = false;
    juce::Random random { 1 };
};
