/*
 * Tests the program record helpers. They find the controller name list and the assignment list
 * behind a variable number of layers, parse those lists, and get or set single fields, including
 * bit fields that share a byte. programWith builds a synthetic record: the header up to
 * LAYERS_START, n layer blocks, one padding byte when fewer than MAX_LAYERS layers are present,
 * the name list, the assignment list, and 444 bytes of 0x55. Further tests check that counts and
 * lengths pointing past the record end stop at that end.
 */
#include "model/ProgramRecord.h"

#include <gtest/gtest.h>

namespace
{
/** A program of n layers with the given controller names and assignments. */
Bytes programWith (int layers, const std::vector<std::pair<int, std::string>>& names, const std::vector<std::array<int, 4>>& assigned)
{
    // LAYER_COUNT lies inside the header, so the count can be written before the layers are
    // appended.
    Bytes record (program::LAYERS_START, 0);
    record[program::LAYER_COUNT] = (uint8_t) layers;
    for (int l = 0; l < layers; ++l)
    {
        Bytes block (program::LAYER_SIZE, 0);
        block[0] = 0x09;
        bytes::append (record, block);
    }
    // One zero byte follows the layers unless all MAX_LAYERS are present; the list offsets checked
    // below depend on it.
    if (layers < program::MAX_LAYERS)
        record.push_back (0);

    // Name list: a 4-byte header ending with the entry count. Each entry has an 8-byte header with
    // the key at byte 3 and the text length plus one at byte 7, followed by the text and a
    // terminating zero.
    record.insert (record.end(), { 1, 2, 0, (uint8_t) names.size() });
    for (const auto& [number, text] : names)
    {
        record.insert (record.end(), { 0, 0, 0, (uint8_t) number, 0xFF, 0xFF, 0, (uint8_t) (text.size() + 1) });
        bytes::append (record, text);
        record.push_back (0);
    }
    // Assignment list: a header ending with the row count, then four bytes per row.
    record.insert (record.end(), { 0, 3, 0, (uint8_t) assigned.size() });
    for (const auto& a : assigned)
        for (const int b : a)
            record.push_back ((uint8_t) b);
    // Non-zero filler, so parsing must stop by the counts and not by the record end.
    record.resize (record.size() + 444, 0x55);
    return record;
}
}

TEST (ProgramRecord, ListPositionsFollowTheLayerCount)
{
    // With 32 layers there is no padding byte. 10425 - 6610 is 12 layers minus that byte, which
    // fits 318-byte layers starting at 249: 249 + 318 + 1 = 568 for one layer.
    EXPECT_EQ (program::nameListOffset (programWith (32, {}, {})), 10425);
    EXPECT_EQ (program::nameListOffset (programWith (20, {}, {})), 6610);
    EXPECT_EQ (program::nameListOffset (programWith (1, {}, {})), 568);

    const auto record = programWith (3, { { 5, "Cutoff" }, { 128, "About this sound" } }, { { 1, 5, 64, 71 }, { 1, 6, -1, 1 } });
    const int a = program::nameListOffset (record);
    // Each entry is 8 header bytes plus its text and terminator: 8 + 7 for Cutoff and 8 + 17 for
    // the 16-character description, plus the 4-byte list header.
    EXPECT_EQ (program::nameListSize (record), 4 + (8 + 7) + (8 + 17));
    EXPECT_EQ (program::assignmentListOffset (record), a + program::nameListSize (record));
    // Two rows of four bytes plus the 4-byte header make 12.
    EXPECT_EQ (program::assignmentListSize (record), 12);

    const auto names = program::controllerNames (record);
    ASSERT_EQ (names.size(), 2u);
    EXPECT_EQ (names[0].number, 5);
    EXPECT_EQ (names[0].text, "Cutoff");
    // The 0xFF 0xFF pair in each entry is expected to come back as value -1.
    EXPECT_EQ (names[0].value, -1);
    EXPECT_EQ (names[1].number, program::DESCRIPTION_NUMBER);

    const auto assigned = program::assignments (record);
    ASSERT_EQ (assigned.size(), 2u);
    // The entry value byte 0xFF, written from -1, reads back signed as -1. The last byte of row 0
    // is its controller, 71.
    EXPECT_EQ (assigned[1].value, -1);
    EXPECT_EQ (assigned[0].controller, 71);
}

TEST (ProgramRecord, FlagAndPartialFieldSetters)
{
    using F = program::Field;
    struct Case
    {
        F field;
        int offset;
        int before;
        int value;
        int after;
    };
    // clang-format off
    const Case cases[] = {
        { F::portamento, 61, 0x1D, 1, 0x1F },
        { F::monophonic, 61, 0x1F, 0, 0x1E },
        { F::legatoPlay, 61, 0x00, 1, 0x10 },
        { F::aux1Send, 111, 0x80, 100, 0xE4 },      // keeps bit 7
        { F::aux1PrePost, 111, 0x64, 1, 0xE4 },     // keeps bits 0..6
        { F::aux2Send, 112, 0xFF, 0, 0x80 },
        { F::insertOutput, 108, 0x06, 1, 0x07 },
        { F::aux2Type, 108, 0x07, 0, 0x03 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Each case uses a fresh 300-byte record with only the target byte preset, so the expected
        // byte shows which bits setField touched. For example, portamento on 0x1D sets bit 1 to
        // give 0x1F, and aux1Send 100 (0x64) on 0x80 keeps bit 7 to give 0xE4.
        Bytes record (300, 0);
        record[(size_t) c.offset] = (uint8_t) c.before;
        program::setField (record, c.field, c.value);
        EXPECT_EQ (record[(size_t) c.offset], c.after) << c.offset;
        // getField must give back the value alone, not the whole byte.
        EXPECT_EQ (program::getField (record, c.field), c.value);
    }
}

TEST (ProgramRecord, WholeFieldsAndTheirSigns)
{
    using F = program::Field;
    Bytes record (300, 0);
    // insertChain is stored high byte first over bytes 109 and 110: 2719 = 10 * 256 + 159.
    program::setField (record, F::insertChain, 2719);
    program::setField (record, F::pitchBendDown, -12);
    program::setField (record, F::outGain, -6);
    EXPECT_EQ (record[109], 2719 / 256);
    EXPECT_EQ (record[110], 2719 % 256);
    EXPECT_EQ (program::getField (record, F::insertChain), 2719);
    EXPECT_EQ (program::getField (record, F::pitchBendDown), -12);
    EXPECT_EQ (program::getField (record, F::outGain), -6);

    // Outside a short block: reads give 0, writes are dropped.
    Bytes shortRecord (100, 0);
    // aux2Chain and kind lie beyond the 100 bytes of this record.
    program::setField (shortRecord, F::aux2Chain, 77);
    EXPECT_EQ (shortRecord, Bytes (100, 0));
    EXPECT_EQ (program::getField (shortRecord, F::kind), 0);
}

TEST (ProgramRecord, LayerNames)
{
    Bytes block (program::LAYER_SIZE, 0);
    // Writes the name, padded with spaces to 20 characters, into the layer block's NAME field and
    // reads it back through ownName.
    auto named = [&block] (const std::string& name)
    {
        std::string padded = name;
        padded.resize (20, ' ');
        std::copy (padded.begin(), padded.end(), block.begin() + program::layer::NAME);
        return program::layer::ownName (block);
    };
    // ownName gives an empty string both for LayerNameHere0123456 and for an all-blank name, while
    // Hammer comes back with its padding.
    EXPECT_EQ (named ("LayerNameHere0123456"), "");
    EXPECT_EQ (named (""), "");
    EXPECT_EQ (named ("Hammer"), "Hammer              ");
}

TEST (ProgramRecord, ListsThatPointPastTheRecordStopAtItsEnd)
{
    auto record = programWith (2, { { 1, "A" } }, { { 1, 1, 1, 1 } });
    const int a = program::nameListOffset (record);
    // The count byte claims 250 names and the first length byte claims 200 bytes, both more than
    // the record holds.
    record[(size_t) a + 3] = 250;       // 250 names claimed
    record[(size_t) a + 4 + 7] = 200;   // the first one 200 bytes long
    // Parsing stops at the record end: fewer names than claimed, and no more rows than the
    // record's bytes could hold.
    EXPECT_LT (program::controllerNames (record).size(), 250u);
    EXPECT_LE (program::assignments (record).size() * 4, record.size());

    // A layer count of 200 reads as 32. The list offsets then lie past the record, so both lists
    // come back empty.
    record[program::LAYER_COUNT] = 200;   // layers past the end
    EXPECT_EQ (program::layerCount (record), 32);
    EXPECT_TRUE (program::controllerNames (record).empty());
    EXPECT_TRUE (program::assignments (record).empty());
}
