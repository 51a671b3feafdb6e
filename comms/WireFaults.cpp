/*
 * Reads a plan of bad-cable faults from a line of words and then decides, one reply at a time,
 * which fault strikes it. parse fills one Rule per fault kind. The instrument asks refuses before
 * it builds an answer and onWire as the reply goes out, and calls damage when a corrupt fault
 * strikes. Rules tied to named IDs strike every time, while percentage rules draw from the plan's
 * own random generator. Because that generator starts from a fixed seed, or from the one "seed N"
 * gives, the same replies in the same order meet the same faults.
 */
#include "comms/WireFaults.h"

namespace
{
// clang-format off
const std::pair<const char*, WireFaults::Kind> kindNames[] = { { "drop", WireFaults::Kind::drop },
                                                               { "corrupt", WireFaults::Kind::corrupt },
                                                               { "truncate", WireFaults::Kind::truncate },
                                                               { "refuse", WireFaults::Kind::refuse },
                                                               { "silence", WireFaults::Kind::silence } };
// clang-format on

/** The most IDs a plan names in all, over every list: the IDs of the instrument's
    objects are fewer, and a line naming the same range over and over kept the
    instrument's thread filling sets for seconds. */
constexpr int MAX_NAMED_IDS = 20001;

/** "4100", "4100-4103" or "4100,4102-4105"; named counts the IDs the plan's lists named so far. */
std::optional<std::set<int>> idList (const juce::String& text, int& named)
{
    // Each comma-separated part is "a" or "a-b", digits only and at most five of them, which keeps
    // the numbers well inside int. For example "4100,4102-4105" adds 1 and then 4 to named and
    // yields five IDs.
    std::set<int> ids;
    for (const auto& part : juce::StringArray::fromTokens (text, ",", ""))
    {
        const auto from = part.upToFirstOccurrenceOf ("-", false, false), to = part.fromFirstOccurrenceOf ("-", false, false);
        if (! from.containsOnly ("0123456789") || from.isEmpty() || ! to.containsOnly ("0123456789") || from.length() > 5 || to.length() > 5)
            return std::nullopt;
        // A part like "4100-4103-4105" has already failed, because its upper half holds a '-'.
        // "4100-" has an empty upper half that reads as 0, so last < first rejects it.
        const int first = from.getIntValue(), last = part.contains ("-") ? to.getIntValue() : first;
        // This rejects a range once named plus its count would pass MAX_NAMED_IDS. The total can
        // reach 20001 exactly: with named at 20000 a single ID passes (0 >= 1 is false), and the
        // next one fails.
        if (last < first || last - first >= MAX_NAMED_IDS - named)
            return std::nullopt;
        named += last - first + 1;
        for (int id = first; id <= last; ++id)
            ids.insert (id);
    }
    return ids;
}
}

std::optional<WireFaults> WireFaults::parse (const std::string& text, std::string& error)
{
    WireFaults faults;
    int named = 0;
    // Words apart by spaces; a comma after a word parts rules ("drop 2%, corrupt 1%"), inside one it lists IDs.
    juce::StringArray words;
    // Tokens are split on spaces and tabs, and trailing commas are cut, so "drop 2%, corrupt 1%"
    // gives drop, 2%, corrupt and 1%. A token made only of commas is dropped.
    for (auto word : juce::StringArray::fromTokens (juce::String (text), " \t", ""))
        if (word.trimCharactersAtEnd (",").isNotEmpty())
            words.add (word.trimCharactersAtEnd (","));
    for (int i = 0; i < words.size(); ++i)
    {
        const auto& word = words[i];
        const auto next = i + 1 < words.size() ? words[i + 1] : juce::String();
        // "none" adds nothing and does not clear the rules before it, so "drop 2% none" still
        // drops replies. A plan reads as clean only when no other word adds a rule.
        if (word == "none")
            continue;
        if (word == "bare")
        {
            faults.bare = true;
            continue;
        }
        // "seed" followed by anything but digits falls through to the lookup below and is reported
        // as an unknown fault.
        if (word == "seed" && next.containsOnly ("0123456789") && next.isNotEmpty())
        {
            faults.random.setSeed (next.getLargeIntValue());
            ++i;
            continue;
        }
        const auto kind = std::find_if (std::begin (kindNames), std::end (kindNames), [&word] (const auto& k) { return word == k.first; });
        if (kind == std::end (kindNames))
        {
            error = "unknown fault \"" + word.toStdString() + "\" (drop, corrupt, truncate, refuse, silence, bare, seed N, none)";
            return std::nullopt;
        }
        // rules is indexed by the Kind's value. Naming a kind twice replaces its chance and adds
        // to its IDs.
        auto& rule = faults.rules[(int) kind->second];
        // For example "2%" gives 0.02 and "150%" is clamped to 1.0. The length test rejects a bare
        // "%".
        if (next.endsWithChar ('%') && next.dropLastCharacters (1).containsOnly ("0123456789.") && next.length() > 1)
        {
            rule.chance = juce::jlimit (0.0, 1.0, next.dropLastCharacters (1).getDoubleValue() / 100.0);
            ++i;
        }
        else if (next.startsWithChar ('@'))
        {
            const auto ids = idList (next.substring (1), named);
            if (! ids)
            {
                error = "not a list of IDs, or more than " + std::to_string (MAX_NAMED_IDS) + " IDs in all: \"" + next.toStdString() + "\"";
                return std::nullopt;
            }
            rule.ids.insert (ids->begin(), ids->end());
            ++i;
        }
        else if (kind->second == Kind::silence)
            rule.always = true;
        else
        {
            error = "give \"" + word.toStdString() + "\" a percentage (2%) or IDs (@4100-4103)";
            return std::nullopt;
        }
    }
    return faults;
}

// An always rule or a named ID strikes without a random draw. The generator is only advanced for a
// rule with a chance above 0, so adding an ID rule does not shift the random sequence for other
// replies. An id of -1 never matches an ID list.
bool WireFaults::Rule::strikes (int id, juce::Random& r) const
{
    if (always || (id >= 0 && ids.count (id) > 0))
        return true;
    return chance > 0.0 && r.nextDouble() < chance;
}

bool WireFaults::refuses (int id)
{
    return rules[(int) Kind::refuse].strikes (id, random);
}

// Checked in this order, and the first kind that strikes wins, so a silenced or dropped reply is
// never also cut or corrupted. Kinds after the winner make no draw for that reply. Refusals are
// not part of this and are decided by refuses.
WireFaults::Kind WireFaults::onWire (int id)
{
    for (const auto kind : { Kind::silence, Kind::drop, Kind::truncate, Kind::corrupt })
        if (rules[(int) kind].strikes (id, random))
            return kind;
    return Kind::none;
}

// Messages shorter than three bytes are left alone, because they have no byte between the first
// and the last.
void WireFaults::damage (Bytes& message)
{
    if (message.size() < 3)
        return;
    // Any byte between the first and the last, to any other value: inside the 7-bit range or not.
    const auto at = (size_t) random.nextInt ({ 1, (int) message.size() - 1 });
    // Adding 1 to 255 modulo 256 always changes the byte: 0x7F plus 1 plus 128 gives 0x00.
    message[at] = (uint8_t) ((message[at] + 1 + random.nextInt (255)) & 0xFF);
}
