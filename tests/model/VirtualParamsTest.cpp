/*
 * Tests VirtualParamModel and virtualparams::applyToRecord. The model joins a program's assignment
 * rows with the controller names of the program and of FX chains, giving each row a parameter
 * name, a sub system, a controller and an entry value text. applyToRecord writes an edit back into
 * the assignment list of a program record. nameList and assignmentList build the two list formats,
 * and modelOf loads program names, assignment rows and, optionally, chain 1's names in that order.
 * The tests cover naming rules, the program's names winning over a chain's, lists that are too
 * short or claim more than they hold, the row limit, and which single byte an edit changes.
 */
#include "model/ProgramRecord.h"
#include "model/VirtualParams.h"

#include <gtest/gtest.h>

namespace
{
/** A name list (program controller names or an FX chain's controls): key and text per entry. */
Bytes nameList (const std::vector<std::pair<int, std::string>>& entries)
{
    // A 4-byte header ending with the count. Each entry has an 8-byte header with the key at byte
    // 3 and the text length plus one at byte 7, followed by the text and a zero.
    Bytes list { 1, 2, 0, (uint8_t) entries.size() };
    for (const auto& [key, text] : entries)
    {
        list.insert (list.end(), { 0, 0, 0, (uint8_t) key, 0xFF, 0xFF, 0, (uint8_t) (text.size() + 1) });
        bytes::append (list, text);
        list.push_back (0);
    }
    return list;
}

/** An assignment list: sub system, unique ID, entry value, controller per row. */
Bytes assignmentList (const std::vector<std::array<int, 4>>& rows)
{
    // Each row's four values are cut to one byte each, so -1 becomes 0xFF.
    Bytes list { 0, 3, 0, (uint8_t) rows.size() };
    for (const auto& row : rows)
        for (const int b : row)
            list.push_back ((uint8_t) b);
    return list;
}

VirtualParamModel modelOf (const Bytes& names, const Bytes& rows, const Bytes& chain1 = {})
{
    VirtualParamModel model;
    // chain1 is empty by default, so chain 1 adds no names unless a test passes some.
    model.loadProgramNames (names);
    model.loadAssignments (rows);
    model.loadChainNames (1, chain1);
    return model;
}
}

TEST (VirtualParams, RowsShowTheirParameterControllerAndEntryValue)
{
    // Rows are sub system, unique id, entry value and controller. The unique id is matched against
    // the list keys for the name, and the controller byte gives the assigned text.
    const auto model = modelOf (nameList ({ { 1, "Filter Cutoff" }, { 2, "Resonance" }, { 128, "A warm pad" } }),
                                assignmentList ({ { 1, 1, 64, 71 }, { 4, 2, -1, -1 }, { 13, 5, 0, 127 }, { 5, 40, 5, 200 - 256 } }));
    ASSERT_EQ (model.getRowCount(), 4);
    EXPECT_EQ (model.getShownCount(), 4);
    EXPECT_EQ (model.parameterName (0), "Filter Cutoff");
    EXPECT_EQ (model.subSystemText (0), "Synth");
    EXPECT_EQ (model.assignedText (0), "KNOB 1");
    EXPECT_EQ (model.entryValueText (0), "64");

    // Row 1's bytes 0xFF read back as -1: the entry value shows --- and the controller shows NONE.
    EXPECT_EQ (model.subSystemText (1), "Prg Insert");
    EXPECT_EQ (model.assignedText (1), "NONE");
    EXPECT_EQ (model.entryValueText (1), "---");

    EXPECT_EQ (model.parameterName (2), "") << "no list names unique ID 5";
    EXPECT_EQ (model.subSystemText (2), "") << "sub system 13 has no name";
    EXPECT_EQ (model.assignedText (2), "Controller #5") << "127: the parameter's own number";

    // Sub system 5 is the first layer insert. Row indices outside the table give an empty name.
    EXPECT_EQ (model.subSystemText (3), "Layer Insert 1");
    EXPECT_EQ (model.parameterName (-1), "");
    EXPECT_EQ (model.parameterName (4), "");
}

TEST (VirtualParams, TheProgramsNameWinsOverAChainsForTheSameKey)
{
    const auto model = modelOf (nameList ({ { 7, "Program Seven" }, { 8, "Program Eight" } }), assignmentList ({ { 1, 7, 0, 1 }, { 1, 9, 0, 1 } }),
                                nameList ({ { 7, "Chain Seven" }, { 9, "Chain Nine" }, { 10, "Chain Ten" } }));
    // Key 7 is named in both lists and the program's name is used; key 9 is named only by chain 1,
    // so its name comes from the chain.
    EXPECT_EQ (model.parameterName (0), "Program Seven");
    EXPECT_EQ (model.parameterName (1), "Chain Nine");
}

TEST (VirtualParams, ControllerAndSubSystemNames)
{
    // clang-format off
    const std::pair<int, const char*> controllers[] = {
        { 1, "Modwheel" }, { 2, "Breath" }, { 3, "KNOB 8" }, { 5, "Controller #5" }, { 9, "KNOB 9" }, { 12, "Slider 1" },
        { 13, "Slider 2" }, { 14, "KNOB 5" }, { 17, "KNOB 6" }, { 18, "KNOB 7" }, { 22, "Slider 3" }, { 28, "Slider 9" },
        { 29, "29 Variation" }, { 64, "Switch Pedal" }, { 71, "KNOB 1" }, { 72, "KNOB 3" }, { 73, "KNOB 2" }, { 79, "KNOB 4" },
        { 80, "Switch 1" }, { 83, "Switch 4" }, { 84, "Controller #84" }, { 85, "Switch 5" }, { 87, "Switch 7" }, { 88, "Controller #88" },
        { 89, "Switch 8" }, { 90, "Switch 9" }, { 127, "Controller #127" }, { 128, "Description" }, { 200, "CC# 200" }, { -1, "NONE" },
    };
    // clang-format on
    for (const auto& [n, text] : controllers)
        EXPECT_EQ (VirtualParamModel::controllerName (n), text) << n;

    // Sub systems 0 to 12 have names, with 5 to 12 numbered as layer inserts; 13 and -1 give an
    // empty string.
    const std::pair<int, const char*> subSystems[] = { { 0, "Global" },         { 1, "Synth" },           { 2, "Aux 1" }, { 3, "Aux 2" }, { 4, "Prg Insert" },
                                                       { 5, "Layer Insert 1" }, { 12, "Layer Insert 8" }, { 13, "" },     { -1, "" } };
    for (const auto& [s, text] : subSystems)
        EXPECT_EQ (VirtualParamModel::subSystemName (s), text) << s;
}

TEST (VirtualParams, FixedRowsOfControllers)
{
    // rowOfController gives a fixed table row for some controller ids and -1 for ids without one,
    // such as 1, 29 and 127.
    const std::pair<int, int> rows[] = { { 6, 1 },   { 13, 3 },  { 22, 25 }, { 23, 4 },  { 28, 9 }, { 70, 14 }, { 73, 17 },
                                         { 88, 18 }, { 90, 19 }, { 93, 22 }, { 95, 24 }, { 1, -1 }, { 29, -1 }, { 127, -1 } };
    for (const auto& [id, row] : rows)
        EXPECT_EQ (VirtualParamModel::rowOfController (id), row) << id;
}

TEST (VirtualParams, NameTextsSkipALeadingMarkAndTheirPadding)
{
    // Entry one has a 0x03 mark before Drive and zeros after it; entry two has a zero inside,
    // between To and ne. Both must read without those bytes.
    Bytes list { 1, 2, 0, 2 };
    list.insert (list.end(), { 0, 0, 0, 1, 0, 0, 0, 8, 0x03, 'D', 'r', 'i', 'v', 'e', 0, 0 });
    list.insert (list.end(), { 0, 0, 0, 2, 0, 0, 0, 6, 'T', 'o', 0, 'n', 'e', 0 });
    const auto model = modelOf (list, assignmentList ({ { 1, 1, 0, 1 }, { 1, 2, 0, 1 } }));
    EXPECT_EQ (model.parameterName (0), "Drive");
    EXPECT_EQ (model.parameterName (1), "Tone");
}

TEST (VirtualParams, ShortListsAreNotRead)
{
    // The first load sets one name and two rows, and the short loads below must leave both in
    // place.
    auto model = modelOf (nameList ({ { 1, "Cutoff Frequency" } }), assignmentList ({ { 1, 1, 10, 71 }, { 1, 2, 20, 72 } }));
    model.loadProgramNames (Bytes { 1, 2, 0, 1, 0, 0, 0, 1 });   // below 20 bytes: the names stay
    model.loadAssignments (Bytes { 0, 3, 0, 9, 1 });             // below 6 bytes: the rows stay
    EXPECT_EQ (model.getRowCount(), 2);
    EXPECT_EQ (model.parameterName (0), "Cutoff Frequency");
    EXPECT_EQ (model.entryValueText (1), "20");
}

TEST (VirtualParams, HostileListsAreReadOnlyAsFarAsTheyGo)
{
    // Counts past the data, a text length past the end, a row cut in half.
    Bytes names { 1, 2, 0xFF, 0xFF };
    // The header claims 0xFFFF names. Entry one is well formed, but entry two's length bytes are
    // 0xFF 0xFF with only Pan behind them, so reading stops at the end.
    names.insert (names.end(), { 0, 0, 0, 1, 0, 0, 0, 5, 'L', 'e', 'v', 'e', 'l' });
    names.insert (names.end(), { 0, 0, 0, 2, 0, 0, 0xFF, 0xFF, 'P', 'a', 'n' });
    // The row count claims 0xFFFF rows, but only two whole rows and half of a third follow, so two
    // rows are read.
    Bytes rows { 0, 3, 0xFF, 0xFF, 1, 1, 5, 71, 1, 2, 6, 72, 1, 3 };

    // Chain 1's list is 25 bytes of 0xFF and must be read without effect on the names here.
    const auto model = modelOf (names, rows, Bytes (25, 0xFF));
    EXPECT_EQ (model.getRowCount(), 2);
    EXPECT_EQ (model.parameterName (0), "Level");
    EXPECT_EQ (model.parameterName (1), "Pan");
    // The program name list reports the two entries actually read, not its claimed count.
    EXPECT_EQ (model.getNames (VirtualParamModel::PROGRAM_NAMES).count, 2);

    // More rows than the table has: it keeps its 39.
    std::vector<std::array<int, 4>> many (60, { 1, 1, 0, 1 });
    Bytes big { 0, 3, 0, 60 };
    for (const auto& row : many)
        big.insert (big.end(), row.begin(), row.end());
    VirtualParamModel full;
    full.loadAssignments (big);
    // 60 rows are supplied, more than MAX_ROWS. The excess is dropped, and row index MAX_ROWS
    // reads 0.
    EXPECT_EQ (full.getRowCount(), VirtualParamModel::MAX_ROWS);
    EXPECT_EQ (full.getAssigned (VirtualParamModel::MAX_ROWS), 0);
}

TEST (VirtualParams, SettingARowChangesOnlyThatRow)
{
    auto model = modelOf (nameList ({ { 1, "Cutoff" } }), assignmentList ({ { 1, 1, 10, 71 }, { 1, 2, 20, 72 } }));
    // setAssigned and setEntryValue take a row index, and each changes only its own column of that
    // row.
    model.setAssigned (1, 73);
    model.setEntryValue (0, -1);
    model.setAssigned (5, 1);   // no such row: nothing
    EXPECT_EQ (model.assignedText (1), "KNOB 2");
    EXPECT_EQ (model.assignedText (0), "KNOB 1");
    EXPECT_EQ (model.entryValueText (0), "---");
    EXPECT_EQ (model.entryValueText (1), "20");
}

TEST (VirtualParams, AChangeLandsInTheAssignmentListOfTheRecord)
{
    // Two layers, then the lists.
    Bytes record (program::LAYERS_START, 0);
    // Two zero layer blocks and the padding byte come first, then the name list; b marks where the
    // assignment list starts.
    record[program::LAYER_COUNT] = 2;
    record.resize (record.size() + 2 * program::LAYER_SIZE + 1, 0);
    bytes::append (record, nameList ({ { 1, "Cutoff" }, { 2, "Drive" } }));
    const long b = (long) record.size();
    bytes::append (record, assignmentList ({ { 1, 1, 10, 71 }, { 1, 2, 20, 72 } }));
    record.resize (record.size() + 50, 0x55);
    ASSERT_EQ (program::assignmentListOffset (record), b);

    struct Case
    {
        // The fourth number of an address picks the row and the fifth the column, stored at byte
        // column + 1 of the row. Row 1, column 2 lands at b + 4 (header) + 4 (row 0) + 3.
        protocol::ParamAddress address;
        int value;
        long changed;   // -1: nothing changes
    };
    // clang-format off
    const Case cases[] = {
        { { 1, 0, 9, 1, 2 }, 73, b + 4 + 4 + 3 },   // row 1's controller
        { { 1, 0, 9, 0, 1 }, -1, b + 4 + 2 },       // row 0's entry value
        { { 1, 0, 9, 2, 2 }, 1, -1 },               // no row 2
        { { 1, 0, 9, 0, 3 }, 1, -1 },               // no such column
        { { 1, 1, 9, 0, 2 }, 1, -1 },               // not a program address
        { { 2, 0, 9, 0, 2 }, 1, -1 },
        { { 1, 0, 8, 0, 2 }, 1, -1 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Each case edits a fresh copy. applyToRecord must return true exactly when a byte is
        // expected to change, and only that byte may differ, holding the value as a signed byte.
        auto changed = record;
        EXPECT_EQ (virtualparams::applyToRecord (changed, c.address, c.value), c.changed >= 0) << c.address.sub << "/" << c.address.param;
        // Reading through s8 turns the 0xFF written for -1 back into -1.
        for (long i = 0; i < (long) record.size(); ++i)
            EXPECT_EQ (bytes::s8 (changed, i), i == c.changed ? c.value : bytes::s8 (record, i)) << i;
    }
}
