/*
 * Tests BankIndex, which locates records in a bank stream. Each record lies between an opener,
 * made of the type's tag, '>' and a four-digit ID, and a closer, made of '<', the tag and the ID.
 * The tests cover which IDs count as existing, record lengths, names, byte and word access, list
 * modes, and replacing a record while shifting the later ones. They check that a record whose
 * opener or closer is damaged is never written into. Two tests compare the index's opener search
 * against a plain forward search over padded, cut and randomly altered streams. Another checks
 * that buildWhole turns a damaged bank into an undamaged one, keeping the intact records.
 */
#include "model/BankWriter.h"
#include "model/BankIndex.h"
#include "model/ObjectType.h"
#include "support/FactoryFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
// The name is padded or cut to exactly 20 bytes with spaces, then bodySize bytes of fill follow,
// so a payload is 20 + bodySize bytes.
Bytes payload (const std::string& name, size_t bodySize, uint8_t fill = 0x11)
{
    std::string padded = name;
    padded.resize (20, ' ');
    Bytes b (padded.begin(), padded.end());
    b.resize (20 + bodySize, fill);
    return b;
}

BankIndex indexOf (int type, int lastId, const std::map<int, Bytes>& objects, int maxId)
{
    BankIndex index;
    // makeBank lays out a bank of type up to lastId holding objects, and build indexes it only up
    // to maxId.
    index.build (type, BankWriter::makeBank (type, lastId, objects), maxId);
    return index;
}
}

TEST (BankIndex, TheLastIndexedIdNeverHoldsAnObject)
{
    // With maxId 8191, the object stored at 8192 is outside the index and does not exist.
    const auto programs = indexOf (typeProgram, 8192, { { 8191, payload ("Last", 40) }, { 8192, payload ("Beyond", 40) } }, 8191);
    EXPECT_TRUE (programs.exists (8191));
    EXPECT_FALSE (programs.exists (8192));

    // Even when maxId is 8192 itself, the last indexed ID reports no object, nor do IDs past the
    // range or below it.
    const auto chains = indexOf (typeFxChain, 8192, { { 8192, payload ("Beyond", 40) } }, 8192);
    EXPECT_FALSE (chains.exists (8192));
    EXPECT_FALSE (chains.exists (9000));
    EXPECT_FALSE (chains.exists (-3));
}

TEST (BankIndex, RecordLengthsAndWhatCountsAsAnObject)
{
    const auto bank = indexOf (typeProgram, 6,
                               { { 2, payload ("Name only", 0) }, { 3, payload ("Short", 2) }, { 4, payload ("Full", 100) }, { 5, Bytes (7, 0x41) } }, 8191);
    struct Case
    {
        int id;
        int length;
        bool exists;
        size_t recordSize;
        std::string name;
    };
    // clang-format off
    const Case cases[] = {
        { 1, 0, false, 0, "" },              // empty inner pair
        { 2, 20, false, 0, "" },             // a name alone
        { 3, 22, true, 0, "" },              // 21..23 bytes: exists, but no record and no name
        { 4, 120, true, 120, "Full                " },
        { 5, 7, false, 0, "" },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ (bank.recordLength (c.id), c.length) << c.id;
        EXPECT_EQ (bank.exists (c.id), c.exists) << c.id;
        EXPECT_EQ (bank.getRecord (c.id).size(), c.recordSize) << c.id;
        EXPECT_EQ (bank.getName (c.id), c.name) << c.id;
        // recordOffset is non-negative exactly for the IDs that exist.
        EXPECT_EQ (bank.recordOffset (c.id) >= 0, c.exists) << c.id;
    }
}

TEST (BankIndex, NamesDropNulAndHighBytesButKeepTrailingSpaces)
{
    // Thirteen characters padded with 7 spaces to 20.
    auto odd = payload ("Dyn 9ft Grand", 40);
    auto dirty = payload ("AB", 40);
    dirty[2] = 0;
    dirty[3] = 0x80;
    dirty[4] = 0xFF;
    dirty[5] = 'C';
    const auto bank = indexOf (typeArp, 3, { { 1, odd }, { 2, dirty } }, 8191);
    // The 20-byte padded name is returned with its trailing spaces kept.
    EXPECT_EQ (bank.getName (1), "Dyn 9ft Grand       ");
    // Three of the twenty bytes are dropped, so the name is "ABC" followed by the 14 remaining
    // spaces: 17 characters.
    EXPECT_EQ (bank.getName (2), "ABC              ");
}

TEST (BankIndex, ReplaceRecordShiftsLaterRecordsOnly)
{
    std::map<int, Bytes> objects;
    for (int id = 1; id <= 30; ++id)
        objects[id] = payload ("Obj " + std::to_string (id), (size_t) (30 + id), (uint8_t) id);
    // Thirty records of growing sizes, 31 to 60 body bytes, each filled with its own ID so any
    // shift shows.
    auto bank = indexOf (typeProgram, 40, objects, 8191);

    const auto bigger = payload ("Bigger", 500, 0x77);
    // Record 10 grows by 460 body bytes, which moves every later record.
    bank.replaceRecord (10, bigger);
    EXPECT_EQ (bank.getRecord (10), bigger);
    for (int id = 1; id <= 30; ++id)
        if (id != 10)
        {
            ASSERT_EQ (bank.getRecord (id), objects[id]) << id;
        }

    // Written out and read again, every record still reads the same.
    BankIndex reread;
    // Building again from the written stream checks that the replacement left valid tags and
    // lengths.
    reread.build (typeProgram, bank.getStream(), 8191);
    EXPECT_EQ (reread.getRecord (10), bigger);
    EXPECT_EQ (reread.getRecord (11), objects[11]);
    EXPECT_EQ (reread.getRecord (30), objects[30]);

    // An empty record is filled between its inner tags, which stay.
    reread.replaceRecord (35, payload ("Filled", 50));
    EXPECT_TRUE (reread.exists (35));
    const auto& stream = reread.getStream();
    // The bank's closer is still the stream's last 10 bytes.
    EXPECT_EQ (std::string (stream.end() - 10, stream.end()), "<Prog*Bank");
}

TEST (BankIndex, ReplaceOnAMissingOpenerChangesNothing)
{
    auto stream = BankWriter::makeBank (typeArp, 5, { { 2, payload ("Two", 80) } });
    const std::string opener = "Arp *Dat*>0004";
    // With only record 2 stored, record 4's opener is an empty slot found by its text.
    const auto at = std::search (stream.begin(), stream.end(), opener.begin(), opener.end());
    ASSERT_NE (at, stream.end());
    *(at + 10) = 'X';   // record 4 can no longer be found

    BankIndex bank;
    bank.build (typeArp, stream, 8191);
    const auto before = bank.getStream();
    bank.replaceRecord (4, payload ("New", 80));
    // The refused replace leaves the stream byte for byte as it was.
    EXPECT_EQ (bank.getStream(), before);
    EXPECT_FALSE (bank.hasRecord (4));
    EXPECT_FALSE (bank.exists (3));   // its length cannot be taken either
}

TEST (BankIndex, ByteAndWordAccess)
{
    auto p = payload ("Bytes", 60);
    // Bytes 30 and 31 of the record are read as category and subcategory; 0xF0 reads as -16 when
    // signed.
    p[30] = 0xF0;
    p[31] = 7;
    // In an arpeggiator record the block starts at 20, so offsets 61 and 71 are its MODE byte 41
    // and step count byte 51.
    p[61] = 1;
    p[71] = 12;
    const auto bank = indexOf (typeProgram, 3, { { 1, p } }, 8191);
    EXPECT_EQ (bank.getByte (1, 30), -16);
    // The word is big-endian: 0xF0 then 7 gives 0xF007.
    EXPECT_EQ (bank.getWord (1, 30), 0xF007);
    EXPECT_EQ (bank.getCategory (1), -16);
    EXPECT_EQ (bank.getSubCategory (1), 7);
    EXPECT_EQ (bank.getByte (2, 0), 0);   // an empty record: closer than 50 bytes to the next
    // Offsets past the record give 0 and an empty byte range.
    EXPECT_EQ (bank.getWord (1, 100000), 0);
    EXPECT_TRUE (bank.getBytes (1, 100000, 10).empty());
    EXPECT_EQ (bank.getBytes (1, 0, 5), Bytes ({ 'B', 'y', 't', 'e', 's' }));

    const auto arps = indexOf (typeArp, 3, { { 1, p } }, 8191);
    // MODE 1 marks a step sequence and the text shows its step count, 12.
    EXPECT_EQ (arps.getArpKindText (1), "STEP. SEQ: 12");
    EXPECT_EQ (arps.getArpKindText (2), "");
}

TEST (BankIndex, ListModes)
{
    std::map<int, Bytes> objects { { 1, payload ("A", 40, 0) }, { 3, payload ("B", 40, 0) }, { 4096, payload ("C", 40, 0) }, { 8191, payload ("D", 40, 0) } };
    // Only record 3 gets category 5; the others keep category 0 from their zero fill.
    objects[3][30] = 5;
    const auto bank = indexOf (typeProgram, 8192, objects, 8191);

    // Half 0 holds IDs 1 to 4095 and half 1 holds 4096 and up; each lists only existing IDs.
    EXPECT_EQ (bank.listIds (BankIndex::LIST_HALF, 0), (std::vector<int> { 1, 3 }));
    EXPECT_EQ (bank.listIds (BankIndex::LIST_HALF, 1), (std::vector<int> { 4096, 8191 }));
    // For a half number other than 0 or 1, the list holds all 4097 IDs from 4096 to 8192.
    EXPECT_EQ (bank.listIds (BankIndex::LIST_HALF, 100).size(), 8192u - 4096u + 1u);
    EXPECT_EQ (bank.listIds (BankIndex::LIST_EXISTING, 0), (std::vector<int> { 1, 3, 4096, 8191 }));
    EXPECT_EQ (bank.listIds (BankIndex::LIST_ALL, 0).size(), 8192u);
    EXPECT_EQ (bank.listIds (BankIndex::LIST_CATEGORY, 5), std::vector<int> { 3 });
    const auto zeros = bank.listIds (BankIndex::LIST_CATEGORY, 0);
    EXPECT_EQ (zeros.front(), 0);   // ID 0 and empty slots read category 0
    // IDs 0 to 8191 less the one in category 5 gives 8191.
    EXPECT_EQ (zeros.size(), 8192u - 1u);
    // A mode number of 3 gives an empty list.
    EXPECT_TRUE (bank.listIds (3, 0).empty());
}

TEST (BankIndex, FxPresetsAreNeverIndexed)
{
    BankIndex bank;
    bank.build (typeFxPreset, BankWriter::makeBank (typeFxPreset, 3, { { 1, payload ("Preset", 40) } }), 2559);
    EXPECT_FALSE (bank.exists (1));
    // The stream is not even kept for this type.
    EXPECT_TRUE (bank.getStream().empty());
}

TEST (Names, CategoryTexts)
{
    // Numbers without a name come back either empty or as their digits, as these cases fix, and
    // typeArp has no type name.
    EXPECT_EQ (categoryName (0), "-----------");
    EXPECT_EQ (categoryName (8), "BRASS / WIND");
    EXPECT_EQ (categoryName (14), "FM");
    EXPECT_EQ (categoryName (15), "15");
    EXPECT_EQ (subCategoryName (4, 4), "Pipe");
    EXPECT_EQ (subCategoryName (9, 1), "Mellotron");
    EXPECT_EQ (subCategoryName (6, 1), "");
    EXPECT_EQ (fxCategoryName (0), "------");
    EXPECT_EQ (fxCategoryName (17), "EQ");
    EXPECT_EQ (fxCategoryName (19), "");
    EXPECT_EQ (fxCategoryName (21), "21");
    EXPECT_EQ (objectTypeName (typeMulti), "Multi");
    EXPECT_EQ (objectTypeName (typeArp), "");
    EXPECT_EQ (objectTypeName (999), "");
}

namespace
{
/** The index's rule written the slow way: each ID's opener is its first
    occurrence after the previous one's payload start (nameSkip bytes on). */
std::vector<int> referenceOpenerPositions (const Bytes& stream, const std::string& tag, int lastId, size_t nameSkip)
{
    // Slot 0 holds -1 so that positions[id] lines up with the ID.
    std::vector<int> positions (1, -1);
    size_t scan = 0;
    for (int id = 1; id <= lastId; ++id)
    {
        char digits[12];   // room for any int, as the index's own
        std::snprintf (digits, sizeof (digits), "%04d", id);
        const std::string opener = tag + ">" + digits;
        // Starting at scan skips nameSkip bytes past the previous opener, so a copy of the next
        // opener inside them is not found.
        const auto at = std::search (stream.begin() + (long) scan, stream.end(), opener.begin(), opener.end());
        if (at == stream.end())
        {
            // A missing opener leaves scan where it was, so the next ID searches from the same
            // place.
            positions.push_back (-1);
            continue;
        }
        positions.push_back ((int) (at - stream.begin()));
        scan = (size_t) (at - stream.begin()) + nameSkip;
    }
    return positions;
}
}

TEST (BankIndex, APaddedBankIndexesAsItselfAndSaysHowMuchFollowsItsCloser)
{
    const auto factory = factoryBankFile (typeProgram);
    const std::string closer = "<Prog*Bank";
    // Appends text and then a run of zero bytes to the factory bank.
    auto withTail = [&factory] (const std::string& tail, size_t zeros)
    {
        auto stream = factory;
        stream.insert (stream.end(), tail.begin(), tail.end());
        stream.resize (stream.size() + zeros, 0);
        return stream;
    };
    struct Case
    {
        std::string what;
        Bytes stream;
        size_t after;
        bool lastRecordWhole;
    };
    // clang-format off
    const Case cases[] = {
        { "whole", factory, 0, true },
        { "padded with 32 MB of zeros", withTail ("", (size_t) 32 << 20), (size_t) 32 << 20, true },
        { "a second closer", withTail (closer, 0), closer.size(), true },
        { "cut short", Bytes (factory.begin(), factory.begin() + 100000), 0, false },
    };
    // clang-format on
    BankIndex whole;
    whole.build (typeProgram, factory, 9998);   // every ID a file can name, as `zk7 check` reads one
    for (const auto& c : cases)
    {
        BankIndex bank;
        bank.build (typeProgram, c.stream, 9998);
        // Counted from the end of the first closer: the 32 MB of zeros, or the 10 bytes of a
        // second closer.
        EXPECT_EQ (bank.bytesAfterCloser(), c.after) << c.what;
        // The stream cut at 100000 bytes ends before the last record can be whole.
        EXPECT_EQ (bank.recordIsWhole (8192), c.lastRecordWhole) << c.what;
        // Only streams at least as long as the factory are compared, to show that trailing bytes
        // move no opener up to ID 9999.
        for (int id = 1; c.stream.size() >= factory.size() && id <= 9999; ++id)
            ASSERT_EQ (bank.openerPosition (id), whole.openerPosition (id)) << c.what << " id " << id;
    }
}

TEST (BankIndex, FindsEveryOpenerAsAPlainForwardSearchWouldInHostileStreams)
{
    // Streams cut together from the bank's own tags, stray openers and noise:
    // where empty records stand, the index's shortcut must agree with the plain search.
    // A record whose whole payload is the next ID's opener: that copy comes first.
    const std::string fake = "Arp *Bank>Arp *Dat*>0001Arp *Dat*>0002Arp *Dat*>0002<Arp *Dat*0002<Arp *Bank";
    BankIndex arps;
    arps.build (typeArp, Bytes (fake.begin(), fake.end()), 1);
    // Record 1's opener covers bytes 10 to 23, so the copy at 24 is taken as record 2's rather
    // than the one at 38.
    EXPECT_EQ (arps.openerPosition (2), 24);

    // A fixed seed makes every round the same on each run.
    std::mt19937 random (7);
    for (const int type : { typeArp, typeProgram })
    {
        const auto* info = objectTypeInfo (type);
        const std::string tag = std::string (info->bankTag) + info->recordWord;
        const auto good = BankWriter::makeBank (type, 40, { { 3, payload ("Three", 30) }, { 9, payload ("Nine", 50) } });
        for (int round = 0; round < 200; ++round)
        {
            Bytes stream = good;
            for (int cut = 0; cut < 4; ++cut)
            {
                // Four edits per round, each at a random place, with ID digits from 1 to 40.
                const auto at = stream.begin() + (long) (random() % stream.size());
                char digits[8];
                std::snprintf (digits, sizeof (digits), "%04d", (int) (random() % 40) + 1);
                const std::string pieces[] = { tag + ">" + digits, "<" + tag + digits, "Prog_Dat*><Prog_Dat*", std::string (random() % 20, 'x') };
                const auto& piece = pieces[random() % 4];
                // One edit in three erases up to a piece's length; the others insert a piece.
                if (random() % 3 == 0)
                    stream.erase (at, at + (long) std::min<size_t> (piece.size(), (size_t) (stream.end() - at)));
                else
                    stream.insert (at, piece.begin(), piece.end());
            }
            BankIndex index;
            index.build (type, stream, 39);
            // The skip is 24 bytes for a type with an inner tag and 14 without.
            const auto expected = referenceOpenerPositions (stream, tag, 40, info->innerTag != nullptr ? 24 : 14);
            for (int id = 1; id <= 40; ++id)
                ASSERT_EQ (index.openerPosition (id), expected[(size_t) id]) << "type " << type << " round " << round << " id " << id;
        }
    }
}

TEST (BankIndex, ADamagedRecordIsNeverWrittenIntoAndIsEmptyOnceTheBankIsRebuiltWhole)
{
    std::map<int, Bytes> objects;
    for (int id = 1; id <= 120; ++id)
        objects[id] = payload ("Obj " + std::to_string (id), (size_t) (30 + id), (uint8_t) id);
    // 120 records in an 8192-slot bank, each filled with its ID.
    const auto whole = BankWriter::makeBank (typeProgram, 8192, objects);
    const auto at = [&whole] (const std::string& text)
    { return (size_t) (std::search (whole.begin(), whole.end(), text.begin(), text.end()) - whole.begin()); };
    const auto cutAt = [&whole] (size_t size) { return Bytes (whole.begin(), whole.begin() + (long) size); };
    const auto changed = [&whole] (size_t position, uint8_t to)
    {
        auto stream = whole;
        stream[position] = to;
        return stream;
    };
    struct Case
    {
        std::string what;
        Bytes stream;
        std::vector<int> damaged;
        bool unclosed;
    };
    // clang-format off
    const Case cases[] = {
        { "ends inside the first record's inner opener", cutAt (27), { 1 }, true },
        { "cut 22 bytes after record 4's opener begins", cutAt (at ("Prog*Dat*>0004") + 22), { 4 }, true },
        { "a digit of record 100's opener changed", changed (at ("Prog*Dat*>0100") + 12, '9'), { 99, 100 }, false },
        { "record 7's closer damaged", changed (at ("<Prog*Dat*0007") + 3, 'x'), { 7 }, false },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        BankIndex bank;
        bank.build (typeProgram, c.stream, 8191);
        // findDamage reports the damaged IDs in order and whether the stream ends before its
        // closer.
        const auto damage = bank.findDamage();
        EXPECT_EQ (damage.unclosed, c.unclosed) << c.what;
        EXPECT_EQ (damage.ids, c.damaged) << c.what;
        // Each damaged record must be refused, and the stream left unchanged.
        for (const int id : c.damaged)
        {
            EXPECT_FALSE (bank.replaceRecord (id, payload ("New", 300))) << c.what << " id " << id;
            EXPECT_EQ (bank.getStream(), c.stream) << c.what << " id " << id;
        }

        BankIndex rebuilt;
        // buildWhole returns the damage it found, here some, and leaves an index with none.
        EXPECT_TRUE (rebuilt.buildWhole (typeProgram, Bytes (c.stream), 8191).any()) << c.what;
        EXPECT_FALSE (rebuilt.findDamage().any()) << c.what;
        for (int id = 1; id <= 120; ++id)
        {
            // Lost: a damaged record, and in a stream cut short everything after it.
            const bool lost = std::find (c.damaged.begin(), c.damaged.end(), id) != c.damaged.end() || (c.unclosed && id > c.damaged.back());
            if (lost)
                ASSERT_FALSE (rebuilt.exists (id)) << c.what << " id " << id;
            else
                ASSERT_EQ (rebuilt.getRecord (id), objects[id]) << c.what << " id " << id;
        }
        // Once rebuilt, a damaged ID is an empty slot that accepts a new record.
        for (const int id : c.damaged)
        {
            EXPECT_TRUE (rebuilt.replaceRecord (id, payload ("New", 300))) << c.what;
            EXPECT_EQ (rebuilt.getRecord (id), payload ("New", 300)) << c.what;
        }
    }

    BankIndex intact;
    // An intact bank reports no damage and keeps its stream byte for byte.
    EXPECT_FALSE (intact.buildWhole (typeProgram, Bytes (whole), 8191).any());
    EXPECT_EQ (intact.getStream(), whole);
}
