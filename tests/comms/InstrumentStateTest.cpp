/*
 * Drives a connected instrument state with incoming MIDI and outgoing calls, then checks what it
 * posted and what reached the fake wire. Incoming messages update key, controller and program
 * state and queue state words and parameter pairs, which the tests drain with the take methods.
 * SysEx is assembled from pieces, then identified, decoded or routed to a transfer. Port tests
 * check that outgoing messages go out whole, clamped and in order, and that port choices are
 * stored by name. The last group checks which edits mark a program or the multi as unsaved, and
 * what clears that mark.
 */
#include "support/Fixtures.h"

using protocol::Bytes;

class IncomingMidiTest : public ConnectedTest
{
protected:
    // Both helpers take what is pending, so each call also drains it: later checks see only
    // entries posted after the call, which is why some tests call them just to empty the queues.
    std::vector<int> states() { return midi().takePendingStates(); }
    std::vector<ParameterPair> parameters() { return midi().takePendingParameters(); }
};

TEST_F (IncomingMidiTest, NotesPostTheirWordsAndKeepTheKeyState)
{
    receive (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100));
    EXPECT_TRUE (midi().isKeyDown (60));
    receive (juce::MidiMessage::noteOff (3, 60));
    EXPECT_FALSE (midi().isKeyDown (60));
    receive (juce::MidiMessage::noteOn (3, 61, (juce::uint8) 90));
    receive (juce::MidiMessage::allNotesOff (3));
    EXPECT_FALSE (midi().isKeyDown (61));

    // Channel 3 shows as channel index 2 in each word, and the note-off word carries velocity 0;
    // all-notes-off clears key 61 without posting a word of its own.
    EXPECT_EQ (states(), (std::vector<int> { state::word (0x90, 2, 60, 100), state::word (0x80, 2, 60, 0), state::word (0x90, 2, 61, 90) }));
}

TEST_F (IncomingMidiTest, ControllersUpdateTheirSlotOnlyWhenTheValueChanges)
{
    // The repeated value 10 leaves the slot unchanged, so only the first of these two posts a
    // parameter pair.
    receive (juce::MidiMessage::controllerEvent (2, 74, 10));
    receive (juce::MidiMessage::controllerEvent (2, 74, 10));
    receive (juce::MidiMessage::controllerEvent (2, 0, 5));    // bank select high: ignored
    receive (juce::MidiMessage::controllerEvent (2, 1, 33));   // modulation also moves the wheel

    const int slot74 = slots::controllerSlot (1, 74);
    EXPECT_EQ (midi().getValue (slot74), 10);
    EXPECT_EQ (midi().getValue (slots::controllerSlot (1, 0)), 0);

    // Two pairs are expected: controller 74 once and the modulation wheel, while controller 0
    // posts none. Each address keeps the kind in the bits from 16 up and the slot below them, here
    // kind 1.
    const auto pairs = parameters();
    ASSERT_EQ (pairs.size(), 2u);
    EXPECT_EQ (pairs[0].address, 1 << 16 | slot74);
    EXPECT_EQ (pairs[1].address, 1 << 16 | slots::controllerSlot (1, 1));
    // Only the modulation wheel posts a state word; controller 74 updates its slot alone.
    EXPECT_EQ (states(), std::vector<int> { state::word (0xB0, 1, 1, 33) });
}

TEST_F (IncomingMidiTest, BankAndProgramChangeCombineAndApplyOnce)
{
    // Bank select low 1 and program 5 combine as 1 × 128 + 5 = 133, so channel index 3 gets
    // program 133 and the chains set up for it.
    setProgramChains (133, { 134, 135, 136 });
    receive (juce::MidiMessage::controllerEvent (4, 32, 1));
    EXPECT_TRUE (parameters().empty());   // controller 32 changes no slot

    receive (juce::MidiMessage::programChange (4, 5));
    EXPECT_EQ (midi().getChannelProgram (3), 133);
    EXPECT_EQ (store().programEdit (3)->getFxChains(), (std::array<int, 3> { 134, 135, 136 }));

    // Applied once: the same change again does not load the program over what changed in its copy.
    store().programEdit (3)->setFxChains ({ 1, 2, 3 });
    // A program change to the program the channel already plays keeps the edited copy.
    receive (juce::MidiMessage::programChange (4, 5));
    EXPECT_EQ (store().programEdit (3)->getFxChains(), (std::array<int, 3> { 1, 2, 3 }));
    EXPECT_TRUE (wire->take().empty());   // nothing goes back to the instrument
}

TEST_F (IncomingMidiTest, PitchBendCarriesFourteenBits)
{
    receive (juce::MidiMessage::pitchWheel (16, 12345));
    // Channel 16 becomes index 15, and the 14-bit bend value sits whole in the word's low bits, so
    // 12345 is ORed into a word built with zero data.
    EXPECT_EQ (states(), std::vector<int> { state::word (0xE0, 15, 0, 0) | 12345 });
}

TEST_F (IncomingMidiTest, HoldOffIgnoresEverything)
{
    midi().startHoldOff();
    receive (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    receive (juce::MidiMessage::controllerEvent (1, 7, 100));
    EXPECT_TRUE (states().empty());
    EXPECT_TRUE (parameters().empty());

    // An answer to our identity request is no echo: it still comes through.
    receiveSysEx ({ 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x07, 0x46, 0x00, 0x01, 0x00, 0xF7 });
    EXPECT_TRUE (midi().isSupportedDevice());

    // The hold-off ends by itself after two seconds.
    EXPECT_TRUE (midi().isHoldingOff());
    // Waiting the hold-off time plus a 200 ms margin lets the timer that ends it run on the
    // message thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (InstrumentState::HOLD_OFF_MS + 200);
    EXPECT_FALSE (midi().isHoldingOff());
}

//==============================================================================
namespace
{
Bytes identityReply (int family, int familyHigh, int member, int memberHigh)
{
    // The family and member fields each take two bytes after the 0x07 byte, in argument order; the
    // trailing fields stay fixed.
    return { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x07, (uint8_t) family, (uint8_t) familyHigh, (uint8_t) member, (uint8_t) memberHigh, 1, 0, 0, 0, 0xF7 };
}
}

TEST_F (IncomingMidiTest, IdentityReplies)
{
    // Each case gives the expected device name and whether the reply counts as a supported device
    // and as another member; the latter decides what the state sends back.
    struct Case
    {
        Bytes reply;
        const char* name;
        bool supported;
        bool other;
    };
    // clang-format off
    const Case cases[] = {
        { identityReply (0x46, 0, 1, 0), "VELMORAN ZK7", true, false },
        { identityReply (0x46, 0, 2, 0), "Connected - Device Unknown", false, true },
        { identityReply (0x46, 0x40, 1, 0x0A), "VELMORAN ZK7", true, false },
        { identityReply (0x10, 0x40, 1, 0x13), "VELMORAN LUMEN", false, false },
        { identityReply (0x41, 0, 1, 0), "VELMORAN BRAVA", false, false },
        { identityReply (0x42, 0, 1, 0), "VELMORAN BRAVA LX", false, false },
        { identityReply (0x44, 0, 3, 0), "VELMORAN HT3", false, true },
        { identityReply (0x44, 0, 1, 0), "Connected - Device Unknown", false, false },
        { identityReply (0x33, 0, 1, 0), "Connected - Device Unknown", false, false },
        { { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0xF7 }, "Connected - Device Unknown", false, true },  // short: missing bytes read 0
    };
    // clang-format on

    for (const auto& c : cases)
    {
        // Each round starts over: the request posts an OFF_LINE word and puts the request bytes on
        // the wire, so each reply is judged on its own.
        midi().sendIdentityRequest();
        EXPECT_EQ (states(), std::vector<int> { state::word (state::OFF_LINE, 0, 0, 0) });
        EXPECT_EQ (wire->take(), std::vector<Bytes> { protocol::identityRequest() });

        // Every reply, even the short one, posts ON_LINE and ends with the request for global
        // block 3.
        receiveSysEx (c.reply);
        EXPECT_EQ (midi().getDeviceName(), c.name);
        EXPECT_EQ (midi().isSupportedDevice(), c.supported) << c.name;
        EXPECT_EQ (midi().isOtherMember(), c.other) << c.name;
        EXPECT_EQ (states(), std::vector<int> { state::word (state::ON_LINE, 0, 0, 0) });

        // The level run of slot 250 (only when the member is 1), then the request for global block 3.
        auto expected = c.other ? std::vector<Bytes>() : parameterRun (16, { 1, 0, 1, 0, 20 }, -1);
        expected.push_back (protocol::editBufferRequest (4, 0, 3, 0));
        EXPECT_EQ (wire->take(), expected) << c.name;
    }
}

TEST_F (IncomingMidiTest, InstrumentMessagesGoToTheDecoderOrTheTransfer)
{
    // Every channel gets program 300, so a channel still at 1 shows the block was not decoded.
    std::array<int, 16> programs {};
    programs.fill (300);

    // While a transfer runs, its engine takes the replies; with none asked for, it drops them.
    midi().setTransferRouting (true);
    // With transfer routing on, the block never reaches the decoder, so channel index 0 keeps
    // program 1.
    receiveSysEx (globalBlockThree (programs));
    EXPECT_EQ (midi().getChannelProgram (0), 1);

    midi().setTransferRouting (false);
    receiveSysEx (globalBlockThree (programs));
    EXPECT_EQ (midi().getChannelProgram (0), 300);

    // Foreign SysEx is dropped.
    states();
    // Draining both queues first means the checks below see only what the foreign message posts.
    parameters();
    receiveSysEx ({ 0xF0, 0x43, 0x10, 0x4C, 0x00, 0xF7 });
    EXPECT_TRUE (states().empty());
    EXPECT_TRUE (parameters().empty());
    EXPECT_TRUE (wire->take().empty());
}

TEST_F (IncomingMidiTest, GlobalBlockThreeSetsTheChannelsPrograms)
{
    std::array<int, 16> programs {};
    // Channel index 4 gets program 1, which it already plays, while every other channel gets 100
    // plus its index, so index 15 gets 115.
    for (int ch = 0; ch < 16; ++ch)
        programs[(size_t) ch] = ch == 4 ? 1 : 100 + ch;
    store().programEdit (4)->setFxChains ({ 1, 2, 3 });

    receiveSysEx (globalBlockThree (programs));

    EXPECT_EQ (midi().getChannelProgram (0), 100);
    EXPECT_EQ (midi().getChannelProgram (4), 1);
    EXPECT_EQ (midi().getChannelProgram (15), 115);
    // A different program loads its stored copy, so the edit copy takes the stored program's name.
    EXPECT_EQ (store().programEdit (15)->getName(), store().programs.getName (115));
    // Channel 5 already played program 1: its copy is not loaded again.
    EXPECT_EQ (store().programEdit (4)->getFxChains(), (std::array<int, 3> { 1, 2, 3 }));
    // Decoding the block sends nothing back to the instrument.
    EXPECT_TRUE (wire->take().empty());
}

TEST_F (IncomingMidiTest, SysExAssembly)
{
    const Bytes reply = identityReply (0x46, 0, 1, 0);

    // Split over three deliveries, with a clock tick in between that must not be appended.
    wire->deliver (juce::MidiMessage (reply.data(), 6));
    wire->deliver (juce::MidiMessage (0xF8));
    wire->deliver (juce::MidiMessage (reply.data() + 6, 4));
    wire->deliver (juce::MidiMessage (reply.data() + 10, (int) reply.size() - 10));
    // The pieces are only assembled and read once pending input is processed.
    midi().processPendingInput();
    EXPECT_EQ (midi().getDeviceName(), "VELMORAN ZK7");

    // A continuation with nothing started is ignored; a new start drops an unfinished message.
    midi().identifyDevice ({ 0x07, 0x33, 0, 1, 0 });   // another device answered in between
    // The name is reset first, so the final check can only pass if the whole reply sent last is
    // read.
    ASSERT_EQ (midi().getDeviceName(), "Connected - Device Unknown");
    // With no start pending, these middle bytes are a continuation with nothing started and are
    // ignored; the start sent next is dropped once receiveSysEx begins a new message.
    wire->deliver (juce::MidiMessage (reply.data() + 6, 4));
    wire->deliver (juce::MidiMessage (reply.data(), 6));
    receiveSysEx (reply);
    EXPECT_EQ (midi().getDeviceName(), "VELMORAN ZK7");
}

TEST_F (IncomingMidiTest, EndlessSysExIsDroppedNotHoarded)
{
    midi().traffic.setWatching (true);   // what is handed on shows there, SysEx only once complete
    const auto handedSysEx = [this]
    {
        std::vector<Bytes> sysEx;
        for (const auto& entry : midi().traffic.take())
            if (! entry.bytes.empty() && entry.bytes[0] == 0xF0)
                sysEx.push_back (entry.bytes);
        return sysEx;
    };
    // A start with no end, so every chunk after it is a continuation.
    Bytes start { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x04 };
    wire->deliver (juce::MidiMessage (start.data(), (int) start.size()));
    const Bytes chunk (64 * 1024, 0x11);
    // Chunks of 64 KiB go on until their total passes MAX_SIZE, so the message outgrows the limit
    // whatever its value.
    for (size_t sent = 0; sent <= SysExAssembler::MAX_SIZE; sent += chunk.size())
        wire->deliver (juce::MidiMessage (chunk.data(), (int) chunk.size()));

    // The overlong message was thrown away, so its end completes nothing.
    const Bytes end { 0x10, 0xF7 };
    wire->deliver (juce::MidiMessage (end.data(), (int) end.size()));
    midi().processPendingInput();
    // The end bytes find no message in progress, so no SysEx is handed on.
    EXPECT_TRUE (handedSysEx().empty());

    // And the next message is received normally.
    const Bytes next { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x04, 0, 0, 0, 0, 0, 1, 0x10, 0xF7 };
    receiveSysEx (next);
    // Only the fresh message shows up, complete and once.
    EXPECT_EQ (handedSysEx(), std::vector<Bytes> { next });
}

TEST_F (IncomingMidiTest, ClearingTheKeyStateDropsAHalfMessage)
{
    receive (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 1));
    const Bytes reply = identityReply (0x46, 0, 1, 0);
    wire->deliver (juce::MidiMessage (reply.data(), 6));
    // Clearing the key state between the two halves also drops the started reply, so the second
    // half becomes a continuation with nothing started.
    midi().clearKeyState();
    wire->deliver (juce::MidiMessage (reply.data() + 6, (int) reply.size() - 6));
    midi().processPendingInput();

    EXPECT_FALSE (midi().isKeyDown (40));
    // The reply never completes, so the device stays unsupported, and key 40 is released as well.
    EXPECT_FALSE (midi().isSupportedDevice());
}

//==============================================================================
class PortsTest : public ConnectedTest
{};

TEST_F (PortsTest, EveryMessageGoesOutWholeAndInTheOrderSent)
{
    // A program goes out as short blocks and long layers one after another;
    // none may be dropped, cut into pieces or overtaken.
    Bytes shortBlock (185, 0x11), layer (377, 0x22), longest (20000, 0x33);
    // Framing each buffer with 0xF0 and 0xF7 makes it one SysEx message; the controller sent among
    // them checks that short messages keep their place.
    for (auto* message : { &shortBlock, &layer, &longest })
    {
        message->front() = 0xF0;
        message->back() = 0xF7;
    }
    auto& ports = *midi().getPorts();
    ports.sendSysEx (shortBlock);
    ports.sendSysEx (layer);
    ports.sendController (1, 7, 100);
    ports.sendSysEx (longest);
    ports.sendSysEx (shortBlock);

    const std::vector<Bytes> expected { shortBlock, layer, { 0xB0, 7, 100 }, longest, shortBlock };
    // The wire keeps each message as it was sent: five entries, none split, merged or reordered.
    EXPECT_EQ (wire->take(), expected);
}

TEST_F (PortsTest, PortsAreRememberedByName)
{
    auto& ports = *midi().getPorts();
    EXPECT_EQ (midi().getSettings()[SettingsFile::INPUT_PORT], "Fake In");
    EXPECT_EQ (midi().getSettings()[SettingsFile::OUTPUT_PORT], "Fake Out");
    // Index 0 stands for no port, so the stored "Fake In" is at 1, while a name that only partly
    // matches, or is not listed, gives 0.
    EXPECT_EQ (ports.findInputIndex ("Fake In"), 1);
    EXPECT_EQ (ports.findInputIndex ("Fa"), 0);
    EXPECT_EQ (ports.findOutputIndex ("Gone"), 0);

    // Choosing index 0 stores "NONE" and closes the output, after which a note goes nowhere.
    ports.selectOutput (0);
    EXPECT_EQ (midi().getSettings()[SettingsFile::OUTPUT_PORT], "NONE");
    EXPECT_FALSE (ports.isOutputOpen());
    midi().sendNoteOn (1, 60, 100);
    EXPECT_TRUE (wire->take().empty());

    // An index past the list stores nothing and opens nothing.
    ports.selectInput (5);
    EXPECT_EQ (midi().getSettings()[SettingsFile::INPUT_PORT], "Fake In");
    EXPECT_FALSE (ports.isInputOpen());
}

TEST_F (PortsTest, ChannelMessagesClampTheirFields)
{
    // Channel 0 goes out as the first channel and velocity 300 is clamped to 127, giving 0x90, 60,
    // 127.
    midi().sendNoteOn (0, 60, 300);
    midi().sendNoteOn (17, 60, 100);   // above 16: dropped
    midi().sendNoteOff (16, 128);      // note above 127: dropped
    // 8192 + 100 = 8292 = 64 × 128 + 100, sent as low 100 then high 64 with channel 2's status
    // 0xE1.
    midi().sendPitchWheel (2, 8192 + 100);
    // Channel 16 is the last one allowed and gives status 0xBF.
    midi().sendController (16, 1, 64);

    EXPECT_EQ (wire->take(), (std::vector<Bytes> { { 0x90, 60, 127 }, { 0xE1, 100, 64 }, { 0xBF, 1, 64 } }));
}

TEST (PortsReopen, StoredPortNamesAreOpenedAtStart)
{
    auto wire = std::make_shared<FakeWire>();
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // The documents folder is wiped first, so only the names stored by the first processor can be
    // found, and again at the end.
    documents.deleteRecursively();
    {
        ArrangementProcessor first (std::make_unique<FakeMidiDriver> (wire, juce::StringArray { "A", "Port In" }, juce::StringArray { "Port Out" }),
                                    std::make_unique<ObjectStore> (library::folder()));
        first.getMidi().getPorts()->selectInput (2);
        // The first processor picks "Port In" at input 2 and "Port Out" at output 1; the enclosing
        // scope ends it before the second one starts.
        first.getMidi().getPorts()->selectOutput (1);
    }
    ArrangementProcessor second (std::make_unique<FakeMidiDriver> (wire, juce::StringArray { "Port In" }, juce::StringArray { "X", "Port Out" }),
                                 std::make_unique<ObjectStore> (library::folder()));
    // The second driver lists the ports differently, so the names are found at new indexes: input
    // 0 and output 1, and the output is open.
    EXPECT_EQ (second.getMidi().getPorts()->getInputIndex(), 0);
    EXPECT_EQ (second.getMidi().getPorts()->getOutputIndex(), 1);
    EXPECT_TRUE (second.getMidi().getPorts()->isOutputOpen());
    documents.deleteRecursively();
}

class UnsavedEditsTest : public ConnectedTest
{
protected:
    // Keeps only the EDITS words, dropping every other pending word; the call also drains the
    // queue.
    std::vector<int> editWords()
    {
        std::vector<int> words;
        for (const int w : midi().takePendingStates())
            if (state::status (w) == state::EDITS)
                words.push_back (w);
        return words;
    }
};

TEST_F (UnsavedEditsTest, AnEditMarksItsProgramOrTheMultiUntilAnotherIsChosenOrItIsWritten)
{
    struct Case
    {
        const char* what;
        protocol::ParamAddress address;
        // channel is where the edit is sent; marked is the index hasUnsavedEdits reports, the
        // channel for program and layer fields and MULTI_EDITS for zone and multi FX fields.
        int channel, marked;
    };
    // clang-format off
    const Case cases[] = {
        { "a program's Out Gain", { 1, 0, 1, 0, 20 }, 3, 3 },
        { "a layer's level", { 2, 1, 11, 0, 1 }, 5, 5 },
        { "a zone's field", { 5, 2, 0, 0, 4 }, 0, InstrumentState::MULTI_EDITS },
        { "a multi FX field", { 6, 0, 0, 0, 1 }, 0, InstrumentState::MULTI_EDITS },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // The first edit marks the object and posts one EDITS word for the marked index.
        midi().sendParameterEdit (0, c.address, c.channel, 7);
        EXPECT_TRUE (midi().hasUnsavedEdits (c.marked)) << c.what;
        EXPECT_EQ (editWords(), (std::vector<int> { state::word (state::EDITS, c.marked, 0, 0) })) << c.what;
        // A second edit to an object already marked posts no word.
        midi().sendParameterEdit (0, c.address, c.channel, 8);
        EXPECT_TRUE (editWords().empty()) << c.what << ": a second edit changes nothing";
        if (c.marked == InstrumentState::MULTI_EDITS)
        {
            // Writing the multi posts an EDITS word for it again.
            midi().editsWritten (c.marked);
            EXPECT_EQ (editWords(), (std::vector<int> { state::word (state::EDITS, c.marked, 0, 0) })) << c.what << ": written";
        }
    }
    // A global setting is no object's edit.
    midi().sendParameterEdit (0, { 4, 0, 0, 0, 3 }, 0, 1);
    // Level 4 addresses a global setting, which marks nothing.
    EXPECT_FALSE (midi().hasUnsavedEdits (0));

    // Choosing a different program clears a channel's mark, choosing the same one keeps it, and
    // editsWritten clears it; a new multi clears the multi's mark.
    midi().setChannelProgram (3, 77, true);   // another program: its stored sound
    EXPECT_FALSE (midi().hasUnsavedEdits (3));
    midi().setChannelProgram (5, midi().getChannelProgram (5), true);   // the same one again: still edited
    EXPECT_TRUE (midi().hasUnsavedEdits (5));
    midi().editsWritten (5);
    EXPECT_FALSE (midi().hasUnsavedEdits (5));
    midi().setMulti (midi().getMulti() + 1, true);
    EXPECT_FALSE (midi().hasUnsavedEdits (InstrumentState::MULTI_EDITS));

    // Duplicating a zone changes the multi, so it marks MULTI_EDITS.
    midi().sendZoneCommand (protocol::ZONE_DUPLICATE, 0);
    EXPECT_TRUE (midi().hasUnsavedEdits (InstrumentState::MULTI_EDITS));
    // Indexes -1 and 17 are never reported as marked.
    EXPECT_FALSE (midi().hasUnsavedEdits (-1));
    EXPECT_FALSE (midi().hasUnsavedEdits (17));
}
