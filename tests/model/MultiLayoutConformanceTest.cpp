// The multi record's field map checked against the instrument's own tables,
// typed by hand into support/ReferenceLayouts.h: where the zone walk puts the
// parts of a zone, where each common and zone field lies, how wide it is read
// and written, which field each address of the multi pages edits, and where
// the arpeggiator's bytes and step lanes lie. Both ways where the tables allow:
// every row is found in the program, and every field the program knows is a
// row of the tables.
//
// A row the program reads differently on purpose is listed under `decisions`
// with its reason (a whole row skipped) or under `knownDifferences` (one aspect
// of a row that must keep disagreeing: a listed row that agrees again makes the
// test fail, so the list stays true). Every other row must agree.
#include "support/FactoryFiles.h"
#include "support/ReferenceLayouts.h"
#include "model/ArpData.h"
#include "model/MultiObjects.h"
#include "model/MultiParams.h"
#include "model/MultiRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace
{
using reference::kNotGiven;

//==============================================================================
/** Rows the program reads differently from the tables on purpose, and why. */
struct Decision
{
    const char* table;
    const char* row;
    const char* reason;
};
// clang-format off
const Decision decisions[] = {
    { "riff page", "Tempo",
      "shares 5/zone/6/0/14 with Tempo Source; an address edits one field, 276, and Tempo (292) is computed from it" },
    { "common page", "Tempo",
      "5/0/5/0/24 is zone 0's arpeggiator block (level 5, block 5), edited through the arpeggiator's map; element 4 reads the same bytes" },
    { "common page", "Clock Source", "the same arpeggiator address as Tempo" },
    { "common page", "Fraction", "5/0/5/0/25 is zone 0's arpeggiator fraction; element 4 number 102 reads the same bytes" },
    { "Multi_Key", "every control",
      "block 3 carries switches and key triggers alike and the address names no group: it edits element 39, which reads the same second-list entry as 111" },
    { "arpeggiator data", "Duration Pattern", "read signed: its control's range starts at -1, which an unsigned byte cannot hold" },
};
// clang-format on

bool decided (const std::string& table, const std::string& row)
{
    return std::any_of (std::begin (decisions), std::end (decisions), [&] (const Decision& d) { return table == d.table && row == d.row; });
}

/** Aspects of rows where the program departs from the tables: chosen readings (docs/protocol.md)
    and the one conversion not done. */
struct KnownDifference
{
    const char* key;
    const char* what;
};
const KnownDifference knownDifferences[] = {
    // Chosen (docs/protocol.md, widths): fields read as 16 bits that the tables write as one byte (their
    // low 8 bits at the field's first byte); the program writes all 16 bits, so that a field reads back as written.
    { "common element 272, or number 3162: write", "aux 1 FX chain: written as 16 bits, the tables write one byte" },
    { "common element 312, or number 3164: write", "aux 2 FX chain: written as 16 bits, the tables write one byte" },
    { "common number 3300 + i: write", "a channel's aux 1 send: written as 16 bits, the tables write one byte" },
    { "common number 3400 + i: write", "a channel's aux 2 send: written as 16 bits, the tables write one byte" },
    { "element 43 number 11: write", "MIDI Bank: written as 16 bits, the tables write one byte" },
    { "element 43 number 21: write", "Transpose: written as 16 bits, the tables write one byte" },
    { "element 43 number 31: write", "velocity Scale: written as 16 bits, the tables write one byte" },
    { "element 43 number 33: write", "velocity Offset: written as 16 bits, the tables write one byte" },
    { "element 35 number 276: write", "riff Tempo Source: written as 16 bits, the tables write one byte" },
    { "element 35 number 290: write", "riff Duration: written as 16 bits, the tables write one byte" },
    { "element 35 number 291: write", "riff Tick Offset: written as 16 bits, the tables write one byte" },
    { "first list f 0: write", "a slider's Destination: written as 16 bits, the tables write one byte" },
    { "first list f 2: write", "a slider's Scale: written as 16 bits, the tables write one byte" },
    { "first list f 3: write", "a slider's Offset: written as 16 bits, the tables write one byte" },
    { "second list f 0 (set layout): write", "a switch's Destination: written as 16 bits, the tables write one byte" },
    { "second list f 0 (clear layout): write", "a switch's Destination: written as 16 bits, the tables write one byte" },
    { "second list f 2 (set layout): write", "a switch's ON Value: written as 16 bits, the tables write one byte" },
    { "second list f 3 (set layout): write", "a switch's OFF Value: written as 16 bits, the tables write one byte" },
    // Open: the zone's entry list marked 1 is kept as received; the tables rotate its twelve bytes from byte 2
    // left by four, for a purpose they do not give.
    { "entry list conversion", "not converted" },
};

/** Disagreements found by one test, one per row and aspect; settled against knownDifferences at the end. */
class Findings
{
public:
    void check (bool agrees, const std::string& key, const std::string& example)
    {
        checked.insert (key);
        if (! agrees && found.count (key) == 0)
            found[key] = example;
    }

    /** Every disagreement must be a known difference, and every known difference this test looked at must still disagree. */
    void settle() const
    {
        for (const auto& [key, example] : found)
            if (! isKnown (key))
                ADD_FAILURE() << key << ": " << example;
        for (const auto& known : knownDifferences)
            if (checked.count (known.key) != 0 && found.count (known.key) == 0)
                ADD_FAILURE() << known.key << " is listed in knownDifferences but agrees with the tables now";
    }

private:
    static bool isKnown (const std::string& key)
    {
        return std::any_of (std::begin (knownDifferences), std::end (knownDifferences), [&] (const KnownDifference& k) { return key == k.key; });
    }

    std::map<std::string, std::string> found;
    std::set<std::string> checked;
};

//==============================================================================
/** n bytes big-endian at a position; 0 past the data. */
long readBE (const Bytes& d, long at, int n, bool isSigned)
{
    uint32_t v = 0;
    for (int k = 0; k < n; ++k)
        v = v << 8 | (at + k >= 0 && at + k < (long) d.size() ? d[(size_t) (at + k)] : 0u);
    if (! isSigned)
        return (long) v;
    if (n == 4)
        return (int32_t) v;
    const long top = 1L << (8 * n);
    return (long) v >= top / 2 ? (long) v - top : (long) v;
}

void writeBE (Bytes& d, long at, int n, long value)
{
    for (int k = 0; k < n; ++k)
        d[(size_t) (at + k)] = (uint8_t) (value >> (8 * (n - 1 - k)));
}

/** The parts of a zone, found by walking it by the rows of the tables' walk. */
struct Walk
{
    long l1 = 0, l1Count = 0, l2 = 0, l2Count = 0, t = 0, m = 0, e = 0, entryList = 0, end = 0;
};

long entryStart (const Bytes& z, long first, long index, int markerAt, int emptyBytes, int fullBytes)
{
    long p = first;
    for (long i = 0; i < index && p < (long) z.size(); ++i)
        p += readBE (z, p + markerAt, 1, false) == 0xFF ? emptyBytes : fullBytes;
    return p;
}

long textBlockEnd (const Bytes& z, long t)
{
    using namespace reference;
    if (readBE (z, t + kTextBlockLayoutByte, 1, false) == kTextBlockLayoutValue)
    {
        long p = t + kTextBlockStart;
        for (const auto& step : kTextBlockSteps)
            p += step.add + (step.addByteAtP ? readBE (z, p, 1, false) : 0);
        return p - kTextBlockEndBack;
    }
    long p = t + kTextBlockAltStart;
    for (int text = 0; text < kTextBlockAltTexts; ++text)
    {
        const long flag = readBE (z, p, 1, true);
        p += kTextBlockAltStep;
        if (flag > 0)
            p += std::max (0L, readBE (z, p + kTextBlockAltLengthAt, 2, true));
        if (text + 1 < kTextBlockAltTexts)
            p += kTextBlockAltBetween;
    }
    return p;
}

Walk referenceWalk (const Bytes& z)
{
    using namespace reference;
    Walk w;
    long p = 0;
    const auto list = [&] (const ZoneWalkStep& s, long& first, long& count)
    {
        count = std::max (0L, readBE (z, p + s.countAtFirst, s.countAtLast - s.countAtFirst + 1, true));
        first = p + s.headBytes;
        p = first;
        for (long i = 0; i < count && p < (long) z.size(); ++i)
            p += readBE (z, p + s.emptyMarkerAt, 1, false) == s.emptyMarkerValue ? s.emptyEntryBytes : s.entryBytes;
    };
    for (const auto& s : kZoneWalk)
        switch (s.step)
        {
            case 2: list (s, w.l1, w.l1Count); break;
            case 3: list (s, w.l2, w.l2Count); break;
            case 4:
                for (int k = 0; k < kTypedEntryCount; ++k)
                {
                    const long type = readBE (z, p + kTypedEntryTypeFirst, kTypedEntryTypeLast - kTypedEntryTypeFirst + 1, true);
                    int extra = 0;
                    for (const auto& x : kTypedEntryExtras)
                        extra = x.type == type ? x.extraBytes : extra;
                    p += kTypedEntryBaseBytes + extra;
                }
                break;
            case 6:
                w.t = p;
                p = textBlockEnd (z, p);
                break;
            case 7:
                w.m = p;
                p += s.fixedBytes;
                break;
            case 8:
                w.e = p + 1;
                p += s.fixedBytes;
                break;   // "E = its start + 1"
            case 9:
                w.entryList = p;
                p += s.headBytes + s.entryBytes * readBE (z, p + s.countAtFirst, s.countBits / 8, false);
                break;
            default: p += s.fixedBytes; break;
        }
    w.end = p;
    return w;
}

//==============================================================================
/** A field as a row of the tables gives it. */
struct Expected
{
    long position = -1;
    bool positionGiven = true;
    int width = 8;
    bool isSigned = false;
    bool readOnly = false;
    int writeBits = 8;
    std::string row;
};

int wideWriteBits (int element, int number)
{
    for (const auto& w : reference::kWideWrites)
        if (w.element == element && w.number == number)
            return w.bits;
    return 8;
}

bool contains (const std::vector<int>& list, int value)
{
    return std::find (list.begin(), list.end(), value) != list.end();
}

const std::vector<reference::ZoneField>* const zoneTables[] = { &reference::kElement43, &reference::kElement35, &reference::kElement470,
                                                                &reference::kElement4 };

/** The row a zone field is; nothing for a number no row has or for a computed value (it has no place). */
std::optional<Expected> zoneRow (const Bytes& z, const Walk& w, bool full, int element, int number)
{
    using namespace reference;
    for (const auto* table : zoneTables)
        for (const auto& r : *table)
            if (r.element == element && number >= r.numberFirst && number <= r.numberLast)
            {
                if (r.base == ZoneBase::Computed)
                    return std::nullopt;
                const long base = r.base == ZoneBase::E ? w.e : r.base == ZoneBase::M ? w.m : r.base == ZoneBase::T ? w.t : 0;
                Expected x;
                x.position = base + r.offset + (number - r.numberFirst);
                x.width = r.widthBits;
                x.isSigned = r.isSigned;
                x.readOnly = r.readOnly;
                x.writeBits = r.readOnly ? 0 : wideWriteBits (element, number);
                x.row = "element " + std::to_string (element) + " number "
                        + (r.numberFirst == r.numberLast ? std::to_string (r.numberFirst)
                                                         : std::to_string (r.numberFirst) + ".." + std::to_string (r.numberLast));
                return x;
            }

    if (contains (kFirstListElements, element))
    {
        const int e = number / kFirstListStride, f = number % kFirstListStride;
        if (e >= w.l1Count)
            return std::nullopt;
        for (const auto& r : kFirstListFields)
            if (r.f == f)
            {
                Expected x;
                x.position = entryStart (z, w.l1, e, kFirstListEmptyMarkerAt, kFirstListEmptyEntry, kFirstListEntry) + r.offset;
                x.width = r.widthBits;
                x.isSigned = r.isSigned;
                x.writeBits = wideWriteBits (element, number);
                x.row = "first list f " + std::to_string (f);
                return x;
            }
        return std::nullopt;
    }

    if (contains (kSecondListElements, element))
    {
        const int e = number / kSecondListStride, f = number % kSecondListStride;
        if (e >= w.l2Count)
            return std::nullopt;
        for (const auto& r : kSecondListFields)
            if (f >= r.fFirst && f <= r.fLast)
            {
                Expected x;
                x.position = entryStart (z, w.l2, e, kSecondListEmptyMarkerAt, kSecondListEmptyEntry, full ? kSecondListEntry : kSecondListEntryClear)
                             + (full ? r.offsetSet : r.offsetClear) + (f - r.fFirst);
                x.width = full ? r.widthSet : r.widthClear;
                x.isSigned = r.isSigned;
                x.writeBits = wideWriteBits (element, number);
                x.row = "second list f " + (r.fFirst == r.fLast ? std::to_string (f) : std::to_string (r.fFirst) + ".." + std::to_string (r.fLast))
                        + (full ? " (set layout)" : " (clear layout)");
                return x;
            }
        return std::nullopt;
    }
    return std::nullopt;
}

const reference::ElementRoute* routeOf (int element)
{
    for (const auto& r : reference::kElementRoutes)
        if (r.element == element)
            return &r;
    return nullptr;
}

/** Common elements that name their field by themselves: those a row of the common table names. */
bool namesItsField (int element)
{
    return std::any_of (reference::kMultiCommonFields.begin(), reference::kMultiCommonFields.end(),
                        [&] (const reference::CommonField& r) { return r.element == element; });
}

/** How a common row is addressed: by number alone, by element alone, by either, or by both together. */
enum class By
{
    number,
    element,
    either,
    both
};
By addressedBy (const reference::CommonField& r)
{
    if (r.element == kNotGiven)
        return By::number;
    if (r.number == kNotGiven)
        return By::element;
    return std::string (r.address).find (", or ") != std::string::npos ? By::either : By::both;
}

Expected commonExpected (const reference::CommonField& r, bool full, int i)
{
    Expected x;
    x.positionGiven = full || r.posFlagClear != kNotGiven;
    x.position = (full ? r.posFlagSet : r.posFlagClear) + r.stride * i;
    x.width = r.widthBits;
    x.isSigned = r.isSigned;
    x.readOnly = r.readOnly;
    x.writeBits = r.readOnly ? 0 : 8;   // "writing stores the low 8 bits at the position"
    x.row = std::string ("common ") + r.address;
    return x;
}

/** The common row an element and number read or write. */
std::optional<Expected> commonRow (bool full, int element, int number, bool forWrite)
{
    const auto* route = routeOf (element);
    if (route == nullptr || route->server != reference::ElementServer::Common)
        return std::nullopt;
    for (const auto& r : reference::kMultiCommonFields)
    {
        const auto by = addressedBy (r);
        if (namesItsField (element))
        {
            if (r.element == element && (by != By::both || r.number == number))
                return commonExpected (r, full, 0);
            continue;
        }
        const int n = number + (forWrite ? route->raiseOnWrite : route->raiseOnRead);
        if ((by == By::number || by == By::either) && n >= r.number && n < r.number + r.numberCount)
            return commonExpected (r, full, n - r.number);
    }
    return std::nullopt;
}

std::string where (int element, int number)
{
    return "element " + std::to_string (element) + " number " + std::to_string (number);
}

/** Compares a place of the program with a row, aspect by aspect. */
void compare (Findings& findings, const multi::FieldPlace& place, const std::optional<Expected>& row, const std::string& example, const std::string& extraKey)
{
    if (! row)
    {
        findings.check (place.position < 0, extraKey + ": a field the tables do not list", example + " at " + std::to_string (place.position));
        return;
    }
    findings.check (place.position >= 0, row->row + ": missing", example);
    if (place.position < 0)
        return;
    if (row->positionGiven)
        findings.check (place.position == row->position, row->row + ": position",
                        example + ": " + std::to_string (place.position) + ", the tables " + std::to_string (row->position));
    findings.check (place.width == row->width, row->row + ": width",
                    example + ": " + std::to_string (place.width) + ", the tables " + std::to_string (row->width));
    findings.check (place.isSigned == row->isSigned, row->row + ": signedness", example);
    findings.check (place.readOnly == row->readOnly, row->row + ": read only", example);
}

//==============================================================================
Bytes factoryMulti (int id)
{
    return factoryIndex (typeMulti).getRecord (id);
}

std::vector<int> factoryMultiIds()
{
    return factoryIndex (typeMulti).listIds (BankIndex::LIST_EXISTING, 0);
}

/** A zone built by the tables' walk: controller lists with empty entries, typed entries of every
    size, a text block of either form, and an entry list of two entries. */
Bytes handBuiltZone (bool prefixedText)
{
    Bytes z (35, 0);
    for (size_t i = 0; i < z.size(); ++i)
        z[i] = (uint8_t) (i + 1);

    const auto list = [&z] (const std::vector<bool>& empties, int markerAt, int emptyBytes, int fullBytes)
    {
        const long head = (long) z.size();
        z.resize (z.size() + 8, 0);
        std::vector<long> markers;
        for (size_t i = 0; i < empties.size(); ++i)
        {
            const long start = (long) z.size();
            z.resize (z.size() + (size_t) (empties[i] ? emptyBytes : fullBytes), 0x11);
            if (empties[i])
                markers.push_back (start + markerAt);
        }
        // An empty entry's marker is the first byte after it: here the next entry's first byte.
        for (const long m : markers)
            z[(size_t) m] = 0xFF;
        writeBE (z, head + 5, 4, (long) empties.size());
    };
    list ({ false, true, false }, 3, 3, 53);    // L1 = 43; entries at 43, 96, 99; ends at 152
    list ({ true, false, false }, 4, 4, 157);   // L2 = 160; entries at 160, 164, 321; ends at 478

    const long typed = (long) z.size();
    const int types[] = { 0, 1, 2, 3, 4, 9, -1, 2 };
    const int sizes[] = { 10, 12, 21, 39, 9, 6, 6, 21 };
    long p = typed;
    std::vector<long> typeAt;
    for (int k = 0; k < 8; ++k)
    {
        typeAt.push_back (p + 3);
        p += sizes[k];
    }
    z.resize ((size_t) p + 4, 0);   // then 4 fixed bytes: T = 606
    for (int k = 0; k < 8; ++k)
        writeBE (z, typeAt[(size_t) k], 4, types[k]);

    const long t = (long) z.size();
    if (prefixedText)
    {
        z.resize ((size_t) t + 106, 0x22);
        z[(size_t) t + 42] = 1;
        z[(size_t) t + 52] = 10;   // p = 68
        z[(size_t) t + 68] = 4;    // p = 78
        z[(size_t) t + 78] = 2;    // p = 84, then 90
        z[(size_t) t + 90] = 20;   // p = 114: the block ends at 106
    }
    else
    {
        z.resize ((size_t) t + 75, 0x22);
        z[(size_t) t + 42] = 0;
        z[(size_t) t + 49] = 1;   // a text of 5: 52 + 5, then 3 between
        writeBE (z, t + 51, 2, 5);
        z[(size_t) t + 60] = 0;   // no text: 63, then 66
        z[(size_t) t + 66] = 2;   // a negative length adds nothing: 69, then 72
        writeBE (z, t + 68, 2, -3);
        z[(size_t) t + 72] = 0xFF;   // a negative flag: the block ends at 75
    }
    z.resize (z.size() + 44 + 8, 0x33);
    const long entries = (long) z.size();
    z.resize (z.size() + 12, 0x44);   // the entry list: two entries
    writeBE (z, entries, 2, 2);
    z[(size_t) entries + 2] = 0;
    z[(size_t) entries + 3] = 0;
    return z;
}

/** The zones every field is checked in: those of four factory multis (both text block forms) and two built by hand. */
std::vector<Bytes> zonesToCheck()
{
    std::vector<Bytes> zones { handBuiltZone (false), handBuiltZone (true) };
    const auto ids = factoryMultiIds();
    for (size_t k = 0; k < std::min<size_t> (4, ids.size()); ++k)
    {
        MultiEditBuffer m;
        m.loadRecord (factoryMulti (ids[k]));
        for (int zone = 0; zone < m.getZoneCount(); ++zone)
            zones.push_back (m.getZoneBlock (zone));
    }
    return zones;
}

/** A multi loaded from a record, in the full layout or in the clear one (the 319-byte main part, zones received after it). */
std::unique_ptr<MultiEditBuffer> loadedMulti (const Bytes& record, bool full)
{
    auto m = std::make_unique<MultiEditBuffer>();
    m->loadRecord (record);
    if (full)
        return m;
    const int zones = m->getZoneCount();
    Bytes namePart = bytes::slice (record, reference::kNamePartFirst, reference::kNamePartSize);
    namePart[(size_t) (reference::kMultiZoneCountFlagClear - reference::kNamePartFirst)] = (uint8_t) zones;
    m->setNamePart (bytes::slice (record, 0, 20), namePart);
    m->setMainPart (bytes::slice (record, reference::kMainPartFirstClear, reference::kMainPartSizeClear));
    MultiEditBuffer whole;
    whole.loadRecord (record);
    for (int zone = 0; zone < zones; ++zone)
        m->setZone (zone, whole.getZoneBlock (zone));
    return m;
}
}

//==============================================================================
TEST (MultiLayoutConformance, RecordLandmarksAreTheTables)
{
    using namespace reference;
    EXPECT_EQ (multi::COMMON_SIZE, kMultiCommonLast - kMultiCommonFirst + 1);
    EXPECT_EQ (multi::COMMON_SIZE, kMultiFirstZone);
    EXPECT_EQ (multi::NAME_PART_START, kNamePartFirst);
    EXPECT_EQ (multi::NAME_PART_SIZE, kNamePartSize);
    EXPECT_EQ (multi::NAME_PART_START + multi::NAME_PART_SIZE - 1, kNamePartLast);
    EXPECT_EQ (multi::MAIN_PART_START, kMainPartFirst);
    EXPECT_EQ (multi::MAIN_PART_SIZE, kMainPartSize);
    EXPECT_EQ (multi::MAIN_PART_START + multi::MAIN_PART_SIZE - 1, kMainPartLast);
    EXPECT_EQ (multi::SHORT_MAIN_PART_START, kMainPartFirstClear);
    EXPECT_EQ (multi::SHORT_MAIN_PART_SIZE, kMainPartSizeClear);
    EXPECT_EQ (multi::SHORT_MAIN_PART_START + multi::SHORT_MAIN_PART_SIZE - 1, kMainPartLastClear);
    EXPECT_EQ (multi::ZONE_COUNT, kMultiZoneCountFlagSet);
    EXPECT_EQ (multi::SHORT_ZONE_COUNT, kMultiZoneCountFlagClear);
    EXPECT_EQ (multi::MAX_ZONES, kMultiMaxZones);
    EXPECT_EQ (multi::MIN_WALK_SIZE, kMultiMinBlockForZones);

    // The record's regions, one row each: name, the mark, the name-side block, the main block, the zones.
    ASSERT_EQ (kMultiRecord.size(), 6u);
    EXPECT_EQ (kMultiRecord[2].offset, multi::NAME_PART_START);
    EXPECT_EQ (kMultiRecord[2].size, multi::NAME_PART_SIZE);
    EXPECT_EQ (kMultiRecord[3].offset, multi::MAIN_PART_START);
    EXPECT_EQ (kMultiRecord[3].size, multi::MAIN_PART_SIZE);
    EXPECT_EQ (kMultiRecord[4].offset, multi::COMMON_SIZE);

    // Every factory multi: its mark, its zones back to back from 462 where the tables' walk ends each, and its tail.
    const auto index = factoryIndex (typeMulti);
    const auto ids = index.listIds (BankIndex::LIST_EXISTING, 0);
    ASSERT_FALSE (ids.empty());
    for (const int id : ids)
    {
        const auto record = index.getRecord (id);
        EXPECT_EQ (std::string (record.begin() + 20, record.begin() + 23), "ZK5") << id;
        EXPECT_EQ (record[(size_t) kNamePartFirst], kMultiNameSideStart[0]) << id;
        EXPECT_EQ (record[(size_t) kNamePartFirst + 1], kMultiNameSideStart[1]) << id;
        EXPECT_EQ (index.getCategory (id), record[(size_t) kMultiCategoryOffset]) << id;
        MultiEditBuffer m;
        m.loadRecord (record);
        ASSERT_EQ (m.getZoneCount(), kMultiFactoryZones) << id;
        long start = kMultiFirstZone;
        for (int zone = 0; zone < m.getZoneCount(); ++zone)
        {
            EXPECT_EQ (m.getZoneOffset (zone), start) << id << " zone " << zone;
            EXPECT_EQ (multi::param::zoneStart (record, zone), start) << id << " zone " << zone;
            const auto walk = referenceWalk (bytes::slice (record, start, (long) record.size() - start));
            EXPECT_EQ (m.getZoneSize (zone), walk.end) << id << " zone " << zone;
            start += walk.end;
        }
        EXPECT_EQ (m.getTailSize(), kMultiFactoryTail) << id;
        EXPECT_EQ ((long) record.size() - start, kMultiFactoryTail) << id;
    }
}

TEST (MultiLayoutConformance, ReceivedPartsLandWhereTheTablesSay)
{
    using namespace reference;
    // The zone count is byte 67 with the full main part and byte 49 with the short one.
    Bytes namePart ((size_t) kNamePartSize, 0);
    namePart[(size_t) (kMultiZoneCountFlagSet - kNamePartFirst)] = 5;
    namePart[(size_t) (kMultiZoneCountFlagClear - kNamePartFirst)] = 3;
    struct Case
    {
        int partSize, first;
        bool full;
        int zones;
    };
    const Case cases[] = { { kMainPartSize, kMainPartFirst, true, 5 }, { kMainPartSizeClear, kMainPartFirstClear, false, 3 } };
    for (const auto& c : cases)
    {
        MultiEditBuffer m;
        m.setNamePart ({}, namePart);
        Bytes part ((size_t) c.partSize, 0);
        for (size_t i = 0; i < part.size(); ++i)
            part[i] = (uint8_t) (1 + i % 200);
        m.setMainPart (part);
        EXPECT_EQ (m.getCommon().fullLayout, c.full) << c.partSize;
        EXPECT_EQ (m.getEditedZoneCount(), c.zones) << c.partSize;
        const auto& block = m.getCommon().block;
        EXPECT_EQ (block[(size_t) c.first], 1) << c.partSize;
        EXPECT_EQ (block[(size_t) (c.first + c.partSize - 1)], part.back()) << c.partSize;
    }
}

//==============================================================================
TEST (MultiLayoutConformance, ElementsAreServedWhereTheTablesRouteThem)
{
    using Server = reference::ElementServer;
    for (int element = 0; element <= 1000; ++element)
    {
        const auto* route = routeOf (element);
        EXPECT_EQ (multi::isCommonElement (element), route != nullptr && route->server == Server::Common) << element;
        EXPECT_EQ (multi::isZoneElement (element), route != nullptr && route->server != Server::Common) << element;
        EXPECT_EQ (multi::isSingleFieldElement (element), route != nullptr && route->server == Server::Common && namesItsField (element)) << element;
        if (route == nullptr)
            continue;
        for (const int number : { 0, 5, 15, 62 })
        {
            EXPECT_EQ (multi::raisedNumber (element, number, false), number + route->raiseOnRead) << element << "/" << number;
            EXPECT_EQ (multi::raisedNumber (element, number, true), number + route->raiseOnWrite) << element << "/" << number;
        }
    }
}

TEST (MultiLayoutConformance, CommonFieldsLieWhereTheTablesPutThem)
{
    // Both ways: every element and number the tables route to the common part, read and written, in both layouts.
    Findings findings;
    for (const auto& route : reference::kElementRoutes)
    {
        if (route.server != reference::ElementServer::Common)
            continue;
        for (const bool full : { true, false })
            for (const bool forWrite : { false, true })
                for (int number = 0; number <= 4000; ++number)
                {
                    const auto row = commonRow (full, route.element, number, forWrite);
                    const auto place = multi::commonPlace (full, route.element, number, forWrite);
                    const auto example = where (route.element, number) + (full ? ", set layout" : ", clear layout") + (forWrite ? ", written" : ", read");
                    compare (findings, place, row, example, "common " + where (route.element, number));
                }
    }
    // Every row is reached by some element.
    for (const auto& r : reference::kMultiCommonFields)
    {
        bool reached = false;
        for (const auto& route : reference::kElementRoutes)
            for (int number = 0; number <= 4000 && ! reached; ++number)
                if (const auto row = commonRow (true, route.element, number, false))
                    reached = row->row == std::string ("common ") + r.address;
        EXPECT_TRUE (reached) << r.address;
    }
    findings.settle();
}

TEST (MultiLayoutConformance, CommonFieldsAreWrittenAsTheTablesSay)
{
    // Writing stores the low 8 bits at the field's position; read-only fields keep their bytes.
    Findings findings;
    const auto record = factoryMulti (factoryMultiIds().front());
    for (const bool full : { true, false })
        for (const auto& route : reference::kElementRoutes)
        {
            if (route.server != reference::ElementServer::Common)
                continue;
            for (int number = 0; number <= 3500; ++number)
            {
                const auto row = commonRow (full, route.element, number, true);
                if (! row || ! row->positionGiven || (namesItsField (route.element) && number > 24))
                    continue;
                auto m = loadedMulti (record, full);
                const auto before = m->getCommon().block;
                const long at = row->position;
                uint8_t low = 0x21;
                while (low == bytes::u8 (before, at) || low == bytes::u8 (before, at + 1))
                    ++low;
                const int value = (int) (0x12345600u | low);
                m->setValue (route.element, number, 0, value);
                auto expected = before;
                if (row->writeBits > 0)
                    writeBE (expected, at, row->writeBits / 8, value);
                findings.check (m->getCommon().block == expected, row->row + ": write",
                                where (route.element, number) + (full ? ", set layout" : ", clear layout"));
            }
        }
    findings.settle();
}

TEST (MultiLayoutConformance, NumbersFrom3000ReadTwoBytes)
{
    // Number 3000 + i (a channel's FX allocation): the byte at b + i + 2 when above 0, plus the byte at b + i + 18; else 0.
    using namespace reference;
    struct Case
    {
        int first, second, expected;
    };
    const Case cases[] = { { 3, 4, 7 }, { 0, 9, 0 }, { 200, 100, 300 }, { 1, 0, 1 } };
    for (const bool full : { true, false })
        for (const int i : { 0, 7, 15 })
            for (const auto& c : cases)
            {
                const int b = full ? kMainPartFirst : kMainPartFirstClear;
                Bytes part ((size_t) (full ? kMainPartSize : kMainPartSizeClear), 0x55);
                part[(size_t) (i + kCommon3000FirstByte)] = (uint8_t) c.first;
                part[(size_t) (i + kCommon3000SecondByte)] = (uint8_t) c.second;
                MultiEditBuffer m;
                m.setMainPart (part);
                ASSERT_EQ (m.getCommon().fullLayout, full);
                EXPECT_EQ (m.getValue (13, i, 0), c.expected) << b << " + " << i;   // element 13 raises by 3000
                EXPECT_EQ (m.getValue (15, 3000 + i, 0), c.expected) << b << " + " << i;
            }
}

//==============================================================================
TEST (MultiLayoutConformance, TheZoneWalkFindsThePartsTheTablesName)
{
    // The hand-built zones, by the tables' sizes: L1 43, L2 160, the typed entries from 478, T 606.
    const struct
    {
        bool prefixed;
        long t, m, e, end;
    } built[] = { { false, 606, 681, 726, 745 }, { true, 606, 712, 757, 776 } };
    for (const auto& b : built)
    {
        const auto zone = handBuiltZone (b.prefixed);
        const auto w = referenceWalk (zone);
        EXPECT_EQ (w.l1, 43);
        EXPECT_EQ (w.l1Count, 3);
        EXPECT_EQ (w.l2, 160);
        EXPECT_EQ (w.l2Count, 3);
        EXPECT_EQ (w.t, b.t);
        EXPECT_EQ (w.m, b.m);
        EXPECT_EQ (w.e, b.e);
        EXPECT_EQ (w.end, b.end);
        EXPECT_EQ ((long) zone.size(), b.end);
    }

    int zones = 0;
    for (const auto& zone : zonesToCheck())
    {
        const auto w = referenceWalk (zone);
        for (const long start : { 0L, 462L })
        {
            Bytes data ((size_t) start, 0);
            bytes::append (data, zone);
            const auto layout = multi::walkZone (data, start);
            EXPECT_EQ (layout.start, start);
            EXPECT_EQ (layout.list1First - start, w.l1) << zones;
            EXPECT_EQ (layout.list1Count, w.l1Count) << zones;
            EXPECT_EQ (layout.list2First - start, w.l2) << zones;
            EXPECT_EQ (layout.list2Count, w.l2Count) << zones;
            EXPECT_EQ (layout.text - start, w.t) << zones;
            EXPECT_EQ (layout.block44 - start, w.m) << zones;
            EXPECT_EQ (layout.block8 + 1 - start, w.e) << zones;
            EXPECT_EQ (layout.entryList - start, w.entryList) << zones;
            EXPECT_EQ (layout.end - start, w.end) << zones;
        }
        ++zones;
    }
    EXPECT_EQ (zones, 18);
}

TEST (MultiLayoutConformance, AnEntryListMarkedOneIsConverted)
{
    // A list whose byte 3 is 1 has its twelve bytes from list byte 2 on rotated left by four.
    using namespace reference;
    Findings findings;
    auto zone = handBuiltZone (false);
    const long list = referenceWalk (zone).entryList;
    writeBE (zone, list, 2, 4);
    zone.resize ((size_t) list + 4 + 16, 0);
    for (int k = 0; k < kEntryListConvertBytes; ++k)
        zone[(size_t) (list + kEntryListConvertFrom + k)] = (uint8_t) (0x40 + k);
    zone[(size_t) (list + kEntryListConvertMarkerAt)] = kEntryListConvertMarker;
    auto expected = zone;
    std::rotate (expected.begin() + list + kEntryListConvertFrom, expected.begin() + list + kEntryListConvertFrom + kEntryListConvertRotate,
                 expected.begin() + list + kEntryListConvertFrom + kEntryListConvertBytes);

    auto m = loadedMulti (factoryMulti (factoryMultiIds().front()), true);
    m->setZone (1, zone);
    findings.check (m->getZoneBlock (1) == expected, "entry list conversion", "a zone received with its entry list marked 1");
    findings.settle();
}

//==============================================================================
TEST (MultiLayoutConformance, ZoneFieldsLieWhereTheTablesPutThem)
{
    Findings findings;
    std::set<std::string> rowsSeen;
    int zoneIndex = 0;
    for (const auto& zone : zonesToCheck())
    {
        const auto w = referenceWalk (zone);
        const auto layout = multi::walkZone (zone, 0);
        for (const bool full : { true, false })
            for (const auto& route : reference::kElementRoutes)
            {
                if (route.server == reference::ElementServer::Common)
                    continue;
                for (int number = 0; number < reference::kSecondListStride * (w.l2Count + 2); ++number)
                {
                    const auto row = zoneRow (zone, w, full, route.element, number);
                    const auto place = multi::zonePlace (zone, layout, full, route.element, number);
                    compare (findings, place, row,
                             "zone " + std::to_string (zoneIndex) + ", " + where (route.element, number) + (full ? ", set layout" : ", clear layout"),
                             where (route.element, number));
                    if (row)
                        rowsSeen.insert (row->row);
                }
            }
        ++zoneIndex;
    }
    // Every row with a place was met: 24, 14 and 19 rows of elements 43, 35 and 470, 7 first-list rows and 10 second-list rows in each layout.
    EXPECT_EQ (rowsSeen.size(), 24u + 14u + 19u + 7u + 2u * 10u);
    findings.settle();
}

TEST (MultiLayoutConformance, ZoneFieldsAreWrittenAsTheTablesSay)
{
    // One byte unless the tables write the field wider (kWideWrites); read-only fields keep their bytes.
    Findings findings;
    std::set<std::pair<int, int>> written;

    const auto ids = factoryMultiIds();
    const auto record = factoryMulti (ids.front());
    for (const bool full : { true, false })
        for (const int zone : { 0, 3 })
        {
            auto m = loadedMulti (record, full);
            const auto original = m->getZoneBlock (zone);
            const auto w = referenceWalk (original);
            for (const auto& route : reference::kElementRoutes)
            {
                if (route.server == reference::ElementServer::Common)
                    continue;
                for (int number = 0; number < reference::kSecondListStride * 3; ++number)
                {
                    const auto row = zoneRow (original, w, full, route.element, number);
                    if (! row)
                        continue;
                    // An entry switched on or off changes the zone's shape: write in entries that are in use.
                    using namespace reference;
                    if (contains (kFirstListElements, route.element)
                        && bytes::u8 (original,
                                      entryStart (original, w.l1, number / kFirstListStride, kFirstListEmptyMarkerAt, kFirstListEmptyEntry, kFirstListEntry)
                                          + kFirstListEmptyMarkerAt)
                               == 0xFF)
                        continue;
                    if (contains (kSecondListElements, route.element)
                        && bytes::u8 (original, entryStart (original, w.l2, number / kSecondListStride, kSecondListEmptyMarkerAt, kSecondListEmptyEntry,
                                                            full ? kSecondListEntry : kSecondListEntryClear)
                                                    + kSecondListEmptyMarkerAt)
                               == 0xFF)
                        continue;
                    // Volume and Pan (E + 11, E + 15) lie past a zone whose entry list is short: nothing there to write.
                    const long at = row->position;
                    if (at + std::max (row->width, row->writeBits) / 8 > (long) original.size())
                        continue;
                    uint8_t low = 0x21;
                    while (low == bytes::u8 (original, at) || low == bytes::u8 (original, at + 1))
                        ++low;
                    const int value = (int) (0x12345600u | low);
                    m->setValue (route.element, number, zone, value);
                    auto expected = original;
                    if (! row->readOnly && row->writeBits > 0)
                        writeBE (expected, at, row->writeBits / 8, value);
                    findings.check (m->getZoneBlock (zone) == expected, row->row + ": write",
                                    "zone " + std::to_string (zone) + ", " + where (route.element, number) + (full ? ", set layout" : ", clear layout"));
                    written.insert ({ route.element, number });
                    m->setZone (zone, original);
                }
            }
        }
    for (const auto& w : reference::kWideWrites)
        EXPECT_EQ (written.count ({ w.element, w.number }), 1u) << w.element << "/" << w.number;
    findings.settle();
}

TEST (MultiLayoutConformance, ComputedZoneValuesFollowTheTablesRules)
{
    const auto record = factoryMulti (factoryMultiIds().front());

    // Element 4: v = the u16 at T + 16 of zone 0; 100 is v / 100 but 19 below 20, 101 is 1 below 20, 102 is v remainder 100.
    struct Tempo
    {
        int v, n100, n101, n102;
    };
    const Tempo tempos[] = { { 12050, 120, 0, 50 }, { 1950, 19, 1, 50 }, { 2000, 20, 0, 0 }, { 0, 19, 1, 0 }, { 65535, 655, 0, 35 } };
    for (const auto& c : tempos)
    {
        auto m = loadedMulti (record, true);
        auto zone0 = m->getZoneBlock (0), zone1 = m->getZoneBlock (1);
        writeBE (zone0, referenceWalk (zone0).t + 16, 2, c.v);
        writeBE (zone1, referenceWalk (zone1).t + 16, 2, 4321);
        m->setZone (0, zone0);
        m->setZone (1, zone1);
        for (const int zone : { 0, 1, 3 })   // any zone asked: zone 0's value
        {
            EXPECT_EQ (m->getValue (4, 100, zone), c.n100) << c.v;
            EXPECT_EQ (m->getValue (4, 101, zone), c.n101) << c.v;
            EXPECT_EQ (m->getValue (4, 102, zone), c.n102) << c.v;
        }
        m->setValue (4, 100, 0, 77);   // read only
        EXPECT_EQ (m->getZoneBlock (0), zone0);
    }

    // Element 35 number 292: the value of 276 (s16 at M + 19) divided by 100 when that is above 19, else 120.
    const std::pair<int, int> riffTempos[] = { { 12050, 120 }, { 2000, 20 }, { 1999, 120 }, { -5000, 120 }, { 0, 120 }, { 32000, 320 } };
    // Element 470 number 18: ((s8 at T + 16) * 256 + (s8 at T + 17)) remainder 100, with the dividend's sign.
    struct Pair
    {
        int hi, lo, expected;
    };
    const Pair pairs[] = { { 0x2F, 0x12, 50 }, { 0xFF, 0x9C, -56 }, { 0x00, 0xC8, -56 }, { 0x80, 0x00, -68 }, { 0x01, 0x2C, 0 } };
    for (const int zone : { 1, 3 })
    {
        auto m = loadedMulti (record, true);
        auto block = m->getZoneBlock (zone);
        const auto w = referenceWalk (block);
        for (const auto& [stored, shown] : riffTempos)
        {
            writeBE (block, w.m + 19, 2, stored);
            m->setZone (zone, block);
            EXPECT_EQ (m->getValue (35, 292, zone), shown) << stored;
        }
        for (const auto& p : pairs)
        {
            block[(size_t) (w.t + 16)] = (uint8_t) p.hi;
            block[(size_t) (w.t + 17)] = (uint8_t) p.lo;
            m->setZone (zone, block);
            EXPECT_EQ (m->getValue (470, 18, zone), p.expected) << p.hi << " " << p.lo;
        }
        // Numbers of element 35 that read 0, whatever the block holds.
        std::fill (block.begin() + w.m, block.begin() + w.m + 44, 0x5A);
        m->setZone (zone, block);
        for (const int number : reference::kElement35ReadZero)
            EXPECT_EQ (m->getValue (35, number, zone), 0) << number;
    }
}

//==============================================================================
namespace
{
/** A field an address of a page edits, by the tables. */
struct PageAddress
{
    std::string table, label;
    protocol::ParamAddress address;
    int element, number;   // number kNotGiven: the element names its field
};

const std::vector<reference::ControllerEditorControl>& controlsOf (const std::string& editorClass)
{
    return editorClass == "Multi_Slider"   ? reference::kMultiSliderControls
           : editorClass == "Multi_Switch" ? reference::kMultiSwitchControls
                                           : reference::kMultiKeyControls;
}

protocol::ParamAddress filled (const reference::ParamAddress& a, int zone, int sub)
{
    return { a.a, a.b == reference::kAddrLayerOrZone ? zone : a.b, a.c, a.d == reference::kAddrChannelK || a.d == reference::kAddrControllerIndex ? sub : a.d,
             a.e };
}

std::vector<PageAddress> pageAddresses (int zone)
{
    using namespace reference;
    std::vector<PageAddress> rows;
    const auto page = [&] (const char* name, const std::vector<MultiControl>& controls)
    {
        for (const auto& c : controls)
            if (c.address.given)
            {
                if (c.fieldId == kAddrChannelK)
                    for (int k = 0; k < 16; ++k)
                        rows.push_back ({ name, c.label, filled (c.address, zone, k), c.groupCode, k });
                else
                    rows.push_back ({ name, c.label, filled (c.address, zone, 0), c.groupCode, c.fieldId });
            }
    };
    page ("zone page", kZonePage);
    page ("mix page", kMixPage);
    page ("common page", kMultiCommonPage);
    page ("multi FX page", kMultiFxPerChannel);
    page ("riff page", kRiffPage);

    constexpr int overviewGroup = 43;   // the overview's rows are of group 43
    for (const auto& c : kZoneOverviewRow)
        if (c.address.given)
            rows.push_back ({ "zone overview", c.label, filled (c.address, zone, 0), overviewGroup, c.fieldId });
    for (const auto& c : kMultiFxPerAux)
    {
        rows.push_back ({ "multi FX page", std::string (c.label) + " aux 1", filled (c.addressAux1, zone, 0), c.groupAux1, kNotGiven });
        rows.push_back ({ "multi FX page", std::string (c.label) + " aux 2", filled (c.addressAux2, zone, 0), c.groupAux2, kNotGiven });
    }

    // Controller editors: address 5/zone/block/index/e, field (group, fieldId + step * index).
    for (const auto& controller : kControllerPageRows)
        for (const auto& binding : kControllerEditorBindings)
        {
            if (std::string (binding.editorClass) != controller.editorClass)
                continue;
            for (const auto& c : controlsOf (binding.editorClass))
                // clang-format off
                rows.push_back ({ binding.editorClass, std::string (controller.label) + " " + c.label,
                                  { 5, zone, binding.block, controller.controllerIndex, c.e }, binding.groupCode,
                                  c.fieldId + binding.fieldStep * controller.controllerIndex });
            // clang-format on
        }
    return rows;
}

bool sameAddress (const protocol::ParamAddress& a, const protocol::ParamAddress& b)
{
    return a.level == b.level && a.unit == b.unit && a.block == b.block && a.sub == b.sub && a.param == b.param;
}
}

TEST (MultiLayoutConformance, EveryPageAddressEditsItsRowsField)
{
    Findings findings;
    int checked = 0;
    for (const int zone : { 0, 6, 15 })
        for (const auto& row : pageAddresses (zone))
        {
            const auto field = multi::param::fieldOf (row.address);
            const auto example = row.table + " " + row.label + ", zone " + std::to_string (zone);
            if (row.table == "common page" && decided (row.table, row.label))
            {
                EXPECT_FALSE (field.has_value()) << example << ": served by the arpeggiator's map";
                continue;
            }
            if (row.table == "riff page" && decided (row.table, row.label))
            {
                // Tempo is computed from the field its address edits.
                ASSERT_TRUE (field.has_value()) << example;
                EXPECT_EQ (*field, (multi::param::Field { 35, 276 })) << example;
                continue;
            }
            ++checked;
            ASSERT_TRUE (field.has_value()) << example;
            if (row.table == "Multi_Key" && decided (row.table, "every control"))
            {
                EXPECT_EQ (field->element, 39) << example;
                EXPECT_EQ (field->number, row.number) << example;
                continue;
            }
            findings.check (field->element == row.element, row.table + " " + row.label + ": element",
                            example + ": " + std::to_string (field->element) + ", the tables " + std::to_string (row.element));
            if (row.number != kNotGiven)
                findings.check (field->number == row.number, row.table + " " + row.label + ": number",
                                example + ": " + std::to_string (field->number) + ", the tables " + std::to_string (row.number));
        }
    // Per zone: 24 zone page, 5 mix page, 3 common page, 80 multi FX channel, 21 riff, 4 overview and 6 aux bus rows,
    // 24 sliders x 7, 15 switches x 16 and 12 key triggers x 18 controller editor rows.
    EXPECT_EQ (checked, 3 * (24 + 5 + 3 + 80 + 21 + 4 + 6 + 24 * 7 + 15 * 16 + 12 * 18));
    findings.settle();
}

TEST (MultiLayoutConformance, EveryAddressTheProgramServesIsAPageRow)
{
    // The other way: an address with a field is a row of a page, or a controller index the
    // tables do not name on a block whose editor has that parameter.
    const auto rows = pageAddresses (0);
    std::map<int, std::set<int>> editorParams;   // block -> parameters of its editors
    for (const auto& binding : reference::kControllerEditorBindings)
        for (const auto& c : controlsOf (binding.editorClass))
            editorParams[binding.block].insert (c.e);
    int served = 0;
    for (int level = 0; level <= 15; ++level)
        for (int block = 0; block <= 8; ++block)
            for (int sub = 0; sub <= 31; ++sub)
                for (int param = 0; param <= 63; ++param)
                {
                    const protocol::ParamAddress address { level, 0, block, sub, param };
                    if (! multi::param::fieldOf (address))
                        continue;
                    ++served;
                    const bool isRow = std::any_of (rows.begin(), rows.end(), [&] (const PageAddress& r) { return sameAddress (r.address, address); });
                    const bool editorParam = level == 5 && editorParams.count (block) != 0 && editorParams[block].count (param) != 0;
                    EXPECT_TRUE (isRow || editorParam) << level << "/0/" << block << "/" << sub << "/" << param;
                }
    EXPECT_GT (served, 0);
}

TEST (MultiLayoutConformance, TheInstrumentModelReadsEachPageFieldAtItsRowsPlace)
{
    // What a page's address reads back from a whole record is the value at the place of the row's field.
    const auto ids = factoryMultiIds();
    const auto record = factoryMulti (ids[std::min<size_t> (1, ids.size() - 1)]);
    std::vector<long> zoneStarts { reference::kMultiFirstZone };
    for (int zone = 0; zone < reference::kMultiFactoryZones; ++zone)
        zoneStarts.push_back (zoneStarts.back() + referenceWalk (bytes::slice (record, zoneStarts.back(), (long) record.size())).end);

    int checked = 0;
    for (int zone = 0; zone < reference::kMultiFactoryZones; ++zone)
        for (const auto& row : pageAddresses (zone))
        {
            if (decided (row.table, row.label))
                continue;
            const auto* route = routeOf (row.element);
            ASSERT_NE (route, nullptr) << row.table << " " << row.label;
            const int number = row.number == kNotGiven ? 0 : row.number;
            std::optional<long> expected;
            if (route->server == reference::ElementServer::Common)
            {
                // A channel's FX allocation is read from two bytes (NumbersFrom3000ReadTwoBytes).
                if (route->raiseOnRead == 3000)
                    continue;
                const auto x = commonRow (true, row.element, number, false);
                ASSERT_TRUE (x.has_value()) << row.table << " " << row.label;
                expected = readBE (record, x->position, x->width / 8, x->isSigned);
            }
            else
            {
                const auto block = bytes::slice (record, zoneStarts[(size_t) zone], zoneStarts[(size_t) zone + 1] - zoneStarts[(size_t) zone]);
                // A controller the zone has no entry for, or a field past the zone's end, holds nothing.
                const auto x = zoneRow (block, referenceWalk (block), true, row.element, number);
                if (x && x->position + x->width / 8 <= (long) block.size())
                    expected = readBE (block, x->position, x->width / 8, x->isSigned);
            }
            const auto read = multi::param::readFromRecord (record, row.address);
            EXPECT_EQ (read.has_value(), expected.has_value()) << row.table << " " << row.label << ", zone " << zone;
            if (read && expected)
            {
                EXPECT_EQ (*read, *expected) << row.table << " " << row.label << ", zone " << zone;
            }
            ++checked;
        }
    // Per zone: the rows of EveryPageAddressEditsItsRowsField but the 16 FX allocation rows.
    EXPECT_EQ (checked, 4 * (24 + 5 + 3 + 64 + 21 + 4 + 6 + 24 * 7 + 15 * 16 + 12 * 18));
}

TEST (MultiLayoutConformance, RiffStoredBytesNameNoFieldOfElement35)
{
    // The riff controls keep their field id as a byte; element 35 is asked by the full number.
    const auto zone = handBuiltZone (true);
    const auto layout = multi::walkZone (zone, 0);
    for (const auto& c : reference::kRiffPage)
        EXPECT_LT (multi::zonePlace (zone, layout, true, 35, c.storedFieldId).position, 0) << c.label;
}

TEST (MultiLayoutConformance, TheCommonPagesTempoIsZoneZerosArpeggiatorTempo)
{
    // The decision for 5/0/5/0/24 and 25: the arpeggiator's parameters of zone 0 and element 4 read the same bytes.
    int tempoParam = -1, fractionParam = -1;
    for (const auto& c : reference::kArpControls)
    {
        tempoParam = std::string (c.label) == "Tempo" ? c.parameter : tempoParam;
        fractionParam = std::string (c.label) == "Fraction" ? c.parameter : fractionParam;
    }
    for (const auto& row : reference::kMultiCommonPage)
        if (row.groupCode == 4)
        {
            EXPECT_EQ (row.address.c, reference::kArpContexts[1].block) << row.label;
            EXPECT_EQ (row.address.e, row.fieldId == 102 ? fractionParam : tempoParam) << row.label;
        }
    for (const int id : factoryMultiIds())
    {
        MultiEditBuffer m;
        m.loadRecord (factoryMulti (id));
        const auto data = m.getZoneArpData (0);
        const int tempo = arp::readParameter (data, tempoParam);
        if (tempo >= 20)
        {
            EXPECT_EQ (m.getValue (4, 100, 0), tempo) << id;
        }
        EXPECT_EQ (m.getValue (4, 102, 0), arp::readParameter (data, fractionParam)) << id;
    }
}

//==============================================================================
namespace
{
/** The arpeggiator parameters a row of the data table shows: its controls by label. */
std::vector<const reference::ArpControl*> controlsShowing (const reference::ArpDataByte& row)
{
    const std::string shown = row.shownIn;
    std::vector<const reference::ArpControl*> controls;
    for (const auto& c : reference::kArpControls)
    {
        const std::string label = c.label;
        const bool named = shown == label || shown.rfind (label + " =", 0) == 0 || shown.rfind (label + " and ", 0) == 0
                           || shown.find (", " + label + " =") != std::string::npos;
        if (named && c.block == kNotGiven)
            controls.push_back (&c);
    }
    return controls;
}
}

TEST (MultiLayoutConformance, ArpeggiatorBytesAreTheTables)
{
    Findings findings;
    std::set<int> paramsOfRows;
    for (const auto& row : reference::kArpDataBytes)
    {
        const auto controls = controlsShowing (row);
        ASSERT_FALSE (controls.empty()) << row.meaning;
        const std::string meaning = row.meaning;
        for (const auto* control : controls)
        {
            const int param = control->parameter;
            paramsOfRows.insert (param);
            if (param == arp::NUMBER_STEPS)
                continue;   // the lanes' own test below
            const bool isSigned = meaning.find ("signed") != std::string::npos && meaning.find ("unsigned") == std::string::npos;
            const bool modeRule = meaning.find ("read as -1") != std::string::npos;
            const int width = row.last - row.first + 1;
            for (const int stored : { 0x05, 0x64, 0xC8, 0xFF })
            {
                Bytes data (120, 0);
                data[51] = 4;
                int expected = stored;
                if (width == 2)
                {
                    // Tempo x 100: the row's two bytes, read as the tempo example says.
                    data[(size_t) row.first] = (uint8_t) stored;
                    data[(size_t) row.last] = 0x12;
                    const int whole = stored * 256 + 0x12;
                    expected = std::string (control->label) == "Fraction" ? whole % 100 : whole / 100;
                }
                else
                {
                    data[(size_t) row.first] = (uint8_t) stored;
                    expected = modeRule ? (stored > 127 ? -1 : stored) : isSigned ? (int) (int8_t) stored : stored;
                }
                const int read = arp::readParameter (data, param);
                if (decided ("arpeggiator data", control->label))
                    EXPECT_EQ (read, (int) (int8_t) stored) << control->label;
                else
                    findings.check (read == expected, std::string ("arpeggiator ") + control->label + ": read",
                                    std::to_string (stored) + " reads " + std::to_string (read) + ", the tables " + std::to_string (expected));
            }
            // A change lands in the row's bytes and nowhere else.
            Bytes before (120, 0x07);
            before[51] = 4;
            auto data = before;
            ASSERT_TRUE (arp::applyParameter (data, param, 0, 9)) << control->label;
            for (long b = 0; b < 120; ++b)
                if (b < row.first || b > row.last)
                    findings.check (data[(size_t) b] == before[(size_t) b], std::string ("arpeggiator ") + control->label + ": write",
                                    "byte " + std::to_string (b) + " changed");
            findings.check (data != before, std::string ("arpeggiator ") + control->label + ": write", "nothing changed");
        }
    }
    for (const auto& example : reference::kArpTempoExamples)
    {
        Bytes data (60, 0);
        data[16] = (uint8_t) example.hi;
        data[17] = (uint8_t) example.lo;
        EXPECT_EQ (example.hi * 256 + example.lo, example.stored);
        EXPECT_EQ (arp::readParameter (data, arp::TEMPO), example.tempo);
        EXPECT_EQ (arp::readParameter (data, arp::FRACTION), example.fraction);
    }

    // The other way: a byte of the fixed part that moves a parameter is that parameter's row.
    Bytes blank (120, 0);
    blank[51] = 4;
    for (long b = 0; b < 51; ++b)
    {
        auto data = blank;
        data[(size_t) b] = 0x23;
        for (int param = 0; param <= 40; ++param)
        {
            if (param >= arp::NOTE_LANE && param <= arp::BEAT_LANE)
                continue;
            if (arp::readParameter (data, param) == arp::readParameter (blank, param))
                continue;
            bool inRow = false;
            for (const auto& row : reference::kArpDataBytes)
                for (const auto* control : controlsShowing (row))
                    inRow = inRow || (control->parameter == param && b >= row.first && b <= row.last);
            findings.check (inRow, "arpeggiator parameter " + std::to_string (param) + ": a byte the tables do not give it", "byte " + std::to_string (b));
        }
    }
    // Every parameter of the panel's block is a row, except Sync Type, which the data does not hold.
    for (const auto& c : reference::kArpControls)
        if (c.block == kNotGiven && std::string (c.label) != "Sync Type" && ! (c.parameter >= arp::NOTE_LANE && c.parameter <= arp::BEAT_LANE))
        {
            EXPECT_TRUE (paramsOfRows.count (c.parameter) != 0) << c.label;
        }
    findings.settle();
}

TEST (MultiLayoutConformance, ArpeggiatorStepLanesAreTheTables)
{
    using namespace reference;
    EXPECT_EQ (arp::MAX_STEPS, kArpMaxSteps);
    for (const auto& row : kArpStepLanes)
    {
        int lane = -1;
        for (int k = 0; k < arp::LANE_COUNT; ++k)
            lane = arp::laneInfo (k).param == row.parameter ? k : lane;
        ASSERT_GE (lane, 0) << row.lane;
        const auto& info = arp::laneInfo (lane);
        EXPECT_EQ (info.isSigned, row.isSigned) << row.lane;
        EXPECT_EQ (info.max, row.max) << row.lane;
        if (row.minGiven)
        {
            EXPECT_EQ (info.min, row.min) << row.lane;
        }
        for (int n = 1; n <= kArpMaxSteps; ++n)
        {
            EXPECT_EQ (arp::laneStart (lane, n), row.nFirst * n + row.cFirst) << row.lane << " " << n;
            EXPECT_EQ (arp::laneStart (lane, n) + n - 1, row.nLast * n + row.cLast) << row.lane << " " << n;
        }
        // A step reads its byte, with the lane's sign.
        const int n = 5;
        Bytes data ((size_t) arp::sizeFor (n), 0);
        data[51] = (uint8_t) n;
        data[(size_t) (row.nFirst * n + row.cFirst + 2)] = 0xF0;
        EXPECT_EQ (arp::stepValue (data, lane, 2), row.isSigned ? -16 : 240) << row.lane;
    }
    // The beat lane ends the data.
    for (int n = 1; n <= kArpMaxSteps; ++n)
        EXPECT_EQ (arp::sizeFor (n), kArpStepLanes.back().nLast * n + kArpStepLanes.back().cLast + 1) << n;
    for (const auto& example : kArpStepExamples)
    {
        // Notes, velocities, durations, beats: the lanes of parameters 34..37 in the lanes table's order.
        const int firsts[] = { example.notesFirst, example.velFirst, example.durFirst, example.beatFirst };
        const int lasts[] = { example.notesLast, example.velLast, example.durLast, example.beatLast };
        ASSERT_EQ (kArpStepLanes.size(), 4u);
        for (size_t k = 0; k < 4; ++k)
        {
            int lane = -1;
            for (int l = 0; l < arp::LANE_COUNT; ++l)
                lane = arp::laneInfo (l).param == kArpStepLanes[k].parameter ? l : lane;
            EXPECT_EQ (arp::laneStart (lane, example.n), firsts[k]) << kArpStepLanes[k].lane;
            EXPECT_EQ (arp::laneStart (lane, example.n) + example.n - 1, lasts[k]) << kArpStepLanes[k].lane;
        }
    }
}
