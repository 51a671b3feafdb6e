// The program's messages and layouts checked against the instrument's own
// tables, typed by hand into support/ReferenceLayouts.h. Where the program
// reads a table differently, the reading is listed here as a decision (and
// explained in docs/protocol.md); every other row must agree.
#include "support/ReferenceLayouts.h"
#include "comms/MidiProtocol.h"
#include "model/ProgramParams.h"
#include "model/ProgramRecord.h"

#include <gtest/gtest.h>

#include <algorithm>

using protocol::Bytes;

namespace
{
// Turns a table address into the program's address; where the table marks the second field as
// kAddrLayerOrZone, the given layer takes its place, and every other field is copied in order.
protocol::ParamAddress addressOf (const reference::ParamAddress& a, int layer = 0)
{
    return { a.a, a.b == reference::kAddrLayerOrZone ? layer : a.b, a.c, a.d, a.e };
}

/** Where the program's payload of a received block starts, read from a message it builds. */
int payloadStart (int cmd, int block, int a)
{
    // The start depends only on whether the program's layout for this block carries a raw name, so
    // it agrees with whatever editBufferMessage builds for that block.
    return protocol::blockLayout (cmd, block, a).rawName ? protocol::AT_NAMED_PAYLOAD : protocol::AT_PAYLOAD;
}

/** Received rows the program reads at another byte than the table says, and why (docs/protocol.md). */
struct Departure
{
    // tableFrom is the start the table gives, kept so the test still fails if the table's row
    // changes; ourFrom is where payloadStart must say the program reads.
    int cmd, block, tableFrom, ourFrom;
};
// clang-format off
const Departure departures[] = {
    { 2, 0, 33, 32 },   // 185 bytes: 20 raw name bytes at 12..31, then 152 bytes = the whole 133-byte common block
    { 2, 1, 13, 12 },   // 377 bytes: 364 packed bytes = the whole 318-byte layer
    { 2, 2, 13, 12 },   // 119 bytes: 106 packed bytes = 92 whole bytes; from 13 the count is no packing length
    { 2, 4, 13, 12 },   // like every other block of the program command
};
// clang-format on
/** Blocks whose bytes 12..31, left unnamed by the table, the program reads as the raw name (as the multi's). */
const std::pair<int, int> namedBlocks[] = { { 2, 0 }, { 13, 0 } };
}

// Each hand-typed request must come out of the builder byte for byte, and parsing those same bytes
// must give back a request with the row's command and three arguments.
TEST (ProtocolConformance, RequestsAreTheTablesBytes)
{
    for (const auto& row : reference::kEditBufferRequests)
    {
        EXPECT_EQ (protocol::editBufferRequest (row.cmd, row.a, row.b, row.c), row.bytes) << row.use;
        const auto parsed = protocol::parseEditBuffer (row.bytes);
        ASSERT_TRUE (parsed.has_value()) << row.use;
        EXPECT_TRUE (parsed->isRequest());
        EXPECT_EQ (parsed->command, row.cmd);
        EXPECT_EQ (parsed->a, row.a);
        EXPECT_EQ (parsed->b, row.b);
        EXPECT_EQ (parsed->c, row.c);
    }
    EXPECT_EQ (protocol::identityRequest(), reference::kIdentityRequest);
    EXPECT_TRUE (protocol::isIdentityRequest (reference::kIdentityRequest));
}

// The five examples are checked by position, so the table must hold exactly five, in this order;
// each built message must equal its example, and the parser must read the example back to the
// values it was built from.
TEST (ProtocolConformance, SentMessagesAreTheTablesBytesAndReadBack)
{
    const auto& examples = reference::kExampleMessages;
    ASSERT_EQ (examples.size(), 5u);
    EXPECT_EQ (protocol::objectInfoRequest (138, 4096), examples[0].bytes);
    EXPECT_EQ (protocol::objectReadRequest (138, 4096, 1000, 2000), examples[1].bytes);
    EXPECT_EQ (protocol::channelValue (3, 4096), examples[2].bytes);
    EXPECT_EQ (protocol::globalValue (300), examples[3].bytes);
    EXPECT_EQ (protocol::selectChannel (5), examples[4].bytes);

    const auto info = protocol::parseObjectMessage (examples[0].bytes);
    ASSERT_TRUE (info.has_value());
    EXPECT_EQ (info->sub, protocol::SUB_INFO_REQUEST);
    EXPECT_EQ (info->type, 138);
    EXPECT_EQ (info->id, 4096);
    const auto read = protocol::parseObjectMessage (examples[1].bytes);
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->offset, 1000);
    EXPECT_EQ (read->length, 2000);
    const auto channel = protocol::parseChannelValue (examples[2].bytes);
    ASSERT_TRUE (channel.has_value());
    EXPECT_EQ (channel->channel, 3);
    EXPECT_EQ (channel->value, 4096);
    EXPECT_EQ (protocol::parseGlobalValue (examples[3].bytes), 300);
    EXPECT_EQ (protocol::parseSelectChannel (examples[4].bytes), 5);

    // A store carries a name, so the parse must also recover the id, the store direction and the
    // name exactly as given.
    for (const auto& row : reference::kStoreWithName)
    {
        EXPECT_EQ (protocol::storeWithName (row.cmd, row.id, row.a, row.name16), row.bytes) << row.name16;
        const auto parsed = protocol::parseEditBuffer (row.bytes);
        ASSERT_TRUE (parsed.has_value());
        EXPECT_EQ (parsed->d, reference::kDirStoreWithName);
        EXPECT_EQ (parsed->id, row.id);
        EXPECT_EQ (parsed->a, row.a);
        EXPECT_EQ (parsed->name, row.name16);
    }
}

// A parameter change goes out as a run of seven controller messages; feeding the table's pairs one
// by one into a ControllerRunReader must accept each pair and leave one completed, non-zone change
// carrying the value and the address's last field.
TEST (ProtocolConformance, ParameterRunsAreTheTablesControllersAndReadBack)
{
    for (const auto& row : reference::kParameterChangeExamples)
    {
        const auto address = addressOf (row.address);
        const auto run = protocol::parameterChange (address, row.value);
        ASSERT_EQ (run.size(), 7u);
        protocol::ControllerRunReader reader;
        for (size_t i = 0; i < 7; ++i)
        {
            EXPECT_EQ (run[i].controller, row.run[i][0]) << row.value;
            EXPECT_EQ (run[i].value, row.run[i][1]) << row.value << " controller " << row.run[i][0];
            EXPECT_TRUE (reader.take (row.run[i][0], row.run[i][1]));
        }
        // The MIDI channel is derived from the address as well as the user's channel, so it is
        // checked against the table's channel for every row.
        EXPECT_EQ (protocol::parameterChannel (address, row.channel), row.midiChannel);
        ASSERT_TRUE (reader.completed.has_value());
        EXPECT_FALSE (reader.completed->isZoneCommand);
        EXPECT_EQ (reader.completed->value, row.value);
        EXPECT_EQ (reader.completed->address.param, row.address.e);
    }
}

// pack ends its output with the end-of-exclusive byte, so the table's packed bytes get one
// appended before comparing, and unpack is given that same terminated form.
TEST (ProtocolConformance, PackingFollowsTheTable)
{
    for (const auto& row : reference::kPackingExamples)
    {
        Bytes packed = row.packed;
        packed.push_back (reference::kEndOfExclusive);
        EXPECT_EQ (protocol::pack (row.data), packed);
        EXPECT_EQ (protocol::unpack (packed), row.data);
    }
    // Sizes are checked with filler data because only the count matters; the extra one is the
    // appended terminator.
    for (const auto& row : reference::kPackingSizes)
        EXPECT_EQ ((int) protocol::pack (Bytes ((size_t) row.dataBytes, 0x55)).size(), row.midiBytes + 1) << row.dataBytes;
}

// Object transfer messages are skipped here and tested by position below; every other received row
// must match the program's layout in length, raw name and packing, and its packed start must match
// unless listed as a departure.
TEST (ProtocolConformance, ReceivedBlocksHaveTheTablesLengthsAndPayloads)
{
    for (const auto& row : reference::kReceivedMessages)
    {
        if (row.cmd == reference::kObjectTransferCommand || row.cmd == reference::kObjectTransferCommandAlt)
            continue;
        // Rows that leave block or a unset are read as 0, the block the program builds when none
        // is chosen.
        const int block = row.blockFirst == reference::kNotGiven ? 0 : row.blockFirst;
        const int a = row.aFirst == reference::kNotGiven ? 0 : row.aFirst;
        const auto layout = protocol::blockLayout (row.cmd, block, a);
        EXPECT_EQ (layout.messageSize, row.length) << row.content;
        // Passing -1 for the block when a is not 0 makes the lookup miss, so namedBlocks only
        // applies to rows with a equal to 0.
        const bool named = std::find (std::begin (namedBlocks), std::end (namedBlocks), std::pair { row.cmd, a == 0 ? block : -1 }) != std::end (namedBlocks);
        EXPECT_EQ (layout.rawName, (row.rawFirst == 12 && row.rawLast == 31) || named) << row.content;
        EXPECT_EQ (layout.packed, row.packedFrom != reference::kNotGiven) << row.content;
        // Unpacked blocks have no packed start to compare.
        if (row.packedFrom == reference::kNotGiven)
            continue;

        const auto departure = std::find_if (std::begin (departures), std::end (departures),
                                             [&] (const Departure& d) { return d.cmd == row.cmd && d.block == block; });
        if (departure != std::end (departures))
        {
            // The departure's table start is checked too, so a changed table row shows up instead
            // of silently keeping the old decision.
            EXPECT_EQ (departure->tableFrom, row.packedFrom) << row.content;
            EXPECT_EQ (payloadStart (row.cmd, block, a), departure->ourFrom) << row.content;
        }
        else
            EXPECT_EQ (payloadStart (row.cmd, block, a), row.packedFrom) << row.content;
    }
}

// Each record part is sent as a D_DATA message of exactly its size; the built message must have
// the layout's fixed length and parse back to the same bytes, which only holds if the payload
// starts where the program reads it.
TEST (ProtocolConformance, FixedLengthBlocksCarryWholeRecordParts)
{
    // What the decisions rest on: each fixed length holds a whole part when the data starts where we read it.
    struct Case
    {
        int cmd, block, dataBytes;
    };
    const Case cases[] = { { 2, 0, reference::kProgramCommonSize }, { 2, 1, reference::kProgramLayerSize }, { 11, 0, 45 }, { 11, 1, 394 } };
    for (const auto& c : cases)
    {
        protocol::EditBufferMessage m;
        m.command = c.cmd;
        m.b = c.block;
        m.d = protocol::D_DATA;
        // Filler stands in for record content; only its length and round trip are checked.
        m.data = Bytes ((size_t) c.dataBytes, 0x41);
        m.name = "Name";
        const auto bytes = protocol::editBufferMessage (m);
        EXPECT_EQ ((int) bytes.size(), protocol::blockLayout (c.cmd, c.block, 0).messageSize) << c.cmd << "/" << c.block;
        const auto back = protocol::parseEditBuffer (bytes);
        ASSERT_TRUE (back.has_value());
        EXPECT_EQ (back->data, m.data);
    }
}

TEST (ProtocolConformance, ObjectTransferPositionsAreTheTables)
{
    // One message of each kind the program builds, read at the table's positions.
    const auto at = [] (const Bytes& m, int position, int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i)
            value |= m[(size_t) (position + i)] << (7 * i);
        return value;
    };
    for (const auto& row : reference::kObjectTransfer)
    {
        // Rows without a type position describe no message the program builds, so they are not
        // checked.
        if (row.typeAt == reference::kNotGiven)
            continue;
        protocol::ObjectMessage o;
        o.sub = row.sub;
        o.type = 138;
        o.id = 4096;
        o.offset = 1000;
        o.length = 300;
        // The name is 12 characters, which is why 12 bytes are compared at its position.
        o.name = "Evening Bass";
        o.data = Bytes (300, 0x61);
        const auto m = protocol::objectMessage (o);
        EXPECT_EQ (m[(size_t) reference::kObjectTransferSubIndex], row.sub);
        EXPECT_EQ (at (m, row.typeAt, 2), 138) << row.meaning;
        EXPECT_EQ (at (m, row.idAt, 2), 4096) << row.meaning;
        if (row.offsetAt != reference::kNotGiven)
        {
            EXPECT_EQ (at (m, row.offsetAt, 3), 1000) << row.meaning;
        }
        if (row.sizeAt != reference::kNotGiven)
        {
            EXPECT_EQ (at (m, row.sizeAt, 3), 300) << row.meaning;
        }
        if (row.nameAt != reference::kNotGiven)
        {
            EXPECT_EQ (std::string (m.begin() + row.nameAt, m.begin() + row.nameAt + 12), "Evening Bass") << row.meaning;
        }
        if (row.packedAt != reference::kNotGiven)
        {
            // The packed data runs from its position up to the row's trailer bytes and the final
            // end-of-exclusive byte, which are left out of the length handed to unpack.
            EXPECT_EQ (protocol::unpack (m.data() + row.packedAt, m.size() - (size_t) row.packedAt - (size_t) row.trailerBytes - 1), o.data);
        }
        if (row.length != reference::kNotGiven)
        {
            EXPECT_EQ ((int) m.size(), row.length) << row.meaning;
        }

        // Every built message must also parse back to its sub-command and id.
        const auto back = protocol::parseObjectMessage (m);
        ASSERT_TRUE (back.has_value());
        EXPECT_EQ (back->sub, row.sub);
        EXPECT_EQ (back->id, 4096);
    }
}

TEST (ProtocolConformance, DamagedOrForeignMessagesAreNotRead)
{
    // A valid message is built first so each later failure is due to the one change made to it.
    auto layer = protocol::editBufferData (2, 0, 1, 3, 1, Bytes (318, 7));
    auto damaged = layer;
    // A byte with its top bit set is not a MIDI data byte, so one such byte inside the payload
    // must make the whole message unreadable.
    damaged[100] = 0x85;
    EXPECT_TRUE (protocol::parseEditBuffer (layer).has_value());
    EXPECT_FALSE (protocol::parseEditBuffer (damaged).has_value());
    // Dropping the last byte removes the closing 0xF7.
    layer.pop_back();
    EXPECT_FALSE (protocol::parseEditBuffer (layer).has_value()) << "no 0xF7";
    auto foreign = protocol::objectInfoRequest (138, 1);
    // Changing this single header byte turns the message into one the object parser must refuse.
    foreign[2] = 0x45;
    EXPECT_FALSE (protocol::parseObjectMessage (foreign).has_value());
    EXPECT_FALSE (protocol::parseEditBuffer (Bytes { 0xF0, 0x07, 0x46, 0x01, 0xF7 }).has_value());
    // A negative reply too short to name type and ID still reads as one.
    const auto bare = protocol::parseObjectMessage ({ 0xF0, 0x07, 0x46, 0x01, 0x00, 0x5A, 0x03, 0x00, 0xF7 });
    ASSERT_TRUE (bare.has_value());
    EXPECT_EQ (bare->sub, protocol::SUB_NEGATIVE);
    // The id that is absent from the short reply reads as -1.
    EXPECT_EQ (bare->id, -1);

    // An info reply cut after its size: the closing 0xF7 is no size byte and no letter.
    const auto cut = protocol::parseObjectMessage ({ 0xF0, 0x07, 0x46, 0x01, 0x00, 0x5A, 0x05, 0x00, 0x0A, 0x01, 0x00, 0x20, 0x10, 0x00, 0xF7 });
    ASSERT_TRUE (cut.has_value());
    EXPECT_EQ (cut->type, 138);
    EXPECT_EQ (cut->id, 4096);
    EXPECT_EQ (cut->length, 16);
    EXPECT_EQ (cut->name, std::string (20, ' '));
}

//==============================================================================
TEST (ProgramLayoutConformance, EveryAddressedControlLandsOnItsFieldAndBits)
{
    namespace param = program::param;
    struct Panel
    {
        const std::vector<reference::EditorControl>* rows;
        // Set for the layer strip, whose controls are placed in a layer; the common and effects
        // panels are not.
        bool layer;
    };
    for (const auto& panel :
         { Panel { &reference::kProgramCommonPanel, false }, Panel { &reference::kProgramFxPanel, false }, Panel { &reference::kProgramLayerStrip, true } })
        for (const auto& row : *panel.rows)
        {
            if (! row.address.given)
                continue;
            // Mono Sample Xfade shares its loader's bit with Attack: its own bit is a decision (docs/protocol.md).
            if (std::string (row.label) == "Mono Sample Xfade")
                continue;
            // Layer 2 is used so a layer control's place must report layer 2 while common and
            // effects controls report -1.
            const auto address = addressOf (row.address, 2);
            const auto place = param::placeOf (address);
            ASSERT_TRUE (place.has_value()) << row.label;
            EXPECT_EQ (place->layer, panel.layer ? 2 : -1) << row.label;
            EXPECT_EQ (place->offset, row.source.offset) << row.label;
            EXPECT_EQ (place->width, row.source.width) << row.label;
            // Signedness is only compared for whole 8-bit fields; for bit fields the table gives
            // none to check.
            if (row.source.width == 8 && row.source.bitFirst < 0)
            {
                EXPECT_EQ (place->isSigned, row.source.isSigned) << row.label;
            }

            // The bits the control edits: of a packed byte by its role, or of its own field.
            const bool wholeValue = row.source.bitFirst < 0;
            // In a packed byte the bits come from the control's bit role; a whole-value control
            // there must get all 8 bits from bit 0.
            if (place->packed)
            {
                const auto bits = param::packedBits (address, row.bitRole);
                EXPECT_EQ (bits.first, wholeValue ? 0 : row.source.bitFirst) << row.label;
                EXPECT_EQ (bits.count, wholeValue ? 8 : row.source.bitCount) << row.label;
            }
            else if (! wholeValue)
            {
                EXPECT_EQ (place->bitFirst, row.source.bitFirst) << row.label;
                EXPECT_EQ (place->bitCount, row.source.bitCount) << row.label;
            }
            else
                EXPECT_EQ (place->bitCount, 0) << row.label;
        }
}

TEST (ProgramLayoutConformance, ARoleZeroBitFieldChangesOnlyItsBit)
{
    // Aux 1 Output is bit 0 of its byte: switching it keeps the other bits, on the instrument and in the mirror.
    Bytes record (program::LAYERS_START + program::LAYER_SIZE + 8, 0);
    record[program::LAYER_COUNT] = 1;
    record[0x78] = 12;
    ASSERT_TRUE (program::param::applyToRecord (record, { 1, 0, 5, 1, 0 }, 1));
    // 12 is 0b1100; setting bit 0 gives 13 and clearing it gives 12 again, so bits 2 and 3 survive
    // both edits.
    EXPECT_EQ (record[0x78], 13);
    ASSERT_TRUE (program::param::applyToRecord (record, { 1, 0, 5, 1, 0 }, 0));
    EXPECT_EQ (record[0x78], 12);
    record[0x84] = 0x40;
    ASSERT_TRUE (program::param::applyToRecord (record, { 1, 0, 5, 2, 0 }, 1));
    // The same holds for a second field: 0x40 keeps its high bit and gains bit 0.
    EXPECT_EQ (record[0x84], 0x41);
}

TEST (ProgramLayoutConformance, RecordLandmarksAreTheTables)
{
    EXPECT_EQ (program::NAME_SIZE, reference::kProgramNameLength);
    EXPECT_EQ (program::COMMON_START, reference::kProgramCommonFirst);
    EXPECT_EQ (program::COMMON_SIZE, reference::kProgramCommonSize);
    EXPECT_EQ (program::LAYER_COUNT, reference::kProgramLayerCountOffset);
    EXPECT_EQ (program::LAYERS_START, reference::kProgramLayerListStart);
    EXPECT_EQ (program::LAYER_SIZE, reference::kProgramLayerSize);
    EXPECT_EQ (program::MAX_LAYERS, reference::kProgramMaxLayers);
    EXPECT_EQ (program::KIND, reference::kProgramKindOffset);
    EXPECT_EQ (program::ORGAN_KIND, reference::kProgramKindOrgan);
    for (const auto& row : reference::kEditorLayerFields)
    {
        const std::string name = row.data;
        // Any table name not matched here falls through to the layer's name offset, so every other
        // row must be the name row.
        const int expected = name == "key zone low"             ? program::layer::ZONE_LOW
                             : name == "key zone high"          ? program::layer::ZONE_HIGH
                             : name == "second key map present" ? program::layer::FLAGS
                             : name == "key map 2"              ? program::layer::KEYMAP2
                             : name == "key map 1"              ? program::layer::KEYMAP1
                             : name == "level"                  ? program::layer::LEVEL
                                                                : program::layer::NAME;
        EXPECT_EQ (expected, row.offset) << row.data;
    }
    for (const auto& row : reference::kControllerListOffsets)
    {
        // The record is only as long as needed: the expected offset plus eight bytes, with the
        // layer count set; the offset must follow from that count alone.
        Bytes record ((size_t) row.nameListOffset + 8, 0);
        record[program::LAYER_COUNT] = (uint8_t) row.layers;
        EXPECT_EQ (program::nameListOffset (record), row.nameListOffset) << row.layers << " layers";
    }
}
