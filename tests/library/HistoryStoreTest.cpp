/*
 * Tests the history format and the on-disk store that keeps earlier versions of library objects,
 * in three layers. The first layer is the pure `history::write`, `read` and `push` functions:
 * round trips, the count bound, reading cut-short files and reading foreign bytes. The second is
 * `HistoryStore` on a folder under the test's documents: ordering, pruning by count and by total
 * bytes, and damaged, oversized or misplaced files moved aside before a new one is written. The
 * third is the hooks over the virtual instrument, where receive, read-back, import, restore and a
 * second processor each leave exactly the versions the test traces. The `record` helper gives each
 * test distinct, comparable contents.
 */
#include "support/VirtualRig.h"
#include "library/HistoryStore.h"
#include "app/TransferPanel.h"
#include "library/SysExLibrary.h"
#include "model/ObjectType.h"

#include <random>

using history::Reason;

namespace
{
// Builds the name's bytes padded with spaces to 20, then filled up to size with the fill byte, so
// record ("A", 40, 1) is 'A', 19 spaces and 20 bytes of 1; a name past 20 bytes is cut, and a size
// under 20 cuts the padding.
Bytes record (const std::string& name, int size, uint8_t fill)
{
    Bytes r (name.begin(), name.end());
    r.resize (20, ' ');
    r.resize ((size_t) size, fill);
    return r;
}

// Copies a whole file into Bytes, so a test can check that a file it wrote is still there byte for
// byte.
Bytes bytesOf (const juce::File& file)
{
    const auto block = library::readWhole (file);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

void writeFile (const juce::File& file, const Bytes& data)
{
    // An ASSERT inside a void helper ends only this helper on failure, not the calling test, so
    // later checks in the test still run.
    ASSERT_TRUE (library::writeAtomically (file, data.data(), data.size()));
}

/** Files beside the history files that say they were kept aside. */
int keptAside (const juce::File& folder)
{
    // Searches only the folder itself, not below it, and counts directories too, so a directory
    // moved aside is counted like a file.
    return folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*unreadable*").size();
}
}

//==============================================================================
TEST (HistoryFile, VersionsComeBackInOrderWithTimeReasonAndBytes)
{
    // clang-format off
    const std::vector<history::Version> versions = { { 1'700'000'000'123, Reason::restored, record ("B", 300, 2) },
                                                     { -5, Reason::imported, record ("A", 40, 1) },
                                                     { 0x7FFF'FFFF'FFFF, Reason::transmitReadBack, {} } };
    // clang-format on
    const auto parsed = history::read (history::write (typeProgram, 4096, versions), typeProgram, 4096);
    // The times cover a large value, a negative one and the largest 48-bit value, and the last
    // record is empty; all must come back unchanged.
    EXPECT_TRUE (parsed.whole);
    ASSERT_EQ (parsed.versions.size(), 3u);
    for (size_t i = 0; i < versions.size(); ++i)
    {
        EXPECT_EQ (parsed.versions[i].time, versions[i].time);
        EXPECT_EQ (parsed.versions[i].reason, versions[i].reason);
        EXPECT_EQ (parsed.versions[i].record, versions[i].record);
    }
}

TEST (HistoryFile, PushKeepsTheNewestFirstDropsTheOldestAndNeverDoublesTheNewest)
{
    std::vector<history::Version> versions;
    for (int k = 1; k <= 21; ++k)
        EXPECT_TRUE (history::push (versions, { k, Reason::received, record ("V" + std::to_string (k), 30, (uint8_t) k) }, 20));
    // Twenty-one pushes under a bound of 20 leave times 21 down to 2, so the oldest, time 1, is
    // the one dropped.
    ASSERT_EQ (versions.size(), 20u);
    EXPECT_EQ (versions.front().time, 21);
    EXPECT_EQ (versions.back().time, 2) << "the oldest goes first";

    // A record equal to the newest is refused with false and changes nothing, even though its time
    // and reason differ.
    EXPECT_FALSE (history::push (versions, { 99, Reason::written, versions.front().record }, 20));
    EXPECT_EQ (versions.front().time, 21);
    // versions[1] equals an older version, but the comparison is with the front only, so this push
    // succeeds.
    EXPECT_TRUE (history::push (versions, { 100, Reason::written, versions[1].record }, 20)) << "only the newest is compared";

    std::vector<history::Version> one;
    history::push (one, { 1, Reason::received, record ("A", 30, 1) }, 0);
    history::push (one, { 2, Reason::received, record ("B", 30, 2) }, 0);
    // Under a bound of 0 each push still leaves the one it added, so the second push replaces the
    // first.
    ASSERT_EQ (one.size(), 1u) << "a bound of nothing still keeps the newest";
    EXPECT_EQ (one.front().time, 2);
}

TEST (HistoryFile, EveryCutOfAFileGivesTheWholeVersionsBeforeTheCut)
{
    const std::vector<history::Version> versions = { { 10, Reason::received, record ("New", 24, 7) }, { 5, Reason::renamed, record ("Old", 30, 9) } };
    const auto file = history::write (typeMulti, 12, versions);
    // The end of the first version: header, entry header and its 24-byte record; the second
    // version starts here.
    const size_t firstEnd = history::HEADER_SIZE + history::ENTRY_HEADER_SIZE + 24;
    for (size_t length = 0; length < file.size(); ++length)
    {
        const auto parsed = history::read (Bytes (file.begin(), file.begin() + (long) length), typeMulti, 12);
        // A cut is whole only where it falls on a boundary: after the header alone, with no
        // versions, or right after the first version. Length 0, or any length inside an entry, is
        // not whole.
        EXPECT_EQ (parsed.whole, length == history::HEADER_SIZE || length == firstEnd) << length;
        EXPECT_EQ (parsed.versions.size(), length >= firstEnd ? 1u : 0u) << length;
    }
}

TEST (HistoryFile, ForeignDamagedAndHostileBytesGiveWhatIsWholeAndSayTheRestIsNot)
{
    const auto good = history::write (typeProgram, 7, { { 1, Reason::received, record ("A", 24, 1) } });
    auto hugeLength = good;
    hugeLength[history::HEADER_SIZE + 9] = 0x7F;   // a record of about two gigabytes in a file of fifty bytes
    // `write` produces a record one byte over the bound, but `read` must refuse it.
    auto justOverTheBound = history::write (typeProgram, 7, { { 1, Reason::received, Bytes (history::MAX_RECORD_SIZE + 1) } });
    auto badReason = good;
    // A reason byte of zero is treated as unknown here.
    badReason[history::HEADER_SIZE + 8] = 0;
    auto trailing = good;
    // One trailing byte makes the file not whole, yet the version before it is still returned (1
    // in the table below).
    trailing.push_back (0);

    const struct
    {
        const char* what;
        Bytes file;
        int type, id;
        size_t versions;
    } cases[] = {
        { "another object's file", good, typeProgram, 8, 0 },
        { "another type's file", good, typeMulti, 7, 0 },
        { "a huge declared length", hugeLength, typeProgram, 7, 0 },
        { "a length past the bound", justOverTheBound, typeProgram, 7, 0 },
        { "an unknown reason", badReason, typeProgram, 7, 0 },
        { "a stray byte at the end", trailing, typeProgram, 7, 1 },
        { "no magic", Bytes (good.begin() + 1, good.end()), typeProgram, 7, 0 },
    };
    for (const auto& c : cases)
    {
        const auto parsed = history::read (c.file, c.type, c.id);
        EXPECT_FALSE (parsed.whole) << c.what;
        EXPECT_EQ (parsed.versions.size(), c.versions) << c.what;
    }

    // A fixed seed gives the same 2000 noise inputs on every run, so a failure can be repeated.
    std::mt19937 random (7);
    for (int round = 0; round < 2000; ++round)
    {
        Bytes noise ((size_t) (random() % 200));
        for (auto& b : noise)
            b = (uint8_t) random();
        // Even rounds start with a valid header, so the reader gets past the header checks into
        // the entries.
        if (round % 2 == 0 && noise.size() >= history::HEADER_SIZE)
            std::copy (good.begin(), good.begin() + history::HEADER_SIZE, noise.begin());   // past the header too
        // No record may be longer than the input it came from, however large a length the noise
        // declares.
        for (const auto& v : history::read (noise, typeProgram, 7).versions)
            EXPECT_LE (v.record.size(), noise.size());
    }
}

//==============================================================================
class HistoryStoreTest : public LibraryTest
{
protected:
    juce::File folder() const { return documents().getChildFile ("History"); }
};

TEST_F (HistoryStoreTest, VersionsAreKeptNewestFirstWithTimeAndReason)
{
    HistoryStore store (folder());
    // The two readings of the clock bracket both keeps, so the stored times can be checked against
    // them below.
    const auto before = juce::Time::currentTimeMillis();
    EXPECT_TRUE (store.keep (typeProgram, 40, record ("First", 40, 1), Reason::received));
    EXPECT_TRUE (store.keep (typeProgram, 40, record ("Second", 40, 2), Reason::renamed));
    const auto after = juce::Time::currentTimeMillis();

    // A fresh store on the same folder has only the disk to read from.
    const auto versions = HistoryStore (folder()).versionsOf (typeProgram, 40);   // as a later run reads it
    ASSERT_EQ (versions.size(), 2u);
    EXPECT_EQ (versions[0].record, record ("Second", 40, 2));
    EXPECT_EQ (versions[0].reason, Reason::renamed);
    EXPECT_EQ (versions[1].reason, Reason::received);
    EXPECT_GE (versions[1].time, before);
    EXPECT_LE (versions[1].time, versions[0].time);
    EXPECT_LE (versions[0].time, after);
    // Another id, or another type with the same id, has no history.
    EXPECT_TRUE (store.versionsOf (typeProgram, 41).empty());
    EXPECT_TRUE (store.versionsOf (typeMulti, 40).empty());
}

TEST_F (HistoryStoreTest, TheTwentyFirstVersionPrunesTheOldestAndAnIdenticalOneIsNotKept)
{
    HistoryStore store (folder());
    for (int k = 1; k <= 21; ++k)
        store.keep (typeMulti, 3, record ("V" + std::to_string (k), 60, (uint8_t) k), Reason::received);
    // Equal to the newest ("V21", 60, 21), so it is refused although the reason differs.
    EXPECT_FALSE (store.keep (typeMulti, 3, record ("V21", 60, 21), Reason::written));

    const auto versions = store.versionsOf (typeMulti, 3);
    ASSERT_EQ (versions.size(), 20u);
    EXPECT_EQ (versions.front().record, record ("V21", 60, 21));
    EXPECT_EQ (versions.back().record, record ("V2", 60, 2));
}

TEST_F (HistoryStoreTest, TheByteBoundPrunesTheOldestAcrossObjectsButNeverTheNewestOfOne)
{
    // The size of a file with one 100-byte version, which matches the 100-byte records kept below.
    const size_t oneFile = history::write (1, 1, { { 0, Reason::received, Bytes (100) } }).size();
    // Count bound 20 and room for about five such versions, with 50 bytes to spare; the seven kept
    // below must shrink to five.
    HistoryStore store (folder(), { 20, (int64_t) (oneFile * 5 + 50) });
    for (int k = 0; k < 4; ++k)   // object 1 first: it holds the oldest versions
        store.keep (typeProgram, 1, record ("A" + std::to_string (k), 100, (uint8_t) k), Reason::received);
    // Makes object 2's times strictly later than object 1's, so object 1 holds the oldest versions
    // that pruning removes.
    juce::Thread::sleep (2);
    for (int k = 0; k < 3; ++k)
        store.keep (typeProgram, 2, record ("B" + std::to_string (k), 100, (uint8_t) k), Reason::received);

    EXPECT_LE (store.totalBytes(), (int64_t) (oneFile * 5 + 50));
    const auto one = store.versionsOf (typeProgram, 1), two = store.versionsOf (typeProgram, 2);
    EXPECT_EQ (one.size() + two.size(), 5u);
    ASSERT_FALSE (one.empty());
    // Object 1 keeps A3 and loses two older versions, so five remain in total.
    EXPECT_EQ (one.front().record, record ("A3", 100, 3)) << "the newest of the pruned object stays";
    EXPECT_EQ (two.size(), 3u) << "the newer object's versions were not the oldest";

    // Objects of one version each above the bound: nothing is pruned away entirely.
    HistoryStore tight (documents().getChildFile ("Tight"), { 20, 10 });
    // A 10-byte bound is below any single version, yet each object keeps its newest.
    tight.keep (typeProgram, 1, record ("A", 100, 1), Reason::received);
    tight.keep (typeProgram, 2, record ("B", 100, 1), Reason::received);
    EXPECT_EQ (tight.versionsOf (typeProgram, 1).size(), 1u);
    EXPECT_EQ (tight.versionsOf (typeProgram, 2).size(), 1u);
}

TEST_F (HistoryStoreTest, AnExistingHistoryCountsTowardsTheBoundInALaterRun)
{
    const size_t oneFile = history::write (1, 1, { { 0, Reason::received, Bytes (100) } }).size();
    {
        HistoryStore first (folder());
        for (int k = 0; k < 3; ++k)
            first.keep (typeProgram, 1, record ("A" + std::to_string (k), 100, (uint8_t) k), Reason::received);
    }
    // The first store is gone before this one opens. Its three versions plus one more exceed room
    // for about three, so object 1 loses its oldest.
    HistoryStore later (folder(), { 20, (int64_t) (oneFile * 3 + 50) });
    later.keep (typeProgram, 2, record ("B", 100, 1), Reason::received);
    EXPECT_EQ (later.versionsOf (typeProgram, 1).size(), 2u);
    EXPECT_EQ (later.versionsOf (typeProgram, 2).size(), 1u);
}

TEST_F (HistoryStoreTest, ADamagedOrForeignFileIsReadAsFarAsWholeAndKeptAsideBeforeANewOne)
{
    const auto valid = history::write (typeProgram, 9, { { 1, Reason::received, record ("Old", 40, 1) } });
    const struct
    {
        const char* what;
        Bytes content;
        size_t versionsRead;
    } cases[] = {
        { "cut short", Bytes (valid.begin(), valid.end() - 3), 0 },
        { "another object's", history::write (typeProgram, 10, { { 1, Reason::received, record ("X", 40, 1) } }), 0 },
        { "a whole version, then garbage",
          [&]
          {
              // A whole version followed by 20 bytes of 0xFF: the version reads, and the file is
              // still not whole.
              auto v = valid;
              v.insert (v.end(), 20, 0xFF);
              return v;
          }(),
          1 },
        { "random bytes", Bytes { 0x5A, 0x00, 0xFF, 0x13, 0x37 }, 0 },
    };
    for (const auto& c : cases)
    {
        // Each case starts from an empty folder, so keptAside counts only this case's file.
        folder().deleteRecursively();
        HistoryStore store (folder());
        // Writes the case's bytes at the path the store itself uses for program 9.
        writeFile (store.fileOf (typeProgram, 9), c.content);
        EXPECT_EQ (store.versionsOf (typeProgram, 9).size(), c.versionsRead) << c.what;

        EXPECT_TRUE (store.keep (typeProgram, 9, record ("New", 40, 2), Reason::received)) << c.what;
        // The old file is moved aside exactly once before the new one is written, and the versions
        // it still held are carried into the new file.
        EXPECT_EQ (keptAside (folder()), 1) << c.what;
        const auto versions = store.versionsOf (typeProgram, 9);
        ASSERT_EQ (versions.size(), c.versionsRead + 1) << c.what;
        EXPECT_EQ (versions.front().record, record ("New", 40, 2)) << c.what;
    }
}

TEST_F (HistoryStoreTest, AFileLargerThanAnyTheStoreWritesIsNotLoadedAndGoesAside)
{
    // A whole version, then zeros up to the size (2 GB without taking room on the disk).
    for (const juce::int64 size : { juce::int64 (2) << 20, juce::int64 (2) << 30 })
    {
        folder().deleteRecursively();
        // Count bound 1 and a 64 MiB byte bound; per the comment, files from this store stay near
        // 1 MiB.
        HistoryStore store (folder(), { 1, 64 * 1024 * 1024 });   // one version: no file beyond about 1 MiB
        const auto file = store.fileOf (typeProgram, 9);
        writeFile (file, history::write (typeProgram, 9, { { 1, Reason::received, record ("Old", 40, 1) } }));
        // Grows the valid file to the given size, so its valid start alone does not make it
        // loadable.
        ASSERT_TRUE (makeSparse (file, size));
        // Too large to be loaded at all, so not even its leading whole version is returned.
        EXPECT_TRUE (store.versionsOf (typeProgram, 9).empty()) << size;
        EXPECT_TRUE (store.keep (typeProgram, 9, record ("New", 40, 2), Reason::received)) << size;
        EXPECT_EQ (keptAside (folder()), 1) << size;
        EXPECT_EQ (store.versionsOf (typeProgram, 9).size(), 1u) << size;
    }
}

TEST_F (HistoryStoreTest, AFolderWhereAFileOrTheHistoryShouldBeLeavesTheStoreUsable)
{
    {
        HistoryStore store (folder());
        // A directory sits at the history file's path.
        ASSERT_TRUE (store.fileOf (typeProgram, 9).createDirectory());
        EXPECT_TRUE (store.versionsOf (typeProgram, 9).empty());
        EXPECT_TRUE (store.keep (typeProgram, 9, record ("New", 40, 2), Reason::received));
        // The directory is moved aside like a damaged file, and the new history takes its place.
        EXPECT_EQ (keptAside (folder()), 1);
        EXPECT_EQ (store.versionsOf (typeProgram, 9).size(), 1u);
    }
    folder().deleteRecursively();
    // A plain file sits where the history folder should be, so the store has nowhere to write.
    writeFile (folder(), { 1, 2, 3 });   // a file named as the history's folder
    HistoryStore store (folder());
    // The keep fails, and the file at that path is left in place rather than replaced.
    EXPECT_FALSE (store.keep (typeProgram, 9, record ("New", 40, 2), Reason::received));
    EXPECT_TRUE (store.versionsOf (typeProgram, 9).empty());
    EXPECT_EQ (bytesOf (folder()), (Bytes { 1, 2, 3 })) << "what was there is not replaced";
}

//==============================================================================
/** The real store over the virtual instrument: every path that replaces a library object. */
class HistoryHookTest : public VirtualRigTest
{
protected:
    // The program bank of the rig's object store, whose records the tests compare with the
    // instrument's.
    BankIndex& programs() { return store().programs.bank; }

    /** Gives the library's program another content than the instrument's, without a history entry. */
    Bytes changeInLibrary (int id)
    {
        // Flips bits of byte 30 through the bank directly, so no history entry is made for the
        // change.
        auto changed = programs().getRecord (id);
        changed[30] ^= 0x55;
        programs().replaceRecord (id, changed);
        return changed;
    }

    void receive (int first, int last)
    {
        store().transfer.startRange (typeProgram, first, last, false);
        // Pumps the message loop until the transfer ends; a timeout fails the test but returns
        // only from this helper.
        ASSERT_TRUE (pumpUntil ([this] { return ! store().transfer.isBusy(); }));
    }
};

TEST_F (HistoryHookTest, AReceiveKeepsOnlyTheObjectsItChanged)
{
    const auto mine = changeInLibrary (2);
    receive (1, 3);
    // The receive overwrote program 2 with the instrument's record.
    EXPECT_EQ (programs().getRecord (2), instrument->getRecord (typeProgram, 2));
    const auto versions = store().history.versionsOf (typeProgram, 2);
    ASSERT_EQ (versions.size(), 1u);
    // The version kept is the library's content from before the receive, tagged with the receive's
    // reason.
    EXPECT_EQ (versions[0].record, mine);
    EXPECT_EQ (versions[0].reason, Reason::received);
    EXPECT_TRUE (store().history.versionsOf (typeProgram, 1).empty()) << "an unchanged object is not kept";
    EXPECT_TRUE (store().history.versionsOf (typeProgram, 3).empty());

    // Library and instrument now match, so receiving program 2 again replaces nothing and keeps
    // nothing.
    receive (2, 2);
    EXPECT_EQ (store().history.versionsOf (typeProgram, 2).size(), 1u) << "receiving the same again keeps nothing";
}

TEST_F (HistoryHookTest, AWriteReadBackAndAnImportKeepTheObjectTheyReplace)
{
    const auto beforeReadBack = changeInLibrary (40);
    TransferPanel panel (midi());
    // The read-back after a write replaces the changed library program with the instrument's, and
    // keeps the replaced one with reason written.
    panel.follow (typeProgram, 40, Reason::written);
    ASSERT_TRUE (pumpUntil ([&panel] { return ! panel.isRunning(); }));
    auto versions = store().history.versionsOf (typeProgram, 40);
    ASSERT_EQ (versions.size(), 1u);
    EXPECT_EQ (versions[0].record, beforeReadBack);
    EXPECT_EQ (versions[0].reason, Reason::written);

    auto imported = programs().getRecord (40);
    imported[31] ^= 0x22;
    const auto file = documents().getChildFile ("one.syx");
    const auto data = syxfile::exportObjects (typeProgram, { { typeProgram, 40, imported } });
    writeFile (file, data);
    // The content just before the import, which the import should keep as the newest version.
    const auto current = programs().getRecord (40);
    ASSERT_EQ (syxlibrary::importFile (file, store()).total(), 1);
    EXPECT_EQ (programs().getRecord (40), imported);
    versions = store().history.versionsOf (typeProgram, 40);
    ASSERT_EQ (versions.size(), 2u);
    EXPECT_EQ (versions[0].record, current);
    EXPECT_EQ (versions[0].reason, Reason::imported);
}

TEST_F (HistoryHookTest, ARestorePutsTheBytesBackExactlyAndIsItselfKept)
{
    const auto original = programs().getRecord (5);
    auto edited = original;
    edited[40] ^= 1;
    // Keeps the original (imported). The next replace keeps the edited one (received), giving
    // [edited, original].
    ASSERT_TRUE (store().replaceObject (typeProgram, 5, edited, Reason::imported));
    ASSERT_TRUE (store().replaceObject (typeProgram, 5, record ("Short", 24, 3), Reason::received));   // another length too

    // Index 1 is the original. Restoring it keeps the current "Short" first with reason restored,
    // so three versions result.
    ASSERT_TRUE (store().restoreVersion (typeProgram, 5, 1));
    EXPECT_EQ (programs().getRecord (5), original);
    const auto versions = store().history.versionsOf (typeProgram, 5);
    ASSERT_EQ (versions.size(), 3u);
    EXPECT_EQ (versions[0].record, record ("Short", 24, 3));
    EXPECT_EQ (versions[0].reason, Reason::restored);

    // Only indices 0 to 2 exist.
    EXPECT_FALSE (store().restoreVersion (typeProgram, 5, 3)) << "no such version";
    // No slot exists for id 99999, and program 5 is left as restored.
    EXPECT_FALSE (store().replaceObject (typeProgram, 99999, original, Reason::received)) << "no place for it";
    EXPECT_EQ (programs().getRecord (5), original);
}

TEST_F (HistoryHookTest, EveryEditorOnTheLibraryKeepsWhatItReplacesInTheOneHistory)
{
    // Frees the rig's processor so that `owner`, made first on the library folder, becomes the one
    // that owns it.
    processor.reset();
    auto owner = std::make_unique<ArrangementProcessor> (nullptr, std::make_unique<ObjectStore> (library::folder()));
    auto second = std::make_unique<ArrangementProcessor> (nullptr, std::make_unique<ObjectStore> (library::folder()));
    ASSERT_TRUE (owner->ownsLibrary());
    ASSERT_FALSE (second->ownsLibrary());
    auto& secondStore = second->getMidi().getStore();
    auto& ownerStore = owner->getMidi().getStore();
    const auto original = ownerStore.programs.bank.getRecord (6);

    // The second processor keeps the original with reason received, then saves, so the owner can
    // reload the program bank.
    ASSERT_TRUE (secondStore.replaceObject (typeProgram, 6, record ("Second", 60, 1), Reason::received));
    second->getMidi().saveLibraryNow();
    ASSERT_EQ (ownerStore.reloadChangedBanks(), std::vector<int> { typeProgram });
    // The owner replaces the reloaded "Second" and keeps it with reason written.
    ASSERT_TRUE (ownerStore.replaceObject (typeProgram, 6, record ("Owner", 60, 1), Reason::written));

    // Read through the second store, the history holds both processors' versions, so they share
    // one history on disk.
    const auto versions = secondStore.history.versionsOf (typeProgram, 6);
    ASSERT_EQ (versions.size(), 2u);
    EXPECT_EQ (versions[0].record, record ("Second", 60, 1));
    EXPECT_EQ (versions[0].reason, Reason::written);
    EXPECT_EQ (versions[1].record, original);
    EXPECT_EQ (versions[1].reason, Reason::received);
}
