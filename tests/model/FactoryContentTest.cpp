/*
 * Checks the factory banks loaded through factoryIndex against fixed figures: each bank's record
 * and object counts, payload sizes, id range, names and closing tag, and then the decoded content
 * of programs, FX chains, multis and arpeggiators. The fixture builds every bank index once, keeps
 * them in a static map keyed by object type, and each test reads them through bank(). Many checks
 * walk a record with the model's decoders and require them to stop exactly at the record's end, or
 * to name objects that exist in another bank, so the banks are also checked against one another.
 */
#include "support/FactoryFiles.h"
#include "model/ArpData.h"
#include "model/FxChainRecord.h"
#include "model/ValueFormat.h"
#include "model/MultiRecord.h"
#include "model/ProgramRecord.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
// The expected shape of one factory bank, one row per object type in shapes.
struct BankShape
{
    int type;
    // Count of slots holding a record, compared with the slot count when that is smaller.
    int records;
    // How many ids LIST_EXISTING returns.
    int objects;
    // Inclusive bounds on recordLength of every existing object.
    int minPayload, maxPayload;
    // The first and last ids of the existing list.
    int firstId, lastId;
};

// clang-format off
const BankShape shapes[] = {
    { typeProgram, 8192, 1141, 1281, 11621, 1, 2047 },
    { typeMulti, 8192, 54, 6810, 18129, 1, 2047 },
    { typeFxChain, 8192, 2719, 408, 1241, 1, 4085 },
    { typeKeymap, 8192, 920, 52, 4656, 1, 3651 },
    { typeIntonation, 132, 18, 44, 44, 1, 18 },
    { typeShiftPattern, 8192, 116, 28, 76, 1, 200 },
    { typeVelocityPattern, 8192, 95, 28, 76, 1, 210 },
    { typeArp, 8192, 136, 96, 288, 1, 149 },
};
// clang-format on

class FactoryContent : public ::testing::Test
{
protected:
    // Runs once before the suite. bank() uses map::at, so a type missing from shapes throws
    // std::out_of_range instead of loading lazily.
    static void SetUpTestSuite()
    {
        for (const auto& shape : shapes)
            banks[shape.type] = factoryIndex (shape.type);
    }

    static const BankIndex& bank (int type) { return banks.at (type); }
    static inline std::map<int, BankIndex> banks;
};
}

TEST_F (FactoryContent, EveryBankHasItsShape)
{
    for (const auto& shape : shapes)
    {
        const auto& b = bank (shape.type);
        // front() and back() below need this list to be non-empty. Every row of shapes expects at
        // least 18 objects.
        const auto ids = b.listIds (BankIndex::LIST_EXISTING, 0);
        const char* name = objectTypeInfo (shape.type)->cliName;

        int records = 0;
        // Counts slots 1 through getSlotCount one by one, so deleted records whose slot is still
        // indexed also count.
        for (int id = 1; id <= b.getSlotCount(); ++id)
            records += b.hasRecord (id) ? 1 : 0;
        EXPECT_EQ (records, std::min (shape.records, b.getSlotCount())) << name;   // IDs past maxId + 1 are not indexed
        EXPECT_EQ ((int) ids.size(), shape.objects) << name;
        EXPECT_EQ (ids.front(), shape.firstId) << name;
        EXPECT_EQ (ids.back(), shape.lastId) << name;
        // LIST_HALF with argument 1 must find nothing in any factory bank.
        EXPECT_TRUE (b.listIds (BankIndex::LIST_HALF, 1).empty()) << name;

        std::set<std::string> names;
        for (const int id : ids)
        {
            const int length = b.recordLength (id);
            EXPECT_GE (length, shape.minPayload) << name << " " << id;
            EXPECT_LE (length, shape.maxPayload) << name << " " << id;
            const auto objectName = b.getName (id);
            // Names are exactly 20 characters and must not be all spaces.
            EXPECT_EQ (objectName.size(), 20u) << name << " " << id;   // printable, space padded
            EXPECT_NE (objectName.find_first_not_of (' '), std::string::npos);
            names.insert (objectName);
        }
        // The set collapses equal names, so any repeat makes it smaller than the id list.
        EXPECT_EQ (names.size(), ids.size()) << name << ": names repeat";

        const auto& stream = b.getStream();
        // The last ten bytes must be "<", the bank tag and "Bank", which fills ten bytes only when
        // the tag has five characters.
        EXPECT_EQ (std::string (stream.end() - 10, stream.end()), "<" + std::string (objectTypeInfo (shape.type)->bankTag) + "Bank");
    }
}

TEST_F (FactoryContent, TheProgramsTheRestOfTheProgramReliesOn)
{
    const auto& programs = bank (typeProgram);
    EXPECT_EQ (programs.getName (1), "Dyn 9ft Grand       ");
    // Program 1 is not an organ and 119 is one. NamesSayWhatTheObjectIs counts organs from 119.
    EXPECT_NE (bytes::u8 (programs.getRecord (1), program::KIND), program::ORGAN_KIND);
    EXPECT_EQ (bytes::u8 (programs.getRecord (119), program::KIND), program::ORGAN_KIND);
    // ASSERT stops at the first id found, so one failure is reported instead of up to 906.
    for (int id = 1137; id <= 2042; ++id)
        ASSERT_FALSE (programs.exists (id)) << id;

    std::size_t total = programs.getStream().size();
    EXPECT_GT (total, 4000000u);
    EXPECT_LT (total, 4700000u);
}

TEST_F (FactoryContent, ProgramsDecodeAndPointAtObjectsThatExist)
{
    const auto& programs = bank (typeProgram);
    const auto& keymaps = bank (typeKeymap);
    const auto& chains = bank (typeFxChain);
    std::set<std::pair<int, int>> subCategories;
    std::set<int> layerCounts;
    int organs = 0, maxNames = 0;

    for (const int id : programs.listIds (BankIndex::LIST_EXISTING, 0))
    {
        const auto record = programs.getRecord (id);
        // Each layer count must lie in 1..32 before layerOffset is used for every layer.
        const int layers = record[program::LAYER_COUNT];
        ASSERT_GE (layers, 1) << id;
        ASSERT_LE (layers, 32) << id;
        layerCounts.insert (layers);
        // Bytes 30 and 31 are the category and sub-category pair that the loop at the end checks
        // for coverage.
        subCategories.insert ({ record[30], record[31] });
        EXPECT_EQ (std::string (record.begin() + 20, record.begin() + 23), "ZK5");
        EXPECT_EQ (std::string (record.begin() + 141, record.begin() + 157), "ProgramRFU012567");

        for (int l = 0; l < layers; ++l)
        {
            const long block = program::layerOffset (l);
            // Each layer block starts with 0x09. ASSERT stops this record before reading keymap
            // fields from a misplaced block.
            ASSERT_EQ (record[(size_t) block], 0x09) << id << " layer " << l;
            EXPECT_TRUE (keymaps.exists (bytes::u16 (record, block + program::layer::KEYMAP1))) << id;
            // Flag bit 0x20 marks a layer with a second keymap, which must then exist too.
            if (record[(size_t) block + program::layer::FLAGS] & 0x20)
            {
                EXPECT_TRUE (keymaps.exists (bytes::u16 (record, block + program::layer::KEYMAP2))) << id;
            }
        }
        // The insert and both aux chain fields must name FX chains in the chain bank.
        for (const auto field : { program::Field::insertChain, program::Field::aux1Chain, program::Field::aux2Chain })
            EXPECT_TRUE (chains.exists (program::getField (record, field))) << id;

        // The two lists end inside the record, before a tail.
        const auto names = program::controllerNames (record);
        ASSERT_FALSE (names.empty()) << id;
        EXPECT_LE (names.size(), 31u);
        // The controller name list always ends with the description entry.
        EXPECT_EQ (names.back().number, program::DESCRIPTION_NUMBER) << id;
        maxNames = std::max (maxNames, (int) names.size());
        // The assignment list plus a 444-byte tail must still fit inside the record.
        EXPECT_LE (program::assignmentListOffset (record) + program::assignmentListSize (record) + 444, (int) record.size()) << id;

        if (record[program::KIND] == program::ORGAN_KIND)
        {
            ++organs;
            // Organs are category 4 by byte 30.
            EXPECT_EQ (record[30], 4) << id;
            const auto assigned = program::assignments (record);
            // Each drawbar controller number is assigned exactly once, and the last assignment is
            // not a drawbar.
            for (const int drawbar : { 12, 13, 22, 23, 24, 25, 26, 27, 28 })
                EXPECT_EQ (std::count_if (assigned.begin(), assigned.end(), [drawbar] (auto& a) { return a.controller == drawbar; }), 1) << id;
            const int last = assigned.back().controller;
            EXPECT_TRUE (last != 12 && last != 13 && (last < 22 || last > 28)) << id;
        }
    }

    EXPECT_GT (organs, 20);
    EXPECT_EQ (maxNames, 31);
    EXPECT_TRUE (layerCounts.count (1) && layerCounts.count (20) && layerCounts.count (32));
    // Every category 1..14 has sub-category 0 or 1, and every sub-category that subCategoryName
    // names is used by some program.
    for (int category = 1; category <= 14; ++category)
    {
        EXPECT_TRUE (subCategories.count ({ category, 0 }) || subCategories.count ({ category, 1 })) << category;
        // The loop ends at the first sub-category whose name is empty.
        for (int sub = 1; ! subCategoryName (category, sub).empty(); ++sub)
            EXPECT_TRUE (subCategories.count ({ category, sub })) << category << "/" << sub;
    }
}

TEST_F (FactoryContent, FxChainsDecodeAndFillTheCategories)
{
    const auto& chains = bank (typeFxChain);
    const auto booth = chains.getRecord (1);
    EXPECT_EQ (chains.getName (1), "Little Booth        ");
    const auto decoded = fxchain::decode (booth);
    EXPECT_EQ (decoded.chainStart, 30);
    ASSERT_EQ (decoded.units.size(), 1u);
    // The control list must end exactly at the record's last byte.
    EXPECT_EQ (decoded.controlListPosition + fxchain::controlListSize (booth, decoded.controlListPosition), (int) booth.size());

    std::set<int> categories;
    for (const int id : chains.listIds (BankIndex::LIST_EXISTING, 0))
    {
        const auto record = chains.getRecord (id);
        const auto d = fxchain::decode (record);
        // The chain starts after 26 bytes plus 4 per unit. One unit gives 30, as program 1 shows.
        ASSERT_EQ (d.chainStart, 26 + 4 * (int) d.units.size()) << id;
        EXPECT_EQ (d.controlListPosition + fxchain::controlListSize (record, d.controlListPosition), (int) record.size()) << id;
        for (const auto& unit : d.units)
            for (const int c : fxchain::categoriesOfCode (fxchain::effectCode (unit.type)))
                categories.insert (c);
    }
    // Every effect category is used by some chain, except Echo and Drums.
    for (int c = 1; c <= FX_CATEGORY_COUNT; ++c)
        if (fxCategoryName (c) != "Echo" && fxCategoryName (c) != "Drums")
        {
            EXPECT_TRUE (categories.count (c)) << fxCategoryName (c);
        }
}

TEST_F (FactoryContent, MultisWalkIntoFourZonesAndTheirTail)
{
    const auto& multis = bank (typeMulti);
    for (const int id : multis.listIds (BankIndex::LIST_EXISTING, 0))
    {
        const auto record = multis.getRecord (id);
        ASSERT_EQ (record[multi::ZONE_COUNT], 4) << id;
        EXPECT_EQ (record[23], 0x03);
        EXPECT_EQ (record[24], 0x0E);
        // Zones follow one another from COMMON_SIZE. Each zone's end is where the next one starts.
        long s = multi::COMMON_SIZE;
        for (int z = 0; z < 4; ++z)
        {
            const auto layout = multi::walkZone (record, s);
            EXPECT_LT (layout.text, layout.block44) << id;
            EXPECT_GT (layout.list1Count, 0) << id;
            s = layout.end;
        }
        // After the fourth zone, exactly 2676 bytes remain.
        EXPECT_EQ ((long) record.size() - s, 2676) << id;
    }
}

TEST_F (FactoryContent, ArpsOfBothKindsAndSmallObjects)
{
    const auto& arps = bank (typeArp);
    EXPECT_EQ (arps.getName (1), "Default Arp         ");
    int classic = 0, steps = 0;
    for (const int id : arps.listIds (BankIndex::LIST_EXISTING, 0))
    {
        const auto kind = arps.getArpKindText (id);
        classic += kind == "CLASSIC" ? 1 : 0;
        steps += kind.rfind ("STEP. SEQ: ", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT (classic, 0);
    EXPECT_GT (steps, 0);
    // 136 is the object count of the arp bank, so every arp must be of one of the two kinds.
    EXPECT_EQ (classic + steps, 136);
    EXPECT_EQ (bank (typeIntonation).getName (1), "Equal               ");
}

TEST_F (FactoryContent, NamesSayWhatTheObjectIs)
{
    // A classic arpeggiator preset's name: its play order, then its beat ("Up 16th" plays upwards in 1/16).
    // The words and the texts the arpeggiator page shows for them.
    // clang-format off
    const std::map<std::string, std::string> orders = { { "Played", "Played" }, { "Up", "Upwards" }, { "Down", "Downwards" },
                                                        { "Up/Down", "UpDown" }, { "Bounce", "UpDown Repeat" }, { "Random", "Random" },
                                                        { "Shuffle", "Shuffle" }, { "Walk", "Walking" }, { "Chord", "Simultaneous" } };
    // clang-format on
    const std::map<std::string, std::string> beats = { { "1/4", "1/4" },   { "8th", "1/8" },        { "Triplet", "1/12" },
                                                       { "16th", "1/16" }, { "16th Trip", "1/24" }, { "32nd", "1/32" } };
    const auto& arps = bank (typeArp);
    int classic = 0;
    for (const int id : arps.listIds (BankIndex::LIST_EXISTING, 0))
    {
        const auto record = arps.getRecord (id);
        // Parameters are read from the payload that follows the 20-byte name.
        const auto data = bytes::slice (record, 20, (long) record.size() - 20);
        EXPECT_EQ (arp::readParameter (data, arp::STATE), 1) << id << ": a preset chosen plays";
        // Skips Default Arp and every arp whose mode is not 0.
        if (id == 1 || arp::readParameter (data, arp::MODE) != 0)
            continue;
        auto name = arps.getName (id);
        // Trims the padding. For "Up 16th 2", the order is "Up" and the beat is "16th 2", which
        // the step below cuts to "16th". "Up/Down 16th Trip" keeps "16th Trip" because its last
        // character is not a digit.
        name.erase (name.find_last_not_of (' ') + 1);
        const auto space = name.find (' ');
        ASSERT_NE (space, std::string::npos) << name;
        auto beat = name.substr (space + 1);
        if (const auto number = beat.rfind (' '); number != std::string::npos && std::isdigit ((unsigned char) beat.back()))
            beat = beat.substr (0, number);   // a second preset of the same name is numbered
        ASSERT_EQ (orders.count (name.substr (0, space)), 1u) << name;
        ASSERT_EQ (beats.count (beat), 1u) << name;
        // The shown text of the play order and beat values must be the one the name's words map
        // to.
        EXPECT_EQ (valueformat::formatValue (arp::readParameter (data, arp::PLAY_ORDER), 502), orders.at (name.substr (0, space))) << name;
        EXPECT_EQ (valueformat::formatValue (arp::readParameter (data, arp::BEATS), 504), beats.at (beat)) << name;
        ++classic;
    }
    EXPECT_GT (classic, 20);

    // An organ's name never names another kind of organ than its sub-category (1 B3, 2 British combo,
    // 3 Italian combo, 4 pipe).
    // clang-format off
    const std::map<int, std::vector<std::string>> foreignWords = {
        { 1, { "Combo", "Transistor", "Compact", "Pipe" } }, { 2, { "B3", "Drawbars", "Tonewheel", "Ital", "Pipe" } },
        { 3, { "B3", "Drawbars", "Tonewheel", "Brit", "Pipe" } }, { 4, { "B3", "Drawbars", "Tonewheel", "Combo", "Transistor" } } };
    // clang-format on
    const auto& programs = bank (typeProgram);
    int organs = 0;
    for (const int id : programs.listIds (BankIndex::LIST_EXISTING, 0))
    {
        const auto record = programs.getRecord (id);
        // Only category 4 programs below id 2043 are checked.
        if (program::getField (record, program::Field::category) != 4 || id >= 2043)
            continue;
        const int sub = program::getField (record, program::Field::subCategory);
        ASSERT_EQ (foreignWords.count (sub), 1u) << id;
        for (const auto& word : foreignWords.at (sub))
            EXPECT_EQ (programs.getName (id).find (word), std::string::npos) << id << " " << programs.getName (id) << " (sub-category " << sub << ")";
        ++organs;
    }
    // 72 organs, the count of ids 119 through 190.
    EXPECT_EQ (organs, 190 - 119 + 1);
}
