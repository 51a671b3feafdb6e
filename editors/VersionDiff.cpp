/*
 * Describes what changed between two stored records of one object. For programs and multis,
 * compareTable reads every bound field through the editor pages' own binding tables at the same
 * address from both records. Each field that differs is recorded under the page's label, formatted
 * as the page formats it, with "-" where a record has no such value. Every record type also gets a
 * name comparison (except algorithms) and a byte-level summary of the differing offsets. lines and
 * versionLine turn a Diff and a history version into the text lines the history view lists.
 */
#include "editors/VersionDiff.h"
#include "editors/FieldBindings.h"
#include "model/ArpData.h"
#include "model/MultiParams.h"
#include "model/MultiRecord.h"
#include "model/ObjectType.h"
#include "model/ProgramParams.h"
#include "model/ProgramRecord.h"

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

namespace versiondiff
{
namespace
{
// Only the first eight runs of differing bytes are spelled out; the rest are counted.
constexpr size_t MAX_RANGES_SHOWN = 8;
// Shown for a side whose reader found no value, such as a layer or zone that only the other record
// has.
const char* const ABSENT = "-";

using Reader = std::function<std::optional<int> (const Bytes& record, const protocol::ParamAddress& address, int bitRole)>;

// Gives nullopt when the address has no place in a program record, when its layer is at or past
// this record's layer count (a negative layer is common data), or when the record is too short to
// reach the common part.
std::optional<int> programValue (const Bytes& record, const protocol::ParamAddress& address, int bitRole)
{
    const auto place = program::param::placeOf (address);
    if (! place || (place->layer >= 0 && place->layer >= program::layerCount (record)) || (int) record.size() <= program::COMMON_START)
        return std::nullopt;
    return program::param::shownValue (*place, program::param::read (record, program::param::recordOffset (*place), *place), address, bitRole);
}

std::optional<int> multiValue (const Bytes& record, const protocol::ParamAddress& address, int)
{
    return multi::param::readFromRecord (record, address);
}

/** A zone arpeggiator's parameter; the address's unit is the zone. */
std::optional<int> zoneArpValue (const Bytes& record, const protocol::ParamAddress& address, int)
{
    // Gives nullopt when the zone has no arpeggiator, so a zone that gains one shows "-" before.
    if (const auto arpeggiator = multi::param::zoneArpeggiator (record, address.unit))
        return arp::readParameter (arpeggiator->data, address.param);
    return std::nullopt;
}

/** Labels that stand more than once in a table get their ordinal ("Send (2)"), so every change names one control. */
std::vector<std::string> uniqueLabels (const fieldbindings::Table& table)
{
    // There are two passes: the first counts each label, and the second numbers only repeated
    // labels in table order. In the FX table, "Send" becomes "Send (1)" and "Send (2)", and "Mod:"
    // becomes "Mod: (1)" and "Mod: (2)", while "Insert FX" stays as it is.
    std::map<std::string, int> count, seen;
    for (const auto& b : table)
        ++count[b.label];
    std::vector<std::string> labels;
    for (const auto& b : table)
        labels.push_back (count[b.label] > 1 ? std::string (b.label) + " (" + std::to_string (++seen[b.label]) + ")" : b.label);
    return labels;
}

void compareTable (Diff& diff, const fieldbindings::Table& table, int unit, const std::string& prefix, const Reader& read, const Bytes& before,
                   const Bytes& after, const valueformat::NameLookup& names)
{
    const auto labels = uniqueLabels (table);
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& b = table[i];
        // Rows such as Aux 2's chain and modulation have no address in the record, so they cannot
        // be compared.
        if (b.level == 0)
            continue;   // a control with no place of its own in the record
        // The unit is the layer or zone being compared; common tables pass 0.
        const protocol::ParamAddress address { b.level, unit, b.block, b.sub, b.param };
        const auto was = read (before, address, b.bitRole), now = read (after, address, b.bitRole);
        // Two absent values compare equal, so a field missing from both records produces no
        // change.
        if (was == now)
            continue;
        const auto text = [&] (const std::optional<int>& v) { return v ? valueformat::formatValue (*v, b.displayCode, names) : ABSENT; };
        diff.fields.push_back ({ prefix + labels[i], text (was), text (now) });
    }
}

int zoneCount (const Bytes& record)
{
    // Capped at MAX_ZONES, whatever the record's count byte holds.
    return std::min (bytes::u8 (record, multi::ZONE_COUNT), multi::MAX_ZONES);
}

std::string nameOf (const Bytes& record)
{
    auto name = bytes::printable (record, 0, program::NAME_SIZE);
    // Trailing spaces are trimmed. An all-space name gives npos, and npos + 1 is 0, so the whole
    // name is erased and the result is empty.
    name.erase (name.find_last_not_of (' ') + 1);
    return name;
}
}

std::string byteSummary (const Bytes& before, const Bytes& after)
{
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t differing = 0;
    // Only the common prefix is compared byte by byte; extra length on one side is reported just
    // as a length change.
    for (size_t i = 0; i < std::min (before.size(), after.size()); ++i)
        if (before[i] != after[i])
        {
            ++differing;
            // A differing byte right after the last range's end extends that range. Differences at
            // 5, 6, 7 and 20 give two ranges: 5-7 and 20.
            if (! ranges.empty() && ranges.back().second + 1 == i)
                ranges.back().second = i;
            else
                ranges.push_back ({ i, i });
        }
    std::string text;
    if (differing > 0)
    {
        text = std::to_string (differing) + (differing == 1 ? " byte differs: " : " bytes differ: ");
        for (size_t r = 0; r < ranges.size() && r < MAX_RANGES_SHOWN; ++r)
            text += (r > 0 ? ", " : "") + std::to_string (ranges[r].first)
                    + (ranges[r].second > ranges[r].first ? "-" + std::to_string (ranges[r].second) : "");
        // With 12 ranges, the first 8 are listed and " and 4 more ranges" is appended.
        if (ranges.size() > MAX_RANGES_SHOWN)
            text += " and " + std::to_string (ranges.size() - MAX_RANGES_SHOWN) + " more ranges";
    }
    // A length change is added even when the shared bytes are equal, giving plain "length 400 ->
    // 410".
    if (before.size() != after.size())
        text += (text.empty() ? "" : "; ") + std::string ("length ") + std::to_string (before.size()) + " -> " + std::to_string (after.size());
    return text;
}

Diff compare (int typeCode, const Bytes& before, const Bytes& after, const valueformat::NameLookup& names)
{
    Diff diff;
    // Algorithm records are not compared by name.
    if (typeCode != typeAlg && nameOf (before) != nameOf (after))
        diff.fields.push_back ({ "Name", nameOf (before), nameOf (after) });

    if (typeCode == typeProgram)
    {
        compareTable (diff, fieldbindings::programCommon(), 0, "", programValue, before, after, names);
        compareTable (diff, fieldbindings::programFx(), 0, "FX ", programValue, before, after, names);
        // Layers run to the larger count of the two records, so an added or removed layer lists
        // its fields with "-" on the side that lacks it.
        for (int layer = 0; layer < std::max (program::layerCount (before), program::layerCount (after)); ++layer)
            compareTable (diff, fieldbindings::programLayer(), layer, "Layer " + std::to_string (layer + 1) + " ", programValue, before, after, names);
    }
    else if (typeCode == typeMulti)
    {
        compareTable (diff, fieldbindings::multiCommon(), 0, "", multiValue, before, after, names);
        // Each zone is compared through three tables, with the zone as the address unit; zones run
        // to the larger capped count, as layers do.
        for (int zone = 0; zone < std::max (zoneCount (before), zoneCount (after)); ++zone)
        {
            const auto prefix = "Zone " + std::to_string (zone + 1) + " ";
            compareTable (diff, fieldbindings::multiZone(), zone, prefix, multiValue, before, after, names);
            compareTable (diff, fieldbindings::multiRiff(), zone, prefix + "Riff ", multiValue, before, after, names);
            compareTable (diff, fieldbindings::arpeggiator(), zone, prefix + "Arp ", zoneArpValue, before, after, names);
        }
    }
    // The byte summary is made for every type, including programs and multis whose fields were
    // already listed.
    diff.bytes = byteSummary (before, after);
    return diff;
}
}

namespace versiondiff
{
std::vector<std::string> lines (const Diff& diff)
{
    std::vector<std::string> text;
    for (const auto& c : diff.fields)
        text.push_back (c.field + ": " + c.before + " -> " + c.after);
    if (! diff.bytes.empty())
        text.push_back (diff.bytes);
    // An empty Diff still yields one line, so the list is never blank.
    if (text.empty())
        text.push_back ("No difference.");
    return text;
}

std::string versionLine (size_t number, const history::Version& version)
{
    // version.time is taken as milliseconds since the epoch and formatted in local time.
    const auto when = juce::Time (version.time).formatted ("%Y-%m-%d %H:%M:%S").toStdString();
    return std::to_string (number) + "  " + when + "  " + history::reasonName (version.reason) + "  " + nameOf (version.record);
}
}
