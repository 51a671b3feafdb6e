/*
 * Checks that the multi::param functions, working on a raw multi record from the factory files,
 * store each sent value where the editor's MultiEditBuffer reads it back, and otherwise refuse or
 * stay inside the record's bytes. A parameterized suite sends one address of each field kind
 * through fieldOf, applyToRecord and readFromRecord, then cross-checks the result with a freshly
 * loaded MultiEditBuffer. Further tests cover addresses that name no field, malformed records,
 * zone duplication and deletion capped at sixteen zones, controller entries that change size,
 * zones too short for Volume or Pan, and an FX allocation byte.
 */
#include "support/FactoryFiles.h"
#include "model/MultiObjects.h"
#include "model/MultiParams.h"

#include <gtest/gtest.h>

namespace
{
// Returns Bytes by value, so a test can edit its record and call again to compare against the
// factory bytes.
Bytes factoryMulti (int id)
{
    return factoryIndex (typeMulti).getRecord (id);
}

/** A record as the instrument holds it, read through the editor's multi object. */
int readBack (const Bytes& record, int element, int number, int zone)
{
    // A fresh buffer on each call, so each read reflects only the bytes of the record passed in.
    MultiEditBuffer m;
    m.loadRecord (record);
    return m.getValue (element, number, zone);
}
}

/** One address of each kind the pages send on, the field it stores, and a value to send. */
struct SentField
{
    // Label used for the generated test name and for failure output.
    const char* what;
    // For level 5 the second value is the zone; it matches the zone member in every level-5 case
    // below.
    protocol::ParamAddress address;
    // element and number are the editor's coordinates that fieldOf must return, and value must
    // differ from what factory multi 3 already holds there.
    int element, number, zone, value;
};

// Lets gtest print a case by its label rather than as raw bytes.
void PrintTo (const SentField& field, std::ostream* out)
{
    *out << field.what;
}

class MultiParamsApply : public testing::TestWithParam<SentField>
{};

TEST_P (MultiParamsApply, TheInstrumentStoresWhatTheEditorReadsBack)
{
    const auto& c = GetParam();
    auto record = factoryMulti (3);
    // The address must map to exactly this element and number, or the read-backs below would
    // compare a different field.
    const auto field = multi::param::fieldOf (c.address);
    ASSERT_TRUE (field.has_value());
    EXPECT_EQ (*field, (multi::param::Field { c.element, c.number }));
    // Without this precondition, a write that did nothing would still pass the checks below.
    ASSERT_NE (readBack (record, c.element, c.number, c.zone), c.value) << "a value the field does not hold yet";
    ASSERT_TRUE (multi::param::applyToRecord (record, c.address, c.value));
    EXPECT_EQ (readBack (record, c.element, c.number, c.zone), c.value);
    EXPECT_EQ (multi::param::readFromRecord (record, c.address), c.value) << "the instrument reads its own field back";
    // None of these fields changes the record's length; controller 3, for example, moves to
    // another mode rather than to or from empty.
    EXPECT_EQ (record.size(), factoryMulti (3).size());
}

// Level 4 and 6 addresses carry zone 0; for the aux 1 send, channel 5 appears as index 4 in the
// fourth value.
INSTANTIATE_TEST_SUITE_P (
    Pages, MultiParamsApply,
    testing::Values (SentField { "zone transpose", { 5, 1, 0, 0, 18 }, 43, 21, 1, -5 }, SentField { "zone program", { 5, 2, 0, 0, 14 }, 43, 93, 2, 1234 },
                     SentField { "zone pitch bend up", { 5, 0, 0, 0, 3 }, 43, 5, 0, 12 }, SentField { "velocity scale", { 5, 3, 1, 0, 0 }, 43, 31, 3, -250 },
                     SentField { "knob 3 destination", { 5, 1, 2, 21, 0 }, 37, 210, 1, 0 },
                     SentField { "controller 3 mode", { 5, 0, 2, 2, 14 }, 37, 27, 0, 1 },   // another mode: the entry keeps its size
                     SentField { "switch 1 key 3", { 5, 0, 3, 8, 23 }, 39, 812, 0, 64 }, SentField { "pedal switch mode", { 5, 1, 3, 5, 17 }, 39, 507, 1, 1 },
                     SentField { "riff sync type", { 5, 2, 6, 0, 13 }, 35, 273, 2, 7 }, SentField { "riff song", { 5, 0, 6, 0, 1 }, 35, 260, 0, 5000 },
                     SentField { "TW3 channel", { 4, 0, 0, 0, 10 }, 3, 24, 0, 9 }, SentField { "aux 1 send of channel 5", { 6, 0, 1, 4, 2 }, 17, 4, 0, 77 },
                     SentField { "aux 2 chain", { 6, 0, 0, 0, 1 }, 312, 0, 0, 4321 }, SentField { "aux 1 override", { 6, 0, 0, 0, 2 }, 27, 0, 0, 1 }),
    [] (const testing::TestParamInfo<SentField>& field)
    {
        // gtest names allow only letters, digits and underscores, so "aux 1 send of channel 5"
        // becomes "aux_1_send_of_channel_5".
        std::string name = field.param.what;
        for (auto& ch : name)
            if (! std::isalnum ((unsigned char) ch))
                ch = '_';
        return name;
    });

TEST (MultiParams, AddressesNoPageSendsOnNameNothing)
{
    for (const auto& a : { protocol::ParamAddress { 5, 0, 0, 0, 99 }, protocol::ParamAddress { 5, 0, 0, 3, 0 }, protocol::ParamAddress { 5, 0, 5, 0, 24 },
                           protocol::ParamAddress { 6, 0, 1, 16, 0 }, protocol::ParamAddress { 4, 0, 0, 0, 4 }, protocol::ParamAddress { 1, 0, 0, 0, 0 } })
    {
        EXPECT_FALSE (multi::param::fieldOf (a).has_value()) << a.level << "/" << a.block << "/" << a.sub << "/" << a.param;
        // A fresh record on each pass, so a stray write from one address cannot be hidden by
        // another.
        auto record = factoryMulti (1);
        EXPECT_FALSE (multi::param::applyToRecord (record, a, 5));
        EXPECT_FALSE (multi::param::readFromRecord (record, a).has_value());
        // A refusal must leave every byte as it was, not merely return false.
        EXPECT_EQ (record, factoryMulti (1));
    }
}

TEST (MultiParams, HostileRecordsAreLeftAloneOrChangedWithinTheirBytes)
{
    const auto whole = factoryMulti (1);
    struct Case
    {
        const char* what;
        Bytes record;
    };
    // The ASSERT ends the test if duplication is ever refused, so this loop cannot spin forever
    // below sixteen.
    Bytes sixteen = whole;
    while (bytes::u8 (sixteen, multi::ZONE_COUNT) < 16)
        ASSERT_TRUE (multi::param::duplicateZone (sixteen, 0));
    Bytes manyZones = whole;
    // The count claims 200 zones while the bytes still hold only the factory zones.
    manyZones[multi::ZONE_COUNT] = 200;
    // clang-format off
    const Case cases[] = {
        { "empty", {} },
        { "common part only", bytes::slice (whole, 0, multi::COMMON_SIZE) },
        { "cut in the second zone", bytes::slice (whole, 0, multi::COMMON_SIZE + 900) },
        { "a zone count of 200", manyZones },
        { "sixteen zones", sixteen },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        auto record = c.record;
        // Zone -1 and zones 16 and 17 lie outside the sixteen a record can hold, so out-of-range
        // indices are probed alongside real ones.
        for (int zone = -1; zone <= 17; ++zone)
        {
            // Return values are ignored here; the case only requires that no write or read touches
            // bytes outside the record.
            multi::param::applyToRecord (record, { 5, zone, 0, 0, 18 }, -3);
            multi::param::applyToRecord (record, { 5, zone, 3, 29, 28 }, 60);
            multi::param::readFromRecord (record, { 5, zone, 3, 29, 28 });   // a read stays inside the bytes too
        }
        // These writes must leave the record's length unchanged, whatever the record's shape.
        EXPECT_EQ (record.size(), c.record.size()) << c.what;
        const int count = bytes::u8 (record, multi::ZONE_COUNT);
        const bool grew = multi::param::duplicateZone (record, 0);
        // Growth is expected only when the count is from 1 to 15, the record is long enough to
        // walk, and zone 1 starts inside the bytes, so zone 0 is whole; the 200-zone and
        // sixteen-zone cases must refuse.
        EXPECT_EQ (grew, count >= 1 && count < 16 && c.record.size() >= (size_t) multi::MIN_WALK_SIZE
                             && multi::param::zoneStart (c.record, 1) <= (long) c.record.size())
            << c.what;
        multi::param::deleteZone (record, 40);
        // Deletes the last zone until deleteZone refuses; the check below requires that this
        // happens before the count reaches 0.
        while (multi::param::deleteZone (record, bytes::u8 (record, multi::ZONE_COUNT) - 1))
        {}
        // At most one zone can have been added, so the record may grow by no more than a whole
        // factory multi.
        EXPECT_LE (record.size(), c.record.size() + whole.size()) << c.what;
        if (record.size() > (size_t) multi::ZONE_COUNT)
        {
            EXPECT_GE (bytes::u8 (record, multi::ZONE_COUNT), 1) << c.what;
        }
    }
    EXPECT_FALSE (multi::param::duplicateZone (sixteen, 3));   // sixteen is the most
}

TEST (MultiObject, DuplicateAndDeleteStayWithinSixteenZones)
{
    MultiEditBuffer m;
    m.loadRecord (factoryMulti (2));
    const auto zone1 = m.getZoneBlock (1), zone2 = m.getZoneBlock (2);
    // The copy goes right after zone 1, so the former zone 2 moves to index 3; factory multi 2 has
    // four zones, which makes five.
    m.duplicateZone (1);
    EXPECT_EQ (m.getEditedZoneCount(), 5);
    EXPECT_EQ (m.getZoneBlock (2), zone1);
    EXPECT_EQ (m.getZoneBlock (3), zone2);
    // Element 43, number 21 is the zone transpose field; changing it in the copy must leave zone 1
    // unchanged.
    m.setValue (43, 21, 2, 7);   // the copy is a zone of its own
    EXPECT_NE (m.getValue (43, 21, 1), 7);

    // Twenty requests are made, but the count stops at sixteen.
    for (int i = 0; i < 20; ++i)
        m.duplicateZone (0);
    EXPECT_EQ (m.getEditedZoneCount(), 16);
    m.deleteZone (16);   // no such zone
    EXPECT_EQ (m.getEditedZoneCount(), 16);
    // Deletion stops at one zone, after which block 1 is empty.
    for (int i = 0; i < 20; ++i)
        m.deleteZone (0);
    EXPECT_EQ (m.getEditedZoneCount(), 1);
    EXPECT_TRUE (m.getZoneBlock (1).empty());

    // A record that claims 200 zones: nothing is added, and deleting stays inside the sixteen.
    auto hostile = factoryMulti (2);
    hostile[multi::ZONE_COUNT] = 200;
    m.loadRecord (hostile);
    // Refused because 200 is already past sixteen.
    m.duplicateZone (3);
    EXPECT_EQ (m.getEditedZoneCount(), 200);
    // Together with the delete of zone 15, this takes the count from 200 to 198; block 15 ends
    // empty and its transpose reads 0.
    m.deleteZone (150);
    m.deleteZone (15);
    EXPECT_EQ (m.getEditedZoneCount(), 198);
    EXPECT_TRUE (m.getZoneBlock (15).empty());
    EXPECT_EQ (m.getValue (43, 21, 15), 0);
}

TEST (MultiParams, AControllerSwitchedOnOrOffChangesItsEntryNotTheEntriesAfterIt)
{
    // The pitch wheel's Mode (first controller list, entry 0) is the byte that marks the entry empty.
    const protocol::ParamAddress wheelMode { 5, 0, 2, 0, 14 };
    const auto original = factoryMulti (3);
    MultiEditBuffer before;
    before.loadRecord (original);
    // -1 in the mode field is how the editor shows an empty entry.
    ASSERT_EQ (before.getValue (37, 7, 0), -1) << "the wheel's entry is empty";
    // The third controller's mode lies after the wheel's entry, so reading it again after growth
    // shows the later bytes moved intact.
    const int laterEntry = before.getValue (37, 27, 0);
    const auto zone1 = before.getZoneBlock (1);

    auto record = original;
    // Mode 0 turns the 3-byte empty entry into a full one.
    ASSERT_TRUE (multi::param::applyToRecord (record, wheelMode, 0));
    EXPECT_EQ (record.size(), original.size() + 50) << "a full entry takes 53 bytes instead of 3";
    MultiEditBuffer on;
    on.loadRecord (record);
    EXPECT_EQ (on.getValue (37, 7, 0), 0);
    EXPECT_EQ (on.getValue (37, 27, 0), laterEntry);
    EXPECT_EQ (on.getZoneBlock (1), zone1);
    // Growth inside zone 0 must not change the zone count.
    EXPECT_EQ (on.getEditedZoneCount(), before.getEditedZoneCount());

    // Setting the mode back to -1 shrinks the entry again, and the record must match the original
    // byte for byte.
    ASSERT_TRUE (multi::param::applyToRecord (record, wheelMode, -1));
    EXPECT_EQ (record, original);

    // The editor's copy does not reshape itself by guess: the instrument's zone block brings the change.
    const auto zone0 = before.getZoneBlock (0);
    // The mode changes in the editor, but zone block 0 stays byte for byte as it was loaded.
    before.setValue (37, 7, 0, 0);
    EXPECT_EQ (before.getZoneBlock (0), zone0);
}

TEST (MultiParams, VolumeAndPanPastAShortZoneAreNotThere)
{
    // Volume and Pan sit 12 and 16 bytes after the start of the zone's 8-byte block: in the entry list
    // that ends the zone. With no entry (or one, for Pan) the zone ends first, and the byte there is the
    // next zone's: nothing is written and nothing reported as stored.
    struct Case
    {
        const char* what;
        int param, offsetInList, listCountNeeded;
    };
    // Volume sits at entryList + 4 and needs at least one entry; Pan sits at + 8 and needs two.
    const Case cases[] = { { "volume", 23, 4, 1 }, { "pan", 25, 8, 2 } };
    const auto whole = factoryMulti (1);
    int shortZonesSeen = 0, longZonesSeen = 0;
    for (int zone = 0; zone < bytes::u8 (whole, multi::ZONE_COUNT); ++zone)
    {
        // walkZone returns the zone's layout, including where its entry list starts.
        const auto layout = multi::walkZone (whole, multi::param::zoneStart (whole, zone));
        // The entry count is read as 16 bits at entryList.
        const int listCount = bytes::u16 (whole, layout.entryList);
        for (const auto& c : cases)
        {
            auto record = whole;
            const protocol::ParamAddress address { 5, zone, 0, 0, c.param };
            // A zone with exactly one entry holds Volume but not Pan.
            const bool held = listCount >= c.listCountNeeded;
            EXPECT_EQ (multi::param::applyToRecord (record, address, 99), held) << c.what << " zone " << zone;
            EXPECT_EQ (multi::param::readFromRecord (record, address).has_value(), held) << c.what << " zone " << zone;
            if (held)
                EXPECT_EQ (bytes::u8 (record, layout.entryList + c.offsetInList), 99) << c.what << " zone " << zone;
            else
                EXPECT_EQ (record, whole) << c.what << " zone " << zone;
            (held ? longZonesSeen : shortZonesSeen) += 1;
        }
    }
    // Without both kinds of zone, one branch of the check above would go untested.
    EXPECT_GT (shortZonesSeen, 0) << "the factory multi has a zone too short for Pan";
    EXPECT_GT (longZonesSeen, 0);
}

TEST (MultiParams, AnFxAllocationReadsBackAsSentWhateverTheByteAfterIt)
{
    // Channel 5's allocation reads as record byte 74 plus byte 90 when byte 74 is above 0. Both the
    // instrument model and the editor's copy keep a sent allocation so that it reads back as sent.
    const protocol::ParamAddress channel5 { 6, 0, 1, 4, 0 };
    for (const int extra : { 0, 1, 7 })
        for (const int sent : { 0, 1, 2 })
        {
            auto record = factoryMulti (1);
            // Set before the mirror loads, so both copies start from the same byte 90.
            record[90] = (uint8_t) extra;
            MultiEditBuffer mirror;
            mirror.loadRecord (record);

            ASSERT_TRUE (multi::param::applyToRecord (record, channel5, sent));
            // The sent value must land in byte 74 for every extra value, including a sent 0.
            EXPECT_EQ (record[74], sent) << "extra " << extra;
            EXPECT_EQ (readBack (record, 13, 4, 0), sent) << "extra " << extra;
            EXPECT_EQ (multi::param::readFromRecord (record, channel5), sent) << "extra " << extra;

            ASSERT_TRUE (mirror.applyEdit (channel5, sent));
            EXPECT_EQ (mirror.getValue (13, 4, 0), sent) << "extra " << extra;
            // Matching reads are not enough: over this span, the editor's common block must hold
            // the same bytes as the instrument record.
            EXPECT_EQ (bytes::slice (mirror.getCommon().block, 68, 394), bytes::slice (record, 68, 394)) << "extra " << extra;
        }
}
