/*
 * Tests the 300-byte arrangement record, the bank of 64 records, and how a processor recalls,
 * captures, saves and restores them. The record tests cover the name rule, big-endian words, bytes
 * that wrap, and the default records. The connected tests drive a processor and check what it
 * sends over the wire and to the MIDI side. The preset-bank tests write a bank file into the
 * library folder before a processor is constructed, then check what it loaded. When the processor
 * that owns the library is destroyed, it writes the file back as a whole bank.
 */
#include "support/Fixtures.h"
#include "arrange/ArrangementFiles.h"

using protocol::Bytes;

namespace
{
// Names are stored padded with spaces to the fixed name length, so the expected values are padded
// the same way.
juce::String padded (const juce::String& name)
{
    return name.paddedRight (' ', ARRANGEMENT_NAME_LENGTH);
}
}

TEST (ArrangementRecord, NameCharacterRule)
{
    struct Case
    {
        juce::String name;
        juce::String stored;
    };
    // clang-format off
    const Case cases[] = {
        { "EDM", padded ("EDM") },
        { "A name of thirty characters!!", "A name of thirty charact" },
        { "", padded ("") },
        { juce::String::charToString (200) + "x", padded (" x") },
        { juce::String::charToString (159) + juce::String::charToString (20) + juce::String::charToString (19),
          padded (juce::String::charToString (159) + juce::String::charToString (20) + " ") },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        ArrangementRecord record;
        record.setName (c.name);
        EXPECT_EQ (record.getName(), c.stored) << c.name;
        EXPECT_EQ (record.getName().length(), ARRANGEMENT_NAME_LENGTH);
    }
}

TEST (ArrangementRecord, FieldEncoding)
{
    ArrangementRecord record;
    // Words are big-endian: 1000 is stored as 3 × 256 + 232. Bytes wrap modulo 256, so 300 reads
    // back as 44 and -1 reads back as -1.
    record.setWord (56, 1000);
    record.setByte (58, -1);
    record.setByte (61, 300);
    EXPECT_EQ ((juce::uint8) record.getBytes()[56], 3);
    EXPECT_EQ ((juce::uint8) record.getBytes()[57], 232);
    EXPECT_EQ (record.getWord (56), 1000);
    EXPECT_EQ (record.getSignedByte (58), -1);
    EXPECT_EQ (record.getSignedByte (61), 44);
}

TEST (ArrangementRecord, DefaultRecords)
{
    const auto edm = ArrangementRecord::defaultRecord (0);
    EXPECT_EQ (edm.getName(), padded ("EDM"));
    EXPECT_EQ (edm.getProgram (0), 36);
    EXPECT_EQ (edm.getProgram (15), 564);
    // Word 56 and byte 58 are the record's global fields, which recall sends before the channel
    // programs.
    EXPECT_EQ (edm.getWord (56), 1);
    EXPECT_EQ (edm.getSignedByte (58), 1);

    EXPECT_EQ (ArrangementRecord::defaultRecord (1).getName(), padded ("Hip Hop"));
    EXPECT_EQ (ArrangementRecord::defaultRecord (2).getProgram (1), 54);

    // Slots 3 and 63 hold the same empty default: dashes for the name, and program 1 on every
    // channel.
    const auto empty = ArrangementRecord::defaultRecord (3);
    EXPECT_EQ (empty.getName(), juce::String::repeatedString ("-", 24));
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ (empty.getProgram (ch), 1);
    // Takes the eleven bytes from offset 56 up to, but not including, 67.
    const Bytes globals (static_cast<const uint8_t*> (empty.getBytes().getData()) + 56, static_cast<const uint8_t*> (empty.getBytes().getData()) + 67);
    EXPECT_EQ (globals, (Bytes { 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0x40 }));
    EXPECT_EQ (ArrangementRecord::defaultRecord (63).getBytes(), empty.getBytes());
}

//==============================================================================
class ArrangementStateTest : public ConnectedTest
{};

TEST_F (ArrangementStateTest, FirstRunBankAndItsFile)
{
    auto& p = *processor;
    EXPECT_EQ (p.getNumPrograms(), 64);
    EXPECT_EQ (p.getProgramName (0), padded ("EDM"));
    EXPECT_EQ (p.getProgramName (1), padded ("Hip Hop"));
    EXPECT_EQ (p.getProgramName (2), padded ("Rock"));
    EXPECT_EQ (p.getProgramName (63), juce::String::repeatedString ("-", 24));
    EXPECT_EQ (p.getName(), "Velmoran VST");

    // Dropping the processor writes its default bank to this file. The file holds the 23-byte tag
    // and version, then 64 records of 300 bytes, which is 19223 bytes in all. The first record's
    // name follows right after the tag.
    const auto file = p.getPresetBankFile();
    processor.reset();

    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));
    ASSERT_EQ (data.getSize(), 19223u);
    EXPECT_EQ (data.toString().substring (0, 23), "ZK7PluginBankVersion100");
    EXPECT_EQ (juce::String (static_cast<const char*> (data.getData()) + 23, 3), "EDM");
}

TEST_F (ArrangementStateTest, RenamingAlsoMakesCurrent)
{
    // Renaming a slot also makes it the current program.
    processor->changeProgramName (4, "Jazz Trio");
    EXPECT_EQ (processor->getCurrentProgram(), 4);
    EXPECT_EQ (processor->getProgramName (4), padded ("Jazz Trio"));
}

TEST_F (ArrangementStateTest, RecallSendsModeThenMultiThenPrograms)
{
    auto record = ArrangementRecord::defaultRecord (0);
    record.setByte (58, 2);
    record.setWord (56, 42);
    processor->getBank().putRecord (7, record);

    // Recall sends the mode run first, then the global value from word 56, then one program
    // message for each of the 16 channels. It leaves the MIDI side holding off, with a refresh
    // pending.
    processor->setCurrentProgram (7);

    std::vector<Bytes> expected = parameterRun (1, { 12, 0, 0, 0, 11 }, 2);
    expected.push_back (protocol::globalValue (42));
    for (int ch = 0; ch < 16; ++ch)
        expected.push_back (protocol::channelValue (ch, record.getProgram (ch)));

    EXPECT_EQ (wire->take(), expected);
    EXPECT_EQ (processor->getCurrentProgram(), 7);
    EXPECT_EQ (processor->getInstrumentMode(), 2);
    EXPECT_TRUE (midi().isHoldingOff());
    EXPECT_EQ (midi().takePendingStates(), std::vector<int> { state::word (state::REFRESH, 0, 0, 0) });
}

TEST_F (ArrangementStateTest, RecordWithoutModeRecallsInProgramMode)
{
    processor->setCurrentProgram (10);   // an empty slot: mode byte 0
    const auto sent = wire->take();
    // That is 7 mode messages plus 16 program messages. Mode byte 0 is recalled as mode 1.
    ASSERT_EQ (sent.size(), 7u + 16u);
    EXPECT_EQ (std::vector<Bytes> (sent.begin(), sent.begin() + 7), parameterRun (1, { 12, 0, 0, 0, 11 }, 1));
    EXPECT_EQ (midi().getValue (slots::PLAYING_MODE), 1);
}

TEST_F (ArrangementStateTest, CaptureAfterRecallKeepsTheReservedBytes)
{
    auto record = ArrangementRecord::defaultRecord (1);
    juce::MemoryBlock bytes = record.getBytes();
    for (int i = ArrangementRecord::RESERVED_OFFSET; i < ARRANGEMENT_RECORD_SIZE; ++i)
        bytes[i] = (char) (i * 7);
    processor->getBank().putRecord (5, ArrangementRecord (bytes));

    processor->setCurrentProgram (5);
    // After recall, the live slots are changed. Slot 2309 ends up in word 63 of the captured
    // record, and slot 2311 in signed byte 66.
    midi().setChannelProgram (2, 999, false);
    midi().setValue (2309, 300, false);
    midi().setValue (2311, -5, false);

    // captureRecord takes the name, programs and global values from the live slots. It copies the
    // bytes from RESERVED_OFFSET onwards from the stored record.
    const auto captured = processor->getBank().captureRecord (midi().getSlots(), 5, "Live");
    EXPECT_EQ (captured.getName(), padded ("Live"));
    EXPECT_EQ (captured.getProgram (2), 999);
    // Channel 0 keeps the program that recalling slot 5 set.
    EXPECT_EQ (captured.getProgram (0), 45);
    EXPECT_EQ (captured.getWord (63), 300);
    EXPECT_EQ (captured.getSignedByte (66), -5);
    for (int i = ArrangementRecord::RESERVED_OFFSET; i < ARRANGEMENT_RECORD_SIZE; ++i)
        ASSERT_EQ (captured.getBytes()[i], bytes[i]) << i;
}

TEST_F (ArrangementStateTest, SingleArrangementBlocks)
{
    juce::MemoryBlock block;
    processor->setCurrentProgram (2);
    processor->getCurrentProgramStateInformation (block);
    ASSERT_EQ ((int) block.getSize(), ArrangementProcessor::SINGLE_BLOCK_SIZE);
    // A single block is the 27-byte tag and version followed by one 300-byte record.
    EXPECT_EQ (block.toString().substring (0, 27), "ZK7PluginSettingsVersion100");

    // Change the block's programs and load it back: live state changes, the bank does not.
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    // The record starts at 27, and channel 0's program word follows its 24-character name. The
    // bytes 0x01 0x00 read as 256 big-endian.
    bytes[27 + 24] = 0x01;
    bytes[27 + 25] = 0x00;   // channel 1 plays 256
    const auto bankBefore = processor->getBank().getRecords();
    wire->take();

    // Loading a single block recalls it live with 23 messages. It neither stores the record into
    // the bank nor changes the current slot.
    processor->setCurrentProgramStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (midi().getChannelProgram (0), 256);
    EXPECT_EQ (processor->getBank().getRecords(), bankBefore);
    EXPECT_EQ (processor->getCurrentProgram(), 2);
    EXPECT_EQ (wire->take().size(), 7u + 16u);

    // A wrong tag or a short block changes nothing and sends nothing.
    bytes[0] = 'X';
    processor->setCurrentProgramStateInformation (block.getData(), (int) block.getSize());
    bytes[0] = 'Z';
    // 200 bytes is shorter than a single block, so nothing is loaded.
    processor->setCurrentProgramStateInformation (block.getData(), 200);
    EXPECT_EQ (midi().getChannelProgram (0), 256);
    EXPECT_TRUE (wire->take().empty());
}

TEST_F (ArrangementStateTest, BankBlockRoundTrip)
{
    processor->changeProgramName (9, "Saved");
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    ASSERT_EQ ((int) block.getSize(), ArrangementProcessor::BANK_BLOCK_SIZE);

    processor->changeProgramName (9, "Overwritten");
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (processor->getProgramName (9), padded ("Saved"));

    const char foreign[] = "ZK7PluginSettingsVersion100";
    // The single-block tag is not the bank tag, so the bank keeps "Saved".
    processor->setStateInformation (foreign, (int) sizeof (foreign));
    EXPECT_EQ (processor->getProgramName (9), padded ("Saved"));
}

TEST_F (ArrangementStateTest, ParameterValueTexts)
{
    // Slot 9 is pan, and a negative value is shown as "L" with its magnitude.
    midi().setValue (9, -3, false);
    EXPECT_EQ (processor->getParameterValueText (9), "L: 3");
    midi().setChannelProgram (2, 45, false);
    const auto nameOf = [this] (int id) { return juce::String (store().programs.getName (id)); };
    EXPECT_EQ (processor->getParameterValueText (slots::programSlot (2)), "45 " + nameOf (45));
    midi().setValue (slots::channelSlot (2, slots::PROGRAM_BANK), 1, false);
    midi().setValue (slots::channelSlot (2, slots::PROGRAM_NUMBER), 5, false);
    // Bank 1, number 5 is program 1 × 128 + 5 = 133, shown together with its name from the store.
    EXPECT_EQ (processor->getParameterValueText (slots::channelSlot (2, slots::PROGRAM_NUMBER)), "133 " + nameOf (133));
    EXPECT_EQ (processor->getParameterValueText (slots::PLAYING_MODE), "PROGRAM");
    EXPECT_EQ (processor->getParameterValueText (slots::controllerSlot (0, 7)), "0");
    EXPECT_EQ (processor->getParameterValueText (99999), "");
}

TEST_F (ArrangementStateTest, ParameterValueIsScaledToTheRange)
{
    // Values are mapped from their range onto 0..1. Pan 0 in -64..64 gives 64 / 128 = 0.5, and
    // mode 2 in 1..2 gives 1. An unknown slot gives 0.
    midi().setValue (9, 0, false);   // pan -64..64
    EXPECT_FLOAT_EQ (processor->getParameterValue (9), 0.5f);
    midi().setValue (2305, 2, false);   // mode 1..2
    EXPECT_FLOAT_EQ (processor->getParameterValue (2305), 1.0f);
    EXPECT_FLOAT_EQ (processor->getParameterValue (5000), 0.0f);
}

//==============================================================================
class PresetBankFileTest : public LibraryTest
{
protected:
    // Writes the bytes as the preset bank file, lets a new processor load it while it is being
    // constructed, and returns one slot's name. The processor is destroyed on return and writes
    // its bank back.
    juce::String nameAfterStartWith (const juce::MemoryBlock& file, int index)
    {
        library::writeAtomically (library::file (library::PRESET_BANK_FILE), file);
        ArrangementProcessor processor (nullptr, std::make_unique<ObjectStore> (library::folder()));
        return processor.getProgramName (index);
    }
};

TEST_F (PresetBankFileTest, ShortOrForeignFilesAreCompletedWithDefaults)
{
    juce::MemoryBlock shortBank;
    shortBank.append ("ZK7PluginBankVersion100", 23);
    auto mine = ArrangementRecord::defaultRecord (5);
    mine.setName ("Mine");
    shortBank.append (mine.getBytes().getData(), 300);
    // Only the first record is whole. The other 63 slots come from the defaults.
    shortBank.append (mine.getBytes().getData(), 120);   // a torn second record is not taken

    EXPECT_EQ (nameAfterStartWith (shortBank, 0), padded ("Mine"));
    EXPECT_EQ (nameAfterStartWith (shortBank, 1), padded ("Hip Hop"));
    EXPECT_EQ (nameAfterStartWith (shortBank, 63), juce::String::repeatedString ("-", 24));

    juce::MemoryBlock foreign;
    foreign.append ("NotABankAtAll, really not", 25);
    // A file without the bank tag, or an empty file, loads nothing, so every slot keeps its
    // default.
    EXPECT_EQ (nameAfterStartWith (foreign, 0), padded ("EDM"));
    EXPECT_EQ (nameAfterStartWith ({}, 2), padded ("Rock"));

    // Whatever was read, the file written back is a whole bank.
    EXPECT_EQ (library::file (library::PRESET_BANK_FILE).getSize(), 19223);
}

TEST_F (PresetBankFileTest, AFileThatIsNotOneWholeBankGoesAsideAsItWasBeforeTheBankIsWritten)
{
    juce::MemoryBlock players;
    players.append ("ZK7PluginBankVersion100", 23);
    for (int slot = 0; slot < 64; ++slot)
    {
        auto record = ArrangementRecord::defaultRecord (slot);
        record.setName ("Player " + juce::String (slot));
        players.append (record.getBytes().getData(), 300);
    }
    auto damagedHead = players;
    // A changed tag loads nothing and gives the defaults. A file that is cut short, or followed by
    // extra bytes, still loads its whole records.
    damagedHead[10] = 'e';   // one letter of the tag changed
    // 11533 bytes is the 23-byte header, 38 whole records, and 110 bytes of the 39th record.
    const juce::MemoryBlock cut (players.getData(), 11533);
    auto followed = players;
    followed.append ("more", 4);
    struct Case
    {
        const char* what;
        juce::MemoryBlock file;
        juce::String firstName;
    };
    for (const auto& c : { Case { "a damaged head", damagedHead, padded ("EDM") }, Case { "cut short", cut, padded ("Player 0") },
                           Case { "something after it", followed, padded ("Player 0") } })
    {
        // Old files are deleted before each case, so that each case leaves exactly one copy set
        // aside.
        for (const auto& old : library::folder().findChildFiles (juce::File::findFiles, false, "ZK7 Preset bank*"))
            old.deleteFile();
        EXPECT_EQ (nameAfterStartWith (c.file, 0), c.firstName) << c.what;

        const auto aside = library::folder().findChildFiles (juce::File::findFiles, false, "ZK7 Preset bank (unreadable *");
        ASSERT_EQ (aside.size(), 1) << c.what;
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside[0].loadFileAsData (kept));
        // The copy set aside holds the file's bytes unchanged, while a whole bank takes the file's
        // own place.
        EXPECT_EQ (kept, c.file) << c.what;
        EXPECT_EQ (library::file (library::PRESET_BANK_FILE).getSize(), 19223) << c.what;
    }
}

TEST_F (PresetBankFileTest, RenamedArrangementSurvivesARestart)
{
    {
        ArrangementProcessor processor (nullptr, std::make_unique<ObjectStore> (library::folder()));
        // Leaving the scope destroys the processor, which writes the renamed bank back.
        processor.changeProgramName (20, "Encore");
    }
    ArrangementProcessor processor (nullptr, std::make_unique<ObjectStore> (library::folder()));
    EXPECT_EQ (processor.getProgramName (20), padded ("Encore"));
    EXPECT_EQ (processor.getProgramName (0), padded ("EDM"));
}

TEST_F (PresetBankFileTest, ASecondEditorOnTheLibraryWritesNothingBack)
{
    auto first = std::make_unique<ArrangementProcessor> (nullptr, std::make_unique<ObjectStore> (library::folder()));
    auto second = std::make_unique<ArrangementProcessor> (nullptr, std::make_unique<ObjectStore> (library::folder()));
    // Only the first processor opened on a library folder owns it. Edits made by a processor that
    // does not own it are never written, not even when it closes.
    EXPECT_TRUE (first->ownsLibrary());
    EXPECT_FALSE (second->ownsLibrary());

    first->changeProgramName (1, "Kept");
    second->changeProgramName (1, "Lost");
    second.reset();
    EXPECT_FALSE (library::file (library::PRESET_BANK_FILE).existsAsFile()) << "the second wrote the preset bank";

    first.reset();   // the owner writes it, and lets go of the library
    ArrangementProcessor next (nullptr, std::make_unique<ObjectStore> (library::folder()));
    EXPECT_TRUE (next.ownsLibrary());
    EXPECT_EQ (next.getProgramName (1), padded ("Kept"));
}

TEST_F (PresetBankFileTest, TheEditorOpenedNextTakesOverWhenTheOwnerCloses)
{
    // As a host replacing an instance does: the new one opens before the old one closes.
    auto old = std::make_unique<ArrangementProcessor> (nullptr, std::make_unique<ObjectStore> (library::folder()));
    auto replacement = std::make_unique<ArrangementProcessor> (nullptr, std::make_unique<ObjectStore> (library::folder()));
    auto later = std::make_unique<ArrangementProcessor> (nullptr, std::make_unique<ObjectStore> (library::folder()));
    old.reset();
    // When the owner closes, ownership passes to the next processor opened, not to one opened
    // later.
    EXPECT_TRUE (replacement->ownsLibrary());
    EXPECT_FALSE (later->ownsLibrary());

    replacement->changeProgramName (2, "Replacement");
    later->changeProgramName (2, "Later");
    // The later processor closes first and writes nothing, so the replacement's name is what
    // persists.
    later.reset();
    replacement.reset();
    ArrangementProcessor reopened (nullptr, std::make_unique<ObjectStore> (library::folder()));
    EXPECT_EQ (reopened.getProgramName (2), padded ("Replacement"));
}

TEST (ArrangementBankState, OnlyBlocksWithTheirTagAreTakenAndOnlyWholeRecords)
{
    ArrangementBank bank;
    // Filling the defaults first shows that each refused block leaves the bank unchanged.
    bank.fillDefaults();
    const auto defaults = bank.getRecords();

    // Nothing, a negative size, the tag cut short, the tag without its version, a foreign tag:
    // refused, the bank untouched.
    const char bankTag[] = "ZK7PluginBankVersion100";
    EXPECT_FALSE (bank.loadStateBlock (nullptr, 100));
    EXPECT_FALSE (bank.loadStateBlock (bankTag, -5));
    // The tag is cut after 12 and then after 13 characters, both short of its full 23.
    EXPECT_FALSE (bank.loadStateBlock (bankTag, 12));
    EXPECT_FALSE (bank.loadStateBlock (bankTag, 13));
    EXPECT_FALSE (bank.loadStateBlock ("ZK7PluginSettingsVersion100", 27));
    EXPECT_EQ (bank.getRecords(), defaults);

    // The header alone, then the header and a record and a half: only the whole record is taken.
    EXPECT_TRUE (bank.loadStateBlock (bankTag, arrangementstate::BANK_HEADER_SIZE));
    EXPECT_EQ (bank.getRecords(), defaults);
    juce::MemoryBlock block (bankTag, arrangementstate::BANK_HEADER_SIZE);
    ArrangementRecord record;
    record.setName ("Taken");
    block.append (record.getBytes().getData(), ARRANGEMENT_RECORD_SIZE);
    block.append (record.getBytes().getData(), ARRANGEMENT_RECORD_SIZE / 2);
    EXPECT_TRUE (bank.loadStateBlock (block.getData(), (int) block.getSize()));
    EXPECT_EQ (bank.getRecordName (0), "Taken" + juce::String::repeatedString (" ", ARRANGEMENT_NAME_LENGTH - 5));
    EXPECT_EQ (bank.getRecord (1).getBytes(), ArrangementRecord::defaultRecord (1).getBytes());
    // Half a record is ignored, and the bank keeps the size of its 64 records.
    EXPECT_EQ (bank.getRecords().getSize(), defaults.getSize());
}

TEST (ArrangementBankState, ASingleBlockGivesItsRecordOnlyWhenWhole)
{
    ArrangementRecord record;
    record.setName ("One");
    record.setProgram (3, 4100);
    const auto block = arrfiles::singleBlock (record);
    const auto read = ArrangementBank::recordOfStateBlock (block.getData(), (int) block.getSize());
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->getBytes(), record.getBytes());

    // A block one byte short, a null pointer, a negative size, or a changed first tag byte each
    // give no record.
    EXPECT_FALSE (ArrangementBank::recordOfStateBlock (block.getData(), (int) block.getSize() - 1));
    EXPECT_FALSE (ArrangementBank::recordOfStateBlock (nullptr, (int) block.getSize()));
    EXPECT_FALSE (ArrangementBank::recordOfStateBlock (block.getData(), -1));
    auto foreign = block;
    foreign[0] = 'X';
    EXPECT_FALSE (ArrangementBank::recordOfStateBlock (foreign.getData(), (int) foreign.getSize()));
}
