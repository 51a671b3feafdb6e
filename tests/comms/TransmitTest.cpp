/*
 * Checks that edit-buffer messages rebuild a program or multi record block by block, that
 * malformed blocks leave the buffer within its layer bounds, and that an ObjectSender stores user
 * programs and multis in a virtual instrument and reads them back to verify them. `factory`
 * indexes a built-in bank and `applyAll` replays messages the way an instrument takes them. The
 * TransmitTest fixture has the device identified, puts program 12 on channel 0, and adds two
 * renamed user programs at 4096 and 4098. Its `transmit` starts the sender and pumps events until
 * it is no longer busy; the tests expect those two IDs to be the only user programs.
 */
#include "support/VirtualRig.h"
#include "support/FactoryFiles.h"
#include "comms/EditBufferMessages.h"
#include "comms/ObjectSender.h"
#include "model/MultiRecord.h"
#include "model/ObjectType.h"
#include "model/ProgramRecord.h"
#include "resources/FactoryBanks.h"

namespace
{
// Indexes one object type's built-in factory bank, limited to that type's maxId, so tests can
// fetch records by ID.
BankIndex factory (int type)
{
    const auto bank = factoryBank (type);
    BankIndex index;
    index.build (type, Bytes (bank.data, bank.data + bank.size), objectTypeInfo (type)->maxId);
    return index;
}

/** What an instrument does with the messages: each data block into the edit buffer. */
Bytes applyAll (Bytes buffer, const std::vector<protocol::Bytes>& messages, bool isProgram)
{
    // Each message must parse as an edit-buffer block; one that does not is reported with its size
    // and skipped, and the buffer keeps what it had.
    for (const auto& m : messages)
    {
        const auto block = protocol::parseEditBuffer (m);
        EXPECT_TRUE (block.has_value()) << m.size();
        // `isProgram` chooses the applier; every block of the run is applied to the same buffer in
        // turn.
        if (block && isProgram)
            editbuffer::applyProgramBlock (buffer, *block);
        else if (block)
            editbuffer::applyMultiBlock (buffer, *block);
    }
    // The buffer was taken by value, so the caller's starting record is unchanged.
    return buffer;
}
}

TEST (EditBufferImage, AProgramSentBlockByBlockIsTheProgramTheBufferThenHolds)
{
    const auto programs = factory (typeProgram);
    // Fewer, more and as many layers as the buffer had (40 has ten, 1 has one), and a full program of 32.
    for (const auto& [from, to] : { std::pair { 40, 1 }, std::pair { 1, 40 }, std::pair { 40, 40 }, std::pair { 3, 119 } })
    {
        const auto record = programs.getRecord (to);
        ASSERT_FALSE (record.empty());
        // The buffer starts as record `from` and must end byte-equal to `to`, so a larger old
        // program's extra layers have to go and a smaller one's missing layers have to be added.
        EXPECT_EQ (applyAll (programs.getRecord (from), editbuffer::programMessages (5, record), true), record) << from << " -> " << to;
    }
    // 32 layers: no end marker before the lists.
    const auto source = programs.getRecord (40);
    // Builds the program by hand: the common part up to LAYERS_START, its layer count raised to
    // MAX_LAYERS, then layers appended.
    Bytes full (source.begin(), source.begin() + program::LAYERS_START);
    full[program::LAYER_COUNT] = program::MAX_LAYERS;
    for (int layer = 0; layer < program::MAX_LAYERS; ++layer)
        full.insert (full.end(), source.begin() + program::layerOffset (0), source.begin() + program::layerOffset (1));
    // Eight trailing bytes follow the layers; the round trip must carry them unchanged.
    full.insert (full.end(), { 1, 2, 0, 0, 0, 3, 0, 0 });
    EXPECT_EQ (applyAll (programs.getRecord (1), editbuffer::programMessages (0, full), true), full);
    // Byte 8 of the first message carries the channel argument, 5 here.
    EXPECT_EQ (editbuffer::programMessages (5, full).front()[8], 5);
}

TEST (EditBufferImage, AMultiSentBlockByBlockIsTheMultiTheBufferThenHolds)
{
    const auto multis = factory (typeMulti);
    // Both directions between multis 1 and 2 are covered, so leftovers from either one would show.
    for (const auto& [from, to] : { std::pair { 1, 2 }, std::pair { 2, 1 }, std::pair { 3, 5 } })
    {
        const auto record = multis.getRecord (to);
        ASSERT_FALSE (record.empty());
        EXPECT_EQ (applyAll (multis.getRecord (from), editbuffer::multiMessages (record), false), record) << from << " -> " << to;
    }
}

// A program-command edit-buffer message with block number `b`, layer `c` and `data`; the other
// fields are zero or empty, and the multi applier is fed the same form.
protocol::EditBufferMessage block (int b, int c, const Bytes& data)
{
    return { protocol::CMD_PROGRAM, 0, 0, b, c, protocol::D_DATA, {}, data };
}

TEST (EditBufferImage, HostileBlocksLeaveAWellFormedBuffer)
{
    const auto programs = factory (typeProgram);
    const auto original = programs.getRecord (40);
    struct Case
    {
        int block, layer;
        Bytes data;
    };
    // A common block of the right size whose layer count is 250, above MAX_LAYERS.
    Bytes hugeCount (program::COMMON_SIZE, 0);
    // Block 0 data starts at the common part, so the count's index is shifted back by
    // COMMON_START.
    hugeCount[program::LAYER_COUNT - program::COMMON_START] = 250;
    // Empty, one-byte, oversized-count, layer 40, negative layer, oversized data, unknown block 9
    // and an empty block 4.
    const Case cases[] = { { 0, 0, {} },
                           { 0, 0, { 1 } },
                           { 0, 0, hugeCount },
                           { 1, 40, Bytes (318, 1) },
                           { 1, -1, Bytes (5, 1) },
                           { 1, 0, Bytes (1000, 7) },
                           { 9, 0, Bytes (10, 1) },
                           { 4, 0, {} } };
    for (const auto& c : cases)
    {
        // A fresh copy for every case, so one case's damage cannot mask or cause another's.
        Bytes buffer = original;
        editbuffer::applyProgramBlock (buffer, block (c.block, c.layer, c.data));
        const int layers = program::layerCount (buffer);
        EXPECT_LE (layers, program::MAX_LAYERS);
        // The buffer must be long enough for every layer its count claims; the casts to long keep
        // the comparison signed.
        EXPECT_GE ((long) buffer.size(), (long) program::LAYERS_START + (long) program::LAYER_SIZE * layers) << c.block;
    }
    // The multi buffer takes all the cases in a row with no reset in between.
    Bytes multi = factory (typeMulti).getRecord (1);
    for (const auto& c : cases)
        editbuffer::applyMultiBlock (multi, block (c.block % 4, c.layer, c.data));
    EXPECT_LE (bytes::u8 (multi, multi::ZONE_COUNT), 255);
}

//==============================================================================
class TransmitTest : public VirtualRigTest
{
protected:
    void SetUp() override
    {
        VirtualRigTest::SetUp();
        midi().sendIdentityRequest();
        midi().setChannelProgram (0, 12, true);
        settle();
        // Only meaningful once the identity reply queued by sendIdentityRequest has been handled
        // during settle.
        ASSERT_TRUE (midi().isSupportedDevice());
        // Two user programs made from factory ones, as a player's library holds them.
        for (const auto& [id, source, name] : { std::tuple { 4096, 40, "Stage Piano 2" }, std::tuple { 4098, 119, "Drawbars Mine" } })
        {
            auto record = store().programs.bank.getRecord (source);
            // Names are padded with spaces to 20 bytes and written over the record's first 20
            // bytes.
            std::string padded (name);
            padded.resize (20, ' ');
            std::copy (padded.begin(), padded.end(), record.begin());
            // The library now holds records at user IDs 4096 and 4098.
            store().programs.bank.replaceRecord (id, record);
        }
    }

    void transmit (ObjectSender& sender, int first, int last)
    {
        // A short pause between objects and a short settle keep the test quick.
        sender.objectPauseMs = 5;
        sender.settleMs = 100;
        // An ASSERT in this void helper only leaves the helper, so the calling test runs on after
        // a failure here.
        ASSERT_TRUE (sender.start (typeProgram, first, last, 0));
        ASSERT_TRUE (pumpUntil ([&sender] { return ! sender.isBusy(); }, 20000));
    }
};

TEST_F (TransmitTest, UserProgramsAreStoredInTheInstrumentAndVerified)
{
    ObjectSender sender (midi());
    // Over the whole 1 to 8191 range only the two user IDs hold objects.
    EXPECT_EQ (sender.idsToSend (typeProgram, 1, 8191), (std::vector<int> { 4096, 4098 }));
    // The range 4000 to 4100 holds just those two user programs, and both are sent.
    transmit (sender, 4000, 4100);
    EXPECT_EQ (sender.getSentCount(), 2);
    EXPECT_EQ (sender.getVerifiedCount(), 2);
    EXPECT_TRUE (sender.getDifferingIds().empty());
    EXPECT_EQ (sender.getSummary(), "Sent 2 programs; 2 verified.");
    // The instrument's stored copies are byte-equal to the library's.
    EXPECT_EQ (instrument->getRecord (typeProgram, 4096), store().programs.bank.getRecord (4096));
    EXPECT_EQ (instrument->getRecord (typeProgram, 4098), store().programs.bank.getRecord (4098));
    // The channel that carried them plays its program again.
    settle();
    // After the transfer, channel 0's edit buffer equals stored program 12 again.
    EXPECT_EQ (instrument->getEditBuffer (0), instrument->getRecord (typeProgram, 12));
}

TEST_F (TransmitTest, TheCarryingChannelKeepsItsUnsavedEdits)
{
    // Out Gain of the common part and a layer's level, edited and not written.
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 0, -9);
    midi().sendParameterEdit (0, { 2, 0, 11, 0, 1 }, 0, -4);
    settle();
    const auto edited = instrument->getEditBuffer (0);
    // Guards the test: the edits must really differ from the stored program.
    ASSERT_NE (edited, instrument->getRecord (typeProgram, 12));

    ObjectSender sender (midi());
    // The program on channel 0 is not among those sent, so it is the channel's unsaved copy that
    // must be kept.
    transmit (sender, 4096, 4098);
    EXPECT_EQ (sender.getVerifiedCount(), 2);
    settle();
    EXPECT_EQ (instrument->getChannelProgram (0), 12);
    // The unsaved buffer is back in place after the stores went through the same channel.
    EXPECT_EQ (instrument->getEditBuffer (0), edited);
    EXPECT_EQ (store().programEdits[0]->getRecord(), edited);   // the page shows what the instrument holds
    EXPECT_TRUE (midi().hasUnsavedEdits (0));
}

TEST_F (TransmitTest, AReadBackThatDiffersIsNamedAndTheLibraryIsLeftAlone)
{
    const auto before = store().programs.bank.getStream();
    ObjectSender sender (midi());
    sender.objectPauseMs = 5;
    sender.settleMs = 300;
    ASSERT_TRUE (sender.start (typeProgram, 4096, 4098, 0));
    // Waiting for the settling phase means the fault hits the read-back rather than the stores.
    ASSERT_TRUE (pumpUntil ([&sender] { return sender.getPhase() == ObjectSender::Phase::settling; }));
    // Pending stores finish before the fault is armed, so only the read-back replies can be
    // corrupted.
    instrument->waitUntilIdle();
    instrument->injectFault (VirtualInstrument::Fault::corruptByte, 1);   // the first reply of the read-back
    ASSERT_TRUE (pumpUntil ([&sender] { return ! sender.isBusy(); }, 20000));
    EXPECT_EQ (sender.getVerifiedCount(), 1);
    EXPECT_EQ (sender.getDifferingIds(), std::vector<int> { 4096 });
    EXPECT_EQ (sender.getSummary(), "Sent 2 programs; 1 verified; differ: 4096.");
    // A mismatch changes nothing in the library's stream.
    EXPECT_EQ (store().programs.bank.getStream(), before);
}

TEST_F (TransmitTest, AReadBackThatNeverAnswersIsAskedAgainAndCalledNotVerifiedNotDiffering)
{
    std::string error;
    // The test expects this fault to keep program 4098's read-back from being answered.
    instrument->setFaults (*WireFaults::parse ("silence @4098", error));
    ObjectSender sender (midi());
    transmit (sender, 4096, 4098);
    EXPECT_EQ (sender.getVerifiedCount(), 1);
    EXPECT_TRUE (sender.getDifferingIds().empty());
    EXPECT_EQ (sender.getUnverifiedIds(), std::vector<int> { 4098 });
    EXPECT_EQ (sender.getSummary(), "Sent 2 programs; 1 verified; not verified (no answer): 4098.");
    // Two read-backs asked for it, each as often as the engine asks before it gives an ID up.
    int asked = 0;
    for (const auto& m : instrument->getReceived())
        if (const auto o = protocol::parseObjectMessage (m); o && o->sub == protocol::SUB_INFO_REQUEST && o->id == 4098)
            ++asked;
    // Two read-backs, each asking once plus maxRetries more; with maxRetries 2 that is 2 * 3 = 6
    // requests.
    EXPECT_EQ (asked, 2 * (1 + store().transfer.maxRetries));
    // Only the IDs sent were read back.
    for (const auto& m : instrument->getReceived())
    {
        // Every info request received must name one of the two IDs that were sent.
        if (const auto o = protocol::parseObjectMessage (m); o && o->sub == protocol::SUB_INFO_REQUEST)
        {
            EXPECT_TRUE (o->id == 4096 || o->id == 4098) << o->id;
        }
    }
}

TEST_F (TransmitTest, ANameLongerThanTheStoreMessageCarriesIsCutAndSaidSo)
{
    auto record = store().programs.bank.getRecord (4096);
    const std::string name = "Twenty Characters Ok";
    // The name fills all 20 bytes, but the summary says only 16 are carried.
    std::copy (name.begin(), name.end(), record.begin());
    store().programs.bank.replaceRecord (4096, record);
    ObjectSender sender (midi());
    transmit (sender, 4096, 4098);
    EXPECT_EQ (sender.getSummary(), "Sent 2 programs; 2 verified; 1 name cut to 16 characters.");
    // The instrument keeps the first 16 characters and pads the rest with spaces.
    EXPECT_EQ (bytes::printable (instrument->getRecord (typeProgram, 4096), 0, 20), "Twenty Character    ");
}

TEST_F (TransmitTest, OnlyUserIdsThatHoldObjectsAreSent)
{
    ObjectSender sender (midi());
    // No range here holds a user object of the type asked for, so start refuses each one.
    EXPECT_FALSE (sender.start (typeProgram, 1, 4095, 0));
    EXPECT_FALSE (sender.start (typeProgram, 4099, 4200, 0));
    EXPECT_FALSE (sender.start (typeFxChain, 4096, 8191, 0));
    // 4097 lies between the two user programs and holds nothing.
    EXPECT_EQ (sender.idsToSend (typeProgram, 4097, 4097), std::vector<int> {});
    // The refused starts stored nothing.
    EXPECT_EQ (instrument->getRecord (typeProgram, 4096), Bytes {});
}

TEST_F (TransmitTest, AMultiGoesThroughTheMultiBufferAndIsVerified)
{
    auto record = store().multis.bank.getRecord (3);
    // Multi 3 is copied to user ID 5000, the only user multi, so the whole user range sends one.
    store().multis.bank.replaceRecord (5000, record);
    ObjectSender sender (midi());
    sender.objectPauseMs = 5;
    sender.settleMs = 100;
    ASSERT_TRUE (sender.start (typeMulti, 4096, 8191, 0));
    ASSERT_TRUE (pumpUntil ([&sender] { return ! sender.isBusy(); }, 20000));
    // The summary uses the singular "multi" for a count of one.
    EXPECT_EQ (sender.getSummary(), "Sent 1 multi; 1 verified.");
    EXPECT_EQ (instrument->getRecord (typeMulti, 5000), record);
}

TEST_F (TransmitTest, ACutMemoryKeepsItsWholeRecordsAndTakesAStoreIntoTheRecordItWasCutIn)
{
    const auto memory = library::folder().getChildFile (VirtualInstrument::MEMORY_FOLDER);
    ASSERT_TRUE (memory.createDirectory());
    const auto factory = factoryBankFile (typeProgram);
    const std::string opener = "Prog*Dat*>4096";
    // Finds the opener of record 4096 in the factory file.
    const auto at = std::search (factory.begin(), factory.end(), opener.begin(), opener.end());
    ASSERT_NE (at, factory.end());
    // The saved memory ends 22 bytes past that opener, part-way through record 4096.
    const Bytes cut (factory.begin(), at + 22);   // inside the record's inner opener
    ASSERT_TRUE (memory.getChildFile ("Programs.zk7mem").replaceWithData (cut.data(), cut.size()));

    VirtualInstrument cutShort (memory);
    // A record wholly before the cut loads equal to the library's copy.
    EXPECT_EQ (cutShort.getRecord (typeProgram, 1136), store().programs.bank.getRecord (1136));
    const auto storeMessage = protocol::storeWithName (protocol::CMD_PROGRAM, 4096, 0, "Kept");
    cutShort.receive (juce::MidiMessage (storeMessage.data(), (int) storeMessage.size()));
    cutShort.waitUntilIdle();
    // A store to 4096 fills the record that was cut short.
    EXPECT_EQ (bytes::printable (cutShort.getRecord (typeProgram, 4096), 0, 20), "Kept                ");
    // Nothing past the cut appears.
    EXPECT_TRUE (cutShort.getRecord (typeProgram, 4097).empty());
}

TEST_F (TransmitTest, ItsMemorySurvivesARestartAndAResetForgetsIt)
{
    const auto memory = library::folder().getChildFile (VirtualInstrument::MEMORY_FOLDER);
    {
        // Scoped so each instrument is gone before the next opens the same folder.
        VirtualInstrument keeping (memory);
        const auto store = protocol::storeWithName (protocol::CMD_PROGRAM, 4100, 0, "Kept");
        keeping.receive (juce::MidiMessage (store.data(), (int) store.size()));
        keeping.waitUntilIdle();
    }
    {
        // What a channel plays outlives a run as well: the editor takes the channel list up at start.
        VirtualInstrument playing (memory);
        const auto choice = protocol::channelValue (3, 40);
        playing.receive (juce::MidiMessage (choice.data(), (int) choice.size()));
        playing.waitUntilIdle();
    }
    // A third instance must find both the stored program and the channel choice.
    VirtualInstrument restarted (memory);
    EXPECT_EQ (bytes::printable (restarted.getRecord (typeProgram, 4100), 0, 20), "Kept                ");
    EXPECT_EQ (restarted.getChannelProgram (3), 40);
    // A channel never chosen reads program 1.
    EXPECT_EQ (restarted.getChannelProgram (2), 1);
    EXPECT_TRUE (instrument->getRecord (typeProgram, 4100).empty());   // its memory is its own, not another's
    // A reset clears the stored program and the channel choice and removes the program memory
    // file.
    restarted.resetToFactory();
    EXPECT_TRUE (restarted.getRecord (typeProgram, 4100).empty());
    EXPECT_EQ (restarted.getChannelProgram (3), 1);
    EXPECT_FALSE (memory.getChildFile ("Programs.zk7mem").exists());
}
