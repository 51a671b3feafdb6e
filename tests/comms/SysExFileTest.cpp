/*
 * Tests that .syx files written by syxfile::exportObjects parse back into the same objects, and
 * that syxfile::parse also reads the instrument's own object-transfer replies and files of the
 * previous release. Malformed files must give no objects and a one-line error. The library tests
 * export an edited range from one ObjectStore to a file and import it into another. They also
 * check that a failed import leaves the target's banks unchanged. objectsOf and transferReplies
 * build every input from the factory banks.
 */
#include "support/FactoryFiles.h"
#include "comms/EditBufferMessages.h"
#include "comms/SysExFile.h"
#include "library/SysExLibrary.h"
#include "model/ProgramRecord.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace
{
// Collects the existing factory records of a type whose IDs lie in first..last inclusive, in the
// order listIds returns them; the result is empty when no ID falls in the range.
std::vector<syxfile::Object> objectsOf (int type, int first, int last)
{
    const auto bank = factoryIndex (type);
    std::vector<syxfile::Object> objects;
    for (const int id : bank.listIds (BankIndex::LIST_EXISTING, 0))
        if (id >= first && id <= last)
            objects.push_back ({ type, id, bank.getRecord (id) });
    return objects;
}

/** What the instrument answers to an object read: the info with the name, then the data in slices. */
Bytes transferReplies (int type, int id, const Bytes& record, int sliceSize)
{
    // Common prefix of every reply: F0, maker, product, fixed header, a zero, the object command,
    // the sub-command and a zero, then type and ID as two bytes each, low byte first.
    auto header = [&] (uint8_t sub)
    {
        Bytes r { 0xF0, protocol::MANUFACTURER_ID, protocol::PRODUCT_CODE, protocol::HEADER_FIXED, 0, protocol::CMD_OBJECT, sub, 0 };
        protocol::putLowFirst (r, type, 2);
        protocol::putLowFirst (r, id, 2);
        return r;
    };
    auto file = header (protocol::SUB_INFO);
    // The info reply carries the record length in three bytes, a zero, and the first 20 record
    // bytes masked to 7 bits so they stay valid SysEx data; the record must therefore hold at
    // least 20 bytes.
    protocol::putLowFirst (file, (int) record.size(), 3);
    file.push_back (0);
    for (int i = 0; i < 20; ++i)
        file.push_back ((uint8_t) (record[(size_t) i] & 0x7F));
    file.push_back (protocol::SYSEX_END);
    // One data reply per slice, each with its offset and length in three bytes, all but the last
    // byte of pack's output, two zeros and F7; a 250-byte record with sliceSize 100 gives slices
    // at offsets 0, 100 and 200 with lengths 100, 100 and 50.
    for (int offset = 0; offset < (int) record.size(); offset += sliceSize)
    {
        const int length = std::min (sliceSize, (int) record.size() - offset);
        auto slice = header (protocol::SUB_DATA);
        protocol::putLowFirst (slice, offset, 3);
        protocol::putLowFirst (slice, length, 3);
        const auto packed = protocol::pack (bytes::slice (record, offset, length));
        slice.insert (slice.end(), packed.begin(), packed.end() - 1);
        slice.insert (slice.end(), { 0, 0, protocol::SYSEX_END });
        bytes::append (file, slice);
    }
    return file;
}
}

// Every factory program and multi from ID 1 to 8191, more than 40 of each, must survive export and
// parse with the same type, the same ID and the same bytes, in the same order.
TEST (SysExFile, ProgramsAndMultisComeBackByteForByte)
{
    for (const int type : { typeProgram, typeMulti })
    {
        const auto objects = objectsOf (type, 1, 8191);
        ASSERT_GT (objects.size(), 40u) << type;
        const auto parsed = syxfile::parse (syxfile::exportObjects (type, objects));
        ASSERT_EQ (parsed.error, "") << type;
        ASSERT_EQ (parsed.objects.size(), objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
        {
            EXPECT_EQ (parsed.objects[i].type, type);
            EXPECT_EQ (parsed.objects[i].id, objects[i].id);
            EXPECT_EQ (parsed.objects[i].record, objects[i].record) << "ID " << objects[i].id;
        }
    }
}

// One exported program must equal the edit-buffer messages for buffer 0 followed by a store to ID
// 40 that carries the record's first 20 bytes as its printable name; FX chains export as nothing
// at all.
TEST (SysExFile, AnExportedObjectIsWhatTheWriteDialogSends)
{
    const auto objects = objectsOf (typeProgram, 40, 40);
    ASSERT_EQ (objects.size(), 1u);
    Bytes expected;
    for (const auto& m : editbuffer::programMessages (0, objects[0].record))
        bytes::append (expected, m);
    bytes::append (expected, protocol::storeWithName (protocol::CMD_PROGRAM, 40, 0, bytes::printable (objects[0].record, 0, 20)));
    EXPECT_EQ (syxfile::exportObjects (typeProgram, objects), expected);
    EXPECT_TRUE (syxfile::exportObjects (typeFxChain, objectsOf (typeFxChain, 1, 3)).empty()) << "only programs and multis";
}

// Slices of 100 bytes split each chain into several data replies, while the identity reply and the
// trailing info request must be skipped without adding objects or an error.
TEST (SysExFile, TheInstrumentsObjectRepliesAreRead)
{
    const auto chains = objectsOf (typeFxChain, 1, 2);
    ASSERT_EQ (chains.size(), 2u);
    Bytes file = { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x07, 0x46, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 };   // an identity reply
    for (const auto& chain : chains)
        bytes::append (file, transferReplies (typeFxChain, chain.id, chain.record, 100));
    bytes::append (file, protocol::objectInfoRequest (typeFxChain, 9));   // a request among them changes nothing
    const auto parsed = syxfile::parse (file);
    ASSERT_EQ (parsed.error, "");
    ASSERT_EQ (parsed.objects.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (parsed.objects[i].type, typeFxChain);
        EXPECT_EQ (parsed.objects[i].id, chains[i].id);
        EXPECT_EQ (parsed.objects[i].record, chains[i].record);
    }
}

// The good file is parsed first and must give three objects, so a failure in any case below comes
// from its damage and not from the base file.
TEST (SysExFile, HostileFilesGiveOneLineAndNoObject)
{
    const auto programs = objectsOf (typeProgram, 1, 3);
    const auto good = syxfile::exportObjects (typeProgram, programs);
    ASSERT_EQ (syxfile::parse (good).objects.size(), 3u);

    Bytes noEnd = good;
    noEnd.pop_back();
    Bytes huge { 0xF0, protocol::MANUFACTURER_ID, protocol::PRODUCT_CODE, protocol::HEADER_FIXED, 0, protocol::CMD_PROGRAM };
    // 10 << 20 is 10,485,760 bytes of 0x11 inside a single message.
    huge.resize (10u << 20, 0x11);
    huge.push_back (0xF7);
    const Bytes foreign { 0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7 };
    Bytes foreignAfterGood = good;
    bytes::append (foreignAfterGood, foreign);
    // The last program without its store message, and a store without its object.
    const Bytes truncatedObject (good.begin(), good.end() - (long) protocol::storeWithName (protocol::CMD_PROGRAM, 3, 0, "").size());
    const auto storeAlone = protocol::storeWithName (protocol::CMD_PROGRAM, 5, 0, "Lonely");
    Bytes cutInside (good.begin(), good.begin() + 900);
    cutInside.push_back (0xF0);
    Bytes textFile;
    bytes::append (textFile, std::string ("This is not SysEx\n"));
    const auto chain = objectsOf (typeFxChain, 1, 1)[0];
    auto slices = transferReplies (typeFxChain, chain.id, chain.record, 200);
    // Keeps the replies up to the first F0 at or after the midpoint, so the later slices of the
    // chain never arrive.
    const Bytes sliceMissing (slices.begin(), std::find (slices.begin() + (long) (slices.size() / 2), slices.end(), 0xF0));
    Bytes noInfo = slices;
    // Erases everything before the second F0, which drops the leading info reply and keeps only
    // the slices.
    noInfo.erase (noInfo.begin(), std::find (noInfo.begin() + 1, noInfo.end(), 0xF0));
    const auto badId = protocol::storeWithName (protocol::CMD_PROGRAM, 0, 0, "Zero");
    // A complete program body paired with a store to ID 0, which parse must refuse.
    Bytes storedAtZero (truncatedObject);
    bytes::append (storedAtZero, badId);
    Bytes layerFirst;
    // Keeps only the edit-buffer messages whose byte 9 is non-zero, which per the case label
    // leaves the layers without their first block.
    for (const auto& m : editbuffer::programMessages (0, programs[0].record))
        if (m[9] != 0)
            bytes::append (layerFirst, m);

    // clang-format off
    const std::pair<const char*, Bytes> cases[] = {
        { "empty", {} },
        { "no F7 at the end", noEnd },
        { "a message of 10 MB", huge },
        { "another maker's message", foreign },
        { "another maker's message after good ones", foreignAfterGood },
        { "an object without its store message", truncatedObject },
        { "a store message without its object", storeAlone },
        { "a message cut by the next", cutInside },
        { "a text file", textFile },
        { "an object's slices cut short", sliceMissing },
        { "slices without their info", noInfo },
        { "stored under ID 0", storedAtZero },
        { "layers without the first block", layerFirst },
    };
    // clang-format on
    for (const auto& [what, file] : cases)
    {
        // Each case must give no objects and a non-empty error with no newline in it, so the error
        // fits on one line.
        const auto parsed = syxfile::parse (file);
        EXPECT_TRUE (parsed.objects.empty()) << what;
        EXPECT_FALSE (parsed.error.empty()) << what;
        EXPECT_EQ (parsed.error.find ('\n'), std::string::npos) << what;
    }
}

namespace
{
/** A library folder's store with its banks loaded (the factory banks where the folder has none). */
std::unique_ptr<ObjectStore> storeIn (const juce::File& folder)
{
    // loadBanks runs before the store is returned, so callers always get a store with its banks
    // loaded.
    auto store = std::make_unique<ObjectStore> (folder);
    store->loadBanks();
    return store;
}
}

// folder resolves a name under the fixture's documents folder, so "A" and "B" are separate
// libraries.
class SysExLibraryTest : public LibraryTest
{
protected:
    juce::File folder (const char* name) const { return documents().getChildFile (name); }
};

// Programs 3 and 5 are edited in library A, IDs 2 to 6 are exported, and the file is imported into
// B. IDs 2 to 6 of B must then match A, with the two edits, while 1 and 7 keep the factory
// records.
TEST_F (SysExLibraryTest, EditedProgramsGoOutAndComeBackIntoAnotherLibrary)
{
    auto source = storeIn (folder ("A"));
    auto& programs = source->programs.bank;
    // Two programs changed where the factory has them: their names and a layer's level.
    for (const int id : { 3, 5 })
    {
        auto record = programs.getRecord (id);
        const std::string name = "Edited " + std::to_string (id);
        // The name area is first filled with spaces, so the 8-character "Edited 3" is stored
        // padded to 20 bytes and getName returns it with 12 trailing spaces.
        std::fill (record.begin(), record.begin() + 20, ' ');
        std::copy (name.begin(), name.end(), record.begin());
        // XOR with 0x05 always changes the layer level, so the record differs from the factory
        // one; the check before the import confirms that B still holds the factory record.
        record[(size_t) program::layerOffset (0) + program::layer::LEVEL] ^= 0x05;
        programs.replaceRecord (id, record);
    }
    const auto file = documents().getChildFile ("out.syx");
    const auto exported = syxlibrary::exportRange (*source, typeProgram, 2, 6, file);
    ASSERT_EQ (exported.error, "");
    EXPECT_EQ (exported.count, 5);

    auto target = storeIn (folder ("B"));
    ASSERT_NE (target->programs.bank.getRecord (3), programs.getRecord (3));
    const auto imported = syxlibrary::importFile (file, *target);
    ASSERT_EQ (imported.error, "");
    EXPECT_EQ (imported.summary(), "5 programs taken");
    for (int id = 1; id <= 7; ++id)
        EXPECT_EQ (target->programs.bank.getRecord (id), id >= 2 && id <= 6 ? programs.getRecord (id) : factoryIndex (typeProgram).getRecord (id)) << id;
    EXPECT_EQ (target->programs.getName (3), "Edited 3            ");
}

// A file cut 40 bytes short must import nothing and leave B's multi stream byte-equal. A missing
// file, an FX chain export and an empty ID range must each give an error.
TEST_F (SysExLibraryTest, ABrokenFileLeavesTheLibraryAsItWas)
{
    const auto file = documents().getChildFile ("broken.syx");
    auto source = storeIn (folder ("A"));
    ASSERT_EQ (syxlibrary::exportRange (*source, typeMulti, 1, 3, file).error, "");
    juce::MemoryBlock whole;
    ASSERT_TRUE (file.loadFileAsData (whole));
    file.replaceWithData (whole.getData(), whole.getSize() - 40);   // cut inside the last multi

    auto target = storeIn (folder ("B"));
    const auto before = target->multis.bank.getStream();
    const auto imported = syxlibrary::importFile (file, *target);
    EXPECT_NE (imported.error, "");
    EXPECT_EQ (imported.total(), 0);
    EXPECT_EQ (target->multis.bank.getStream(), before);
    EXPECT_NE (syxlibrary::importFile (documents().getChildFile ("missing.syx"), *target).error, "");
    EXPECT_NE (syxlibrary::exportRange (*source, typeFxChain, 1, 3, file).error, "") << "FX chains are not written as .syx";
    EXPECT_NE (syxlibrary::exportRange (*source, typeProgram, 8000, 8001, file).error, "") << "nothing in the range";
}

TEST (SysExFile, FilesOfThePreviousReleaseStillImport)
{
    // The previous release wrote block 0 as the record's first bytes packed from byte 12, with no name
    // before them (program: bytes 0..248; multi: bytes 0..67); every later block as today.
    for (const int type : { typeProgram, typeMulti })
    {
        const auto object = objectsOf (type, 40, 40).front();
        const bool isProgram = type == typeProgram;
        const uint8_t command = isProgram ? 0x02 : 0x0B;
        // The old release's header bytes are kept exactly as that release wrote them; 0x02 selects
        // the program command and 0x0B the multi command.
        Bytes file { 0xF0, 0x07, 0x46, 0x01, 0x00, command, 0, 0, 0, 0, 0, 0x01 };
        bytes::append (file, protocol::pack (bytes::slice (object.record, 0, isProgram ? 249 : 68)));
        const auto today = isProgram ? editbuffer::programMessages (0, object.record) : editbuffer::multiMessages (object.record);
        // Today's messages after block 0 (and the program's block 2, which the earlier block 0 held).
        for (size_t i = isProgram ? 2 : 1; i < today.size(); ++i)
            bytes::append (file, today[i]);
        // Stores under ID 4100 rather than the object's own ID 40, so the parsed ID must come from
        // the store message.
        bytes::append (file, protocol::storeWithName (command, 4100, 0, "Old Export"));

        const auto parsed = syxfile::parse (file);
        ASSERT_EQ (parsed.error, "") << type;
        ASSERT_EQ (parsed.objects.size(), 1u);
        EXPECT_EQ (parsed.objects[0].id, 4100);
        // The record must equal the factory record, so the old block 0 has to be unpacked into the
        // same bytes that today's messages carry.
        EXPECT_EQ (parsed.objects[0].record, object.record) << type;
    }
}
