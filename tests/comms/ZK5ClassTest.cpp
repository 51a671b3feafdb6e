/*
 * Checks how `ZK5Class` loads banks from the library folder and the factory files and saves them
 * back. It also covers how it treats unreadable, cut, oversized or padded bank files, and how
 * edit-buffer messages change the per-channel program edits and the multi edit. `ObjectStoreTest`
 * gives each test a new store on the library folder, which must be loaded before use.
 * `namedPayload` and `fromInstrument` build records and instrument replies in the layout the store
 * expects.
 */
#include "support/Fixtures.h"
#include "support/FactoryFiles.h"
#include "comms/LibraryFiles.h"
#include "comms/ZK5Class.h"
#include "model/BankStream.h"

namespace
{
Bytes namedPayload (const std::string& name, size_t size)
{
    // Names fill the first 20 bytes, padded with spaces. The rest of the payload up to `size` is
    // filled with 0x21, and a size under 20 cuts the name.
    std::string padded = name;
    padded.resize (20, ' ');
    Bytes b (padded.begin(), padded.end());
    b.resize (size, 0x21);
    return b;
}

/** A data reply as the instrument sends it: the header, the selectors, D = 1, the packed data from byte 12. */
protocol::Bytes fromInstrument (int command, int a, int b, int c, const Bytes& data)
{
    // Byte 5 holds the command, bytes 6 and 7 are zero, selectors a, b and c sit at bytes 8 to 10,
    // and byte 11 is D = 1. No end byte is appended.
    protocol::Bytes m { 0xF0, 0x07, 0x46, 0x01, 0x00, (uint8_t) command, 0, 0, (uint8_t) a, (uint8_t) b, (uint8_t) c, 1 };
    const auto packed = protocol::pack (data);
    m.insert (m.end(), packed.begin(), packed.end());
    return m;
}
}

class ObjectStoreTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        store = std::make_unique<ZK5Class> (library::folder());
    }

    std::unique_ptr<ZK5Class> store;
};

TEST_F (ObjectStoreTest, FactoryBanksWithoutALibrary)
{
    // With no library files every bank comes from the factory, and the song bank starts empty.
    store->loadBanks();
    EXPECT_EQ (store->programs.getName (1), "Dyn 9ft Grand       ");
    EXPECT_EQ (store->programs.bank.getStream(), factoryBankFile (typeProgram));
    EXPECT_EQ (store->multis.bank.listIds (BankIndex::LIST_EXISTING, 0).size(), 54u);
    EXPECT_EQ (store->intonations.bank.getName (18).empty(), false);
    EXPECT_TRUE (store->songs.bank.getStream().empty());
}

TEST_F (ObjectStoreTest, LibraryFilesWinUnlessEmpty)
{
    // An arp bank holding only record 7 replaces the factory arps completely, so record 1 no
    // longer exists.
    const auto edited = BankWriter::makeBank (typeArp, 8192, { { 7, namedPayload ("My Arp", 120) } });
    ASSERT_TRUE (library::writeAtomically (library::file ("ZK7_Arp_Data.dat"), edited.data(), edited.size()));
    // A zero-byte program file counts as missing, so the factory programs load.
    ASSERT_TRUE (library::file ("ZK7_ProgramData.dat").create());   // 0 bytes: like a missing file

    store->loadBanks();
    EXPECT_EQ (store->arps.bank.getName (7), "My Arp              ");
    EXPECT_FALSE (store->arps.bank.exists (1));
    EXPECT_EQ (store->programs.getName (1), "Dyn 9ft Grand       ");
}

TEST_F (ObjectStoreTest, SavedBanksComeBackByteForByte)
{
    store->loadBanks();
    const auto replacement = namedPayload ("Received Prog", 2000);
    store->programs.bank.replaceRecord (1137, replacement);
    store->saveBanks();

    // Saving writes a file for every saved type, including the empty song bank as 0 bytes. In all,
    // 10 files end up in the folder.
    for (const int type : savedTypes)
        EXPECT_TRUE (library::file (objectTypeInfo (type)->fileName).existsAsFile()) << type;
    EXPECT_EQ (library::file ("ZK7_Song_Data.dat").getSize(), 0);
    EXPECT_EQ (library::folder().getNumberOfChildFiles (juce::File::findFiles, "*"), 10);

    ZK5Class again (library::folder());
    again.loadBanks();
    EXPECT_EQ (again.programs.bank.getRecord (1137), replacement);
    EXPECT_EQ (again.programs.bank.getRecord (1136), store->programs.bank.getRecord (1136));
    EXPECT_EQ (again.fxChains.bank.getStream(), factoryBankFile (typeFxChain));
}

/** The files beside a bank file that were kept aside under its name. */
juce::Array<juce::File> keptAside (const juce::String& bankName)
{
    // Matches the bank's file name without its extension followed by " (unreadable ", with
    // anything after it.
    return library::folder().findChildFiles (juce::File::findFilesAndDirectories, false,
                                              bankName.upToLastOccurrenceOf (".", false, false) + " (unreadable *");
}

TEST_F (ObjectStoreTest, ABankFileThatCannotBeReadIsKeptAsideNeverWrittenOver)
{
    // As root every file is readable: a folder in the file's place stands for one that cannot be read.
    const auto file = library::file ("ZK7_ProgramData.dat");
    ASSERT_TRUE (file.createDirectory());
    ASSERT_TRUE (file.getChildFile ("player's work").replaceWithText ("keep me"));

    // A folder cannot be read as a bank, so the store loads the factory programs and records the
    // trouble with `factoryInstead` set.
    store->loadBanks();
    EXPECT_EQ (store->programs.bank.getStream(), factoryBankFile (typeProgram));
    ASSERT_EQ (store->getFileTroubles().count (typeProgram), 1u);
    EXPECT_EQ (store->getFileTroubles().at (typeProgram).why, "it is a folder");
    EXPECT_TRUE (store->getFileTroubles().at (typeProgram).factoryInstead);

    // Saving moves the folder aside under a new name, writes a proper file in its place and clears
    // the trouble.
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
    // The first 100000 bytes of the factory file end partway through the bank.
    const Bytes cut (factory.begin(), factory.begin() + 100000);
    const auto file = library::file ("ZK7_ProgramData.dat");
    ASSERT_TRUE (library::writeAtomically (file, cut.data(), cut.size()));

    store->loadBanks();
    ASSERT_EQ (store->getFileTroubles().count (typeProgram), 1u);
    EXPECT_EQ (store->getFileTroubles().at (typeProgram).why, "it is cut short");
    // The whole records before the cut are kept, so the store does not switch to the factory
    // programs. Record 1000 lies past the cut and is gone.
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
    // The cut file is kept aside unchanged, byte for byte.
    EXPECT_EQ (Bytes (static_cast<const uint8_t*> (kept.getData()), static_cast<const uint8_t*> (kept.getData()) + kept.getSize()), cut);
    ZK5Class again (library::folder());
    again.loadBanks();
    // The rewritten file ends properly and loads without trouble.
    EXPECT_TRUE (again.programs.bank.endsWithCloser());
    EXPECT_TRUE (again.getFileTroubles().empty());
}

TEST_F (ObjectStoreTest, ABankFileLargerThanAnyBankOrPaddedIsNeverWrittenOver)
{
    // Padding: a whole bank with zeros after it, as a damaged copy may have them.
    struct Case { juce::int64 size; std::string why; bool factoryInstead; };
    const Case cases[] = {
        { juce::int64 (2) << 30, "it is larger than any bank (2.0 GB)", true },
        { juce::int64 (24) << 20, "it goes on for 24.0 MB after its end", false },
    };
    const auto factory = factoryBankFile (typeProgram);
    const auto file = library::file ("ZK7_ProgramData.dat");
    for (const auto& c : cases)
    {
        // Clears the previous case's files, including any kept aside, so exactly one aside file is
        // found.
        library::folder().deleteRecursively();
        ASSERT_TRUE (library::writeAtomically (file, factory.data(), factory.size()));
        // Makes the file sparse, extending its size without writing data.
        ASSERT_TRUE (makeSparse (file, (juce::int64) factory.size() + c.size));

        ZK5Class loaded (library::folder());
        loaded.loadBanks();
        ASSERT_EQ (loaded.getFileTroubles().count (typeProgram), 1u) << c.why;
        EXPECT_EQ (loaded.getFileTroubles().at (typeProgram).why, c.why);
        EXPECT_EQ (loaded.getFileTroubles().at (typeProgram).factoryInstead, c.factoryInstead) << c.why;
        EXPECT_EQ (loaded.programs.bank.getStream(), factory) << c.why;   // every record was whole, or the factory's
        // Loading never shrinks the file; only saving moves it aside.
        EXPECT_EQ (file.getSize(), (juce::int64) factory.size() + c.size) << c.why;

        loaded.saveBanks();
        const auto aside = keptAside ("ZK7_ProgramData.dat");
        ASSERT_EQ (aside.size(), 1) << c.why;
        EXPECT_EQ (aside[0].getSize(), (juce::int64) factory.size() + c.size) << c.why;
        // After saving, the file holds just the bank, and the oversized original is kept aside at
        // full length.
        EXPECT_EQ (file.getSize(), (juce::int64) factory.size()) << c.why;
    }
}

TEST_F (ObjectStoreTest, ABankNeverLoadedDoesNotEmptyAFileThatHoldsSomething)
{
    const auto songs = library::file ("ZK7_Song_Data.dat");
    ASSERT_TRUE (library::folder().createDirectory());
    // The song bank is not loaded from files, so saving must leave another program's song file as
    // it is.
    ASSERT_TRUE (songs.replaceWithText ("Song*Bank>songs written by another program"));
    store->loadBanks();
    store->saveBanks();
    EXPECT_EQ (songs.loadFileAsString(), "Song*Bank>songs written by another program");
}

TEST_F (ObjectStoreTest, ChoosingAProgramLoadsTheChannelsEditObject)
{
    store->loadBanks();
    // Returns the chosen program's FX chains, and channel 4's edit object becomes program 119.
    const auto chains = store->loadChannelProgram (4, 119);
    EXPECT_TRUE (store->programEdits[4]->isOrganProgram());
    EXPECT_EQ (chains, store->programs.getFxChains (119));
    // Chains set afterwards replace the ones the program brought.
    store->setChannelFxChains (4, { 1, 2, 3 });
    EXPECT_EQ (store->programEdits[4]->getFxChains(), (std::array<int, 3> { 1, 2, 3 }));
}

TEST_F (ObjectStoreTest, DecodesEditBufferMessages)
{
    store->loadBanks();
    store->loadChannelProgram (2, 1);

    Bytes layer (program::LAYER_SIZE, 0);
    layer[0] = 0x09;
    layer[program::layer::KEYMAP1 + 1] = 42;
    layer[program::LAYER_SIZE - 1] = 0x5A;
    // A 377-byte message carries the whole 318-byte layer, its last byte included.
    const auto layerMessage = fromInstrument (2, 2, 1, 5, layer);
    ASSERT_EQ (layerMessage.size(), 377u);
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
    Bytes part4 (200, 0);
    for (int ch = 0; ch < 16; ++ch)
        bytes::put16 (part4, 8 * ch + 2, 100 + ch);
    store->receiveEditBuffer (fromInstrument (4, 0, 3, 0, part4));
    EXPECT_EQ (store->channelProgramsOfGlobalBlock()[15], 115);

    // A multi zone.
    store->multis.loadMulti (1, store->multiEdit);
    // Command 11 with block 2 and zone 1 carries 600 bytes, which replace zone 1's block.
    store->receiveEditBuffer (fromInstrument (11, 0, 2, 1, Bytes (600, 3)));
    EXPECT_EQ (store->multiEdit.getZoneBlock (1), Bytes (600, 3));
}

TEST_F (ObjectStoreTest, ProgramChoiceFromTheControllerState)
{
    // A processor with no MIDI driver over a fresh store. Channel 0 starts with program 1.
    DaduRAAudioProcessor processor (nullptr, std::make_unique<ZK5Class> (library::folder()));
    auto& midi = processor.getMidi();
    auto& zk5 = dynamic_cast<ZK5Class&> (*midi.getObjectStore());

    EXPECT_EQ (zk5.programEdits[0]->getName(), "Dyn 9ft Grand       ");
    // Choosing program 119 on channel 3 without sending copies its chains into channel 3's slots:
    // the insert slot takes chain 0 and AUX2 takes chain 2.
    midi.setChannelProgram (3, 119, false);
    EXPECT_TRUE (zk5.programEdits[3]->isOrganProgram());
    const auto chains = zk5.programs.getFxChains (119);
    EXPECT_EQ (midi.getValue (slots::channelSlot (3, slots::INSERT_FX_CHAIN)), chains[0]);
    EXPECT_EQ (midi.getValue (slots::channelSlot (3, slots::AUX2_FX_CHAIN)), chains[2]);

    // Writing the AUX1 slot updates chain index 1 in the channel's program edit.
    midi.setValue (slots::channelSlot (3, slots::AUX1_FX_CHAIN), 1, false);
    EXPECT_EQ (zk5.programEdits[3]->getFxChains()[1], 1);
}
