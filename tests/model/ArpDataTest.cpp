/*
 * Tests the accessors for an arpeggiator block. The block has a fixed part of 51 bytes, a step
 * count at byte 51, and then four lanes (notes, velocities, durations and beats) whose start
 * offsets depend on that count. The tests check the lane layout and how fixed parameters decode.
 * They check that short or malformed blocks read as zero without reading past their end, and that
 * edits land where reads find them. They check that a new step count lays the lanes out again
 * while keeping existing steps, the fixed part and trailing bytes, and that factory presets and
 * multi zones agree with these readers.
 */
#include "model/ArpData.h"
#include "model/BankIndex.h"
#include "model/MultiObjects.h"
#include "model/ObjectType.h"
#include "support/FactoryFiles.h"

#include <gtest/gtest.h>

namespace
{
/** A block with n steps whose lane bytes say where they lie: note k = 10 + k, velocity -k, duration 50 + k, beat k + 1. */
Bytes blockWithSteps (int n, size_t tail = 0)
{
    // The 0xEE fill marks every byte the lane loop does not set; tail adds that many bytes after
    // the last lane.
    Bytes data ((size_t) arp::sizeFor (n) + tail, 0xEE);
    data[51] = (uint8_t) n;
    for (int k = 0; k < n; ++k)
    {
        // With n steps the lanes start at 52, n + 58, 2n + 64 and 3n + 74; for n = 4 that is 52,
        // 62, 72 and 86, so each lane of n bytes is followed by gaps of 6, 6 and 10 bytes.
        data[(size_t) (52 + k)] = (uint8_t) (10 + k);
        // The negative velocity wraps, e.g. -3 is stored as 253 and must read back signed as -3.
        data[(size_t) (n + 58 + k)] = (uint8_t) (-k);
        data[(size_t) (2 * n + 64 + k)] = (uint8_t) (50 + k);
        data[(size_t) (3 * n + 74 + k)] = (uint8_t) (k + 1);
    }
    return data;
}
}

TEST (ArpData, FourStepsLieWhereTheStepCountPutsThem)
{
    Bytes data (120, 0);
    data[51] = 4;
    // These are the four lane starts for four steps, as laneStart must compute them.
    const long first[arp::LANE_COUNT] = { 52, 62, 72, 86 };
    for (int lane = 0; lane < arp::LANE_COUNT; ++lane)
    {
        EXPECT_EQ (arp::laneStart (lane, 4), first[lane]);
        for (int step = 0; step < 4; ++step)
            data[(size_t) (first[lane] + step)] = (uint8_t) (lane * 10 + step + 1);
    }
    EXPECT_EQ (arp::shownSteps (data), 4);
    for (int lane = 0; lane < arp::LANE_COUNT; ++lane)
        for (int step = 0; step < 4; ++step)
            EXPECT_EQ (arp::stepValue (data, lane, step), lane * 10 + step + 1) << lane << " " << step;
    EXPECT_EQ (arp::stepValue (data, arp::NOTES, 4), 0);   // steps beyond n are not there
}

TEST (ArpData, FieldsReadAsTheInstrumentStoresThem)
{
    Bytes data (80, 0);
    data[16] = 0x2F;   // 12050: 120 bpm and a fraction of 50
    // Bytes 16 and 17 form a big-endian word, 0x2F12 = 12050; the tempo is the word divided by 100
    // and the fraction is the remainder.
    data[17] = 0x12;
    // AMOUNT is read as a signed byte, so 244 reads as -12.
    data[21] = (uint8_t) -12;
    data[41] = 0xFF;   // above 127: the arpeggiator is off
    // The duration pattern at byte 39 also reads -1 when its byte is above 127.
    data[39] = 0xFF;
    data[13] = 16;
    EXPECT_EQ (arp::readParameter (data, arp::TEMPO), 120);
    EXPECT_EQ (arp::readParameter (data, arp::FRACTION), 50);
    EXPECT_EQ (arp::readParameter (data, arp::AMOUNT), -12);
    EXPECT_EQ (arp::readParameter (data, arp::MODE), -1);
    EXPECT_EQ (arp::readParameter (data, arp::DURATION_PATTERN), -1);
    EXPECT_EQ (arp::readParameter (data, arp::BEATS), 16);
    // The sync type's byte was left at zero.
    EXPECT_EQ (arp::readParameter (data, arp::SYNC_TYPE), 0);
    data[41] = 1;
    EXPECT_EQ (arp::readParameter (data, arp::MODE), 1);
}

TEST (ArpData, HostileBlocksReadAsZeroAndNeverPastTheirEnd)
{
    struct Case
    {
        const char* what;
        Bytes data;
        int shown;
    };
    // A count of 200 in only 60 bytes: the shown count is held to the maximum of 48.
    Bytes huge (60, 0);
    huge[51] = 200;
    Bytes cut = blockWithSteps (8);
    cut.resize (70);   // the count says 8, the data ends inside the velocity lane
    // clang-format off
    const Case cases[] = {
        { "empty", {}, 0 },
        { "one byte", { 0x7F }, 0 },
        { "count above 48", huge, 48 },
        { "count past the data", cut, 8 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ (arp::shownSteps (c.data), c.shown) << c.what;
        // Parameter numbers 0 to 40 include ones with no field; the results are ignored, as only
        // the bounds matter here.
        for (int param = 0; param <= 40; ++param)
            (void) arp::readParameter (c.data, param);   // any number, any length: no read past the end
        for (int lane = 0; lane < arp::LANE_COUNT; ++lane)
            for (int step = 0; step < arp::MAX_STEPS; ++step)
            {
                // Only positions at or past the data's end are checked, as those must read zero;
                // what lies inside depends on the case.
                const long at = arp::laneStart (lane, arp::storedSteps (c.data)) + step;
                if (at >= (long) c.data.size())
                {
                    EXPECT_EQ (arp::stepValue (c.data, lane, step), 0) << c.what << " lane " << lane << " step " << step;
                }
            }
    }
    EXPECT_EQ (arp::stepValue (cut, arp::NOTES, 7), 17);   // what the data does hold still reads
}

TEST (ArpData, ChangesLandWhereTheyAreReadBack)
{
    // Six steps, so step indices 0 to 5 are valid for lane changes below.
    auto data = blockWithSteps (6);
    struct Change
    {
        int param, step, value, readBack;
    };
    // clang-format off
    const Change changes[] = {
        { arp::KEY_LOW, 0, 36, 36 },  { arp::LATCH, 0, 9, 9 },         { arp::AMOUNT, 0, -24, -24 },
        { arp::MODE, 0, -1, -1 },     { arp::MODE, 0, 1, 1 },          { arp::TEMPO, 0, 98, 98 },
        { arp::FRACTION, 0, 7, 7 },   { arp::DURATION_PATTERN, 0, -1, -1 },
    };
    // clang-format on
    for (const auto& c : changes)
    {
        // Each change must be accepted and must read back at once through the matching reader.
        EXPECT_TRUE (arp::applyParameter (data, c.param, c.step, c.value));
        EXPECT_EQ (arp::readParameter (data, c.param), c.readBack) << c.param;
    }
    EXPECT_EQ (arp::readParameter (data, arp::TEMPO), 98);   // the fraction kept the tempo
    EXPECT_EQ (arp::readParameter (data, arp::FRACTION), 7);

    // A note lane step takes a negative value, stored as a signed byte.
    EXPECT_TRUE (arp::applyParameter (data, arp::NOTE_LANE, 3, -7));
    EXPECT_TRUE (arp::applyParameter (data, arp::BEAT_LANE, 5, 200));   // clamped to the lane's 64
    EXPECT_EQ (arp::stepValue (data, arp::NOTES, 3), -7);
    EXPECT_EQ (arp::stepValue (data, arp::BEATS_LANE, 5), 64);
    EXPECT_EQ (arp::stepValue (data, arp::VELOCITIES, 3), -3);         // its neighbours untouched
    EXPECT_FALSE (arp::applyParameter (data, arp::NOTE_LANE, 6, 1));   // no step 7 in six
    // An unknown parameter number is refused.
    EXPECT_FALSE (arp::applyParameter (data, 99, 0, 1));
}

TEST (ArpData, ANewStepCountLaysTheLanesOutAgainKeepingTheirSteps)
{
    // Four steps and three tail bytes, so the tail's move can be checked.
    const auto data = blockWithSteps (4, 3);
    // Counts below, equal to and above the stored four, and the maximum of 48.
    for (const int steps : { 1, 4, 9, 48 })
    {
        auto changed = data;
        ASSERT_TRUE (arp::applyParameter (changed, arp::NUMBER_STEPS, 0, steps));
        EXPECT_EQ (arp::storedSteps (changed), steps);
        EXPECT_EQ ((long) changed.size(), arp::sizeFor (steps) + 3) << steps;   // the tail goes along
        for (int step = 0; step < steps; ++step)
        {
            // New steps read 0 for notes and velocities, 50 for durations and 1 for beats.
            const bool kept = step < 4;
            EXPECT_EQ (arp::stepValue (changed, arp::NOTES, step), kept ? 10 + step : 0) << steps;
            EXPECT_EQ (arp::stepValue (changed, arp::VELOCITIES, step), kept ? -step : 0) << steps;
            EXPECT_EQ (arp::stepValue (changed, arp::DURATIONS, step), kept ? 50 + step : 50) << steps;
            EXPECT_EQ (arp::stepValue (changed, arp::BEATS_LANE, step), kept ? step + 1 : 1) << steps;
        }
        EXPECT_TRUE (std::equal (changed.begin(), changed.begin() + 51, data.begin()));   // the fixed part too
    }
    auto clamped = data;
    // A count above the maximum is stored as MAX_STEPS; the return value is not checked here.
    arp::applyParameter (clamped, arp::NUMBER_STEPS, 0, 99);
    EXPECT_EQ (arp::storedSteps (clamped), arp::MAX_STEPS);
}

TEST (ArpData, FactoryPresetsCarryWholeSequences)
{
    const auto arps = factoryIndex (typeArp);
    int stepSequences = 0;
    for (const int id : arps.listIds (BankIndex::LIST_EXISTING, 0))
    {
        const auto record = arps.getRecord (id);
        // The first 20 bytes of a record are its name, so the arpeggiator block starts after them.
        const Bytes data (record.begin() + 20, record.end());
        const int steps = arp::storedSteps (data);
        ASSERT_GE (steps, 1) << id;
        ASSERT_LE (steps, arp::MAX_STEPS) << id;
        EXPECT_GE ((long) data.size(), arp::sizeFor (steps)) << id;
        // Factory IDs above 100 hold step sequences (MODE 1) and the rest read 0.
        EXPECT_EQ (arp::readParameter (data, arp::MODE), id > 100 ? 1 : 0) << id;
        EXPECT_GE (arp::readParameter (data, arp::TEMPO), 70) << id;
        stepSequences += arp::readParameter (data, arp::MODE) == 1 ? 1 : 0;
    }
    // More than 40 factory presets must be step sequences.
    EXPECT_GT (stepSequences, 40);
}

TEST (ArpData, AZonesArpeggiatorReadsAsTheMultisOwnFieldsSay)
{
    // The multi reads a zone's arpeggiator fields by the editor's field numbers; the arpeggiator
    // accessor reads the same bytes from the zone's text block by parameter number.
    // clang-format off
    const std::pair<int, int> fieldsAndParams[] = {
        { 1, arp::BEATS }, { 2, arp::DURATION }, { 3, arp::DURATION_MODE }, { 5, arp::KEY_HIGH }, { 6, arp::KEY_LOW },
        { 7, arp::LATCH }, { 8, arp::LIMIT_OPTION }, { 11, arp::PLAY_ORDER }, { 12, arp::AMOUNT }, { 13, arp::SHIFT_LIMIT },
        { 14, arp::SHIFT_MODE }, { 15, arp::SHIFT_PATTERN }, { 16, arp::STATE }, { 19, arp::VELOCITY },
        { 20, arp::FIXED_VELOCITY }, { 21, arp::VELOCITY_PATTERN },
    };
    // clang-format on
    const auto multis = factoryIndex (typeMulti);
    MultiEditBuffer multi;
    // The first existing factory multi is used; it must have more than one zone so that zone
    // offsets are exercised.
    multi.loadRecord (multis.getRecord (multis.listIds (BankIndex::LIST_EXISTING, 0).front()));
    ASSERT_GT (multi.getZoneCount(), 1);
    for (int zone = 0; zone < multi.getZoneCount(); ++zone)
    {
        const auto data = multi.getZoneArpData (zone);
        ASSERT_GE ((long) data.size(), arp::FIXED_SIZE) << zone;   // the fixed fields at least
        for (const auto& [field, param] : fieldsAndParams)
            EXPECT_EQ (arp::readParameter (data, param), multi.getValue (470, field, zone)) << "zone " << zone << " field " << field;
        // Field 17 holds the tempo word, tempo times 100 plus the fraction, so dividing by 100
        // gives the tempo the accessor reads.
        EXPECT_EQ (arp::readParameter (data, arp::TEMPO), multi.getValue (470, 17, zone) / 100);
    }
    // Zone numbers 16 and -1 yield empty data rather than any zone's bytes.
    EXPECT_TRUE (multi.getZoneArpData (16).empty());
    EXPECT_TRUE (multi.getZoneArpData (-1).empty());
}
