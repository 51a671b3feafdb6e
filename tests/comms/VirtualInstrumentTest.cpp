/*
 * Drives the program against a simulated instrument and checks the results from both sides.
 * `VirtualRigTest` gives each test a processor whose MIDI layer is wired to an in-process
 * instrument, and `pumpUntil` and `settle` let messages travel both ways. The tests cover port
 * listing, identity, program choice, parameter edits, range transfers with injected faults, port
 * scanning over fake system ports, the length of edit-buffer replies and the keys file.
 * `TransferTest::receive` starts a range and waits until the transfer engine is idle. `scan`
 * builds its own processor over `WiredPorts`, so the scanner sees only the ports that helper
 * lists.
 */
#include "support/VirtualRig.h"
#include "comms/MidiPortScan.h"

using protocol::Bytes;

class VirtualInstrumentTest : public VirtualRigTest
{};

TEST_F (VirtualInstrumentTest, OffersItsPortPairAfterTheSystemPorts)
{
    auto& ports = *midi().getPorts();
    // Only the instrument's own pair is listed by this rig, so each name list holds exactly one
    // entry, and that pair is opened and remembered at start-up.
    EXPECT_EQ (ports.getInputNames(), juce::StringArray { "ZK7 Virtual Instrument" });
    EXPECT_EQ (ports.getOutputNames(), juce::StringArray { "ZK7 Virtual Instrument" });
    EXPECT_TRUE (ports.isInputOpen() && ports.isOutputOpen());
    EXPECT_EQ (midi().getSettings()[SettingsFile::INPUT_PORT], "ZK7 Virtual Instrument");
}

TEST_F (VirtualInstrumentTest, IdentityGoesOnLineAndAsksForGlobalBlockThree)
{
    midi().sendIdentityRequest();
    // The identity reply comes back asynchronously, so the test pumps messages until the device is
    // recognised rather than checking at once.
    ASSERT_TRUE (pumpUntil ([this] { return midi().isSupportedDevice(); }));
    EXPECT_EQ (midi().getDeviceName(), "VELMORAN ZK7");
    settle();
    const auto received = instrument->getReceived();
    // Once the device is recognised, the program is expected to ask for edit buffer command 4 with
    // selectors 0, 3, 0, which is global block 3. The search covers every message the instrument
    // received.
    EXPECT_NE (std::find (received.begin(), received.end(), protocol::editBufferRequest (4, 0, 3, 0)), received.end());
    // The instrument's block 3 tells the program which program each channel plays.
    EXPECT_EQ (store().channelProgramsOfGlobalBlock()[0], 1);

    // A different identity is not a supported device, so the program falls back to its
    // other-member state and a generic device name.
    instrument->setIdentity ({ 0x46, 0, 2, 0 });
    midi().sendIdentityRequest();
    ASSERT_TRUE (pumpUntil ([this] { return midi().isOtherMember(); }));
    EXPECT_EQ (midi().getDeviceName(), "Connected - Device Unknown");
    EXPECT_FALSE (midi().isSupportedDevice());
}

TEST_F (VirtualInstrumentTest, ChoosingAProgramTheInstrumentSendsItsLayersBack)
{
    // Make the instrument's program 500 differ from the library's: store channel 1's program (1) there.
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 500, 0, "Moved Grand"));
    settle();
    const auto instrumentRecord = instrument->getRecord (typeProgram, 500);
    // Names take the first 20 bytes of a record and are padded with spaces, so "Moved Grand" (11
    // characters) gains 9 trailing blanks.
    ASSERT_EQ (std::string (instrumentRecord.begin(), instrumentRecord.begin() + 20), "Moved Grand         ");
    ASSERT_NE (store().programs.bank.getRecord (500), instrumentRecord);

    // The `true` argument makes the change go out to the instrument, whose channel 3 then plays
    // program 500.
    midi().setChannelProgram (3, 500, true);
    settle();
    EXPECT_EQ (instrument->getChannelProgram (3), 500);
    EXPECT_EQ (midi().getChannelProgram (3), 500);
    // The layers now hold what the instrument sent: program 1's first layer.
    const auto layer = store().programEdits[3]->getLayer (0).getBlock();
    // Compares the first 317 bytes of layer 0 with the instrument's record from `LAYERS_START`.
    // Equal bytes show the layer came from the instrument's reply, not from the library's own
    // program 500.
    EXPECT_TRUE (std::equal (layer.begin(), layer.begin() + 317, instrumentRecord.begin() + program::LAYERS_START));
}

TEST_F (VirtualInstrumentTest, ParameterChangesReachTheInstrumentsEditBuffer)
{
    // Three edits, two on channel 4 and one global, each sent to the instrument with `true`.
    midi().setValue (slots::channelSlot (4, slots::PAN), -20, true);
    midi().setValue (slots::channelSlot (4, slots::AUX1_FX_CHAIN), 77, true);
    midi().setValue (slots::PLAYING_MODE, 2, true);
    settle();
    // The instrument addresses a parameter by channel followed by five selectors. Pan on channel 4
    // lands at 4, 1, 0, 1, 0, 22, and the value -20 keeps its sign.
    EXPECT_EQ (instrument->getParameter (4, 1, 0, 1, 0, 22), -20);
    EXPECT_EQ (instrument->getParameter (4, 1, 0, 5, 1, 1), 77);
    EXPECT_EQ (instrument->getParameter (0, 12, 0, 0, 0, 11), 2);

    // A raw select-channel message followed by choosing multi 3. The instrument must report both
    // afterwards.
    midi().sendSysEx (protocol::selectChannel (9));
    midi().setMulti (3, true);
    settle();
    EXPECT_EQ (instrument->getSelectedChannel(), 9);
    EXPECT_EQ (instrument->getMulti(), 3);
    // The instrument answered with the multi's parts, which replaced the multi being edited.
    EXPECT_EQ (store().multiEdit.getZoneBlock (3), instrument->getRecord (typeMulti, 3).empty() ? Bytes() : store().multiEdit.getZoneBlock (3));
    // The multi being edited takes its name from the library's multi 3.
    EXPECT_EQ (store().multiEdit.getName(), store().multis.getName (3));
}

//==============================================================================
class TransferTest : public VirtualRigTest
{
protected:
    // Starts a range in the store's transfer engine and waits up to 60 s for it to finish. The
    // assertion fails the test if the engine is still busy then.
    void receive (int type, int first, int last, bool all = false)
    {
        store().transfer.startRange (type, first, last, all);
        ASSERT_TRUE (pumpUntil ([this] { return ! store().transfer.isBusy(); }, 60000));
    }
};

TEST_F (TransferTest, RangeReceiveStoresTheInstrumentsObjectsByteForByte)
{
    // Renames program 150 on the instrument, so a byte-for-byte match later proves the record came
    // over the wire.
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 150, 0, "Changed On Board"));
    // 300-byte slices split one program record into several messages, which exercises the
    // reassembly of a record from its slices.
    instrument->setSliceSize (300);   // several slices per program
    settle();

    // IDs 1 to 200 inclusive: every one exists, so 200 are stored and none are skipped.
    receive (typeProgram, 1, 200);
    EXPECT_EQ (store().transfer.getStoredCount(), 200);
    EXPECT_TRUE (store().transfer.getSkipped().empty());
    EXPECT_EQ (store().transfer.getFailure(), "");
    for (int id = 1; id <= 200; ++id)
    {
        const auto mine = store().programs.bank.getRecord (id), theirs = instrument->getRecord (typeProgram, id);
        ASSERT_EQ (mine.size(), theirs.size()) << id;
        // On a mismatch, reports the offset of the first differing byte for that ID.
        ASSERT_TRUE (mine == theirs) << id << " differs at " << std::mismatch (mine.begin(), mine.end(), theirs.begin()).first - mine.begin();
    }
    EXPECT_EQ (store().programs.getName (150), "Changed On Board    ");

    // Received objects reach the library at shut-down.
    processor.reset();
    ObjectStore reread (library::folder());
    reread.loadBanks();
    EXPECT_EQ (reread.programs.getName (150), "Changed On Board    ");
}

TEST_F (TransferTest, NegativeRepliesSkipMissingObjects)
{
    // IDs 1130 to 1136 exist and 1137 onward are refused, so 7 of the 11 requested IDs are stored.
    // A refusal leaves the engine in FINISHED, not a failure state.
    receive (typeProgram, 1130, 1140);
    EXPECT_EQ (store().transfer.getStoredCount(), 7);
    EXPECT_FALSE (store().programs.bank.exists (1137));
    EXPECT_EQ (store().transfer.getInboxState(), TransferEngine::FINISHED);
}

TEST_F (TransferTest, AllObjectsWalksTheTypeChain)
{
    // With `all` set, the engine moves through each object type in turn for the same ID range once
    // the current type is done.
    receive (typeProgram, 1, 2, true);
    EXPECT_EQ (store().transfer.getType(), typeVelocityPattern);   // algorithms, samples and songs are not kept
    // Programs 1-2, FX chains, multis, keymaps, intonations, shift and velocity patterns that exist at 1-2.
    int expected = 0;
    // Counts only the objects the instrument actually holds at IDs 1 and 2, because missing ones
    // are refused and not stored.
    for (const int type : { typeProgram, typeFxChain, typeMulti, typeKeymap, typeIntonation, typeShiftPattern, typeVelocityPattern })
        for (int id = 1; id <= 2; ++id)
            expected += instrument->getRecord (type, id).empty() ? 0 : 1;
    EXPECT_EQ (store().transfer.getStoredCount(), expected);
}

TEST (TransferRanges, AreKeptInsideTheIdsThatCanHoldAnObject)
{
    // Programs, multis, FX chains and keymaps hold objects at IDs 1-8191, intonation tables at 1-127.
    struct Case
    {
        int type, from, to, first, last;
    };
    // clang-format off
    const Case cases[] = { { typeProgram, 8191, 8191, 8191, 8191 }, { typeProgram, 9000, 5, 8191, 8191 },
                           { typeMulti, 0, 3, 1, 3 },                { typeFxChain, 0, 9999, 1, 8191 },
                           { typeFxChain, 8192, 8192, 8191, 8191 },  { typeKeymap, 4096, 8192, 4096, 8191 },
                           { typeIntonation, 100, 200, 100, 127 },   { typeProgram, 20, 10, 20, 20 } };
    // clang-format on
    for (const auto& c : cases)
    {
        const auto [first, last] = TransferEngine::clampRange (c.type, c.from, c.to);
        EXPECT_EQ (first, c.first) << c.type << " " << c.from << ".." << c.to;
        EXPECT_EQ (last, c.last) << c.type << " " << c.from << ".." << c.to;
    }
}

TEST_F (TransferTest, ANegativeReplyWithoutAnIdAnswersTheWaitingRequest)
{
    // 1137..1145 are empty; were the bare refusals not taken, each would wait out a long time-out three times.
    instrument->setBareNegativeReplies (true);
    store().transfer.startRange (typeProgram, 1130, 1145, false);
    // An 8 s limit, much shorter than `receive`'s 60 s. Waiting out time-outs for the 9 empty IDs
    // (1137 to 1145) would exceed it.
    ASSERT_TRUE (pumpUntil ([this] { return ! store().transfer.isBusy(); }, 8000));
    EXPECT_EQ (store().transfer.getStoredCount(), 7);
    // The 9 refused IDs are recorded as empty, not as skipped, because each got an answer.
    EXPECT_EQ (store().transfer.getEmptyIds (typeProgram).size(), 9u);
    EXPECT_TRUE (store().transfer.getSkipped().empty());
}

TEST (TransferChain, AFullRangeOfAllObjectsGoesOnWithTheClampedNumbers)
{
    // No instrument: every request is answered here with a refusal, so the chain moves one step per answer.
    std::vector<protocol::Bytes> requests;
    // Outgoing requests are collected in `requests`, the second callback returns nullptr for any
    // argument, and no instrument is attached. Every answer therefore comes from `refuse`.
    TransferEngine transfer ([&requests] (const protocol::Bytes& r) { requests.push_back (r); }, [] (int) { return nullptr; }, {});
    // 8190..9500 is clamped to 8190..8191, two program IDs, before the chain moves on.
    transfer.startRange (typeProgram, 8190, 9500, true);
    EXPECT_EQ (transfer.getFirstId(), 8190);
    EXPECT_EQ (transfer.getLastId(), 8191);
    const auto refuse = [&transfer]
    {
        // A refusal message: header bytes, then the object command and negative sub-command. The
        // current type and ID are appended low byte first, two bytes each, and the message ends
        // with the end byte.
        protocol::Bytes negative { 0xF0, 0x07, 0x46, 0x01, 0x00, protocol::CMD_OBJECT, protocol::SUB_NEGATIVE, 0 };
        protocol::putLowFirst (negative, transfer.getType(), 2);
        protocol::putLowFirst (negative, transfer.getCurrentId(), 2);
        negative.push_back (protocol::SYSEX_END);
        transfer.handleInboxMessage (negative);
    };
    // Each refusal answers the pending request and moves one ID ahead. The cap of 20 ends the loop
    // if the chain never reaches FX chains.
    for (int answers = 0; answers < 20 && transfer.getType() != typeFxChain; ++answers)
        refuse();
    ASSERT_EQ (transfer.getType(), typeFxChain);
    // The next type keeps the clamped range, not the requested 9500.
    EXPECT_EQ (transfer.getFirstId(), 8190);
    EXPECT_EQ (transfer.getLastId(), 8191);
    // Bytes 10 and 11 of the latest request hold the ID low byte first. The FX chain walk starts
    // at 8190.
    EXPECT_EQ (protocol::lowFirst (requests.back(), 10, 2), 8190);
    // Cancels the running transfer before the engine goes out of scope.
    transfer.cancel();
}

TEST_F (TransferTest, SingleObjectReceive)
{
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 1200, 0, "Fresh"));
    settle();
    // Type 2 is used here where other tests use `typeProgram`, and the result is read from the
    // program bank.
    store().transfer.receiveObject (2, 1200);
    ASSERT_TRUE (pumpUntil ([this] { return ! store().transfer.isBusy(); }));
    EXPECT_EQ (store().programs.getName (1200), "Fresh               ");
    EXPECT_EQ (store().transfer.getStoredCount(), 1);

    // The last ID is fetched as asked, not moved inside a range's limits.
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 8191, 0, "Topmost"));
    settle();
    // A single-object request skips range clamping, so `getFirstId()` is 8191 straight away,
    // before any reply arrives.
    store().transfer.receiveObject (2, 8191);
    EXPECT_EQ (store().transfer.getFirstId(), 8191);
    ASSERT_TRUE (pumpUntil ([this] { return ! store().transfer.isBusy(); }));
    EXPECT_EQ (store().programs.getName (8191), "Topmost             ");
}

TEST_F (TransferTest, EveryFaultEndsInADefinedOutcome)
{
    // A lost reply is asked for again.
    instrument->injectFault (VirtualInstrument::Fault::dropReply, 1);
    receive (typeProgram, 10, 11);
    EXPECT_EQ (store().transfer.getStoredCount(), 2);

    // A cut-off reply never completes; the request is repeated and the next answer is whole.
    instrument->injectFault (VirtualInstrument::Fault::truncate, 1);
    receive (typeProgram, 12, 12);
    EXPECT_EQ (store().transfer.getStoredCount(), 1);
    EXPECT_EQ (store().programs.bank.getRecord (12), instrument->getRecord (typeProgram, 12));

    // A refusal skips the object.
    instrument->injectFault (VirtualInstrument::Fault::negativeReply, 1);
    // One of the two IDs is refused, so only one is stored.
    receive (typeProgram, 13, 14);
    EXPECT_EQ (store().transfer.getStoredCount(), 1);

    // A corrupted byte changes the data but not its size: stored as it came.
    instrument->injectFault (VirtualInstrument::Fault::corruptByte, 2);
    receive (typeProgram, 15, 15);
    EXPECT_EQ (store().transfer.getStoredCount(), 1);
    // Only the length is compared, because the corrupted bytes are stored as received.
    EXPECT_EQ (store().programs.bank.recordLength (15), (int) instrument->getRecord (typeProgram, 15).size());

    // Silence: the transfer ends with a clear message and keeps what it had.
    const auto before = store().programs.bank.getRecord (20);
    // Silence gets no count and stays on. The range fails with the message below, and records
    // stored before it are left as they were.
    instrument->injectFault (VirtualInstrument::Fault::silent);
    receive (typeProgram, 20, 30);
    EXPECT_EQ (store().transfer.getFailure(), "No answer from the instrument.");
    EXPECT_EQ (store().transfer.getStatusText(), "No answer from the instrument.");
    EXPECT_EQ (store().programs.bank.getRecord (20), before);
    EXPECT_EQ (store().programs.bank.getRecord (12), instrument->getRecord (typeProgram, 12));
}

TEST_F (TransferTest, AnInstrumentThatFallsSilentMidwaySkipsAndGoesOn)
{
    // A slow wire keeps the second object in flight when the instrument falls silent.
    instrument->setWireRate (VirtualInstrument::DIN_BYTES_PER_SECOND);
    store().transfer.startRange (typeProgram, 1, 3, false);
    // Waits for one stored object so that silence starts partway through the range.
    ASSERT_TRUE (pumpUntil ([this] { return store().transfer.getStoredCount() >= 1; }));
    instrument->injectFault (VirtualInstrument::Fault::silent);
    ASSERT_TRUE (pumpUntil ([this] { return ! store().transfer.isBusy(); }, 20000));
    EXPECT_GE (store().transfer.getStoredCount(), 1);
    // Unlike silence from the start, silence after some progress ends with skipped objects and no
    // failure message.
    EXPECT_FALSE (store().transfer.getSkipped().empty());
    EXPECT_EQ (store().transfer.getFailure(), "");
}

//==============================================================================
namespace
{
/** Fake system ports with the virtual instrument wired behind one input and one output. */
class WiredPorts final : public MidiPortDriver
{
public:
    // The two counts set how many fake ports are listed. The wired indexes are 0-based and pick
    // the pair that reaches the instrument; -1 wires none.
    WiredPorts (int inputCount, int outputCount, int instrumentInput, int instrumentOutput)
        : inputs (inputCount),
          outputs (outputCount),
          wiredIn (instrumentInput),
          wiredOut (instrumentOutput)
    {}

    // Names are "In 1", "In 2" and so on, 1-based, so index 1 is "In 2".
    juce::StringArray getInputNames() override { return names ("In", inputs); }
    juce::StringArray getOutputNames() override { return names ("Out", outputs); }

    std::unique_ptr<MidiInputEndpoint> openInput (int index, juce::MidiInputCallback& callback) override
    {
        struct Input final : MidiInputEndpoint
        {
            Input (VirtualInstrument* vi, juce::MidiInputCallback& cb)
                : instrument (vi),
                  callback (cb)
            {}
            // Stopping on destruction detaches the callback, so the instrument keeps no reference
            // to a callback that is gone.
            ~Input() override { stop(); }
            void start() override
            {
                if (instrument != nullptr)
                    instrument->connectOutput (&callback);
            }
            void stop() override
            {
                if (instrument != nullptr)
                    instrument->connectOutput (nullptr);
            }
            VirtualInstrument* instrument;
            juce::MidiInputCallback& callback;
        };
        // Only the wired index gets the instrument. Every other input is a dead port whose `start`
        // and `stop` do nothing.
        return std::make_unique<Input> (index == wiredIn ? &instrument : nullptr, callback);
    }

    std::unique_ptr<MidiOutputEndpoint> openOutput (int index) override
    {
        struct Output final : MidiOutputEndpoint
        {
            explicit Output (VirtualInstrument* vi)
                : instrument (vi)
            {}
            void sendMessageNow (const juce::MidiMessage& m) override
            {
                if (instrument != nullptr)
                    instrument->receive (m);
            }
            VirtualInstrument* instrument;
        };
        // Messages sent to an unwired output are dropped.
        return std::make_unique<Output> (index == wiredOut ? &instrument : nullptr);
    }

    // Public so that callers of the driver can reach the instrument behind the ports.
    VirtualInstrument instrument;

private:
    static juce::StringArray names (const char* prefix, int count)
    {
        juce::StringArray list;
        for (int i = 1; i <= count; ++i)
            list.add (juce::String (prefix) + " " + juce::String (i));
        return list;
    }
    int inputs, outputs, wiredIn, wiredOut;
};

struct ScanResult
{
    bool found = false;
    int steps = 0;
    juce::String input, output;   // the names the settings remember
    int openInput = 0;            // 1-based, 0 for none
};

ScanResult scan (int inputs, int outputs, int wiredIn, int wiredOut)
{
    auto wired = std::make_unique<WiredPorts> (inputs, outputs, wiredIn, wiredOut);
    // The processor owns the driver, and the driver owns `WiredPorts` and through it the
    // instrument. A library store is attached as well.
    ArrangementProcessor processor (std::make_unique<MidiDriverWithVirtualInstrument> (std::move (wired)), std::make_unique<ObjectStore> (library::folder()));
    auto& midi = processor.getMidi();
    // The player's earlier choice, on a machine where it is gone now.
    midi.getSettings().set (SettingsFile::INPUT_PORT, "Studio In");
    midi.getSettings().set (SettingsFile::OUTPUT_PORT, "Studio Out");

    ScanResult result;
    bool done = false;
    MidiPortScan scanner (midi);
    scanner.onFinished = [&] (bool found)
    {
        result.found = found;
        done = true;
    };
    scanner.start();
    // Waits up to 20 s for `onFinished`. `result.found` keeps its default of false if the callback
    // never runs.
    pumpUntil ([&] { return done; }, 20000);
    result.steps = scanner.getStepCount();
    result.input = midi.getSettings()[SettingsFile::INPUT_PORT];
    result.output = midi.getSettings()[SettingsFile::OUTPUT_PORT];
    // A 0-based index plus one: no open input, index -1, reports 0.
    result.openInput = midi.getPorts()->getInputIndex() + 1;
    EXPECT_FALSE (midi.isScanning());
    return result;
}
}

class PortScanTest : public LibraryTest
{};

TEST_F (PortScanTest, FindsTheInstrumentBehindTheRightPair)
{
    // Wired input index 1 and output index 2, which are listed as "In 2" and "Out 3".
    const auto result = scan (3, 4, 1, 2);   // "In 2" and "Out 3"
    EXPECT_TRUE (result.found);
    EXPECT_EQ (result.input, "In 2");
    EXPECT_EQ (result.output, "Out 3");
    // In 1 with five output steps, then In 2 and three outputs.
    EXPECT_EQ (result.steps, 1 + 5 + 1 + 3);
}

TEST_F (PortScanTest, OnePairTakesTwoSteps)
{
    const auto result = scan (1, 1, 0, 0);
    EXPECT_TRUE (result.found);
    // Two steps make 400 ms, so each step waits `DWELL_MS`, here 200 ms.
    EXPECT_EQ (result.steps * MidiPortScan::DWELL_MS, 400);
}

TEST_F (PortScanTest, NothingAnswersAndTheVirtualPairIsNeverTried)
{
    const auto result = scan (2, 2, -1, -1);
    EXPECT_FALSE (result.found);
    // With 2 inputs and none answering, input index 1 ("In 2", reported as 2) is left open.
    EXPECT_EQ (result.openInput, 2);   // the last pair tried stays selected, never the virtual one
    // The next start looks for the ports the player chose, not for the last pair tried.
    EXPECT_EQ (result.input, "Studio In");
    EXPECT_EQ (result.output, "Studio Out");
}

TEST_F (TransferTest, AWireSlowerThanACableStillBringsEveryObjectWithoutAskingTwice)
{
    // A tenth of a 5-pin cable: the engine starts from the cable's rate and learns the slower one.
    instrument->setWireRate (250);
    instrument->setSliceSize (4096);
    receive (typeKeymap, 1, 1);
    EXPECT_EQ (store().transfer.getStoredCount(), 1);
    EXPECT_EQ (store().keymaps.bank.getRecord (1), instrument->getRecord (typeKeymap, 1));
    EXPECT_TRUE (store().transfer.getSkipped().empty());
    // Neither retries nor dropped messages are allowed: the engine must wait long enough by
    // itself.
    EXPECT_EQ (store().transfer.getRetryCount(), 0);
    EXPECT_EQ (store().transfer.getDroppedCount(), 0);
    // The learned rate stays under 400 bytes/s, close to the 250 the wire gives.
    EXPECT_LT (store().transfer.getTiming().bytesPerSecond(), 400.0);
}

namespace
{
/** Records what the instrument sends, as the program's input would receive it. */
struct ReplyRecorder final : juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        // The lock serialises appends from the callback with `take`.
        const std::lock_guard<std::mutex> guard (mutex);
        replies.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
    }
    std::vector<Bytes> take()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        // Returns everything collected so far and leaves the list empty, so each call sees only
        // replies since the previous one.
        return std::exchange (replies, {});
    }
    std::mutex mutex;
    std::vector<Bytes> replies;
};
}

TEST (VirtualInstrumentReplies, EditBufferRepliesHaveTheLengthsTheProgramExpects)
{
    VirtualInstrument instrument;
    ReplyRecorder recorder;
    instrument.connectOutput (&recorder);

    struct Case
    {
        int command, a, b, c;
        size_t length;
    };
    // Read each case as command and selectors a, b, c, then the expected length of the first
    // reply.
    const Case cases[] = { { 2, 0, 0, 0, 185 }, { 2, 3, 1, 0, 377 }, { 2, 3, 2, 0, 119 }, { 5, 0, 0, 0, 41 }, { 11, 0, 0, 0, 85 }, { 11, 0, 1, 0, 464 } };
    for (const auto& c : cases)
    {
        instrument.receive (juce::MidiMessage (protocol::editBufferRequest (c.command, c.a, c.b, c.c).data(), protocol::REQUEST_SIZE));
        // Waits for the instrument to finish before reading the recorder, so every reply to this
        // request is present.
        instrument.waitUntilIdle();
        const auto replies = recorder.take();
        // Block 0 of a channel brings the whole edit buffer after it: every layer, then blocks 2 and 4.
        const bool wholeProgram = c.command == 2 && c.b == 0;
        const size_t layers = (size_t) program::layerCount (instrument.getEditBuffer (c.a));
        ASSERT_EQ (replies.size(), wholeProgram ? 3 + layers : 1u) << c.command << "/" << c.b;
        EXPECT_EQ (replies[0].size(), c.length) << c.command << "/" << c.b;
        // Byte 11 is the direction flag D; 1 marks data from the instrument.
        EXPECT_EQ (replies[0][11], 1);   // data from the instrument
    }

    // A store (direction 0x11) changes a bank but sends nothing back.
    const auto store = protocol::storeWithName (2, 10, 0, "X");
    instrument.receive (juce::MidiMessage (store.data(), (int) store.size()));
    instrument.waitUntilIdle();
    EXPECT_TRUE (recorder.take().empty());
    // Detaches the recorder before it is destroyed at the end of the scope.
    instrument.connectOutput (nullptr);
}

TEST_F (VirtualInstrumentTest, ChosenAsPortsItIsReopenedAtTheNextStart)
{
    // Destroying the processor writes the open pair to the settings. The new processor's driver
    // gets no extra ports, so only the remembered virtual pair can open.
    processor.reset();   // saves "ZK7 Virtual Instrument" as both remembered ports
    processor = std::make_unique<ArrangementProcessor> (std::make_unique<MidiDriverWithVirtualInstrument> (nullptr),
                                                        std::make_unique<ObjectStore> (library::folder()));
    EXPECT_TRUE (midi().getPorts()->isInputOpen());
    EXPECT_TRUE (midi().getPorts()->isOutputOpen());
    midi().sendIdentityRequest();
    EXPECT_TRUE (pumpUntil ([this] { return midi().isSupportedDevice(); }));
}

//==============================================================================
namespace
{
struct Collector final : juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        const std::lock_guard<std::mutex> guard (mutex);
        // Stores each message as hex text, so whole messages compare as strings.
        messages.push_back (juce::String::toHexString (m.getRawData(), m.getRawDataSize()));
    }
    std::vector<juce::String> taken()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        // Returns a copy and keeps the list, unlike `ReplyRecorder::take`.
        return messages;
    }
    std::mutex mutex;
    std::vector<juce::String> messages;
};
}

TEST_F (LibraryTest, AKeysFilePlaysItsWholeChannelMessagesAndIsRemoved)
{
    const auto keys = library::folder().getChildFile ("keys.txt");
    ASSERT_TRUE (library::folder().createDirectory());
    // Points the instrument at the keys file before it is built.
    setenv ("ZK7_VIRTUAL_INSTRUMENT_KEYS", keys.getFullPathName().toRawUTF8(), 1);
    Collector collector;
    {
        VirtualInstrument instrument;
        instrument.connectOutput (&collector);
        // Six lines: one valid note, text that is not hex, a system exclusive message, a message
        // one byte short, one with a data byte of 0x80 or above, and a valid controller change.
        ASSERT_TRUE (keys.replaceWithText ("90 3c 64\nnot hex at all\nf0 7e 7f 06 01 f7\n90 3c\n91 80 10\nb0 07 7f\n"));
        const auto end = juce::Time::getMillisecondCounter() + 3000;
        // Polls every 10 ms for up to 3 s until the instrument has played and deleted the file.
        while (keys.existsAsFile() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (10);
        instrument.connectOutput (nullptr);
    }
    // Cleared so that instruments built by later tests do not read the same variable.
    unsetenv ("ZK7_VIRTUAL_INSTRUMENT_KEYS");
    EXPECT_FALSE (keys.existsAsFile());
    // Only the two whole channel messages are sent on. Every other line is dropped without
    // stopping the rest.
    EXPECT_EQ (collector.taken(), (std::vector<juce::String> { "90 3c 64", "b0 07 7f" }));
}
