/*
 * These tests cover ObjectStore, which loads each object type's bank from a library folder and
 * falls back to the factory bank where there is no usable file. It saves the banks back into that
 * folder. A bank file it cannot read fully is moved aside under an "(unreadable …" name instead of
 * being written over, and the reason is held in getFileTroubles() until a save clears it. Later
 * fixtures put a second store, and the command-line tool in child processes, on the same folder.
 * They check that a save merges with what is on disk and that reloadChangedBanks() takes up banks
 * written elsewhere. They also check that a folder-wide SaveLock lets only one save run at a time.
 */
#include "support/Fixtures.h"
#include "support/FactoryFiles.h"
#include "library/LibraryFiles.h"
#include "comms/SysExFile.h"
#include "comms/ObjectStore.h"
#include "model/BankWriter.h"

namespace
{
// Builds a record whose first 20 bytes are the name padded with spaces, which getName returns
// padded, and fills the rest up to size with 0x21. For example, "My Arp" becomes "My Arp" followed
// by 14 spaces. A name longer than 20 characters would be cut to 20.
Bytes namedPayload (const std::string& name, size_t size)
{
    std::string padded = name;
    padded.resize (20, ' ');
    Bytes b (padded.begin(), padded.end());
    b.resize (size, 0x21);
    return b;
}
}

class ObjectStoreTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The store is made after the base SetUp, so it points at the folder that setup prepared.
        store = std::make_unique<ObjectStore> (library::folder());
    }

    std::unique_ptr<ObjectStore> store;
};

TEST_F (ObjectStoreTest, FactoryBanksWithoutALibrary)
{
    // The folder holds no bank files, so every bank is the factory's, and the song bank has no
    // factory data and stays empty.
    store->loadBanks();
    EXPECT_EQ (store->programs.getName (1), "Dyn 9ft Grand       ");
    EXPECT_EQ (store->programs.bank.getStream(), factoryBankFile (typeProgram));
    EXPECT_EQ (store->multis.bank.listIds (BankIndex::LIST_EXISTING, 0).size(), 54u);
    EXPECT_EQ (store->intonations.bank.getName (18).empty(), false);
    EXPECT_TRUE (store->songs.bank.getStream().empty());
}

TEST_F (ObjectStoreTest, LibraryFilesWinUnlessEmpty)
{
    // The library arp bank holds only record 7.
    const auto edited = BankWriter::makeBank (typeArp, 8192, { { 7, namedPayload ("My Arp", 120) } });
    ASSERT_TRUE (library::writeAtomically (library::file ("ZK7_Arp_Data.dat"), edited.data(), edited.size()));
    ASSERT_TRUE (library::file ("ZK7_ProgramData.dat").create());   // 0 bytes: like a missing file

    store->loadBanks();
    // The library bank replaces the factory arp bank as a whole rather than merging with it, which
    // is why record 1 is gone.
    EXPECT_EQ (store->arps.bank.getName (7), "My Arp              ");
    EXPECT_FALSE (store->arps.bank.exists (1));
    EXPECT_EQ (store->programs.getName (1), "Dyn 9ft Grand       ");
}

TEST_F (ObjectStoreTest, SavedBanksComeBackByteForByte)
{
    store->loadBanks();
    const auto replacement = namedPayload ("Received Prog", 2000);
    // A 2000-byte record replaces program 1137. The reload below must return it unchanged and
    // leave its neighbour 1136 as it was.
    store->programs.bank.replaceRecord (1137, replacement);
    store->saveBanks();

    for (const int type : savedTypes)
        EXPECT_TRUE (library::file (objectTypeInfo (type)->fileName).existsAsFile()) << type;
    EXPECT_EQ (library::file ("ZK7_Song_Data.dat").getSize(), 0);
    EXPECT_EQ (library::folder().getNumberOfChildFiles (juce::File::findFiles, "*"), 10);

    ObjectStore again (library::folder());
    again.loadBanks();
    EXPECT_EQ (again.programs.bank.getRecord (1137), replacement);
    EXPECT_EQ (again.programs.bank.getRecord (1136), store->programs.bank.getRecord (1136));
    // Banks that were not touched are written back exactly as the factory stream.
    EXPECT_EQ (again.fxChains.bank.getStream(), factoryBankFile (typeFxChain));
}

/** The files beside a bank file that were kept aside under its name. */
juce::Array<juce::File> keptAside (const juce::String& bankName)
{
    // Matches files or folders named after the bank file's stem followed by " (unreadable ",
    // without looking inside subfolders. For example, "ZK7_ProgramData.dat" yields
    // "ZK7_ProgramData (unreadable *".
    return library::folder().findChildFiles (juce::File::findFilesAndDirectories, false, bankName.upToLastOccurrenceOf (".", false, false) + " (unreadable *");
}

TEST_F (ObjectStoreTest, ABankFileThatCannotBeReadIsKeptAsideNeverWrittenOver)
{
    // As root every file is readable: a folder in the file's place stands for one that cannot be read.
    const auto file = library::file ("ZK7_ProgramData.dat");
    ASSERT_TRUE (file.createDirectory());
    ASSERT_TRUE (file.getChildFile ("player's work").replaceWithText ("keep me"));

    // Loading falls back to the factory programs, and the trouble says whole factory data is in
    // use.
    store->loadBanks();
    EXPECT_EQ (store->programs.bank.getStream(), factoryBankFile (typeProgram));
    ASSERT_EQ (store->getFileTroubles().count (typeProgram), 1u);
    EXPECT_EQ (store->getFileTroubles().at (typeProgram).why, "it is a folder");
    EXPECT_TRUE (store->getFileTroubles().at (typeProgram).factoryInstead);

    // The save moves the folder aside with its contents, writes a real bank file in its place and
    // clears the trouble.
    store->saveBanks();
    EXPECT_TRUE (file.existsAsFile());
    const auto aside = keptAside ("ZK7_ProgramData.dat");
    ASSERT_EQ (aside.size(), 1);
    EXPECT_EQ (aside[0].getChildFile ("player's work").loadFileAsString(), "keep me");
    EXPECT_TRUE (store->getFileTroubles().empty());
}

TEST_F (ObjectStoreTest, ACutBankKeepsItsWholeRecordsAndItsFileGoesAsideAsItWas)
{
    const auto factory = factoryBankFile (typeProgram);
    // The first 100000 bytes of the factory program bank.
    const Bytes cut (factory.begin(), factory.begin() + 100000);
    const auto file = library::file ("ZK7_ProgramData.dat");
    ASSERT_TRUE (library::writeAtomically (file, cut.data(), cut.size()));

    // Only whole records before the cut are kept, so record 1 matches the factory's and record
    // 1000 is missing. factoryInstead is false because the bank keeps what it could read.
    store->loadBanks();
    ASSERT_EQ (store->getFileTroubles().count (typeProgram), 1u);
    EXPECT_EQ (store->getFileTroubles().at (typeProgram).why, "it is cut short");
    EXPECT_FALSE (store->getFileTroubles().at (typeProgram).factoryInstead);
    EXPECT_TRUE (store->programs.bank.exists (1));
    BankIndex whole;
    whole.build (typeProgram, factory, objectTypeInfo (typeProgram)->maxId);
    EXPECT_EQ (store->programs.bank.getRecord (1), whole.getRecord (1));
    EXPECT_FALSE (store->programs.bank.exists (1000));

    store->saveBanks();
    const auto aside = keptAside ("ZK7_ProgramData.dat");
    ASSERT_EQ (aside.size(), 1);
    juce::MemoryBlock kept;
    aside[0].loadFileAsData (kept);
    // The file kept aside holds exactly the cut bytes, and the newly written bank ends with its
    // closer, so it reloads without trouble.
    EXPECT_EQ (Bytes (static_cast<const uint8_t*> (kept.getData()), static_cast<const uint8_t*> (kept.getData()) + kept.getSize()), cut);
    ObjectStore again (library::folder());
    again.loadBanks();
    EXPECT_TRUE (again.programs.bank.endsWithCloser());
    EXPECT_TRUE (again.getFileTroubles().empty());
}

TEST_F (ObjectStoreTest, ADamagedRecordIsNamedEmptiedAndStoredIntoWhileItsFileGoesAsideAsItWas)
{
    const auto damaged = factoryProgramsWithDamagedOpener (100);   // the opener now names program 190
    ASSERT_NE (damaged, factoryBankFile (typeProgram));
    const auto file = library::file ("ZK7_ProgramData.dat");
    ASSERT_TRUE (library::writeAtomically (file, damaged.data(), damaged.size()));

    // The damaged opener makes records 99 and 100 unreadable, and both are reported and left
    // empty. Every other record, including 190, still matches the factory.
    store->loadBanks();
    ASSERT_EQ (store->getFileTroubles().count (typeProgram), 1u);
    EXPECT_EQ (store->getFileTroubles().at (typeProgram).why, "records 99\u2013100 are damaged");
    BankIndex factory;
    factory.build (typeProgram, factoryBankFile (typeProgram), objectTypeInfo (typeProgram)->maxId);
    EXPECT_FALSE (store->programs.bank.exists (99));
    EXPECT_FALSE (store->programs.bank.exists (100));
    for (const int id : { 1, 98, 101, 190, 1136 })
        EXPECT_EQ (store->programs.bank.getRecord (id), factory.getRecord (id)) << id;

    // A receive into them stores each in its own record, and touches no other.
    for (const int id : { 99, 100 })
        EXPECT_TRUE (store->replaceObject (typeProgram, id, factory.getRecord (id), history::Reason::received)) << id;
    for (const int id : { 98, 99, 100, 101 })
        EXPECT_EQ (store->programs.bank.getRecord (id), factory.getRecord (id)) << id;

    store->saveBanks();
    const auto aside = keptAside ("ZK7_ProgramData.dat");
    ASSERT_EQ (aside.size(), 1);
    // The aside copy has the damaged file's full size, and the rewritten bank reloads as the
    // factory stream.
    EXPECT_EQ (aside[0].getSize(), (juce::int64) damaged.size());
    ObjectStore again (library::folder());
    again.loadBanks();
    EXPECT_TRUE (again.getFileTroubles().empty());
    EXPECT_EQ (again.programs.bank.getStream(), factory.getStream());
}

TEST_F (ObjectStoreTest, ABankFileLargerThanAnyBankOrPaddedIsNeverWrittenOver)
{
    // Padding: a whole bank with zeros after it, as a damaged copy may have them.
    struct Case
    {
        juce::int64 size;
        std::string why;
        bool factoryInstead;
    };
    // clang-format off
    const Case cases[] = {
        { juce::int64 (2) << 30, "it is larger than any bank (2.0 GB)", true },
        { juce::int64 (24) << 20, "it goes on for 24.0 MB after its end", false },
    };
    // clang-format on
    const auto factory = factoryBankFile (typeProgram);
    const auto file = library::file ("ZK7_ProgramData.dat");
    for (const auto& c : cases)
    {
        // Each case clears the folder, so the previous case's aside file does not count toward the
        // single one expected.
        library::folder().deleteRecursively();
        ASSERT_TRUE (library::writeAtomically (file, factory.data(), factory.size()));
        // makeSparse extends the file past the bank by c.size bytes. At 2 GB the factory bank is
        // used instead. With 24 MB of padding the whole bank before it is kept.
        ASSERT_TRUE (makeSparse (file, (juce::int64) factory.size() + c.size));

        ObjectStore loaded (library::folder());
        loaded.loadBanks();
        ASSERT_EQ (loaded.getFileTroubles().count (typeProgram), 1u) << c.why;
        EXPECT_EQ (loaded.getFileTroubles().at (typeProgram).why, c.why);
        EXPECT_EQ (loaded.getFileTroubles().at (typeProgram).factoryInstead, c.factoryInstead) << c.why;
        EXPECT_EQ (loaded.programs.bank.getStream(), factory) << c.why;   // every record was whole, or the factory's
        // Loading leaves the oversized file as it is. Only the save moves it aside and writes a
        // bank of the factory's size.
        EXPECT_EQ (file.getSize(), (juce::int64) factory.size() + c.size) << c.why;

        loaded.saveBanks();
        const auto aside = keptAside ("ZK7_ProgramData.dat");
        ASSERT_EQ (aside.size(), 1) << c.why;
        EXPECT_EQ (aside[0].getSize(), (juce::int64) factory.size() + c.size) << c.why;
        EXPECT_EQ (file.getSize(), (juce::int64) factory.size()) << c.why;
    }
}

TEST_F (ObjectStoreTest, ABankNeverLoadedDoesNotEmptyAFileThatHoldsSomething)
{
    const auto songs = library::file ("ZK7_Song_Data.dat");
    ASSERT_TRUE (library::folder().createDirectory());
    // This text is not a bank the store can load. Saving afterwards must leave it byte for byte.
    ASSERT_TRUE (songs.replaceWithText ("Song*Bank>songs written by another program"));
    store->loadBanks();
    store->saveBanks();
    EXPECT_EQ (songs.loadFileAsString(), "Song*Bank>songs written by another program");
}

TEST_F (ObjectStoreTest, ChoosingAProgramLoadsTheChannelsEditObject)
{
    store->loadBanks();
    // Program 119 goes into channel 4's edit object, and the call returns the program's three fx
    // chains.
    const auto chains = store->loadChannelProgram (4, 119);
    EXPECT_TRUE (store->programEdits[4]->isOrganProgram());
    EXPECT_EQ (chains, store->programs.getFxChains (119));
    // Changing the channel's fx chains writes them into that channel's edit object.
    store->setChannelFxChains (4, { 1, 2, 3 });
    EXPECT_EQ (store->programEdits[4]->getFxChains(), (std::array<int, 3> { 1, 2, 3 }));
}

TEST_F (ObjectStoreTest, DecodesEditBufferMessages)
{
    store->loadBanks();
    // A program must be in channel 2's edit object before layer messages can land in it.
    store->loadChannelProgram (2, 1);

    Bytes layer (program::LAYER_SIZE, 0);
    layer[0] = 0x09;
    layer[program::layer::KEYMAP1 + 1] = 42;
    layer[program::LAYER_SIZE - 1] = 0x5A;
    // A 377-byte message carries the whole 318-byte layer, its last byte included.
    const auto layerMessage = fromInstrument (2, 2, 1, 5, layer);
    ASSERT_EQ (layerMessage.size(), 377u);
    // The layer lands in layer 5 of channel 2's edit object, and changeStatus becomes 5.
    store->receiveEditBuffer (layerMessage);
    EXPECT_EQ (store->programEdits[2]->getLayer (5).getKeymap1(), 42);
    EXPECT_EQ (store->programEdits[2]->getLayer (5).getBlock(), layer);
    EXPECT_EQ (store->programEdits[2]->changeStatus, 5);

    // Layer 32, a layer message of another length and replies for the transfer engine are not taken.
    store->receiveEditBuffer (fromInstrument (2, 2, 1, 32, layer));
    EXPECT_EQ (store->programEdits[2]->changeStatus, 5);
    store->receiveEditBuffer (fromInstrument (2, 2, 1, 6, Bytes (layer.begin(), layer.end() - 1)));
    EXPECT_EQ (store->programEdits[2]->changeStatus, 5);
    store->receiveEditBuffer (fromInstrument (2, 32, 1, 5, Bytes (program::LAYER_SIZE, 0)));
    EXPECT_EQ (store->programEdits[2]->getLayer (5).getKeymap1(), 42);

    // Global block 3 tells each channel's program.
    std::array<int, 16> programs {};
    // Channels 0 to 15 get programs 100 to 115, so channel 15 reads back as 115.
    for (int ch = 0; ch < 16; ++ch)
        programs[(size_t) ch] = 100 + ch;
    store->receiveEditBuffer (globalBlockThree (programs));
    EXPECT_EQ (store->channelProgramsOfGlobalBlock()[15], 115);

    // A multi zone.
    store->multis.loadMulti (1, store->multiEdit);
    store->receiveEditBuffer (fromInstrument (11, 0, 2, 1, Bytes (600, 3)));
    EXPECT_EQ (store->multiEdit.getZoneBlock (1), Bytes (600, 3));
}

TEST_F (ObjectStoreTest, ProgramChoiceFromTheControllerState)
{
    // The processor gets its own store on the same folder, and getMidi().getStore() returns that
    // store.
    ArrangementProcessor processor (nullptr, std::make_unique<ObjectStore> (library::folder()));
    auto& midi = processor.getMidi();
    auto& zk5 = midi.getStore();

    EXPECT_EQ (zk5.programEdits[0]->getName(), "Dyn 9ft Grand       ");
    // Choosing program 119 for channel 3 also sets the channel's insert and aux fx-chain slots
    // from the program's chains.
    midi.setChannelProgram (3, 119, false);
    EXPECT_TRUE (zk5.programEdits[3]->isOrganProgram());
    const auto chains = zk5.programs.getFxChains (119);
    EXPECT_EQ (midi.getValue (slots::channelSlot (3, slots::INSERT_FX_CHAIN)), chains[0]);
    EXPECT_EQ (midi.getValue (slots::channelSlot (3, slots::AUX2_FX_CHAIN)), chains[2]);

    // Setting the aux 1 slot writes chain 1 into channel 3's edit object.
    midi.setValue (slots::channelSlot (3, slots::AUX1_FX_CHAIN), 1, false);
    EXPECT_EQ (zk5.programEdits[3]->getFxChains()[1], 1);
}

//==============================================================================
/** Several editors, or an editor and the command-line tool, on one library folder. */
class SharedLibraryTest : public ObjectStoreTest
{
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        store->loadBanks();
        // other is built with the fixture but loads only after this save, so both stores start
        // from the same files on disk.
        store->saveBanks();   // a library on disk, as both editors read it
        other.loadBanks();
    }

    /** Program 1 under another name: a record every reader takes as a program. */
    Bytes program (const std::string& name) const
    {
        // Copies record 1 and overwrites its first 20 bytes with the name padded with spaces.
        // Longer names are cut to 20 characters.
        auto record = store->programs.bank.getRecord (1);
        for (size_t k = 0; k < 20; ++k)
            record[k] = (uint8_t) (k < name.size() ? name[k] : ' ');
        return record;
    }

    static std::string nameOnDisk (int id)
    {
        // A fresh store shows only what reached disk. trimEnd drops the padding.
        ObjectStore fresh (library::folder());
        fresh.loadBanks();
        return juce::String (fresh.programs.bank.getName (id)).trimEnd().toStdString();
    }

    ObjectStore other { library::folder() };
};

TEST_F (SharedLibraryTest, TwoEditorsSavingOneBankKeepEachOthersObjects)
{
    ASSERT_TRUE (store->replaceObject (typeProgram, 4096, program ("First"), history::Reason::written));
    ASSERT_TRUE (other.replaceObject (typeProgram, 4097, program ("Second"), history::Reason::imported));
    store->saveBanks();
    // The second save merges with the file the first save wrote, so both programs 4096 and 4097
    // survive.
    other.saveBanks();   // into the bank as the first left it
    EXPECT_EQ (nameOnDisk (4096), "First");
    EXPECT_EQ (nameOnDisk (4097), "Second");
    EXPECT_EQ (juce::String (other.programs.bank.getName (4096)).trimEnd(), "First") << "the second took the bank up as it saved";

    // The first saves again without having looked: what the second stored stays.
    ASSERT_TRUE (store->replaceObject (typeProgram, 4098, program ("Third"), history::Reason::written));
    store->saveBanks();
    EXPECT_EQ (nameOnDisk (4096), "First");
    EXPECT_EQ (nameOnDisk (4097), "Second");
    EXPECT_EQ (nameOnDisk (4098), "Third");
}

TEST_F (SharedLibraryTest, WhenBothStoreOneObjectTheLaterSaveWinsAndTheEarlierIsInTheHistory)
{
    const auto original = store->programs.bank.getRecord (100);
    ASSERT_TRUE (store->replaceObject (typeProgram, 100, program ("Earlier"), history::Reason::written));
    ASSERT_TRUE (other.replaceObject (typeProgram, 100, program ("Later"), history::Reason::imported));
    store->saveBanks();
    // Both stores wrote program 100, so the later save overwrites the earlier one.
    other.saveBanks();
    EXPECT_EQ (nameOnDisk (100), "Later");

    const auto versions = other.history.versionsOf (typeProgram, 100);
    ASSERT_EQ (versions.size(), 2u) << "the earlier version once, the original once";
    // The overwritten record is kept with the reason of the save that replaced it. The original
    // comes after it.
    EXPECT_EQ (versions[0].record, program ("Earlier"));
    EXPECT_EQ (versions[0].reason, history::Reason::imported);
    EXPECT_EQ (versions[1].record, original);
}

TEST_F (SharedLibraryTest, ABankWrittenElsewhereIsTakenUpWithWhatIsNotSavedHere)
{
    // Nothing has been saved since both stores loaded, so no bank has changed on disk.
    EXPECT_TRUE (store->reloadChangedBanks().empty()) << "nothing was written elsewhere";
    ASSERT_TRUE (store->replaceObject (typeProgram, 4097, program ("Not saved yet"), history::Reason::written));
    ASSERT_TRUE (other.replaceObject (typeProgram, 4096, program ("From elsewhere"), history::Reason::received));
    ASSERT_TRUE (other.replaceObject (typeMulti, 5, other.multis.bank.getRecord (6), history::Reason::received));
    other.saveBanks();

    // Both changed types are reloaded, and store's unsaved program 4097 survives the reload.
    const auto reloaded = store->reloadChangedBanks();
    EXPECT_EQ (std::set<int> (reloaded.begin(), reloaded.end()), (std::set<int> { typeProgram, typeMulti }));
    EXPECT_EQ (juce::String (store->programs.bank.getName (4096)).trimEnd(), "From elsewhere");
    EXPECT_EQ (juce::String (store->programs.bank.getName (4097)).trimEnd(), "Not saved yet");
    EXPECT_EQ (store->multis.bank.getRecord (5), other.multis.bank.getRecord (6));
    // A second call finds nothing new, so each change is taken up only once.
    EXPECT_TRUE (store->reloadChangedBanks().empty()) << "taken up once";

    store->saveBanks();
    EXPECT_EQ (nameOnDisk (4096), "From elsewhere");
    EXPECT_EQ (nameOnDisk (4097), "Not saved yet");
}

TEST_F (SharedLibraryTest, ABankLeftUnreadableElsewhereIsNotTakenUpAndGoesAsideAtTheNextSave)
{
    const auto before = store->programs.bank.getStream();
    const auto file = library::file ("ZK7_ProgramData.dat");
    // The program file now holds text that is not a bank.
    ASSERT_TRUE (file.replaceWithText ("written by something else"));

    // The unreadable file is not taken up: the bank in memory stays as it was, and only a trouble
    // is recorded.
    EXPECT_TRUE (store->reloadChangedBanks().empty());
    EXPECT_EQ (store->programs.bank.getStream(), before);
    ASSERT_EQ (store->getFileTroubles().count (typeProgram), 1u);

    ASSERT_TRUE (store->replaceObject (typeProgram, 4096, program ("Mine"), history::Reason::written));
    // The save writes the in-memory bank with program 4096 and moves the text file aside intact.
    store->saveBanks();
    EXPECT_EQ (nameOnDisk (4096), "Mine");
    const auto aside = keptAside ("ZK7_ProgramData.dat");
    ASSERT_EQ (aside.size(), 1);
    EXPECT_EQ (aside[0].loadFileAsString(), "written by something else");
}

TEST_F (SharedLibraryTest, ASaveThatCannotTakeTheLockKeepsItsObjectsForTheNextSave)
{
    ASSERT_TRUE (store->replaceObject (typeProgram, 4096, program ("Waiting"), history::Reason::written));
    {
        std::atomic<bool> held { false }, done { false };
        std::thread elsewhere (
            [&]
            {
                const library::SaveLock lock (library::folder());
                held = lock.isHeld();
                while (! done)
                    std::this_thread::yield();
            });
        // Waits until the thread holds the lock, so the checks below really meet a held lock.
        while (! held)
            std::this_thread::yield();
        // A second lock on the folder with a 50 wait fails while the thread holds it.
        const library::SaveLock blocked (library::folder(), 50);
        EXPECT_FALSE (blocked.isHeld()) << "one save at a time";
        // The save cannot get the lock, so it returns false and writes nothing. Program 4096 stays
        // pending and the next save writes it.
        EXPECT_FALSE (store->saveBanks()) << "a save that waited in vain says so";
        done = true;
        elsewhere.join();
    }
    EXPECT_NE (nameOnDisk (4096), "Waiting");
    EXPECT_TRUE (store->saveBanks());
    EXPECT_EQ (nameOnDisk (4096), "Waiting");
    const library::SaveLock free (library::folder(), 50);
    EXPECT_TRUE (free.isHeld());
    const library::SaveLock nested (library::folder(), 50);
    EXPECT_FALSE (nested.isHeld()) << "a nested lock would give up the outer one's";
}

//==============================================================================
/** The command-line tool, in a process of its own, on the library an editor holds. */
class ToolBesideEditorTest : public SharedLibraryTest
{
protected:
    /** Imports one program with the tool; true when it exits 0. */
    bool importWithTool (int id, const std::string& name, juce::ChildProcess& tool)
    {
        // The .syx file sits beside the library folder, not inside it.
        const auto file = library::folder().getSiblingFile ("import-" + juce::String (id) + ".syx");
        const auto data = syxfile::exportObjects (typeProgram, { { typeProgram, id, program (name) } });
        // Returns once the tool has started, not when it finishes. Callers wait for it and check
        // its exit code.
        return file.replaceWithData (data.data(), data.size())
               && tool.start (juce::StringArray { ZK7_CLI, "import", file.getFullPathName(), "--replace", "--library", library::folder().getFullPathName() });
    }
};

TEST_F (ToolBesideEditorTest, AnImportWhileTheEditorHoldsUnsavedObjectsLosesNeither)
{
    ASSERT_TRUE (store->replaceObject (typeProgram, 4097, program ("Editor's"), history::Reason::written));
    juce::ChildProcess tool;
    ASSERT_TRUE (importWithTool (4096, "Tool's", tool));
    ASSERT_TRUE (tool.waitForProcessToFinish (60000));
    ASSERT_EQ (tool.getExitCode(), 0u) << tool.readAllProcessOutput();

    // The tool's import changed only the program bank, and store takes it up while keeping its
    // unsaved program 4097.
    EXPECT_EQ (store->reloadChangedBanks(), std::vector<int> { typeProgram });
    EXPECT_EQ (juce::String (store->programs.bank.getName (4096)).trimEnd(), "Tool's");
    store->saveBanks();
    EXPECT_EQ (nameOnDisk (4096), "Tool's");
    EXPECT_EQ (nameOnDisk (4097), "Editor's");
}

TEST_F (ToolBesideEditorTest, ImportsInSeveralProcessesWhileTheEditorSavesLoseNothing)
{
    // Without one save at a time across processes, two read-merge-writes overlap and one is lost.
    constexpr int tools = 4;
    std::array<juce::ChildProcess, tools> running;
    for (int k = 0; k < tools; ++k)
        ASSERT_TRUE (importWithTool (4100 + k, "Tool " + std::to_string (k), running[(size_t) k]));
    int saves = 0;
    // True while any tool process is still running.
    const auto anyRunning = [&] { return std::any_of (running.begin(), running.end(), [] (auto& p) { return p.isRunning(); }); };
    // saves == 0 makes sure the editor saves at least once, even if every tool has already
    // finished.
    while (anyRunning() || saves == 0)
    {
        ASSERT_TRUE (store->replaceObject (typeProgram, 4200 + saves, program ("Editor " + std::to_string (saves)), history::Reason::written));
        store->saveBanks();
        ++saves;
        // Saves come at a player's pace, not back to back: the others poll for the lock every 10 ms.
        juce::Thread::sleep (20);
    }
    for (auto& p : running)
        ASSERT_EQ (p.getExitCode(), 0u) << p.readAllProcessOutput();

    for (int k = 0; k < tools; ++k)
        EXPECT_EQ (nameOnDisk (4100 + k), "Tool " + std::to_string (k));
    // Every editor save and every tool import is on disk, so no read-merge-write lost another's
    // object.
    for (int k = 0; k < saves; ++k)
        EXPECT_EQ (nameOnDisk (4200 + k), "Editor " + std::to_string (k));
}

TEST_F (ToolBesideEditorTest, AnImportThatCannotSaveFailsAndSaysSo)
{
    // The lock is held for the whole test, so the tool can never save.
    const library::SaveLock editorSaving (library::folder());   // and it never ends
    ASSERT_TRUE (editorSaving.isHeld());
    juce::ChildProcess tool;
    ASSERT_TRUE (importWithTool (4096, "Tool's", tool));
    ASSERT_TRUE (tool.waitForProcessToFinish (60000));
    const auto output = tool.readAllProcessOutput();
    // The tool exits with code 1, reports that the bank could not be written, never claims an
    // import and leaves program 4096 on disk untouched.
    EXPECT_EQ (tool.getExitCode(), 1u) << output;
    EXPECT_TRUE (output.contains ("could not be written")) << output;
    EXPECT_FALSE (output.contains ("Imported")) << output;
    EXPECT_NE (nameOnDisk (4096), "Tool's");
}
