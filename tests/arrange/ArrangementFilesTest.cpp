/*
 * Exercises the arrangement file formats: the base-128 length numbers and tag search they rest on,
 * the library file of length-prefixed entries, the VST program and bank images, and the save and
 * open dialog's naming rule. Helpers at the top build single-arrangement blocks and a three-entry
 * library that most library tests encode, damage and decode again. The library tests check the
 * exact byte layout and also how reading stops at the last whole entry. A seeded loop feeds cut
 * and scrambled copies to each decoder. The last fixture connects a processor, so a bank image can
 * be made from its live state and restored into it.
 */
#include "support/Fixtures.h"
#include "support/Mouse.h"
#include "arrange/ArrangementFiles.h"
#include "browse/FileDialog.h"
#include "library/LibraryFiles.h"

#include <random>

namespace
{
// Each int gives exactly one byte, so callers pass values from 0 to 255 only; anything larger
// would lose its high bits.
juce::MemoryBlock bytesOf (std::initializer_list<int> values)
{
    juce::MemoryBlock b;
    for (const int v : values)
        b.append (&v, 1);   // little-endian: the low byte
    return b;
}

// Puts a fresh record with the given name and channel-0 program into the single-arrangement block
// format, which is the state that library entries carry.
juce::MemoryBlock singleBlock (const juce::String& name, int program)
{
    ArrangementRecord record;
    record.setName (name);
    record.setProgram (0, program);
    return arrfiles::singleBlock (record);
}

// The layout and damage tests below rely on these sizes: each entry is 627 bytes, so the library
// is 10 + 3 × (10 + 627) = 1921 bytes.
arrfiles::Library threeEntries()
{
    return { arrfiles::buildEntry ("Piano", singleBlock ("Piano", 1)), arrfiles::buildEntry ("Organ", singleBlock ("Organ", 119)),
             arrfiles::buildEntry ("Strings", singleBlock ("Strings", 300)) };
}
}

// Lengths take ten bytes of seven bits each, lowest group first. 16384 is 128 × 128, so only the
// third byte is 1. 627 is 4 × 128 + 115, giving 0x73 and then 0x04. When fewer than ten bytes are
// left from the offset, the result is 0 rather than a value.
TEST (LibraryNumbers, TenBytesLittleEndianBase128)
{
    EXPECT_EQ (arrfiles::encodeLength (16384), bytesOf ({ 0, 0, 1, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (arrfiles::decodeLength (arrfiles::encodeLength (16384), 0), 16384u);
    EXPECT_EQ (arrfiles::encodeLength (627), bytesOf ({ 0x73, 0x04, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (arrfiles::decodeLength (bytesOf ({ 1, 2, 3 }), 0), 0u);          // fewer than ten bytes
    EXPECT_EQ (arrfiles::decodeLength (arrfiles::encodeLength (5), 1), 0u);     // runs past the end
    EXPECT_EQ (arrfiles::decodeLength (arrfiles::encodeLength (5), 400), 0u);   // starts past the end
}

// The offset is returned only when the whole tag lies inside the data and starts before the limit.
// With limit 2, the match at offset 2 is refused. A tag cut off by the end of the data is not
// found at all.
TEST (LibraryNumbers, FindTagOnlyWhollyInsideAndBeforeTheLimit)
{
    juce::MemoryBlock data ("xxZK7PluginBank", 15);
    EXPECT_EQ (arrfiles::findTag ("ZK7PluginBank", data, 200), 2);
    EXPECT_EQ (arrfiles::findTag ("ZK7PluginBank", data, 2), -1);
    EXPECT_EQ (arrfiles::findTag ("ZK7PluginBank", juce::MemoryBlock ("xxZK7Plugin", 11), 200), -1);
}

TEST (ArrangementLibrary, ThreeEntriesLayout)
{
    const auto content = arrfiles::encodeLibrary (threeEntries());
    ASSERT_EQ (content.getSize(), 1921u);
    // The first ten bytes hold the entry count. The next ten hold the first entry's length, 627.
    EXPECT_EQ (juce::MemoryBlock (content.getData(), 10), arrfiles::encodeLength (3));
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (content.getData()) + 10, 10), bytesOf ({ 0x73, 0x04, 0, 0, 0, 0, 0, 0, 0, 0 }));

    const auto entries = arrfiles::decodeLibrary (content);
    ASSERT_TRUE (entries.has_value());
    ASSERT_EQ (entries->size(), 3);
    EXPECT_EQ (arrfiles::entryName ((*entries)[1], "x"), "Organ");
    EXPECT_EQ (arrfiles::entryState ((*entries)[2]), singleBlock ("Strings", 300));
}

TEST (ArrangementLibrary, NamesDropControlAndHighBytesAndTrailingBlanks)
{
    struct Case
    {
        const char* stored;
        const char* shown;
    };
    // Stored names keep printable characters only. Tabs, control bytes and bytes such as 0xE9 are
    // dropped rather than replaced, and then trailing spaces are trimmed. An empty name reads back
    // as empty, not as the fallback.
    for (const auto& c :
         { Case { "Piano", "Piano" }, Case { "Piano   ", "Piano" }, Case { "Pi\tano\x01", "Piano" }, Case { "Caf\xe9 Set", "Caf Set" }, Case { "", "" } })
    {
        auto entry = arrfiles::buildEntry ({}, singleBlock ("x", 1));
        entry.copyFrom (c.stored, 0, std::strlen (c.stored));
        EXPECT_EQ (arrfiles::entryName (entry, "fallback"), c.shown) << c.stored;
    }
    // A block one byte short of the 300-byte head that comes before an entry's state has no name
    // to read, so the fallback is returned.
    EXPECT_EQ (arrfiles::entryName (juce::MemoryBlock (299, true), "fallback"), "fallback");

    auto entry = arrfiles::buildEntry ("A long old name", singleBlock ("x", 1));
    arrfiles::renameEntry (entry, "New");
    EXPECT_EQ (arrfiles::entryName (entry, {}), "New");
    // The name is rewritten in place, so the entry keeps its 627 bytes whatever the length of the
    // old name.
    EXPECT_EQ (entry.getSize(), 627u);
}

TEST (ArrangementLibrary, AnEntryNamesTheArrangementItCarries)
{
    // Reads the name stored in the arrangement record that the entry carries, with its space
    // padding trimmed.
    const auto recordName = [] (const juce::MemoryBlock& entry) { return arrfiles::recordOfSingleBlock (arrfiles::entryState (entry))->getName().trimEnd(); };

    // Building an entry also writes the entry name into the carried record, replacing the block's
    // own "EDM".
    auto entry = arrfiles::buildEntry ("Live Set A", singleBlock ("EDM", 1));
    EXPECT_EQ (recordName (entry), "Live Set A");
    arrfiles::renameEntry (entry, "Encore");
    EXPECT_EQ (recordName (entry), "Encore");
    EXPECT_EQ (arrfiles::recordOfSingleBlock (arrfiles::entryState (entry))->getProgram (0), 1);   // only the name changed

    // A library written before entries named their records still exports under the entry's name.
    auto stale = arrfiles::buildEntry ("EDM", singleBlock ("EDM", 1));
    // Only the entry's name bytes are overwritten, so the record inside still says "EDM". Reading
    // the library then names the record after the entry.
    stale.copyFrom ("Live Set A", 0, 10);
    const auto read = arrfiles::readArrangements (arrfiles::encodeLibrary ({ stale }), ".zk7arrlib");
    ASSERT_EQ (read->size(), 1u);
    EXPECT_EQ (read->front().name, "Live Set A");
    EXPECT_EQ (read->front().record.getName().trimEnd(), "Live Set A");
}

TEST (ArrangementLibrary, AnExportedLibraryIsTheFileTheManagerSaves)
{
    // Entries as the library manager makes them (added, then one renamed), saved as it saves them.
    arrfiles::Library entries { arrfiles::buildEntry ("Live Set A", singleBlock ("EDM", 12)), arrfiles::buildEntry ("Untitled", singleBlock ("EDM", 40)) };
    // getReference edits the entry held in the array itself, not a copy.
    arrfiles::renameEntry (entries.getReference (1), "Encore");
    const auto saved = arrfiles::encodeLibrary (entries);

    const auto read = arrfiles::readArrangements (saved, ".zk7arrlib");
    // Reading a library and encoding it again gives back exactly the bytes that encodeLibrary
    // wrote.
    EXPECT_EQ (arrfiles::encodeAs (*read, ".zk7arrlib"), saved);

    // The VST forms carry the same names.
    const auto bank = arrfiles::readArrangements (*arrfiles::encodeAs (*read, ".FXB"), ".fxb");
    ASSERT_EQ (bank->size(), 64u);
    EXPECT_EQ ((*bank)[0].name, "Live Set A");
    EXPECT_EQ ((*bank)[1].name, "Encore");
    EXPECT_EQ ((*bank)[1].record.getProgram (0), 40);
    EXPECT_EQ (arrfiles::readArrangements (*arrfiles::encodeAs (*read, ".fxp"), ".fxp")->front().name, "Live Set A");
    // An unknown extension, or an empty list of arrangements, gives no image.
    EXPECT_FALSE (arrfiles::encodeAs (*read, ".txt").has_value());
    EXPECT_FALSE (arrfiles::encodeAs ({}, ".fxb").has_value());
}

TEST (ArrangementLibrary, HostileFilesStopAtTheLastWholeEntry)
{
    const auto good = arrfiles::encodeLibrary (threeEntries());

    EXPECT_TRUE (arrfiles::libraryIsWhole (good));

    // Each damaged form is read as far as it is whole, and known not to be whole (so it is kept aside).
    auto truncated = good;
    // The cut leaves 1821 bytes. That is past the end of the second entry at 10 + 2 × 637 = 1284,
    // but short of the end of the third.
    truncated.setSize (1921 - 100);   // the third entry is cut short
    EXPECT_EQ (arrfiles::decodeLibrary (truncated)->size(), 2);
    EXPECT_FALSE (arrfiles::libraryIsWhole (truncated));

    auto hugeCount = good;
    // The count claims 2^30 entries, far more than the data holds. Reading stops when the data
    // runs out after three entries.
    hugeCount.copyFrom (arrfiles::encodeLength (1u << 30).getData(), 0, 10);
    EXPECT_EQ (arrfiles::decodeLibrary (hugeCount)->size(), 3);
    EXPECT_FALSE (arrfiles::libraryIsWhole (hugeCount));

    auto hugeLength = good;
    // Ten 0x7F bytes make the first length far larger than the file, so not even the first entry
    // is taken.
    hugeLength.copyFrom (bytesOf ({ 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F }).getData(), 10, 10);
    EXPECT_EQ (arrfiles::decodeLibrary (hugeLength)->size(), 0);
    EXPECT_FALSE (arrfiles::libraryIsWhole (hugeLength));

    // 16 bytes flipped at the start of the second entry's state block: count, length, entry, length, header.
    auto damagedArrangement = good;
    // The offset adds the 10-byte count, the 10-byte length, the 627-byte first entry, the second
    // entry's length, and the 300-byte head of the second entry.
    const size_t secondState = 10 + 10 + 627 + 10 + 300;
    for (size_t k = secondState; k < secondState + 16; ++k)
        damagedArrangement[k] = (char) ~damagedArrangement[k];
    // The raw entries still split correctly. readArrangements, however, drops the entry whose
    // state block no longer parses.
    EXPECT_EQ (arrfiles::decodeLibrary (damagedArrangement)->size(), 3);
    EXPECT_EQ (arrfiles::readArrangements (damagedArrangement, arrfiles::libraryExtension())->size(), 2u);
    EXPECT_FALSE (arrfiles::libraryIsWhole (damagedArrangement));

    auto trailing = good;
    // Any bytes after the last counted entry make the file not whole, even though every entry
    // still reads.
    trailing.append ("tail", 4);
    EXPECT_EQ (arrfiles::decodeLibrary (trailing)->size(), 3);
    EXPECT_FALSE (arrfiles::libraryIsWhole (trailing));

    // Four zero-length entries are accepted. Each has no name, so the fallback is used, and each
    // has an empty state.
    auto zeroLengths = arrfiles::encodeLength (4);
    for (int i = 0; i < 4; ++i)
        zeroLengths.append (arrfiles::encodeLength (0).getData(), 10);
    const auto empties = arrfiles::decodeLibrary (zeroLengths);
    ASSERT_EQ (empties->size(), 4);
    EXPECT_EQ (arrfiles::entryName ((*empties)[0], "Untitled"), "Untitled");
    EXPECT_EQ (arrfiles::entryState ((*empties)[0]).getSize(), 0u);

    // Both blocks are zero-filled, so their count decodes as 0 and no library is returned.
    EXPECT_FALSE (arrfiles::decodeLibrary (juce::MemoryBlock (11, true)).has_value());   // too short
    EXPECT_FALSE (arrfiles::decodeLibrary (juce::MemoryBlock (40, true)).has_value());   // counts no entry
}

TEST (ArrangementLibrary, SeededMutationsNeverReadPastTheEnd)
{
    const auto seeds = { arrfiles::encodeLibrary (threeEntries()), arrfiles::encodeBank (juce::MemoryBlock (19223, true)),
                         arrfiles::encodeProgram (ArrangementRecord()) };
    // The fixed seed makes every run feed the same mutations.
    std::mt19937 random (7);
    for (const auto& seed : seeds)
        for (int round = 0; round < 400; ++round)
        {
            auto data = seed;
            // Each round cuts the seed to a random length from 0 up to its full size, then
            // overwrites up to eight random bytes.
            data.setSize (std::uniform_int_distribution<size_t> (0, seed.getSize()) (random));
            for (int flips = 0; flips < 8 && data.getSize() > 0; ++flips)
                data[std::uniform_int_distribution<size_t> (0, data.getSize() - 1) (random)] = (char) random();
            if (const auto entries = arrfiles::decodeLibrary (data))
                for (const auto& entry : *entries)
                {
                    // No decoded entry may be larger than the data it came from.
                    EXPECT_LE (entry.getSize(), data.getSize());
                    arrfiles::entryName (entry, {});
                    arrfiles::entryState (entry);
                }
            if (const auto block = arrfiles::decodeBank (data))
            {
                // Any bank image that decodes must yield at least a full bank state block.
                EXPECT_GE (block->getSize(), (size_t) ArrangementProcessor::BANK_BLOCK_SIZE);
            }
            arrfiles::decodeProgram (data);
        }
}

//==============================================================================
TEST (VstFiles, ProgramFileLayoutAndRoundTrip)
{
    auto record = ArrangementRecord::defaultRecord (0);
    record.setName ("Jazz Trio On A Friday Night");
    record.setProgram (5, 777);
    const auto image = arrfiles::encodeProgram (record);
    ASSERT_EQ (image.getSize(), (size_t) arrfiles::FXP_SIZE);
    // The image starts with the "CcnK" magic, and the program chunk tag sits at offset 8. The name
    // field at offset 28 holds 23 characters followed by a zero at 51, so the longer name is cut.
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (image.getData()), 4), "CcnK");
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (image.getData()) + 8, 4), "FPCh");
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (image.getData()) + 28, 23), "Jazz Trio On A Friday N");
    EXPECT_EQ (image[51], 0);
    // The single block starts at offset 60. Its 27-byte tag ends at 87, where the 300-byte record
    // begins.
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (image.getData()) + 60, 17), "ZK7PluginSettings");
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (image.getData()) + 87, 300), record.getBytes());   // the record from offset 87

    const auto back = arrfiles::decodeProgram (image);
    ASSERT_TRUE (back.has_value());
    EXPECT_EQ (back->getBytes(), record.getBytes());

    auto untagged = image;
    // Breaking the first byte of the embedded tag makes the image unreadable, and so does dropping
    // its last byte.
    untagged[60] = 'X';
    EXPECT_FALSE (arrfiles::decodeProgram (untagged).has_value());
    auto shortChunk = image;
    shortChunk.setSize (image.getSize() - 1);
    EXPECT_FALSE (arrfiles::decodeProgram (shortChunk).has_value());
}

//==============================================================================
TEST (FileDialogTest, KindsTitlesPatternsAndTheExtensionRule)
{
    FileDialog files;
    juce::File answer;
    // The static hook makes every run return whatever file the test has put in answer. It is
    // cleared at the end so that later tests are not affected.
    FileDialog::answer = [&answer] (int, int, const juce::String&) { return answer; };

    struct Case
    {
        const char* typed;
        const char* chosen;
    };
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // Saving a library appends ".zk7arrlib" unless the typed name already ends in it or in ".fxb".
    // Any other extension is kept, with the library extension added after it.
    for (const auto& c : { Case { "mine", "mine.zk7arrlib" }, Case { "mine.zk7arrlib", "mine.zk7arrlib" }, Case { "mine.x", "mine.x.zk7arrlib" },
                           Case { "mine.fxb", "mine.fxb" } })
    {
        answer = folder.getChildFile (c.typed);
        ASSERT_TRUE (files.run (FileDialog::SAVE, FileDialog::SAVE_LIBRARY, "Untitled"));
        EXPECT_EQ (files.getChosenFile(), folder.getChildFile (c.chosen)) << c.typed;
    }
    EXPECT_EQ (files.getTitle(), "Save Arrangements");

    answer = folder.getChildFile ("open.x");
    ASSERT_TRUE (files.run (FileDialog::OPEN, FileDialog::LOAD_LIBRARY, {}));
    EXPECT_EQ (files.getChosenFile(), folder.getChildFile ("open.x"));   // opening never renames
    EXPECT_EQ (files.getTitle(), "Load Arrangements");
    EXPECT_EQ (files.getPatterns(), juce::StringArray ("*.zk7arrlib"));

    // An empty file counts as a cancel: run returns false and the chosen file keeps its last
    // value. The title still follows the new kind.
    answer = juce::File();   // cancelled: the previous choice stays
    EXPECT_FALSE (files.run (FileDialog::OPEN, FileDialog::LOAD_PROGRAM, {}));
    EXPECT_EQ (files.getChosenFile(), folder.getChildFile ("open.x"));
    EXPECT_EQ (files.getTitle(), "Load VST Program");
    FileDialog::answer = nullptr;

    // The dialogs start in the library folder, whatever folder the program was started from.
    EXPECT_EQ (FileDialog::startLocation ("Untitled"), library::folder().getChildFile ("Untitled"));
    EXPECT_EQ (FileDialog::startLocation ({}), library::folder());
}

//==============================================================================
class VstBankTest : public ConnectedTest
{};

TEST_F (VstBankTest, BankFileRestoresAll64Arrangements)
{
    // Gives every slot its own name, so each restored name shows which slot it came from.
    for (int i = 0; i < ARRANGEMENT_COUNT; ++i)
        processor->getBank().setRecordName (i, "Arrangement " + juce::String (i + 1));
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    const auto image = arrfiles::encodeBank (block);
    // An FXB image always has the fixed size, with the bank chunk tag at offset 8.
    ASSERT_EQ (image.getSize(), (size_t) arrfiles::FXB_SIZE);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (image.getData()) + 8, 4), "FBCh");

    for (int i = 0; i < ARRANGEMENT_COUNT; ++i)
        processor->getBank().setRecordName (i, "gone");
    const auto chunk = arrfiles::decodeBank (image);
    ASSERT_TRUE (chunk.has_value());
    processor->setStateInformation (chunk->getData(), (int) chunk->getSize());
    for (int i = 0; i < ARRANGEMENT_COUNT; ++i)
        EXPECT_EQ (processor->getBank().getRecordName (i).trimEnd(), "Arrangement " + juce::String (i + 1));

    auto shortChunk = image;
    shortChunk.setSize (image.getSize() - 1);
    EXPECT_FALSE (arrfiles::decodeBank (shortChunk).has_value());
}
