// ReferenceLayouts.h
//
// Reference data for the tests: the instrument's messages, records, editor
// bindings and display texts, typed by hand from the instrument's published
// tables; never generated from the program's own tables.
// The tests compare the program's tables against these rows, so a value here
// is only changed after re-reading those tables, never to make a test pass.
//
// Conventions used below:
//  - Numbers are written as the tables write them (hex where it uses
//    hex, decimal where it uses decimal).
//  - kNotGiven (-1) marks a column for which the tables give no value
//    (lengths, byte positions, kinds). It is never used for value ranges.
//  - Lines starting "// note:" describe places where the tables are
//    ambiguous or disagrees with itself; the rows keep what it writes.

#pragma once

// The rows keep the tables' own layout, one row a line.
// clang-format off

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace reference {

using Bytes = std::vector<std::uint8_t>;

constexpr int kNotGiven = -1;

// Placeholders inside parameter addresses (a/b/c/d/e) that the editors fill in
// at load time.
constexpr int kAddrLayerOrZone = -1000;   // the layer index L or the zone index
constexpr int kAddrControllerIndex = -1001; // the controller index of a controller editor
constexpr int kAddrChannelK = -1002;      // the MIDI channel k (0..15) of a per-channel row

struct ParamAddress {
    bool given;  // false for controls documented with no address ("none"): they never send
    int a, b, c, d, e;  // level, unit, block, sub, param (controllers 110..114)
};

// ===========================================================================
// 1. Instrument messages
// ===========================================================================

// --- Header of every instrument System Exclusive message -------------------
struct HeaderByte {
    int index;
    int value;
    const char* meaning;
};

inline const std::vector<HeaderByte> kInstrumentHeader = {
    {0, 0xF0, "start of System Exclusive"},
    {1, 0x07, "manufacturer ID"},
    {2, 0x46, "product code (identity family code)"},
    {3, 0x01, "fixed"},
    {4, 0x00, "device ID, always 0"},
};

constexpr std::array<std::uint8_t, 5> kHeaderBytes = {0xF0, 0x07, 0x46, 0x01, 0x00};
constexpr int kCommandByteIndex = 5;
constexpr std::uint8_t kEndOfExclusive = 0xF7;

// A received instrument message is recognised by these two bytes only
// (bytes 1 and 4 are not checked).
constexpr int kRecogniseIndexA = 2, kRecogniseValueA = 0x46;
constexpr int kRecogniseIndexB = 3, kRecogniseValueB = 0x01;

// Identity reply recognition: byte 1 = 0x7E and byte 3 = 0x06.
constexpr int kIdentityReplyByte1 = 0x7E;
constexpr int kIdentityReplyByte3 = 0x06;

// --- Common layout of the edit-buffer commands (byte positions) ------------
constexpr int kEbCommand = 5;
constexpr int kEbIdHigh = 6;   // ID, 14-bit high-first
constexpr int kEbIdLow = 7;
constexpr int kEbA = 8;        // first selector (channel / part index; 0x20 = alternative form)
constexpr int kEbB = 9;        // second selector (block)
constexpr int kEbC = 10;       // third selector (layer / zone index, else 0)
constexpr int kEbD = 11;       // direction
constexpr int kEbPayload = 12; // payload, then 0xF7
constexpr int kRequestLength = 13;
constexpr int kAlternativeFormA = 0x20;

// Direction byte D.
constexpr int kDirRequest = 0;
constexpr int kDirData = 1;             // from the instrument, or sent to the edit buffer
constexpr int kDirWrittenBySystem = 3;
constexpr int kDirStoreWithName = 0x11;

// --- Literal messages the system sends -------------------------------------
// Identity request.
inline const Bytes kIdentityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};

// Every row of the edit-buffer request table as a full 13-byte request.
// Where a row has a free choice (a channel, a zone, arguments) the chosen
// value is named in 'use'.
struct EditBufferRequest {
    int cmd;
    int a;
    int b;
    int c;
    const char* use;
    Bytes bytes;
};

inline const std::vector<EditBufferRequest> kEditBufferRequests = {
    {2, 3, 0, 0, "program block 0 of a channel (channel 3 chosen)",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0xF7}},
    {2, 3, 6, 0, "program block 6 of a channel (channel 3 chosen)",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x02, 0x00, 0x00, 0x03, 0x06, 0x00, 0x00, 0xF7}},
    {4, 0, 0, 0, "global block 0",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7}},
    {4, 0, 3, 0, "global block 3; sent after every identity reply",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0xF7}},
    {5, 0, 1, 0, "block 5, A = 0 -> B = 1",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7}},
    {5, 0x20, 0, 0, "block 5 asked by a running transfer, A = 0x20 -> B = 0",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x05, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0xF7}},
    {11, 0, 0, 0, "multi common",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7}},
    {11, 0, 1, 0, "multi block 1",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7}},
    {11, 0, 2, 2, "multi zone block (zone 2 chosen)",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0xF7}},
    {12, 0x20, 2, 0, "block 12",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x0C, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00, 0xF7}},
    {13, 0x20, 0x10, 0, "block 13 in the alternative form, A = 0x20",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x0D, 0x00, 0x00, 0x20, 0x10, 0x00, 0x00, 0xF7}},
    {13, 0, 0x10, 0, "block 13 in the alternative form, A = 0",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0xF7}},
    {13, 3, 0, 5, "block 13 addressed by the two arguments (3 and 5 chosen)",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x0D, 0x00, 0x00, 0x03, 0x00, 0x05, 0x00, 0xF7}},
};

// Edit-buffer data messages the system writes (cmd, block B, direction D).
struct EditBufferWrite {
    const char* what;
    int cmd;
    int block;
    int d;
};

inline const std::vector<EditBufferWrite> kEditBufferWrites = {
    {"program write: block 4", 2, 4, 3},
    {"program write: block 5", 2, 5, 3},
    {"program write: block 0", 2, 0, 1},
    {"program FX write: block 4", 2, 4, 3},
    {"multi zone write: block 2 (C = zone)", 11, 2, 1},
};

// Other literal requests and values.
struct ExampleMessage {
    const char* what;
    Bytes bytes;
};

inline const std::vector<ExampleMessage> kExampleMessages = {
    // type and ID 14-bit low-first: 138 -> 0x0A 0x01, 4096 -> 0x00 0x20
    {"object info request, type 138, ID 4096",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x5A, 0x20, 0x00, 0x0A, 0x01, 0x00, 0x20, 0xF7}},
    // offset 1000 -> 0x68 0x07 0x00, length 2000 -> 0x50 0x0F 0x00 (21-bit low-first)
    {"object read request, type 138, ID 4096, offset 1000, length 2000",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x5A, 0x00, 0x00, 0x0A, 0x01, 0x00, 0x20,
      0x68, 0x07, 0x00, 0x50, 0x0F, 0x00, 0xF7}},
    // value high-first: 4096 -> 0x20 0x00
    {"channel value, channel 3, value 4096",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x20, 0x03, 0x20, 0x00, 0xF7}},
    // 300 -> 0x02 0x2C
    {"global value 300",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x11, 0x02, 0x2C, 0xF7}},
    {"select channel 5 (0-based)",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x40, 0x05, 0xF7}},
};

// Store with name: cmd, ID (14-bit high-first), A, 00, 00, 0x11, name[16], F7.
struct StoreWithName {
    int cmd;
    int id;
    int a;
    const char* name16;  // space padded to exactly 16 characters
    Bytes bytes;
};

inline const std::vector<StoreWithName> kStoreWithName = {
    {2, 4096, 3, "Evening Bass    ",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x02, 0x20, 0x00, 0x03, 0x00, 0x00, 0x11,
      'E', 'v', 'e', 'n', 'i', 'n', 'g', ' ', 'B', 'a', 's', 's', ' ', ' ', ' ', ' ',
      0xF7}},
    {11, 300, 0, "Morning Split   ",
     {0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0x02, 0x2C, 0x00, 0x00, 0x00, 0x11,
      'M', 'o', 'r', 'n', 'i', 'n', 'g', ' ', 'S', 'p', 'l', 'i', 't', ' ', ' ', ' ',
      0xF7}},
};

// --- Parameter-change message ----------------------------------------------
// Seven controllers, always in this order, on MIDI channel = addressed
// channel + 1; addresses with level 15 always on channel 1.
constexpr std::array<int, 7> kParameterChangeControllers = {110, 111, 112, 113, 114, 118, 119};
constexpr int kParameterValueOffset = 8192;
constexpr int kParameterValueMin = -8192;
constexpr int kParameterValueMax = 8191;
constexpr int kLevelAlwaysOnChannel1 = 15;

struct ParameterChangeExample {
    int channel;          // addressed channel, 0-based
    ParamAddress address;
    int value;
    int midiChannel;      // 1-based channel the run goes out on
    int statusByte;       // 0xB0 + midiChannel - 1
    std::array<std::array<int, 2>, 7> run;  // (controller, value) pairs
};

inline const std::vector<ParameterChangeExample> kParameterChangeExamples = {
    // -8192 is sent as 0, 0
    {0, {true, 1, 0, 1, 0, 3}, -8192, 1, 0xB0,
     {{{110, 1}, {111, 0}, {112, 1}, {113, 0}, {114, 3}, {118, 0}, {119, 0}}}},
    // 8191 is sent as 127, 127
    {2, {true, 1, 0, 1, 0, 3}, 8191, 3, 0xB2,
     {{{110, 1}, {111, 0}, {112, 1}, {113, 0}, {114, 3}, {118, 127}, {119, 127}}}},
    // 0 is sent as 64, 0
    {4, {true, 1, 0, 1, 0, 3}, 0, 5, 0xB4,
     {{{110, 1}, {111, 0}, {112, 1}, {113, 0}, {114, 3}, {118, 64}, {119, 0}}}},
    // level 15: channel 1 whatever the addressed channel (address chosen for the test)
    {5, {true, 15, 0, 0, 0, 1}, 0, 1, 0xB0,
     {{{110, 15}, {111, 0}, {112, 0}, {113, 0}, {114, 1}, {118, 64}, {119, 0}}}},
    // instrument mode (send method 5): level 12, unit 0, block 0, sub 0, param 11, value 2, channel 1
    {0, {true, 12, 0, 0, 0, 11}, 2, 1, 0xB0,
     {{{110, 12}, {111, 0}, {112, 0}, {113, 0}, {114, 11}, {118, 64}, {119, 2}}}},
    // pan slot with value -64 (the parameter part; controller 10 is sent as well, see the value slots below)
    {0, {true, 1, 0, 1, 0, 22}, -64, 1, 0xB0,
     {{{110, 1}, {111, 0}, {112, 1}, {113, 0}, {114, 22}, {118, 63}, {119, 64}}}},
};

// Zone commands of the multi editor: controller 115 = 4, 111 = 0,
// 112 = operation, then the zone as a value biased by 8192 in two 7-bit halves.
// note: the controller numbers carrying the two halves of the zone value are not named.
struct ZoneCommand {
    int operation;
    const char* what;
};
constexpr std::array<std::array<int, 2>, 3> kZoneCommandHead = {{{115, 4}, {111, 0}, {112, kNotGiven}}};
inline const std::vector<ZoneCommand> kZoneCommands = {
    {9, "duplicate"},
    {10, "delete"},
};

// --- Payload packing (8-bit data in 7-bit bytes) ---------------------------
struct PackingExample {
    Bytes data;
    Bytes packed;  // without the closing 0xF7 that the packer appends
};

inline const std::vector<PackingExample> kPackingExamples = {
    {{0x61, 0x62, 0x63}, {0x61, 0x44, 0x0D, 0x03}},  // "abc"
};

struct PackingSize {
    int dataBytes;
    int midiBytes;  // MIDI bytes before the appended 0xF7
};

inline const std::vector<PackingSize> kPackingSizes = {
    {7, 8},
    {8, 10},
    {0, 0},  // only the 0xF7
    {3, 4},
};

// --- Messages the system receives -------------------------------------------
// kReceivedMessages: positions in the whole message (0xF0 = byte 0).
// kEditBufferDecoder: the same messages as the decoder sees them, without the
// leading 0xF0 (every position one lower). The two tables cross-check.
constexpr int kChangeStatusLayerC = -2;  // changeStatus is the layer index C

struct ReceivedMessage {
    int cmd;
    int blockFirst, blockLast;  // kNotGiven when the table has no block ("-")
    int aFirst, aLast;          // condition on A; kNotGiven when none
    int length;                 // expected length; kNotGiven when not given ("any")
    int rawFirst, rawLast;      // raw bytes; kNotGiven when none (rawLast kNotGiven = to the end)
    int packedFrom;             // first packed byte; kNotGiven when none
    int changeStatus;           // announced change status; kNotGiven when none
    const char* content;
};

inline const std::vector<ReceivedMessage> kReceivedMessages = {
    {2, 0, 0, kNotGiven, kNotGiven, 185, kNotGiven, kNotGiven, 33, kNotGiven,
     "program block 0 of channel A: unpacked, not kept"},
    // note: a 318-byte block packs to 364 bytes plus 0xF7; in a 377-byte message that fits from byte 12, not from byte 13 as this row says.
    {2, 1, 1, kNotGiven, kNotGiven, 377, kNotGiven, kNotGiven, 13, kChangeStatusLayerC,
     "layer C of channel A's program (one 318-byte layer block); C of 32 or more ignored"},
    {2, 2, 2, kNotGiven, kNotGiven, 119, kNotGiven, kNotGiven, 13, 35,
     "program block 2 of channel A: not kept"},
    {2, 4, 4, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 13, 33,
     "program block 4 of channel A: not kept"},
    {2, 6, 6, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 12, 36,
     "program block 6 of channel A -> the edit object's extra block"},
    {4, 0, 3, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 12, kNotGiven,
     "global blocks 0..3 -> the master object"},
    {5, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 41, 12, kNotGiven, kNotGiven, kNotGiven,
     "block 5 (raw from byte 12)"},
    {11, 0, 0, kNotGiven, kNotGiven, 85, 12, 31, 32, kNotGiven,
     "multi common: bytes 12..31 raw 20-character name, packed data from byte 32"},
    {11, 1, 1, kNotGiven, kNotGiven, 464, kNotGiven, kNotGiven, 12, kNotGiven,
     "multi block 1"},
    {11, 2, 2, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 12, kNotGiven,
     "multi zone C"},
    {13, kNotGiven, kNotGiven, 0, 0, kNotGiven, kNotGiven, kNotGiven, 32, kNotGiven,
     "block 13, A = 0"},
    {13, kNotGiven, kNotGiven, 16, 32, kNotGiven, kNotGiven, kNotGiven, 12, kNotGiven,
     "block 13, 16 <= A <= 32"},
    {0x5A, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
     kNotGiven, kNotGiven, "object transfer"},
    {0x5B, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
     kNotGiven, kNotGiven, "object transfer (handled as 0x5A)"},
};

// A message of exactly 13 bytes carries no data and is ignored; data replies carry D = 1.
constexpr int kReceivedRequestLength = 13;

inline const std::vector<ReceivedMessage> kEditBufferDecoder = {
    {2, 0, 0, kNotGiven, kNotGiven, 184, kNotGiven, kNotGiven, 32, kNotGiven,
     "unpacked only; nothing is kept"},
    {2, 1, 1, kNotGiven, kNotGiven, 376, kNotGiven, kNotGiven, 12, kChangeStatusLayerC,
     "layer C (0..31): the 318 bytes replace that layer's block"},
    {2, 2, 2, kNotGiven, kNotGiven, 118, kNotGiven, kNotGiven, 12, 35,
     "data not kept"},
    {2, 4, 4, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 12, 33,
     "data not kept"},
    {2, 6, 6, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 11, 36,
     "kept as the extra block"},
    {4, 0, 3, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 11, kNotGiven,
     "the master object, one block each"},
    {5, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 40, 11, kNotGiven, kNotGiven, kNotGiven,
     "the transfer engine (raw from byte 11)"},
    {11, 0, 0, kNotGiven, kNotGiven, 84, 11, 30, 31, kNotGiven,
     "multi common: name and data"},
    {11, 1, 1, kNotGiven, kNotGiven, 463, kNotGiven, kNotGiven, 11, kNotGiven,
     "multi block 1"},
    {11, 2, 2, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 11, kNotGiven,
     "multi zone C"},
    {13, kNotGiven, kNotGiven, 0, 0, kNotGiven, kNotGiven, kNotGiven, 31, kNotGiven,
     "block 13, A = 0"},
    {13, kNotGiven, kNotGiven, 16, 32, kNotGiven, kNotGiven, kNotGiven, 11, kNotGiven,
     "block 13, 16 <= A <= 32"},
};

// The decoder ignores: command 0x5B, a 12-byte message (a request, without 0xF0),
// D != 1, and A = 32 (those belong to the transfer engine).
constexpr int kDecoderIgnoredCommand = 0x5B;
constexpr int kDecoderRequestLength = 12;
constexpr int kDecoderTransferA = 32;

// --- Object transfer (command 0x5A; 0x5B handled identically) --------------
constexpr int kObjectTransferCommand = 0x5A;
constexpr int kObjectTransferCommandAlt = 0x5B;
constexpr int kObjectTransferSubIndex = 6;
constexpr int kInfoNameSpaceBelow = 0x14;  // name characters below 0x14 read as spaces

struct ObjectTransferSub {
    int sub;
    bool toInstrument;
    int typeAt;        // 14-bit low-first, two bytes
    int idAt;          // 14-bit low-first, two bytes
    int offsetAt;      // 21-bit low-first, three bytes
    int sizeAt;        // size (info reply) or length (slice), 21-bit low-first
    int nameAt;
    int nameLength;
    int packedAt;
    int trailerBytes;  // bytes between the packed data and the 0xF7
    int length;        // whole message length when fixed
    const char* meaning;
};

inline const std::vector<ObjectTransferSub> kObjectTransfer = {
    {0x20, true, 8, 10, kNotGiven, kNotGiven, kNotGiven, 0, kNotGiven, 0, 13,
     "ask for the object's info (byte 7 = 00)"},
    {0x05, false, 8, 10, kNotGiven, 12, 16, 20, kNotGiven, kNotGiven, kNotGiven,
     "info reply: the object exists, its size and name (bytes 7 and 15 not read)"},
    {0x00, true, 8, 10, 12, 15, kNotGiven, 0, kNotGiven, 0, 19,
     "ask for a slice of the object's data (byte 7 = 00)"},
    {0x01, false, 8, 10, 12, 15, kNotGiven, 0, 18, 2, kNotGiven,
     "data slice; packed data up to and excluding the last three bytes"},
    {0x03, false, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 0, kNotGiven,
     kNotGiven, kNotGiven, "negative reply"},
    {0x02, false, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, 0, kNotGiven,
     kNotGiven, kNotGiven, "acknowledgement; no action"},
};

// The same positions as the transfer engine reads them from its inbox (message
// without the leading 0xF0).
constexpr int kInboxNameFirst = 15;
constexpr int kInboxNameLast = 34;
constexpr int kInboxSliceDataFrom = 17;
constexpr int kInboxSliceDataLengthMinus = 20;  // packed count = inbox length - 20

// Negative-reply reason texts.
struct NackText {
    int reason;
    const char* text;
};
inline const std::vector<NackText> kNackTexts = {
    {2, "Nack_bad_checksum"},
    {3, "Nack_bad_type_or_id"},
    {4, "Nack_object_not_found"},
    {6, "Nack_object_not_prepared"},
    {7, "Nack_size_or_offset_bad"},
    {8, "Nack_no_mem_to_process"},
    {9, "Nack_object_being_edited"},
    {10, "Nack_mismatched_type_id"},
};

// ===========================================================================
// 2. Program record
// ===========================================================================
// Offsets count from the first byte of the name; multi-byte numbers big-endian.

struct RecordRegion {
    int offset;          // kNotGiven when the offset depends on the content
    int size;            // kNotGiven when variable
    const char* offsetText;
    const char* sizeText;
    const char* content;
};

inline const std::vector<RecordRegion> kProgramRecord = {
    {0, 20, "0", "20", "name, ASCII, space padded"},
    {20, 5, "20", "5", "\"ZK5\", 0x04, 0x08"},
    {25, 133, "25", "133", "common block, beginning \"ZK5\", 0x03, 0x03"},
    {158, 91, "158", "91", "further program-wide settings, carried unchanged"},
    {249, 318, "249", "318 x n", "layer list: n layer blocks, n = byte 60 (1-32); each begins with 0x09"},
    {kNotGiven, 1, "249 + 318n", "1", "0x00 ending the layer list; absent when n = 32"},
    {kNotGiven, kNotGiven, "A = 250 + 318n (10425 when n = 32)", "variable", "controller name list"},
    {kNotGiven, kNotGiven, "B = A + size of list", "4 + 4k", "controller assignment list"},
    {kNotGiven, kNotGiven, "B + 4 + 4k", "to the end", "tail, carried unchanged (usually 444 bytes)"},
};

constexpr int kProgramNameLength = 20;
constexpr int kProgramCommonFirst = 25;
constexpr int kProgramCommonLast = 157;
constexpr int kProgramCommonSize = 133;
constexpr int kProgramLayerCountOffset = 60;
constexpr int kProgramLayerListStart = 249;
constexpr int kProgramLayerSize = 318;
constexpr int kProgramMaxLayers = 32;
constexpr int kProgramKindOffset = 157;
constexpr int kProgramKindOrgan = 120;  // 120 = tonewheel-organ ("TW3") program, else "ZEPH"
constexpr int kProgramTailUsualSize = 444;

// Controller name list position for the documented layer counts.
struct ListOffsetCase {
    int layers;
    int nameListOffset;
};
inline const std::vector<ListOffsetCase> kControllerListOffsets = {
    {32, 10425},
    {20, 6610},
};

// --- Fields of the common block and of a layer block -----------------------
struct ProgramField {
    int offset;
    int width;       // 8 or 16 bits; for text rows the byte count (isText)
    bool isSigned;
    int bitFirst;    // -1: the whole value
    int bitCount;    // 0 with bitFirst -1
    bool isText;
    bool editorShowsNegated;
    const char* field;
    const char* editorLabel;  // "" when the table gives none
};

// Common block fields of a program record. One row per flag or field; rows of
// a packed byte follow one another in the documented order.
// note: the record table marks no 16-bit field signed and reads the category byte unsigned; the program editor's field table reads the category byte and the 16-bit fields as signed.
inline const std::vector<ProgramField> kProgramCommonFields = {
    {30, 8, false, -1, 0, false, false, "category", ""},
    {31, 8, false, -1, 0, false, false, "sub-category", ""},
    {32, 16, false, -1, 0, false, false, "song ID, 0-8191", "Song"},
    {60, 8, false, -1, 0, false, false, "number of layers, 1-32", ""},
    {61, 8, false, 0, 1, false, false, "flags: monophonic", "Monophonic"},
    {61, 8, false, 1, 1, false, false, "flags: portamento", "Portamento"},
    {61, 8, false, 2, 1, false, false, "flags: globals", "Globals"},
    {61, 8, false, 3, 1, false, false, "flags: attack", "Attack"},
    {61, 8, false, 4, 1, false, false, "flags: legato play", "Legato Play"},
    {62, 8, true, -1, 0, false, false, "pitch bend range up", "Pitch Bend Range Up"},
    {63, 8, false, -1, 0, false, false, "rate", "Rate"},
    {65, 8, false, -1, 0, false, false, "drum remap", "Drum Remap"},
    {78, 8, true, -1, 0, false, true, "pitch bend range down", "Pitch Bend Range Dn"},
    {80, 8, true, -1, 0, false, false, "output gain", "Out Gain"},
    {82, 8, false, -1, 0, false, false, "output pan mode", "Out Pan Mode"},
    {83, 8, true, -1, 0, false, false, "output pan", "Out Pan"},
    {108, 8, false, 0, 1, false, false, "FX flags: insert output main/secondary", "Insert Output Main/Sec."},
    {108, 8, false, 1, 1, false, false, "FX flags: aux 1 type", "Type"},
    {108, 8, false, 2, 1, false, false, "FX flags: aux 2 type", "Type"},
    {109, 16, false, -1, 0, false, false, "insert FX chain ID", "Insert FX"},
    {111, 8, false, 0, 7, false, false, "aux 1 send level", "Send"},
    {111, 8, false, 7, 1, false, false, "aux 1 output pre/post", "Aux 1 Output Pre/Post"},
    {112, 8, false, 0, 7, false, false, "aux 2 send level", "Send"},
    {112, 8, false, 7, 1, false, false, "aux 2 output pre/post", "Aux 2 Output Pre/Post"},
    {115, 8, false, -1, 0, false, false, "aux 1 send modulation source", "Mod:"},
    {116, 8, false, -1, 0, false, false, "aux 2 send modulation source", "Mod:"},
    {120, 8, false, 0, 1, false, false, "aux 1 output main/secondary", "Aux 1 Output Main/Sec."},
    {121, 16, false, -1, 0, false, false, "aux 1 FX chain ID", "Aux 1"},
    {132, 8, false, 0, 1, false, false, "aux 2 output main/secondary", "Aux 2 Output Main/Sec."},
    {133, 16, false, -1, 0, false, false, "aux 2 FX chain ID", "Aux 2"},
    // note: this row's width column says 16 for a 16-character text (bytes 141..156); typed here as 16 bytes of text.
    {141, 16, false, -1, 0, true, false, "the text \"ProgramRFU012567\" (reserved)", ""},
    {157, 8, false, -1, 0, false, false, "program kind: 120 = tonewheel organ, else ZEPH", ""},
};

constexpr const char* kProgramReservedText = "ProgramRFU012567";

// Layer block fields (offsets within the 318-byte block; layer L starts at
// record offset 249 + 318 L).
inline const std::vector<ProgramField> kProgramLayerFields = {
    {0, 8, false, -1, 0, false, false, "0x09", ""},
    {2, 8, false, -1, 0, false, false, "key zone low (MIDI note)", "Key Zone Low"},
    {3, 8, false, -1, 0, false, false, "key zone high (MIDI note)", "Key Zone High"},
    {7, 8, false, 5, 1, false, false, "bit 5: second keymap in use", ""},
    {138, 16, false, -1, 0, false, false, "keymap 2 ID", "Key Map 2"},
    {142, 16, false, -1, 0, false, false, "keymap 1 ID", "Key Map 1"},
    {208, 8, true, -1, 0, false, false, "layer level", "Level"},
    {289, 8, false, -1, 0, false, false, "20 (length of the layer name)", ""},
    {290, 20, false, -1, 0, true, false, "layer name", ""},
};

constexpr int kLayerMarker = 0x09;
constexpr int kLayerNameLengthValue = 20;
constexpr const char* kLayerNoName = "LayerNameHere0123456";  // or twenty spaces: show keymap 1's name
constexpr const char* kLayerNoNameSpaces = "                    ";

// --- Controller name list (at A) and assignment list (at B) ----------------
constexpr std::array<std::uint8_t, 3> kNameListHead = {0x01, 0x02, 0x00};
constexpr int kNameListCountAt = 3;          // 8-bit entry count c
constexpr int kNameListFactoryMaxCount = 31;
constexpr int kNameListEmptySize = 4;        // size when c = 0; else 4 + sum(8 + t)
constexpr int kNameEntryHeadSize = 8;
constexpr int kNameEntryControllerAt = 3;    // controller (virtual parameter) number
constexpr int kNameEntryValueAt = 4;         // bytes 4-5, signed 16-bit
constexpr int kNameEntryValueNone = 0xFFFF;
constexpr int kNameEntryTextLengthAt = 7;    // t; then t bytes of NUL-terminated ASCII
constexpr int kNameEntryDescriptionNumber = 128;  // carries the program's description text
// head bytes 0-2 and byte 6 are zero

constexpr std::array<std::uint8_t, 2> kAssignListHead = {0x00, 0x03};
constexpr int kAssignListCountAt = 2;        // 16-bit entry count k
constexpr int kAssignListHeadSize = 4;       // size 4 + 4k
constexpr int kAssignEntrySize = 4;          // 4 signed bytes
constexpr int kAssignEntrySubSystem = 0;     // 1 in the factory programs
constexpr int kAssignEntryUniqueId = 1;      // virtual parameter number
constexpr int kAssignEntryValue = 2;
constexpr int kAssignEntryController = 3;
// Organ programs: entry i's byte 2 is read at B + 6 + 4i, byte 3 at B + 7 + 4i.
constexpr int kAssignOrganValueFromB = 6;
constexpr int kAssignOrganControllerFromB = 7;
constexpr int kAssignListMinSizeForModel = 20;  // the list at B is handed on when at least 20 bytes long

// --- Editor category list (category byte) ----------------------------------
// Above 20 the decimal number is shown.
inline const std::vector<std::string> kEditorCategories = {
    "-----------", "PIANO", "E. PIANO", "CLAVIER", "ORGAN", "LEADS", "PADS",
    "SYNTH", "SYN. BASS", "STRINGS", "BRASS", "WINDS", "ENSEMBLE", "GUITAR",
    "BASS", "DRUMS", "PERCUSSION", "VOICES", "MALLETS", "HYBRID", "MISC",
};

// --- Flag setter examples ----------------------------------------------------
struct FlagSetExample {
    int offset;
    int before;
    int bit;
    int value;
    int after;
};
inline const std::vector<FlagSetExample> kFlagSetExamples = {
    {61, 0x1D, 1, 1, 0x1F},  // portamento on
    {61, 0x1F, 0, 0, 0x1E},  // mono off
};

// ===========================================================================
// 3. Program editor controls
// ===========================================================================

// Where a control's value is loaded from.
struct FieldSource {
    int offset;      // program record offset (layer block offset for layer strips)
    int width;       // 8 or 16
    bool isSigned;
    int bitFirst;    // -1: the whole value
    int bitCount;    // 0 with bitFirst -1
    bool negated;
};

// --- Fields read from the edit buffer, as the editor lists them -------------
struct EditBufferField {
    const char* data;
    int offset;      // kNotGiven for the layer count row
    int width;
    bool isSigned;
    const char* readAs;
};

inline const std::vector<EditBufferField> kEditorProgramFields = {
    {"category", 0x1E, 8, true, "signed byte; passed to the name display, its name shown as text"},
    {"second category byte", 0x1F, 8, true, "signed byte; passed to the name display"},
    {"song", 0x20, 16, true, "signed"},
    {"flags", 0x3D, 8, false, "bit 0 Monophonic, bit 1 Portamento, bit 2 Globals, bit 3 Attack, bit 4 Legato Play"},
    {"pitch-bend range up", 0x3E, 8, true, "signed"},
    {"portamento rate", 0x3F, 8, false, "unsigned"},
    {"drum remap", 0x41, 8, false, "unsigned"},
    {"pitch-bend range down", 0x4E, 8, true, "signed, shown negated"},
    {"output gain", 0x50, 8, true, "signed"},
    {"output pan mode", 0x52, 8, false, "unsigned"},
    {"output pan", 0x53, 8, true, "signed"},
    {"FX flags", 0x6C, 8, false, "bit 0 insert output main/secondary, bit 1 aux 1 type, bit 2 aux 2 type"},
    {"insert FX chain", 0x6D, 16, true, "signed"},
    {"aux 1 send", 0x6F, 8, false, "bits 0..6 level, bit 7 pre/post"},
    {"aux 2 send", 0x70, 8, false, "bits 0..6 level, bit 7 pre/post"},
    {"aux 1 mod", 0x73, 8, false, "unsigned"},
    {"aux 2 mod", 0x74, 8, false, "unsigned"},
    {"aux 1 output", 0x78, 8, false, "bit 0 main/secondary"},
    {"aux 1 FX chain", 0x79, 16, true, "signed"},
    {"aux 2 output", 0x84, 8, false, "bit 0 main/secondary"},
    {"aux 2 FX chain", 0x85, 16, true, "signed"},
    {"layer count", kNotGiven, 8, false, "number of layer sub-objects (see the record layout)"},
};

// Layer data as the editor reads it from each layer block.
inline const std::vector<EditBufferField> kEditorLayerFields = {
    {"key zone low", 2, 8, false, "byte 2"},
    {"key zone high", 3, 8, false, "byte 3"},
    {"second key map present", 7, 8, false, "bit 5 of byte 7"},
    {"key map 2", 0x8A, 16, false, "16-bit at 0x8A"},
    {"key map 1", 0x8E, 16, false, "16-bit at 0x8E"},
    {"level", 0xD0, 8, true, "signed byte 0xD0"},
    {"layer name", 0x122, 20, false, "20 characters from byte 0x122; characters of value 0 or below skipped"},
};

// --- Controls -----------------------------------------------------------------
struct EditorControl {
    int index;             // array index; -1 for panels with named members
    const char* member;    // control name for named members, "" otherwise
    const char* label;
    int fieldId;
    int min, max;
    int displayCode;
    int groupCode;
    ParamAddress address;  // b = kAddrLayerOrZone on layer strips
    int bitRole;
    int kind;
    int x, y, w, h;
    FieldSource source;
    const char* loadedFrom;  // as the table writes it
};

// Common panel: 14 controls, array order.
// "flags" = byte 0x3D of the record (from the edit-buffer field table).
// note: Mono Sample Xfade's loader reads flags bit 3 (the same bit as Attack), and which bit it should show is not settled; it also carries fieldId 103 and bit role 5, both the same as Legato Play.
inline const std::vector<EditorControl> kProgramCommonPanel = {
    {0, "", "Pitch Bend Range Up", 37, -123, 123, 104, 122, {true, 1, 0, 1, 0, 3}, 0, 0, 810, 27, 60, 20,
     {0x3E, 8, true, -1, 0, false}, "byte 0x3E"},
    {1, "", "Pitch Bend Range Dn", 53, -123, 123, 104, 122, {true, 1, 0, 1, 0, 19}, 6, 0, 810, 72, 60, 20,
     {0x4E, 8, true, -1, 0, true}, "-(byte 0x4E)"},
    {2, "", "Rate", 38, 0, 127, 103, 110, {true, 1, 0, 1, 0, 4}, 0, 0, 664, 55, 90, 20,
     {0x3F, 8, false, -1, 0, false}, "byte 0x3F"},
    {3, "", "Out Gain", 55, -96, 24, 784, 122, {true, 1, 0, 1, 0, 20}, 0, 3, 310, 10, 60, 80,
     {0x50, 8, true, -1, 0, false}, "byte 0x50"},
    {4, "", "Out Pan Mode", 57, 0, 1, 106, 122, {true, 1, 0, 1, 0, 21}, 0, 0, 470, 27, 60, 20,
     {0x52, 8, false, -1, 0, false}, "byte 0x52"},
    {5, "", "Out Pan", 58, -64, 64, 107, 122, {true, 1, 0, 1, 0, 22}, 0, 3, 390, 10, 60, 80,
     {0x53, 8, true, -1, 0, false}, "byte 0x53"},
    // flags bit 2 -> byte 0x3D bit 2
    {6, "", "Globals", 100, 0, 1, 778, 100, {true, 1, 0, 1, 0, 2}, 3, 101, -230, 41, 70, 34,
     {0x3D, 8, false, 2, 1, false}, "flags bit 2"},
    // flags bit 0 -> byte 0x3D bit 0
    {7, "", "Monophonic", 102, 0, 1, 778, 110, {true, 1, 0, 1, 0, 24}, 1, 1, 564, 7, 100, 20,
     {0x3D, 8, false, 0, 1, false}, "flags bit 0"},
    // flags bit 4 -> byte 0x3D bit 4
    {8, "", "Legato Play", 103, 0, 1, 778, 110, {true, 1, 0, 1, 0, 27}, 5, 1, 664, 7, 100, 20,
     {0x3D, 8, false, 4, 1, false}, "flags bit 4"},
    // flags bit 1 -> byte 0x3D bit 1
    {9, "", "Portamento", 104, 0, 1, 778, 110, {true, 1, 0, 1, 0, 25}, 2, 1, 564, 55, 100, 20,
     {0x3D, 8, false, 1, 1, false}, "flags bit 1"},
    // flags bit 3 -> byte 0x3D bit 3
    {10, "", "Attack", 105, 0, 1, 778, 110, {true, 1, 0, 1, 0, 26}, 4, 1, 564, 76, 63, 20,
     {0x3D, 8, false, 3, 1, false}, "flags bit 3"},
    {11, "", "Drum Remap", 40, 0, 2, 109, 110, {true, 1, 0, 1, 0, 6}, 0, 0, 470, 72, 60, 20,
     {0x41, 8, false, -1, 0, false}, "byte 0x41"},
    {12, "", "Song", 8, 1, 8191, 2300, 122, {true, 1, 0, 0, 0, 2}, 0, 54, 570, 10, 170, 38,
     {0x20, 16, true, -1, 0, false}, "16-bit at 0x20"},
    // as its loader reads it: flags bit 3 -> byte 0x3D bit 3
    {13, "", "Mono Sample Xfade", 103, 0, 1, 778, 110, {true, 1, 0, 1, 0, 28}, 5, 1, 564, 31, 140, 20,
     {0x3D, 8, false, 3, 1, false}, "flags bit 3, as its loader reads it (not settled)"},
};

// Controls whose labels the panel draws (the others draw their own label).
constexpr std::array<int, 5> kCommonPanelOwnerDrawnLabels = {0, 1, 2, 4, 11};

// FX panel: 14 named controls; all use group code 122.
// "FX flags" = byte 0x6C of the record (from the edit-buffer field table).
// note: aux 2 FX and aux 2 mod carry no address (their aux 1 twins do); the channel value table gives the aux 2 FX chain slot the address 1/0/5/2/1.
// note: Insert Output shares address 1/0/5/0/0 with the two aux type switches (bit roles 2 and 3) but carries bit role 0.
// note: aux 1 mod and aux 2 mod have the range 0..1000 but load from one unsigned byte.
inline const std::vector<EditorControl> kProgramFxPanel = {
    {-1, "insert FX", "Insert FX", 84, 0, 8192, 2200, 122, {true, 1, 0, 5, 0, 1}, 0, 54, 60, 30, 160, 38,
     {0x6D, 16, true, -1, 0, false}, "16-bit at 0x6D"},
    // FX flags bit 0 -> byte 0x6C bit 0
    {-1, "insert output", "Insert Output Main/Sec.", 83, 0, 1, 121, 122, {true, 1, 0, 5, 0, 0}, 0, 51, 230, 50, 34, 11,
     {0x6C, 8, false, 0, 1, false}, "FX flags bit 0"},
    {-1, "aux 1 send", "Send", 86, 0, 120, 119, 122, {true, 1, 0, 5, 0, 2}, 1, 3, 310, 10, 60, 80,
     {0x6F, 8, false, 0, 7, false}, "byte 0x6F bits 0..6"},
    {-1, "aux 1 FX", "Aux 1", 96, 0, 8192, 2200, 122, {true, 1, 0, 5, 1, 1}, 0, 54, 375, 10, 160, 38,
     {0x79, 16, true, -1, 0, false}, "16-bit at 0x79"},
    // FX flags bit 1 -> byte 0x6C bit 1
    {-1, "aux 1 type", "Type", 176, 0, 1, 126, 122, {true, 1, 0, 5, 0, 0}, 2, 50, 375, 50, 40, 38,
     {0x6C, 8, false, 1, 1, false}, "FX flags bit 1"},
    {-1, "aux 1 mod", "Mod:", 90, 0, 1000, 381, 122, {true, 1, 0, 5, 0, 6}, 0, 0, 425, 50, 110, 38,
     {0x73, 8, false, -1, 0, false}, "byte 0x73"},
    {-1, "aux 1 output", "Aux 1 Output Main/Sec.", 95, 0, 1, 121, 122, {true, 1, 0, 5, 1, 0}, 0, 51, 545, 30, 34, 11,
     {0x78, 8, false, 0, 1, false}, "byte 0x78 bit 0"},
    {-1, "aux 1 pre/post", "Aux 1 Output Pre/Post", 186, 0, 1, 120, 122, {true, 1, 0, 5, 0, 2}, 2, 52, 545, 50, 34, 11,
     {0x6F, 8, false, 7, 1, false}, "byte 0x6F bit 7"},
    // note: aux 2 send is built with display code 118, while the re-ranging rule for aux type 0 (applied "the same for aux 2") gives 119.
    {-1, "aux 2 send", "Send", 87, 0, 120, 118, 122, {true, 1, 0, 5, 0, 3}, 1, 3, 620, 10, 60, 80,
     {0x70, 8, false, 0, 7, false}, "byte 0x70 bits 0..6"},
    {-1, "aux 2 FX", "Aux 2", 108, 0, 8192, 2200, 122, {false, 0, 0, 0, 0, 0}, 0, 54, 685, 10, 160, 38,
     {0x85, 16, true, -1, 0, false}, "16-bit at 0x85"},
    // FX flags bit 2 -> byte 0x6C bit 2
    {-1, "aux 2 type", "Type", 177, 0, 1, 126, 122, {true, 1, 0, 5, 0, 0}, 3, 50, 685, 50, 40, 38,
     {0x6C, 8, false, 2, 1, false}, "FX flags bit 2"},
    {-1, "aux 2 mod", "Mod:", 91, 0, 1000, 381, 122, {false, 0, 0, 0, 0, 0}, 0, 0, 735, 50, 110, 38,
     {0x74, 8, false, -1, 0, false}, "byte 0x74"},
    {-1, "aux 2 output", "Aux 2 Output Main/Sec.", 107, 0, 1, 121, 122, {true, 1, 0, 5, 2, 0}, 0, 51, 855, 30, 34, 11,
     {0x84, 8, false, 0, 1, false}, "byte 0x84 bit 0"},
    {-1, "aux 2 pre/post", "Aux 2 Output Pre/Post", 187, 0, 1, 120, 122, {true, 1, 0, 5, 0, 3}, 2, 52, 855, 50, 34, 11,
     {0x70, 8, false, 7, 1, false}, "byte 0x70 bit 7"},
};

// Layer strip controls (address level 2, second number = layer index L).
// Sources are layer block offsets. The table has no bit role column: 0.
// Key map signedness is not stated for the layer block; typed unsigned.
inline const std::vector<EditorControl> kProgramLayerStrip = {
    // key map 1 -> layer block 16-bit at 0x8E
    {-1, "key map 1", "Key Map 1", 0, 0, 8191, 2700, 355, {true, 2, kAddrLayerOrZone, 10, 0, 10}, 0, 53, 246, 0, 150, 20,
     {0x8E, 16, false, -1, 0, false}, "key map 1"},
    // key map 2 -> layer block 16-bit at 0x8A; shown only when bit 5 of byte 7 is set
    {-1, "key map 2", "Key Map 2", 1, 0, 8191, 2700, 355, {true, 2, kAddrLayerOrZone, 10, 0, 7}, 0, 53, 246, 16, 150, 20,
     {0x8A, 16, false, -1, 0, false}, "key map 2; shown only when the second key map is present"},
    // level -> layer block signed byte 0xD0
    {-1, "level", "Level", 76, -96, 24, 784, 367, {true, 2, kAddrLayerOrZone, 11, 0, 1}, 0, 0, 422, 16, 50, 20,
     {0xD0, 8, true, -1, 0, false}, "level"},
    // key zone low -> layer block byte 2
    {-1, "key zone low", "Key Zone Low", 106, 0, 127, 777, 367, {true, 2, kAddrLayerOrZone, 1, 0, 3}, 0, 50, 499, 16, 40, 20,
     {2, 8, false, -1, 0, false}, "key zone low"},
    // key zone high -> layer block byte 3
    {-1, "key zone high", "Key Zone High", 107, 1, 127, 777, 367, {true, 2, kAddrLayerOrZone, 1, 0, 4}, 0, 50, 850, 16, 40, 20,
     {3, 8, false, -1, 0, false}, "key zone high"},
};

// Aux send re-ranging by aux type (on load and when a type switch changes).
struct AuxSendRange {
    int aux;
    int auxType;
    const char* label;
    int fieldId;
    int min, max;
    int displayCode;
    int sourceOffset;  // byte whose bits 0..6 are loaded
};

inline const std::vector<AuxSendRange> kAuxSendRanges = {
    {1, 0, "Send", 86, 0, 120, 119, 0x6F},
    {1, 1, "Send", 86, 0, 100, 782, 0x6F},
    {2, 0, "Send", 87, 0, 120, 119, 0x70},
    {2, 1, "Send", 87, 0, 100, 782, 0x70},
};

// Mini keyboard: keyX(key) = 28 * (key div 12) + offset[key mod 12], C..B.
constexpr int kMiniKeyboardOctaveWidth = 28;
constexpr std::array<int, 12> kMiniKeyboardOffsets = {0, 3, 4, 7, 8, 12, 15, 16, 19, 20, 23, 24};

// ===========================================================================
// 4. Tonewheel-organ program editor
// ===========================================================================

struct Drawbar {
    int index;
    const char* footage;
    int controller;
    int slotOnChannel1;  // knob controller slot list: 268, 269, 278..284
    const char* picture;
};

inline const std::vector<Drawbar> kDrawbars = {
    {0, "16'", 12, 268, "brown knob"},
    {1, "5 1/3'", 13, 269, "brown knob"},
    {2, "8'", 22, 278, "white knob"},
    {3, "4'", 23, 279, "white knob"},
    {4, "2 2/3'", 24, 280, "black knob"},
    {5, "2'", 25, 281, "white knob"},
    {6, "1 3/5'", 26, 282, "black knob"},
    {7, "1 1/3'", 27, 283, "black knob"},
    {8, "1'", 28, 284, "white knob"},
};

// Drawbar d on channel c (0-based): slot = 256 + 128 c + controller.
constexpr int kDrawbarSlotBase = 256;
constexpr int kDrawbarSlotChannelStride = 128;
constexpr int kDrawbarMin = 0, kDrawbarMax = 127;
constexpr int kDrawbarStyle = 77;
// Drawbar bounds inside the panel: (190 + 60 d, 24, 35, 178).
constexpr int kDrawbarX0 = 190, kDrawbarXStep = 60, kDrawbarY = 24, kDrawbarW = 35, kDrawbarH = 178;
// Organ test: record byte 157 equals 120.
constexpr int kOrganTestOffset = 157, kOrganTestValue = 120;
// Assignment entries used for drawbars: controller numbers 1..127; values above 127 become 127.
constexpr int kDrawbarControllerMin = 1, kDrawbarControllerMax = 127, kDrawbarValueClamp = 127;
// Channel 5 (index 4), 8' drawbar: controller 22, slot 256 + 128*4 + 22.
constexpr int kDrawbarExampleSlot = 256 + 128 * 4 + 22;

// ===========================================================================
// 5. Multi record
// ===========================================================================

inline const std::vector<RecordRegion> kMultiRecord = {
    {0, 20, "0", "20", "name, space padded"},
    {20, 3, "20", "3", "\"ZK5\""},
    {23, 45, "23", "45", "name-side common block; first bytes 0x03, 0x0E; byte 26 category; byte 67 (its last) zone count z"},
    {68, 394, "68", "394", "main common block"},
    {462, kNotGiven, "462", "variable", "zone 0 .. zone z-1, back to back"},
    {kNotGiven, kNotGiven, "after the last zone", "to the end", "tail, carried unchanged (2676 bytes in every factory multi)"},
};

constexpr int kMultiCommonFirst = 0, kMultiCommonLast = 461;
constexpr int kMultiCategoryOffset = 26;
constexpr int kMultiZoneCountFlagSet = 67;    // 0x43
constexpr int kMultiZoneCountFlagClear = 49;  // 0x31
constexpr int kMultiFirstZone = 462;
constexpr int kMultiMinBlockForZones = 1000;
constexpr int kMultiMaxZones = 16;
constexpr int kMultiFactoryZones = 4;
constexpr int kMultiFactoryTail = 2676;
constexpr std::array<std::uint8_t, 2> kMultiNameSideStart = {0x03, 0x0E};
// Received parts: name-side part of exactly 45 bytes -> common 23..67;
// main block received as 394 bytes -> 68..461 (flag set), as 319 bytes -> 50..368 (flag clear).
constexpr int kNamePartSize = 45, kNamePartFirst = 23, kNamePartLast = 67;
constexpr int kMainPartSize = 394, kMainPartFirst = 68, kMainPartLast = 461;
constexpr int kMainPartSizeClear = 319, kMainPartFirstClear = 50, kMainPartLastClear = 368;

// --- Zone block walk ----------------------------------------------------------
struct ZoneWalkStep {
    int step;
    int fixedBytes;        // kNotGiven for variable steps
    int headBytes;         // list head size (0 when not a list)
    int countAtFirst, countAtLast;  // byte range of the entry count (kNotGiven when none)
    int countBits;
    int entryBytes;        // size of a full entry
    int emptyEntryBytes;   // size of an empty entry (kNotGiven when none)
    int emptyMarkerAt;     // entry byte that marks an empty entry
    int emptyMarkerValue;
    const char* content;
};

// note: step 2 places the 32-bit count at head bytes 5-8 of an 8-byte head (bytes 0-7); typed as written.
// note: the walk gives 157-byte entries for step 3 only; the field access says 153 when the zone's layout flag is clear.
inline const std::vector<ZoneWalkStep> kZoneWalk = {
    {1, 35, 0, kNotGiven, kNotGiven, 0, 0, kNotGiven, kNotGiven, 0, "zone header"},
    {2, kNotGiven, 8, 5, 8, 32, 53, 3, 3, 0xFF, "first controller list"},
    {3, kNotGiven, 8, 5, 8, 32, 157, 4, 4, 0xFF, "second controller list (same head)"},
    {4, kNotGiven, 0, kNotGiven, kNotGiven, 0, kNotGiven, kNotGiven, kNotGiven, 0,
     "eight typed entries of 6 + n bytes: 32-bit type at entry bytes 3-6"},
    {5, 4, 0, kNotGiven, kNotGiven, 0, 0, kNotGiven, kNotGiven, 0, "fixed"},
    {6, kNotGiven, 0, kNotGiven, kNotGiven, 0, 0, kNotGiven, kNotGiven, 0,
     "text block: byte 42 = 1 -> length-prefixed fields; else 49 bytes and four optional texts (flag byte + 16-bit length)"},
    {7, 44, 0, kNotGiven, kNotGiven, 0, 0, kNotGiven, kNotGiven, 0, "fixed (the 44-byte block, M)"},
    {8, 8, 0, kNotGiven, kNotGiven, 0, 0, kNotGiven, kNotGiven, 0, "fixed (the 8-byte block; E = its start + 1)"},
    {9, kNotGiven, 4, 0, 1, 16, 4, kNotGiven, kNotGiven, 0, "entry list: 16-bit count k, 4 bytes per entry, size 4 + 4k"},
};

constexpr int kTypedEntryCount = 8;
constexpr int kTypedEntryBaseBytes = 6;
constexpr int kTypedEntryTypeFirst = 3, kTypedEntryTypeLast = 6;

struct TypedEntryExtra {
    int type;
    int extraBytes;  // any other type: 0
};
inline const std::vector<TypedEntryExtra> kTypedEntryExtras = {
    {0, 4}, {1, 6}, {2, 15}, {3, 33}, {4, 3},
};

// Text block (step 6), length-prefixed layout (its byte 42 is 1): p = s + 52,
// then the steps below; the block ends at p - 8.
// note: the text block walk reuses the name s, which elsewhere is the zone's first byte; read here as the text block's start.
struct TextBlockStep {
    int add;
    bool addByteAtP;  // also add the byte at p (read before moving)
};
constexpr int kTextBlockLayoutByte = 42;
constexpr int kTextBlockLayoutValue = 1;
constexpr int kTextBlockStart = 52;
inline const std::vector<TextBlockStep> kTextBlockSteps = {
    {6, true}, {6, true}, {4, true}, {6, false}, {4, true},
};
constexpr int kTextBlockEndBack = 8;
// Other layout: p = s + 49; four times: flag byte at p, p += 3; when the flag is
// positive, the 16-bit length at p - 1 is added when positive; 3 more between texts.
// note: with the flag at p and p moved on by 3, "the 16-bit length at p - 1" covers the byte after the 3-byte introducer; typed as written.
constexpr int kTextBlockAltStart = 49;
constexpr int kTextBlockAltTexts = 4;
constexpr int kTextBlockAltStep = 3;
constexpr int kTextBlockAltLengthAt = -1;  // relative to p after the step
constexpr int kTextBlockAltBetween = 3;

// Entry list conversion while walking: a list whose byte 3 is 1 has its twelve
// bytes from list byte 2 on rotated left by four; the zone is flagged.
constexpr int kEntryListConvertMarkerAt = 3, kEntryListConvertMarker = 1;
constexpr int kEntryListConvertFrom = 2, kEntryListConvertBytes = 12, kEntryListConvertRotate = 4;

// --- Element codes and where they are served ---------------------------------
enum class ElementServer { Common, Zone0ReadOnly, Zone };

struct ElementRoute {
    int element;
    ElementServer server;
    int raiseOnRead;   // added to the parameter number on read
    int raiseOnWrite;  // added on write
    const char* note;
};

inline const std::vector<ElementRoute> kElementRoutes = {
    {3, ElementServer::Common, 0, 0, "fields at common bytes 39, 46, 48"},
    {13, ElementServer::Common, 3000, 3000, "raised by 3000"},
    {17, ElementServer::Common, 3300, 3300, "raised by 3300"},
    {23, ElementServer::Common, 3400, 3400, "raised by 3400"},
    {19, ElementServer::Common, 3100, 0, "raised by 3100 when read, unraised when written"},
    {25, ElementServer::Common, 3200, 0, "raised by 3200 when read, unraised when written"},
    {15, ElementServer::Common, 0, 0, "number as given"},
    {21, ElementServer::Common, 0, 0, "number as given"},
    {46, ElementServer::Common, 0, 0, "number as given"},
    {27, ElementServer::Common, 0, 0, "one field"},
    {29, ElementServer::Common, 0, 0, "one field"},
    {31, ElementServer::Common, 0, 0, "one field"},
    {33, ElementServer::Common, 0, 0, "one field"},
    {271, ElementServer::Common, 0, 0, "one field"},
    {272, ElementServer::Common, 0, 0, "one field"},
    {311, ElementServer::Common, 0, 0, "one field"},
    {312, ElementServer::Common, 0, 0, "one field"},
    {4, ElementServer::Zone0ReadOnly, 0, 0, "zone 0's whole-zone parameters (read only)"},
    {35, ElementServer::Zone, 0, 0, "the addressed zone"},
    {37, ElementServer::Zone, 0, 0, "the addressed zone"},
    {7, ElementServer::Zone, 0, 0, "the addressed zone"},
    {70, ElementServer::Zone, 0, 0, "the addressed zone"},
    {441, ElementServer::Zone, 0, 0, "the addressed zone"},
    {39, ElementServer::Zone, 0, 0, "the addressed zone"},
    {41, ElementServer::Zone, 0, 0, "the addressed zone"},
    {111, ElementServer::Zone, 0, 0, "the addressed zone"},
    {43, ElementServer::Zone, 0, 0, "the addressed zone"},
    {470, ElementServer::Zone, 0, 0, "the addressed zone"},
};

// --- Common-part fields -----------------------------------------------------------
// Positions with the common part's layout flag set, then clear (i = 0..15,
// position = pos + stride * i). Writing stores the low 8 bits at the position,
// also for fields read as s16.
struct CommonField {
    const char* address;
    int element;        // kNotGiven when addressed by number only
    int number;         // (raised) number; kNotGiven when addressed by element only
    int numberCount;    // 16 for the "+ i" rows, else 1
    int posFlagSet;
    int posFlagClear;   // kNotGiven when not written
    int stride;
    int widthBits;
    bool isSigned;
    bool readOnly;
};

// note: the element 3 row gives one position per number (39 / 46 / 48) and no clear-layout positions.
// note: from element 272 on, the clear-layout positions are not 18 below the set-layout ones as in the rows above them (294 -> 212, 301 -> 217, 312 -> 224).
inline const std::vector<CommonField> kMultiCommonFields = {
    {"element 3, number 16", 3, 16, 1, 39, kNotGiven, 0, 8, false, false},
    {"element 3, number 22", 3, 22, 1, 46, kNotGiven, 0, 8, false, false},
    {"element 3, number 24", 3, 24, 1, 48, kNotGiven, 0, 8, false, false},
    // b = 68 (50): when the u8 at b + i + 2 is above 0, that byte plus the u8 at b + i + 18; else 0
    {"number 3000 + i", kNotGiven, 3000, 16, 68, 50, 1, 8, false, true},
    {"number 3100 + i", kNotGiven, 3100, 16, 199, 181, 2, 8, false, true},
    {"number 3200 + i", kNotGiven, 3200, 16, 231, 213, 2, 8, false, true},
    {"number 3300 + i", kNotGiven, 3300, 16, 102, 84, 2, 16, true, false},
    {"number 3400 + i", kNotGiven, 3400, 16, 134, 116, 2, 16, true, false},
    {"element 272, or number 3162", 272, 3162, 1, 294, 212, 0, 16, true, false},
    {"element 312, or number 3164", 312, 3164, 1, 296, 214, 0, 16, true, false},
    {"element 27, or number 3167", 27, 3167, 1, 301, 217, 0, 8, false, false},
    {"element 31", 31, kNotGiven, 1, 303, 219, 0, 8, false, false},
    {"element 29, or number 3171", 29, 3171, 1, 307, 221, 0, 8, false, false},
    {"element 33, or number 3173", 33, 3173, 1, 309, 223, 0, 8, false, false},
    {"element 271, or number 3174", 271, 3174, 1, 312, 224, 0, 8, false, false},
    {"element 311, or number 3175", 311, 3175, 1, 313, 225, 0, 8, false, false},
};

// Number 3000 + i: the two bytes read, relative to b.
constexpr int kCommon3000FirstByte = 2;
constexpr int kCommon3000SecondByte = 18;

// --- Zone fields -------------------------------------------------------------------
// Positions relative to the zone block. T = text block start (step 6),
// M = start of the 44-byte block (step 7), E = start of the 8-byte block + 1.
enum class ZoneBase { Zone, E, M, T, Computed };

struct ZoneField {
    int element;
    int numberFirst, numberLast;  // consecutive numbers on consecutive positions
    ZoneBase base;
    int offset;                   // position of numberFirst relative to base
    int widthBits;
    bool isSigned;
    bool readOnly;
    int writeBits;                // 8 (low byte) unless written wide; 0 for read-only
    const char* note;
};

// Element 43 (zone header and the 8-byte block).
// note: numbers 26 and 28 sit at E + 11 and E + 15, past the end of the 8-byte block that E is based on.
inline const std::vector<ZoneField> kElement43 = {
    {43, 2, 2, ZoneBase::Zone, 2, 8, true, false, 8, ""},
    {43, 3, 3, ZoneBase::Zone, 3, 8, false, false, 8, ""},
    {43, 4, 4, ZoneBase::Zone, 5, 8, true, false, 8, ""},
    {43, 5, 5, ZoneBase::Zone, 6, 8, true, true, 0, "read only"},
    {43, 11, 11, ZoneBase::Zone, 11, 16, true, false, 8, ""},
    {43, 12, 12, ZoneBase::Zone, 13, 8, false, false, 8, ""},
    {43, 13, 13, ZoneBase::Zone, 14, 8, true, false, 8, ""},
    {43, 14, 14, ZoneBase::Zone, 15, 8, true, false, 8, ""},
    {43, 17, 17, ZoneBase::Zone, 18, 8, false, false, 8, ""},
    {43, 18, 18, ZoneBase::Zone, 19, 8, false, false, 8, ""},
    {43, 19, 19, ZoneBase::Zone, 20, 8, true, false, 8, ""},
    {43, 21, 21, ZoneBase::Zone, 21, 16, true, false, 8, ""},
    {43, 22, 22, ZoneBase::Zone, 23, 8, true, false, 8, ""},
    {43, 26, 26, ZoneBase::E, 11, 8, true, false, 8, ""},
    {43, 28, 28, ZoneBase::E, 15, 8, true, false, 8, ""},
    {43, 31, 31, ZoneBase::Zone, 27, 16, true, false, 8, ""},
    {43, 33, 33, ZoneBase::Zone, 29, 16, true, false, 8, ""},
    {43, 34, 34, ZoneBase::Zone, 31, 8, false, false, 8, ""},
    {43, 35, 35, ZoneBase::Zone, 32, 8, false, false, 8, ""},
    {43, 36, 36, ZoneBase::Zone, 33, 8, false, false, 8, ""},
    {43, 37, 37, ZoneBase::Zone, 34, 8, false, false, 8, ""},
    {43, 38, 38, ZoneBase::Zone, 35, 8, false, false, 8, ""},
    {43, 93, 93, ZoneBase::E, 0, 16, true, false, 16, "written as s16"},
    {43, 95, 95, ZoneBase::E, 1, 8, true, true, 0, "read only"},
};

// Element 35 (the 44-byte block).
// note: number 285 (s32 at M + 31, bytes M + 31..M + 34) overlaps number 288 (M + 33) and number 290 (s16 at M + 34).
inline const std::vector<ZoneField> kElement35 = {
    {35, 257, 257, ZoneBase::M, 1, 8, true, false, 8, ""},
    {35, 262, 271, ZoneBase::M, 7, 8, true, false, 8, "M + 7 .. M + 16 (number - 255)"},
    {35, 272, 272, ZoneBase::M, 17, 8, true, false, 8, ""},
    {35, 274, 274, ZoneBase::M, 17, 8, true, false, 8, ""},
    {35, 273, 273, ZoneBase::M, 18, 8, true, false, 8, ""},
    {35, 275, 275, ZoneBase::M, 18, 8, true, false, 8, ""},
    {35, 278, 278, ZoneBase::M, 23, 8, true, false, 8, ""},
    {35, 288, 288, ZoneBase::M, 33, 8, true, false, 8, ""},
    {35, 260, 260, ZoneBase::M, 3, 32, true, false, 32, "written as s32"},
    {35, 281, 281, ZoneBase::M, 27, 32, true, false, 32, "written as s32"},
    {35, 285, 285, ZoneBase::M, 31, 32, true, false, 32, "written as s32"},
    {35, 276, 276, ZoneBase::M, 19, 16, true, false, 8, ""},
    {35, 290, 290, ZoneBase::M, 34, 16, true, false, 8, ""},
    {35, 291, 291, ZoneBase::M, 36, 16, true, false, 8, ""},
    {35, 292, 292, ZoneBase::Computed, kNotGiven, 0, false, true, 0,
     "read only: the value of 276 divided by 100 when it is above 19, else 120"},
};

// Element 35 numbers that read 0.
inline const std::vector<int> kElement35ReadZero = {250, 251, 252, 253, 254, 255, 277, 282, 286};

// Elements 37, 7, 70, 441: first list, number = 10 e + f. Entry e starts at L1
// after e earlier entries of 53 bytes (3 when the entry's byte 3 is 0xFF);
// 0 when e is not below the list's count. Other f read 0.
inline const std::vector<int> kFirstListElements = {37, 7, 70, 441};
constexpr int kFirstListStride = 10;
constexpr int kFirstListEntry = 53, kFirstListEmptyEntry = 3, kFirstListEmptyMarkerAt = 3;

struct FirstListField {
    int f;
    int offset;  // from the entry's first byte
    int widthBits;
    bool isSigned;
};
inline const std::vector<FirstListField> kFirstListFields = {
    {0, 4, 16, true},
    {2, 14, 16, true},
    {3, 16, 16, true},
    {4, 21, 8, true},
    {5, 23, 8, true},
    {6, 18, 8, true},
    {7, 3, 8, true},
};

// Elements 39, 41, 111: second list, number = 100 e + f. Entry e starts at L2
// after e earlier entries of 157 bytes (153 when the zone's layout flag is
// clear; 4 when the entry's byte 4 is 0xFF).
inline const std::vector<int> kSecondListElements = {39, 41, 111};
constexpr int kSecondListStride = 100;
constexpr int kSecondListEntry = 157, kSecondListEntryClear = 153;
constexpr int kSecondListEmptyEntry = 4, kSecondListEmptyMarkerAt = 4;

struct SecondListField {
    int fFirst, fLast;       // consecutive f on consecutive positions (f - fFirst added)
    int offsetSet, widthSet;
    int offsetClear, widthClear;
    bool isSigned;
};
// note: for f 0, 2, 6 and 7 no separate clear-layout position is written (f 2 gives only the width s8); the set-layout position is repeated here.
inline const std::vector<SecondListField> kSecondListFields = {
    {0, 0, 5, 16, 5, 16, true},
    {2, 2, 25, 16, 25, 8, true},
    {3, 3, 27, 16, 26, 8, true},
    {4, 4, 33, 8, 29, 8, true},
    {5, 5, 35, 8, 31, 8, true},
    {6, 6, 3, 8, 3, 8, true},
    {7, 7, 4, 8, 4, 8, true},
    {10, 17, 46, 8, 42, 8, true},
    {18, 18, 45, 8, 41, 8, true},
    {19, 19, 54, 8, 50, 8, true},
};

// Element 470 (the text block), read only.
inline const std::vector<ZoneField> kElement470 = {
    {470, 1, 1, ZoneBase::T, 13, 8, false, true, 0, ""},
    {470, 2, 2, ZoneBase::T, 15, 8, false, true, 0, ""},
    {470, 3, 3, ZoneBase::T, 37, 8, false, true, 0, ""},
    {470, 4, 4, ZoneBase::T, 39, 8, false, true, 0, ""},
    {470, 5, 5, ZoneBase::T, 5, 8, false, true, 0, ""},
    {470, 6, 6, ZoneBase::T, 4, 8, false, true, 0, ""},
    {470, 7, 7, ZoneBase::T, 7, 8, false, true, 0, ""},
    {470, 8, 8, ZoneBase::T, 23, 8, false, true, 0, ""},
    {470, 11, 11, ZoneBase::T, 8, 8, false, true, 0, ""},
    {470, 12, 12, ZoneBase::T, 21, 8, false, true, 0, ""},
    {470, 13, 13, ZoneBase::T, 22, 8, false, true, 0, ""},
    {470, 14, 14, ZoneBase::T, 26, 8, false, true, 0, ""},
    {470, 15, 15, ZoneBase::T, 45, 8, false, true, 0, ""},
    {470, 16, 16, ZoneBase::T, 6, 8, false, true, 0, ""},
    {470, 19, 19, ZoneBase::T, 18, 8, false, true, 0, ""},
    {470, 20, 20, ZoneBase::T, 19, 8, false, true, 0, ""},
    {470, 21, 21, ZoneBase::T, 11, 8, false, true, 0, ""},
    {470, 9, 9, ZoneBase::T, 41, 8, true, true, 0, ""},
    {470, 17, 17, ZoneBase::T, 16, 16, false, true, 0, ""},
    {470, 18, 18, ZoneBase::Computed, 16, 0, true, true, 0,
     "((s8 at T + 16) * 256 + (s8 at T + 17)) remainder 100, sign of the dividend"},
};

// Element 4 (read only, zone 0), v = the u16 at T + 16 of zone 0.
inline const std::vector<ZoneField> kElement4 = {
    {4, 100, 100, ZoneBase::Computed, 16, 0, false, true, 0, "v / 100, but 19 when that is below 20"},
    {4, 101, 101, ZoneBase::Computed, 16, 0, false, true, 0, "1 when v / 100 is below 20, else 0"},
    {4, 102, 102, ZoneBase::Computed, 16, 0, false, true, 0, "v remainder 100"},
};

// Fields written wider than one byte.
struct WideWrite {
    int element;
    int number;
    int bits;
};
inline const std::vector<WideWrite> kWideWrites = {
    {43, 93, 16},
    {35, 260, 32},
    {35, 281, 32},
    {35, 285, 32},
};

// ===========================================================================
// 6. Multi editor pages and controller editors
// ===========================================================================

struct MultiControl {
    int index;            // -1 when the table has no # column
    const char* label;
    int fieldId;          // kNotGiven when the table gives none; kAddrChannelK for per-channel rows
    int storedFieldId;    // the byte the control keeps (differs from fieldId only at 256 and above)
    int min, max;
    int displayCode;
    int groupCode;
    ParamAddress address;
    int bitRole;          // 0 on tables without a bit role column
    int kind;             // kNotGiven when not given
    int width, height;    // kNotGiven when not given
    const char* notes;
};

// Zone page (page id 0): group 43; 5/zone/0/0/e, velocity fields 5/zone/1/0/e.
inline const std::vector<MultiControl> kZonePage = {
    {0, "Status", 2, 2, 1, 2, 327, 43, {true, 5, kAddrLayerOrZone, 0, 0, 0}, 0, 0, 86, 40, "decides the active flag"},
    {1, "Channel", 3, 3, 1, 16, 323, 43, {true, 5, kAddrLayerOrZone, 0, 0, 1}, 0, 0, 50, 24, ""},
    {2, "Destination", 4, 4, 1, 3, 328, 43, {true, 5, kAddrLayerOrZone, 0, 0, 2}, 0, 0, 170, 40, ""},
    {3, "MIDI Bank", 11, 11, 0, 127, 325, 43, {true, 5, kAddrLayerOrZone, 0, 0, 8}, 0, 0, 70, 40, ""},
    {4, "MIDI Program", 12, 12, 0, 127, 326, 43, {true, 5, kAddrLayerOrZone, 0, 0, 9}, 0, 0, 70, 24, ""},
    {5, "Entry Prog Change", 13, 13, 0, 1, 778, 43, {true, 5, kAddrLayerOrZone, 0, 0, 10}, 0, 0, 70, 34, ""},
    {6, "Bank Mode", 14, 14, 0, 4, 329, 43, {true, 5, kAddrLayerOrZone, 0, 0, 11}, 0, 0, 70, 34, ""},
    {7, "Key Zone Low", 17, 17, 0, 127, 777, 43, {true, 5, kAddrLayerOrZone, 0, 0, 15}, 0, 50, 46, 24, "coupled with 8"},
    {8, "Key Zone High", 18, 18, 0, 127, 777, 43, {true, 5, kAddrLayerOrZone, 0, 0, 16}, 0, 50, 46, 24, ""},
    {9, "Note Map", 19, 19, 0, 12, 332, 43, {true, 5, kAddrLayerOrZone, 0, 0, 17}, 0, 0, 120, 24, ""},
    {10, "Transpose", 21, 21, -128, 127, 331, 43, {true, 5, kAddrLayerOrZone, 0, 0, 18}, 0, 0, 60, 24, ""},
    {11, "Volume", 26, 26, -1, 127, 330, 43, {true, 5, kAddrLayerOrZone, 0, 0, 23}, 0, 4, 60, 189, "-1 shown by display code 330"},
    {12, "Pan", 28, 28, -1, 127, 330, 43, {true, 5, kAddrLayerOrZone, 0, 0, 25}, 0, 3, 60, 80, ""},
    {13, "Program Assign", 93, 93, 0, 8191, 2100, 43, {true, 5, kAddrLayerOrZone, 0, 0, 14}, 0, 54, 180, 38,
     "asks for the program selector (code 19)"},
    {14, "Pitch Bend Up", 5, 5, -1, 127, 352, 43, {true, 5, kAddrLayerOrZone, 0, 0, 3}, 0, 0, 50, 24, ""},
    {15, "Pitch Bend Down", 95, 95, -1, 127, 352, 43, {true, 5, kAddrLayerOrZone, 0, 0, 34}, 0, 0, 50, 24, ""},
    {16, "Velocity Mode", 37, 37, 0, 1, 385, 43, {true, 5, kAddrLayerOrZone, 1, 0, 5}, 0, 0, 120, 24, "selects 17 or 18-20"},
    {17, "", 38, 38, 0, 127, 99, 43, {true, 5, kAddrLayerOrZone, 1, 0, 6}, 0, 0, 50, 40, "no label"},
    {18, "Scale", 31, 31, -300, 300, 333, 43, {true, 5, kAddrLayerOrZone, 1, 0, 0}, 0, 0, 50, 40, ""},
    {19, "Offset", 33, 33, -128, 127, 99, 43, {true, 5, kAddrLayerOrZone, 1, 0, 1}, 0, 0, 50, 40, ""},
    {20, "Velocity Curve", 36, 36, 1, 9, 336, 43, {true, 5, kAddrLayerOrZone, 1, 0, 4}, 0, 0, 120, 40, ""},
    {21, "Low", 34, 34, 0, 126, 99, 43, {true, 5, kAddrLayerOrZone, 1, 0, 2}, 0, 50, 50, 24, "velocity low"},
    {22, "Velocity High", 35, 35, 1, 127, 99, 43, {true, 5, kAddrLayerOrZone, 1, 0, 3}, 0, 50, 50, 24, ""},
    {23, "Arp Off / On", 22, 22, 0, 1, 778, 43, {true, 5, kAddrLayerOrZone, 0, 0, 19}, 0, 0, 70, 40, ""},
};

// Mix page (page id 15): per zone column, group 43, 5/zone/0/0/e.
// note: the Transpose row gives a size (80 x 40) but no kind.
inline const std::vector<MultiControl> kMixPage = {
    {-1, "Status", 2, 2, 1, 2, 327, 43, {true, 5, kAddrLayerOrZone, 0, 0, 0}, 0, 0, 80, 40, ""},
    {-1, "Volume", 26, 26, -1, 127, 330, 43, {true, 5, kAddrLayerOrZone, 0, 0, 23}, 0, 4, 60, 189, ""},
    {-1, "Pan", 28, 28, -1, 127, 330, 43, {true, 5, kAddrLayerOrZone, 0, 0, 25}, 0, 3, 60, 80, ""},
    {-1, "Program Assign", 93, 93, 0, 8191, 2100, 43, {true, 5, kAddrLayerOrZone, 0, 0, 14}, 0, 54, 160, 38, ""},
    {-1, "Transpose", 21, 21, -128, 127, 331, 43, {true, 5, kAddrLayerOrZone, 0, 0, 18}, 0, kNotGiven, 80, 40, ""},
};

// Common page (page id 1).
inline const std::vector<MultiControl> kMultiCommonPage = {
    {0, "Mutes", 16, 16, 0, 1, 320, 3, {true, 4, 0, 0, 0, 3}, 0, 50, kNotGiven, kNotGiven, ""},
    {1, "AUX FX Channel", 22, 22, 0, 15, 324, 3, {true, 4, 0, 0, 0, 9}, 0, 0, kNotGiven, kNotGiven, ""},
    {2, "TW3 Channel", 24, 24, 0, 15, 324, 3, {true, 4, 0, 0, 0, 10}, 0, 0, kNotGiven, kNotGiven, ""},
    {3, "Tempo", 100, 100, 20, 400, 359, 4, {true, 5, 0, 5, 0, 24}, 0, 3, kNotGiven, kNotGiven, "shown only while Clock Source is 0"},
    {4, "Clock Source", 101, 101, 0, 1, 368, 4, {true, 5, 0, 5, 0, 24}, 1, 0, kNotGiven, kNotGiven,
     "shares the tempo parameter; bit role 1"},
    {5, "Fraction", 102, 102, 0, 99, 99, 4, {true, 5, 0, 5, 0, 25}, 0, 0, kNotGiven, kNotGiven, "shown only while Clock Source is 0"},
};

// Multi FX page (page id 6), per MIDI channel k = 0..15: label "1".."16",
// fieldId k, address 6/0/1/k/e.
inline const std::vector<MultiControl> kMultiFxPerChannel = {
    {-1, "FX allocation", kAddrChannelK, kAddrChannelK, 0, 2, 315, 13, {true, 6, 0, 1, kAddrChannelK, 0}, 0, 0, 50, 40, ""},
    {-1, "AUX 1 send", kAddrChannelK, kAddrChannelK, -1, 100, 364, 17, {true, 6, 0, 1, kAddrChannelK, 2}, 0, 3, 59, 80, ""},
    {-1, "AUX 1 routing", kAddrChannelK, kAddrChannelK, 0, 2, 375, 19, {true, 6, 0, 1, kAddrChannelK, 4}, 0, 0, 50, 40, ""},
    {-1, "AUX 2 send", kAddrChannelK, kAddrChannelK, -1, 100, 364, 23, {true, 6, 0, 1, kAddrChannelK, 3}, 0, 3, 59, 80, ""},
    {-1, "AUX 2 routing", kAddrChannelK, kAddrChannelK, 0, 2, 375, 25, {true, 6, 0, 1, kAddrChannelK, 5}, 0, 0, 50, 40, ""},
};

// Multi FX page, per aux bus (no field ids given).
struct AuxBusControl {
    const char* label;
    int min, max;
    int displayCode;
    int groupAux1, groupAux2;
    ParamAddress addressAux1, addressAux2;
    int kind;
    int width, height;
};
inline const std::vector<AuxBusControl> kMultiFxPerAux = {
    {"Override", 0, 1, 318, 27, 31, {true, 6, 0, 0, 0, 2}, {true, 6, 0, 0, 0, 3}, 0, 50, 40},
    {"Chain", 0, 8192, 2200, 272, 312, {true, 6, 0, 0, 0, 0}, {true, 6, 0, 0, 0, 1}, 54, 170, 40},
    {"Modulation", 0, 255, 381, 271, 311, {true, 6, 0, 0, 0, 6}, {true, 6, 0, 0, 0, 7}, 0, 170, 40},
};

// Riff page (page id 5, no button): group 35, address 5/zone/6/0/e.
// note: the control keeps the field id as a byte (the stored column), but element 35's numbers are the full values 257..292; asked by the stored byte, element 35 knows none of these numbers.
inline const std::vector<MultiControl> kRiffPage = {
    {-1, "Active", 257, 1, 0, 1, 778, 35, {true, 5, kAddrLayerOrZone, 6, 0, 0}, 0, 1, kNotGiven, kNotGiven, ""},
    {-1, "Song", 260, 4, 1, 8191, 2300, 35, {true, 5, kAddrLayerOrZone, 6, 0, 1}, 0, 54, kNotGiven, kNotGiven, ""},
    {-1, "Loop", 262, 6, 1, 2, 321, 35, {true, 5, kAddrLayerOrZone, 6, 0, 2}, 0, 0, kNotGiven, kNotGiven, ""},
    {-1, "Rec Channel", 263, 7, 0, 1, 778, 35, {true, 5, kAddrLayerOrZone, 6, 0, 3}, 0, 1, kNotGiven, kNotGiven, ""},
    {-1, "Transpose", 264, 8, 0, 1, 778, 35, {true, 5, kAddrLayerOrZone, 6, 0, 4}, 0, 1, kNotGiven, kNotGiven, ""},
    {-1, "Root Note", 265, 9, 0, 127, 777, 35, {true, 5, kAddrLayerOrZone, 6, 0, 5}, 0, 50, kNotGiven, kNotGiven, ""},
    {-1, "Trigger Low", 266, 10, 0, 127, 777, 35, {true, 5, kAddrLayerOrZone, 6, 0, 6}, 0, 50, kNotGiven, kNotGiven, ""},
    {-1, "Trigger High", 267, 11, 0, 127, 777, 35, {true, 5, kAddrLayerOrZone, 6, 0, 7}, 0, 50, kNotGiven, kNotGiven, ""},
    {-1, "Release Low", 268, 12, 0, 127, 777, 35, {true, 5, kAddrLayerOrZone, 6, 0, 8}, 0, 50, kNotGiven, kNotGiven, ""},
    {-1, "Release High", 269, 13, 0, 127, 777, 35, {true, 5, kAddrLayerOrZone, 6, 0, 9}, 0, 50, kNotGiven, kNotGiven, ""},
    {-1, "Cond Rel", 270, 14, 0, 1, 778, 35, {true, 5, kAddrLayerOrZone, 6, 0, 10}, 0, 1, kNotGiven, kNotGiven, ""},
    {-1, "Local", 271, 15, 0, 1, 778, 35, {true, 5, kAddrLayerOrZone, 6, 0, 11}, 0, 1, kNotGiven, kNotGiven, ""},
    {-1, "Sync Zone", 272, 16, 0, 35, 355, 35, {true, 5, kAddrLayerOrZone, 6, 0, 12}, 0, 0, kNotGiven, kNotGiven, ""},
    {-1, "Sync Type", 273, 17, 0, 10, 357, 35, {true, 5, kAddrLayerOrZone, 6, 0, 13}, 0, 0, kNotGiven, kNotGiven, ""},
    {-1, "Tempo Source", 276, 20, -2, 1, 380, 35, {true, 5, kAddrLayerOrZone, 6, 0, 14}, 0, 0, kNotGiven, kNotGiven,
     "same address number as Tempo"},
    {-1, "Tempo", 292, 36, 20, 400, 359, 35, {true, 5, kAddrLayerOrZone, 6, 0, 14}, 0, 3, kNotGiven, kNotGiven,
     "same address number as Tempo Source"},
    {-1, "Src Track", 278, 22, -1, 127, 358, 35, {true, 5, kAddrLayerOrZone, 6, 0, 16}, 0, 0, kNotGiven, kNotGiven, ""},
    {-1, "Velocity", 288, 32, 0, 255, 782, 35, {true, 5, kAddrLayerOrZone, 6, 0, 21}, 0, 0, kNotGiven, kNotGiven, ""},
    {-1, "Duration", 290, 34, 1, 1000, 782, 35, {true, 5, kAddrLayerOrZone, 6, 0, 22}, 0, 0, kNotGiven, kNotGiven, ""},
    {-1, "Tick Offset", 291, 35, -16000, 16000, 99, 35, {true, 5, kAddrLayerOrZone, 6, 0, 23}, 0, 0, kNotGiven, kNotGiven, ""},
    {-1, "Rel Sync Zone", 274, 18, 0, 35, 355, 35, {true, 5, kAddrLayerOrZone, 6, 0, 24}, 0, 0, kNotGiven, kNotGiven, ""},
    {-1, "Rel Sync Type", 275, 19, 0, 10, 357, 35, {true, 5, kAddrLayerOrZone, 6, 0, 25}, 0, 0, kNotGiven, kNotGiven, ""},
};

// Drum pads page (page id 9, no button): eight "Type" fields, field ids
// 4000 + 20 i, range 0..4, display code 121, 100 x 38, no address (never send).
constexpr int kDrumPadCount = 8;
constexpr int kDrumPadFieldBase = 4000, kDrumPadFieldStep = 20;
constexpr int kDrumPadMin = 0, kDrumPadMax = 4, kDrumPadDisplay = 121;
constexpr int kDrumPadWidth = 100, kDrumPadHeight = 38;

// Zone overview rows (row i at y = 8 + 28 i); group 43, no own labels.
struct ZoneOverviewControl {
    const char* member;
    const char* label;
    int fieldId;
    int min, max;
    int displayCode;
    ParamAddress address;  // b = zone (row) index
    int kind;              // kNotGiven for the key range bar
    int x, yBase, w, h;    // y = yBase + 28 i
};
constexpr int kZoneOverviewRowStride = 28;
inline const std::vector<ZoneOverviewControl> kZoneOverviewRow = {
    {"program", "Program Assign", 93, 0, 8191, 2100, {true, 5, kAddrLayerOrZone, 0, 0, 14}, 54, 25, 9, 140, 22},
    {"key zone low", "Key Zone Low", 17, 0, 127, 777, {true, 5, kAddrLayerOrZone, 0, 0, 15}, 50, 168, 9, 36, 18},
    {"key range bar", "", kNotGiven, 0, 0, 0, {false, 0, 0, 0, 0, 0}, kNotGiven, 206, 9, 341, 14},
    {"key zone high", "Key Zone High", 18, 0, 127, 777, {true, 5, kAddrLayerOrZone, 0, 0, 16}, 50, 552, 9, 36, 18},
    // outside the panel; its y is not given
    {"status", "Status", 2, 1, 2, 327, {true, 5, kAddrLayerOrZone, 0, 0, 0}, 0, -100, kNotGiven, 80, 18},
};

// --- Controller pages: one editor per physical controller -------------------
struct ControllerRow {
    int pageId;
    const char* editorClass;
    const char* label;
    int controllerIndex;
};

inline const std::vector<ControllerRow> kControllerPageRows = {
    {2, "Multi_Slider", "Pitch Up", 0},
    {2, "Multi_Slider", "Pitch Down", 1},
    {2, "Multi_Slider", "Mod Wheel", 2},
    {3, "Multi_Slider", "Slider 1", 4},
    {3, "Multi_Slider", "Slider 2", 5},
    {3, "Multi_Slider", "Slider 3", 6},
    {3, "Multi_Slider", "Slider 4", 7},
    {3, "Multi_Slider", "Slider 5", 14},
    {3, "Multi_Slider", "Slider 6", 15},
    {3, "Multi_Slider", "Slider 7", 16},
    {3, "Multi_Slider", "Slider 8", 17},
    {3, "Multi_Slider", "Slider 9", 18},
    {17, "Multi_Slider", "Knob 1", 19},
    {17, "Multi_Slider", "Knob 2", 20},
    {17, "Multi_Slider", "Knob 3", 21},
    {17, "Multi_Slider", "Knob 4", 22},
    {17, "Multi_Slider", "Knob 5", 23},
    {17, "Multi_Slider", "Knob 6", 24},
    {17, "Multi_Slider", "Knob 7", 25},
    {17, "Multi_Slider", "Knob 8", 26},
    {17, "Multi_Slider", "Knob 9", 27},
    {13, "Multi_Slider", "CC Pedal 1", 8},
    {13, "Multi_Slider", "CC Pedal 2", 9},
    {14, "Multi_Slider", "Pressure", 3},
    {4, "Multi_Switch", "Variation Sw.", 4},
    {4, "Multi_Switch", "Arp Sw.", 3},
    {4, "Multi_Switch", "Arp Latch", 2},
    {4, "Multi_Switch", "Switch 1", 8},
    {4, "Multi_Switch", "Switch 2", 9},
    {4, "Multi_Switch", "Switch 3", 10},
    {4, "Multi_Switch", "Switch 4", 11},
    {4, "Multi_Switch", "Switch 5", 12},
    {4, "Multi_Switch", "Switch 6", 13},
    {4, "Multi_Switch", "Switch 7", 14},
    {4, "Multi_Switch", "Switch 8", 15},
    {8, "Multi_Switch", "Pedal SW 1a", 5},
    {8, "Multi_Switch", "Pedal SW 1b", 17},
    {8, "Multi_Switch", "Pedal SW 2a", 6},
    {8, "Multi_Switch", "Pedal SW 2b", 7},
    {12, "Multi_Key", "Key 1", 18},
    {12, "Multi_Key", "Key 2", 19},
    {12, "Multi_Key", "Key 3", 20},
    {12, "Multi_Key", "Key 4", 21},
    {12, "Multi_Key", "Key 5", 22},
    {12, "Multi_Key", "Key 6", 23},
    {12, "Multi_Key", "Key 7", 24},
    {12, "Multi_Key", "Key 8", 25},
    {12, "Multi_Key", "Key 9", 26},
    {12, "Multi_Key", "Key 10", 27},
    {12, "Multi_Key", "Key 11", 28},
    {12, "Multi_Key", "Key 12", 29},
};

// --- Controller editors ---------------------------------------------------------
// Address 5/zone/block/index/e; value read with (group code, fieldId + step * index).
enum class ShownWhen { Always, Mode0, Mode1, Mode0Or1 };

struct ControllerEditorControl {
    int index;
    const char* label;
    int fieldId;
    int min, max;
    int displayCode;
    int e;
    ShownWhen shown;
};

struct ControllerEditorBinding {
    const char* editorClass;
    int groupCode;
    int block;
    int fieldStep;
};
inline const std::vector<ControllerEditorBinding> kControllerEditorBindings = {
    {"Multi_Switch", 39, 3, 100},
    {"Multi_Key", 111, 3, 100},
    {"Multi_Slider", 37, 2, 10},
};

// Rows "8-15 Key 1 .. Key 8" written out one per key.
inline const std::vector<ControllerEditorControl> kMultiSwitchControls = {
    {0, "Mode", 7, -1, 1, 382, 17, ShownWhen::Always},
    {1, "Type", 6, 0, 1, 378, 6, ShownWhen::Always},
    {2, "Destination", 0, -1, 181, 337, 0, ShownWhen::Mode0},
    {3, "ON Value", 2, -1, 127, 783, 2, ShownWhen::Mode0},
    {4, "OFF Value", 3, -1, 127, 783, 3, ShownWhen::Mode0},
    {5, "Entry State", 4, -1, 1, 379, 4, ShownWhen::Mode0},
    {6, "Exit State", 5, -1, 1, 379, 5, ShownWhen::Mode0},
    {7, "Velocity", 18, 0, 127, 384, 20, ShownWhen::Mode1},
    {8, "Key 1", 10, 0, 127, 363, 21, ShownWhen::Mode1},
    {9, "Key 2", 11, 0, 127, 363, 22, ShownWhen::Mode1},
    {10, "Key 3", 12, 0, 127, 363, 23, ShownWhen::Mode1},
    {11, "Key 4", 13, 0, 127, 363, 24, ShownWhen::Mode1},
    {12, "Key 5", 14, 0, 127, 363, 25, ShownWhen::Mode1},
    {13, "Key 6", 15, 0, 127, 363, 26, ShownWhen::Mode1},
    {14, "Key 7", 16, 0, 127, 363, 27, ShownWhen::Mode1},
    {15, "Key 8", 17, 0, 127, 363, 28, ShownWhen::Mode1},
};

// Rows "10-17 Key 1 .. Key 8" written out one per key.
// note: "Do" (field 9) and "Key" (field 8) use f values that the second controller list's field table does not list (it has f 0, 2..7, 10..19).
inline const std::vector<ControllerEditorControl> kMultiKeyControls = {
    {0, "Mode", 7, -1, 1, 382, 17, ShownWhen::Always},
    {1, "Type", 6, 0, 1, 378, 6, ShownWhen::Always},
    {2, "Do", 9, 0, 1, 383, 18, ShownWhen::Mode0Or1},
    {3, "Key", 8, -1, 127, 363, 19, ShownWhen::Mode0Or1},
    {4, "Destination", 0, -1, 181, 337, 0, ShownWhen::Mode0},
    {5, "ON Value", 2, -1, 127, 783, 2, ShownWhen::Mode0},
    {6, "OFF Value", 3, -1, 127, 783, 3, ShownWhen::Mode0},
    {7, "Entry State", 4, -1, 1, 379, 4, ShownWhen::Mode0},
    {8, "Exit State", 5, -1, 1, 379, 5, ShownWhen::Mode0},
    {9, "Velocity", 18, 0, 127, 384, 20, ShownWhen::Mode1},
    {10, "Key 1", 10, -1, 127, 363, 21, ShownWhen::Mode1},
    {11, "Key 2", 11, -1, 127, 363, 22, ShownWhen::Mode1},
    {12, "Key 3", 12, -1, 127, 363, 23, ShownWhen::Mode1},
    {13, "Key 4", 13, -1, 127, 363, 24, ShownWhen::Mode1},
    {14, "Key 5", 14, -1, 127, 363, 25, ShownWhen::Mode1},
    {15, "Key 6", 15, -1, 127, 363, 26, ShownWhen::Mode1},
    {16, "Key 7", 16, -1, 127, 363, 27, ShownWhen::Mode1},
    {17, "Key 8", 17, -1, 127, 363, 28, ShownWhen::Mode1},
};

inline const std::vector<ControllerEditorControl> kMultiSliderControls = {
    {0, "Mode", 7, -1, 0, 382, 14, ShownWhen::Always},
    {1, "Destination", 0, -1, 181, 337, 0, ShownWhen::Mode0},
    {2, "Scale", 2, -300, 300, 782, 1, ShownWhen::Mode0},
    {3, "Offset", 3, -1, 127, 783, 2, ShownWhen::Mode0},
    {4, "Curve", 6, 1, 3, 377, 7, ShownWhen::Mode0},
    {5, "Entry Position", 4, -1, 127, 783, 5, ShownWhen::Mode0},
    {6, "Exit Value", 5, -1, 127, 783, 6, ShownWhen::Mode0},
};

// Documented field-number examples.
struct ControllerFieldExample {
    const char* editorClass;
    int controllerIndex;
    int fieldId;
    int number;  // fieldId + step * index
    int sub;     // fourth address number
};
inline const std::vector<ControllerFieldExample> kControllerFieldExamples = {
    {"Multi_Slider", 21, 0, 210, 21},   // Knob 3, Destination
    {"Multi_Key", 18, 7, 1807, 18},     // Key trigger 1, Mode
};

// ===========================================================================
// 7. Arpeggiator and step-sequencer editor
// ===========================================================================

struct ArpContext {
    int kind;          // 1 program, 13 multi zone
    int level;
    const char* channel;
    const char* secondNumber;
    int block;
};
inline const std::vector<ArpContext> kArpContexts = {
    {1, 1, "the channel", "0", 6},
    {13, 5, "0", "the zone", 5},
};
constexpr int kArpGroupCode = 470;
constexpr int kArpPresetBlock = 0;
constexpr int kArpPresetParameter = 37;

// Bytes of the arpeggiator data block (bytes beyond the end read as 0).
struct ArpDataByte {
    int first, last;
    const char* meaning;
    const char* shownIn;
};
inline const std::vector<ArpDataByte> kArpDataBytes = {
    {4, 4, "key zone low", "Key Zone Low"},
    {5, 5, "key zone high", "Key Zone High"},
    {6, 6, "state", "State"},
    {7, 7, "latch", "Latch"},
    {8, 8, "play order", "Play Order"},
    {11, 11, "velocity pattern", "Velocity Pattern"},
    {13, 13, "beats", "Beats"},
    {15, 15, "duration", "Duration"},
    {16, 17, "tempo x 100, big-endian", "Tempo = value div 100, Fraction = value mod 100"},
    {18, 18, "velocity mode", "Velocity"},
    {19, 19, "fixed velocity", "Fixed Velocity"},
    {21, 21, "shift amount, signed (values above 127 minus 256)", "Amount"},
    {22, 22, "shift limit", "Shift Limit"},
    {23, 23, "limit option", "Limit Option"},
    {26, 26, "shift mode", "Shift Mode"},
    {37, 37, "duration mode", "Duration Mode"},
    {39, 39, "duration pattern", "Duration Pattern"},
    {41, 41, "mode (values above 127 read as -1)", "Mode"},
    {45, 45, "shift pattern", "Shift Pattern"},
    {51, 51, "number of steps n", "Number Steps and the sequencer"},
};

// Step storage: lane bytes run from (nFirst * n + cFirst) to (nLast * n + cLast).
struct ArpStepLane {
    const char* lane;
    int nFirst, cFirst;
    int nLast, cLast;
    bool isSigned;     // as the data table marks it
    int parameter;
    bool minGiven;
    int min;
    int max;
};
inline const std::vector<ArpStepLane> kArpStepLanes = {
    {"note", 0, 52, 1, 51, true, 34, true, -127, 127},       // 52 .. 52 + n - 1
    {"velocity", 1, 58, 2, 57, true, 35, true, -128, 127},   // n + 58 .. 2n + 57
    {"duration", 2, 64, 3, 63, false, 36, false, 0, 100},    // 2n + 64 .. 3n + 63; "up to 100"
    {"beat", 3, 74, 4, 73, false, 37, false, 0, 64},         // 3n + 74 .. 4n + 73; "up to 64"
};
constexpr int kArpStepColumnWidth = 54;
constexpr int kArpMaxSteps = 48;

// Documented example with n = 4.
struct ArpStepExample {
    int n;
    int notesFirst, notesLast;
    int velFirst, velLast;
    int durFirst, durLast;
    int beatFirst, beatLast;
};
inline const std::vector<ArpStepExample> kArpStepExamples = {
    {4, 52, 55, 62, 65, 72, 75, 86, 89},
};

// Tempo stored as 12050 (0x2F 0x12) shows Tempo 120 and Fraction 50.
struct ArpTempoExample {
    int hi, lo;
    int stored;
    int tempo;
    int fraction;
};
inline const std::vector<ArpTempoExample> kArpTempoExamples = {
    {0x2F, 0x12, 12050, 120, 50},
};

// Panel controls: address = context level / channel / second number / block / 0 / parameter.
struct ArpControl {
    int fieldId;
    const char* label;
    int min, max;
    int displayCode;
    int parameter;
    int block;  // kNotGiven: the context's block; 0 for the preset
};
inline const std::vector<ArpControl> kArpControls = {
    {1, "Beats", 1, 384, 504, 8, kNotGiven},
    {2, "Duration", 1, 100, 509, 9, kNotGiven},
    {3, "Duration Mode", 0, 1, 507, 26, kNotGiven},
    {4, "Duration Pattern", -1, 100, 513, 27, kNotGiven},
    {5, "Key Zone High", 0, 127, 518, 1, kNotGiven},
    {6, "Key Zone Low", 0, 127, 518, 0, kNotGiven},
    {7, "Latch", 0, 9, 501, 3, kNotGiven},
    {8, "Limit Option", 0, 6, 506, 16, kNotGiven},
    {9, "Mode", -1, 1, 505, 28, kNotGiven},
    {10, "Number Steps", 1, 48, 0, 33, kNotGiven},
    {11, "Play Order", 0, 8, 502, 4, kNotGiven},
    {12, "Amount", -88, 88, 512, 14, kNotGiven},
    {13, "Shift Limit", 0, 60, 0, 15, kNotGiven},
    {14, "Shift Mode", 0, 1, 508, 18, kNotGiven},
    {15, "Shift Pattern", 0, 8191, 2400, 29, kNotGiven},
    {16, "State", 0, 1, 500, 2, kNotGiven},
    {17, "Tempo", 19, 320, 515, 24, kNotGiven},
    {18, "Fraction", 0, 99, 516, 25, kNotGiven},
    {19, "Velocity", 0, 23, 511, 11, kNotGiven},
    {20, "Fixed Velocity", 1, 127, 0, 12, kNotGiven},
    {21, "Velocity Pattern", 0, 8191, 2500, 7, kNotGiven},
    {22, "Arp Preset", 1, 8191, 2900, 37, 0},
    {23, "Sync Type", 0, 2, 519, 19, kNotGiven},
};

// Preset selector field: kind 54 with the selector look at (160, 33, 170, 38).
constexpr int kArpPresetKind = 54;
constexpr std::array<int, 4> kArpPresetBounds = {160, 33, 170, 38};
constexpr int kArpPresetObjectType = 168;
constexpr const char* kArpModeRefusal =
    "The Arp Mode cannot be changed here. Select Arp Presets instead.";
constexpr int kArpRefusalMillis = 2000;

// ===========================================================================
// 8. Display codes
// ===========================================================================

struct DisplayExample {
    int code;
    int value;
    const char* text;
    bool anyValue;  // the documented text does not depend on the value
};

// Texts built from numbers use the plain decimal form; "-" below is ASCII.
// note: note names write the octave -1 with a typographic minus sign ("C-1" here uses ASCII '-', the plain decimal form).
// note: codes 330, 352, 364, 370, 379, 384 and 507 are listed with one text and no value condition, while the zone page describes 330 as the way -1 is shown.
inline const std::vector<DisplayExample> kDisplayExamples = {
    // single codes outside the families
    {744, 5, "Bank 6", false},
    {777, 60, "C4", false},
    {777, 0, "C-1", false},
    {778, 0, "OFF", false},
    {778, 1, "ON", false},
    {779, -1, "OFF", false},
    {783, -1, "NONE", false},
    {650, 0, "", true},
    // object references
    {2100, 0, "NONE", false},
    {2900, 1, "Edited Arp", false},
    // 400 family
    {400, 0, "NONE", false},
    {400, 1, "PROGRAM", false},
    {400, 2, "MULTI", false},
    // 100 family
    {105, 130, "Pitch Up", false},
    {105, 20, "MIDI 20", false},
    {105, 200, "", false},
    {106, 0, "Fixed", false},
    {106, 1, "+MIDI", false},
    {107, 0, "< 0 >", false},
    {107, 3, "R: 3", false},
    {107, -3, "L: 3", false},
    {109, 0, "OFF", false},
    {109, 1, "Velm 1", false},
    {109, 2, "Velm 2", false},
    {120, 0, "Pre", false},
    {120, 1, "Post", false},
    {121, 0, "MAIN", false},
    {121, 1, "SEC.", false},
    {122, 0, "OFF", false},
    {122, 1, "ON", false},
    {126, 0, "dB", false},
    {126, 1, "%", false},
    // 200 family
    {206, 0, "OFF", false},
    {206, 1, "ON", false},
    {260, 0, "OFF", false},
    {260, 1, "ON", false},
    {261, 0, "Pre", false},
    {261, 1, "Post", false},
    // 300 family
    {303, 0, "MASTER", false},
    {303, 1, "MULTI", false},
    {304, 0, "EQ=>Compressor", false},
    {304, 1, "Compressor=>EQ", false},
    {305, 0, "Master FX Enabled", false},
    {305, 1, "Master FX Bypassed", false},
    {312, 0, "OUT", false},
    {312, 1, "IN", false},
    {313, 0, "L+R", false},
    {313, 1, "LEFT", false},
    {313, 2, "RIGHT", false},
    {314, 0, "(L + R) / 2", false},
    {315, 0, "N", false},
    {315, 1, "(Y)", false},
    {315, 2, "Y", false},
    {318, 0, "NO", false},
    {318, 1, "YES", false},
    {318, 2, "2", false},
    {318, 3, "3", false},
    {320, 0, "Zone Mutes ", false},
    {320, 1, "TW3 Control", false},
    {321, 0, "None", false},
    {321, 1, "Forever", false},
    {321, 2, "Once", false},
    {327, 0, "Solo", false},
    {327, 1, "Solo + Muted", false},
    {327, 2, "Active", false},
    {327, 3, "Muted", false},
    {328, 0, "USB_MIDI+MIDI+LOCAL", false},
    {328, 1, "USB_MIDI MIDI", false},
    {328, 2, "USB_MIDI+LOCAL", false},
    {328, 3, "USB_MIDI", false},
    {328, 4, "MIDI+LOCAL", false},
    {328, 5, "MIDI", false},
    {328, 6, "LOCAL", false},
    {329, 0, "ZK900", false},
    {329, 1, "Ctl 0/32", false},
    {329, 2, "Ctl 32", false},
    {329, 3, "Ctl 0", false},
    {329, 4, "---", false},
    {330, -1, "NONE", true},
    {332, 0, "OFF", false},
    {332, 1, "Linear", false},
    {332, 2, "1 of 2", false},
    {332, 3, "2 of 2", false},
    {332, 4, "1 of 3", false},
    {332, 5, "2 of 3", false},
    {332, 6, "3 of 3", false},
    {332, 7, "1 of 4", false},
    {332, 8, "2 of 4", false},
    {332, 9, "3 of 4", false},
    {332, 10, "4 of 4", false},
    {332, 11, "Inverse", false},
    {332, 12, "Constant", false},
    {336, 0, "Linear", false},
    {336, 1, "Compress", false},
    {336, 2, "Expand", false},
    {336, 3, "Crossfade", false},
    {336, 4, "Bump", false},
    {336, 5, "Rvrs Linear", false},
    {336, 6, "Rvrs Expand", false},
    {336, 7, "Rvrs Compress", false},
    {336, 8, "Rvrs Crossfade", false},
    {339, 0, "Absolute", false},
    {339, 1, "Relative", false},
    {340, 0, "One Section", false},
    {340, 1, "Three Sections", false},
    {344, 0, "OFF", false},
    {352, -1, "PROG", true},
    {357, 0, "-----", false},
    {357, 1, "Down Beat", false},
    {357, 2, "Any Beat", false},
    {357, 3, "DownBeat Wait", false},
    {357, 4, "Any Beat Wait", false},
    {357, 5, "Start", false},
    {357, 6, "Loop", false},
    {357, 7, "Stop", false},
    {357, 8, "Start Wait", false},
    {357, 9, "Loop Wait", false},
    {357, 10, "Stop Wait", false},
    {358, -1, "ALL", false},
    {364, -1, "PRG", true},
    {365, 0, "OFF", false},
    {365, 1, "ON", false},
    {368, 0, "Internal", false},
    {368, 1, "External", false},
    {370, 0, "AUTO", true},
    {371, 0, "This Zone", false},
    {371, 1, "All Zones", false},
    {372, 0, "Start/Stop", false},
    {372, 1, "One Shot", false},
    {373, 0, "Parameter", false},
    {373, 1, "Controller", false},
    {375, 0, "PRG", false},
    {375, 1, "POST", false},
    {375, 2, "PRE", false},
    {376, 1, "None", false},
    {376, 33, "Any Local + MIDI", false},
    {376, 34, "Any MIDI", false},
    {377, 1, "Linear", false},
    {377, 2, "Compress", false},
    {377, 3, "Expand", false},
    {378, 0, "Momentary", false},
    {378, 1, "Toggled", false},
    {379, -1, "ON", true},
    {380, -2, "BPM", false},
    {380, -1, "EXTERNAL", false},
    {380, 0, "MULTI", false},
    {380, 1, "SEQUENCE", false},
    {382, 0, "MIDI CC", false},
    {382, 1, "Chord", false},
    {383, 0, "Both", false},
    {383, 1, "Only SW", false},
    {384, 0, "AUTO", true},
    {385, 0, "Traditional", false},
    {385, 1, "Fixed", false},
    // 500 family
    {500, 0, "OFF", false},
    {500, 1, "ON", false},
    {501, 0, "Keys", false},
    {501, 1, "Overplay", false},
    {501, 2, "Arpeg", false},
    {501, 3, "Add", false},
    {501, 4, "Auto", false},
    {501, 5, "Pedals", false},
    {501, 6, "AutoHold", false},
    {501, 7, "1NoteAuto", false},
    {501, 8, "1NoteAutoLow", false},
    {501, 9, "1NoteAutoHi", false},
    {502, 0, "Played", false},
    {502, 1, "Upwards", false},
    {502, 2, "Downwards", false},
    {502, 3, "UpDown", false},
    {502, 4, "UpDown Repeat", false},
    {502, 5, "Random", false},
    {502, 6, "Shuffle", false},
    {502, 7, "Walking", false},
    {502, 8, "Simultaneous", false},
    {505, -1, "Off", false},
    {505, 0, "Classic", false},
    {505, 1, "Step Sequencer", false},
    {506, 0, "Float Bipolar", false},
    {506, 1, "Float Unipolar", false},
    {506, 2, "Float Reset", false},
    {506, 3, "Bipolar", false},
    {506, 4, "Unipolar", false},
    {506, 5, "Reset", false},
    {506, 6, "Stop", false},
    {507, 0, "Fixed", true},
    {508, 0, "Alg", false},
    {508, 1, "Pattern", false},
    {511, 0, "First", false},
    {511, 1, "Played", false},
    {511, 2, "Last", false},
    {511, 3, "Aftertouch", false},
    {511, 4, "MIDI 109", false},
    {511, 5, "Fixed", false},
    {511, 6, "Pattern", false},
    {511, 7, "Human1", false},
    {511, 10, "Human4", false},
    {511, 11, "Chimp1", false},
    {511, 14, "Chimp4", false},
    {511, 15, "MissNotes1", false},
    {511, 23, "MissNotes9", false},
    {513, 0, "NONE", false},
    {513, 1, "Long-Short", false},
    {513, 2, "Long-2Short", false},
    {513, 3, "Long-3Short", false},
    {513, 4, "6 Short", false},
    {513, 5, "8 Short", false},
    {513, 6, "12 Short", false},
    {513, 7, "16 Short", false},
    {515, 19, "System", false},
    {518, -1, "NONE", false},
    {519, 0, "NONE", false},
    {519, 1, "NONE", false},
    {519, 2, "Any Beat", false},
};

// Codes whose text is the number followed by a suffix (suffixes beginning with
// a space keep it; the others are appended directly).
struct DisplaySuffix {
    int code;
    const char* suffix;
};
inline const std::vector<DisplaySuffix> kDisplaySuffixes = {
    {780, " ST"}, {781, " ct"}, {782, "%"}, {784, " dB"},
    {108, " dB"},
    {207, " ST"}, {255, " ST"}, {245, " dB"}, {256, " ct"},
    {331, " ST"}, {333, "%"}, {366, "%"}, {353, " ct"}, {359, " bpm"},
    {509, "%"}, {512, " ST"},
};

// Codes whose text is a prefix followed by the number (plus addend).
struct DisplayPrefix {
    int code;
    const char* prefix;
    int addend;
    const char* condition;
};
inline const std::vector<DisplayPrefix> kDisplayPrefixes = {
    {744, "Bank ", 1, "always"},
    {324, "Channel ", 0, "always"},
    {344, "Arp ", 0, "value not 0 (0 shows OFF)"},
    {356, "1/", 0, "always"},
    {504, "1/", 0, "always"},
};

// Note names (code 777 and wherever a note is shown): name[v mod 12] followed
// by (v div 12) - 1.
inline const std::vector<std::string> kNoteNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
};

// Object references (codes above 2000): v < 1 gives "NONE"; codes ending in 00
// and 02 show v, one space and the name; codes ending in 01 the name alone.
struct ObjectRefCode {
    int code;
    const char* bank;
    bool numberPrefix;
};
inline const std::vector<ObjectRefCode> kObjectRefCodes = {
    {2100, "programs", true}, {2101, "programs", false}, {2102, "programs", true},
    {2200, "FX chains", true}, {2201, "FX chains", false},
    {2300, "songs", true}, {2301, "songs", false},
    {2400, "shift patterns", true}, {2401, "shift patterns", false},
    {2500, "velocity patterns", true}, {2501, "velocity patterns", false},
    {2600, "intonation tables", true}, {2601, "intonation tables", false},
    {2700, "keymaps", true}, {2701, "keymaps", false},
    {2800, "multis", true}, {2801, "multis", false},
    {2900, "arpeggiator presets", true}, {2901, "arpeggiator presets", false},
};

// ===========================================================================
// 9. Controller state: value slots and sending
// ===========================================================================

constexpr int kSlotCount = 2314;
// Channel block: slot 16 ch + k (ch, k = 0..15), kind 15.
constexpr int kChannelBlockStride = 16;
constexpr int kKindChannelBlock = 15;
// Channel controllers: slot 256 + 128 ch + cc, kind 17, method 18, 0..127, display 0, no ID text.
constexpr int kControllerSlotBase = 256;
constexpr int kControllerSlotStride = 128;
constexpr int kKindController = 17;
constexpr int kControllerSlotMethod = 18;
constexpr int kControllerSlotMin = 0, kControllerSlotMax = 127, kControllerSlotDisplay = 0;
// Globals: slots 2304..2313, kind 19, channel 0, number 84.
constexpr int kGlobalSlotFirst = 2304, kGlobalSlotLast = 2313;
constexpr int kKindGlobal = 19;
constexpr int kGlobalSlotNumber = 84;
// Knob controllers: controllers 12, 13, 22..28 on channel 1.
constexpr std::array<int, 9> kKnobControllerSlots = {268, 269, 278, 279, 280, 281, 282, 283, 284};
constexpr int kChannelProgramK = 11;   // channel's program: slot 16 ch + 11
constexpr int kMultiSlot = 2304;
constexpr int kModeSlot = 2305;

struct ChannelBlockSlot {
    int k;
    const char* name;
    int method;
    int number;
    int min, max;
    int displayCode;
    const char* idText;
    ParamAddress address;  // given = false: not sent by a parameter message
    const char* sending;
};

// The arrangement's own channel values (same for every channel).
inline const std::vector<ChannelBlockSlot> kChannelBlockSlots = {
    {0, "RFU", 12, 84, 0, 8192, 2200, "216", {true, 1, 0, 5, 0, 1}, "insert FX chain"},
    {1, "Insert Out", 1, 83, 0, 1, 778, "201", {true, 1, 0, 5, 0, 0}, ""},
    {2, "FX Alloc", 1, 100, 0, 1, 778, "202", {false, 0, 0, 0, 0, 0}, "not sent"},
    {3, "RFU", 13, 96, 0, 8192, 2200, "216", {true, 1, 0, 5, 1, 1}, "aux 1 FX chain"},
    {4, "Aux 1 Level", 1, 86, 0, 100, 782, "204", {true, 1, 0, 5, 0, 2}, ""},
    {5, "AUX 1 Out", 1, 95, 0, 1, 778, "205", {false, 0, 0, 0, 0, 0}, "not sent"},
    {6, "RFU", 14, 108, 0, 8192, 2200, "216", {true, 1, 0, 5, 2, 1}, "aux 2 FX chain"},
    {7, "Aux 2 Level", 1, 87, 0, 120, 118, "207", {true, 1, 0, 5, 0, 3}, ""},
    {8, "AUX 2 Out", 1, 187, 0, 1, 778, "208", {false, 0, 0, 0, 0, 0}, "not sent"},
    {9, "Pan", 1, 58, -64, 64, 107, "209", {true, 1, 0, 1, 0, 22}, "plus controller 10 (pan)"},
    {10, "Level", 1, 55, -96, 24, 108, "210", {true, 1, 0, 1, 0, 20}, ""},
    {11, "Program", 2, 0, 1, 8191, 2100, "211", {false, 0, 0, 0, 0, 0}, "channel-value SysEx (the channel's program)"},
    {12, "Solo", 0, 0, 0, 1, 778, "212", {false, 0, 0, 0, 0, 0}, "never sent"},
    {13, "Mute", 0, 0, 0, 1, 778, "213", {false, 0, 0, 0, 0, 0}, "never sent"},
    {14, "Program Bank", 20, 0, 0, 31, 744, "215", {false, 0, 0, 0, 0, 0}, "never sent"},
    {15, "Program No.", 21, 0, 0, 127, 2102, "217", {false, 0, 0, 0, 0, 0}, "never sent"},
};

struct GlobalSlot {
    int slot;
    const char* name;
    int method;
    int min, max;
    int defaultValue;
    int displayCode;
    const char* idText;
};
inline const std::vector<GlobalSlot> kGlobalSlots = {
    {2304, "RFU Multi", 3, 1, 127, 1, 2800, "410"},
    {2305, "Playing Mode", 5, 1, 2, 1, 400, "400"},
    {2306, "AUX 1 Override", 6, 1, 2048, 1, 2200, "402"},
    {2307, "AUX 1 Ovr On/Off", 8, 0, 1, 0, 778, "403"},
    {2308, "AUX 1 Ovr Mod", 10, 0, 255, 0, 0, "404"},
    {2309, "AUX 2 Override", 7, 1, 2048, 1, 2200, "405"},
    {2310, "AUX 2 Ovr On/Off", 9, 0, 1, 0, 778, "406"},
    {2311, "AUX 2 Ovr Mod", 11, 0, 255, 0, 0, "407"},
    {2312, "Multi Bank No", 22, 0, 31, 1, 744, "409"},
    {2313, "Multi Prog No", 23, 0, 127, 1, 2800, "408"},
};

// Sending a slot, by send method (after the two channel-block rules below).
struct SendMethodRule {
    int method;
    const char* sends;
};
inline const std::vector<SendMethodRule> kSendMethods = {
    {1, "parameter-change message with the slot's address and value; level 15 on channel 1"},
    {12, "parameter-change message with the slot's address and value; level 15 on channel 1"},
    {13, "parameter-change message with the slot's address and value; level 15 on channel 1"},
    {14, "parameter-change message with the slot's address and value; level 15 on channel 1"},
    {2, "channel-value SysEx (command 0x20) with the slot's channel and the 14-bit value"},
    {3, "global-value SysEx (command 0x11) with the 14-bit value"},
    {5, "value 1 or 2: parameter-change 12/0/0/0/11 with that value on channel 1; other values nothing"},
    {4, "one controller message (channel + 1, the slot's number, the value)"},
    {18, "one controller message (channel + 1, the slot's number, the value)"},
};
// Channel-block rules applied first: index 9 (pan) also sends controller 10 on
// channel + 1 with value + 63 (0 when negative); indices 2, 5, 8 send nothing at all.
constexpr int kPanIndex = 9;
constexpr int kPanController = 10;
constexpr int kPanControllerAddend = 63;
constexpr std::array<int, 3> kNeverSentIndices = {2, 5, 8};
constexpr int kModeAddressLevel = 12, kModeAddressParam = 11;

struct SlotSendExample {
    int k;
    int value;
    int panControllerValue;  // controller 10 value
    int parameterValue;      // value carried by the parameter-change message
};
inline const std::vector<SlotSendExample> kSlotSendExamples = {
    {9, -64, 0, -64},
};

// Bank (controller 32) and program change combine as bank * 128 + program.
struct BankProgramExample {
    int bank;
    int program;
    int combined;
};
inline const std::vector<BankProgramExample> kBankProgramExamples = {
    {1, 5, 133},
};

// A channel's three FX chain numbers as read when its program is set.
// note: these offsets (0x60-0x61, 0x6C-0x6D, "the third likewise") differ from the record's FX chain fields at 0x6D, 0x79 and 0x85; typed as written.
constexpr std::array<int, 2> kChannelProgramFxChainOffsets = {0x60, 0x6C};

// --- Bit roles -----------------------------------------------------------------
// The parameter-send operation receives each control's bit role. The
// tables give no per-role rule; it states what role 6 and the
// Clock Source's role 1 send, and otherwise that a non-zero role marks a packed
// flag or field whose whole byte is sent after updating the channel's program
// object. The rows below are each documented role with the control, address and
// packed bits it is paired with.
// note: the same role stands for different bits under different addresses (role 1: flags bit 0 at 1/0/1/0/24, bits 0..6 of an aux send byte at 1/0/5/0/2 and 1/0/5/0/3, the multi clock source at 5/0/5/0/24).
struct BitRoleUse {
    int role;
    const char* control;
    ParamAddress address;
    int byteOffset;   // program record byte; kNotGiven when not a packed program byte
    int bitFirst;     // -1: the whole value
    int bitCount;
    const char* sends;
};
inline const std::vector<BitRoleUse> kBitRoleUses = {
    {6, "Pitch Bend Range Dn", {true, 1, 0, 1, 0, 19}, 0x4E, -1, 0, "the value negated"},
    {1, "Clock Source (multi common)", {true, 5, 0, 5, 0, 24}, kNotGiven, -1, 0,
     "switch 0 (internal): the stored tempo, 120 when none is stored; switch 1 (external): 0"},
    {3, "Globals", {true, 1, 0, 1, 0, 2}, 0x3D, 2, 1, "packed flag"},
    {1, "Monophonic", {true, 1, 0, 1, 0, 24}, 0x3D, 0, 1, "packed flag"},
    {5, "Legato Play", {true, 1, 0, 1, 0, 27}, 0x3D, 4, 1, "packed flag"},
    {2, "Portamento", {true, 1, 0, 1, 0, 25}, 0x3D, 1, 1, "packed flag"},
    {4, "Attack", {true, 1, 0, 1, 0, 26}, 0x3D, 3, 1, "packed flag"},
    {5, "Mono Sample Xfade", {true, 1, 0, 1, 0, 28}, 0x3D, 3, 1, "packed flag (loader reads bit 3)"},
    {1, "aux 1 send", {true, 1, 0, 5, 0, 2}, 0x6F, 0, 7, "packed field"},
    {2, "aux 1 type", {true, 1, 0, 5, 0, 0}, 0x6C, 1, 1, "packed flag"},
    {2, "aux 1 pre/post", {true, 1, 0, 5, 0, 2}, 0x6F, 7, 1, "packed flag"},
    {1, "aux 2 send", {true, 1, 0, 5, 0, 3}, 0x70, 0, 7, "packed field"},
    {3, "aux 2 type", {true, 1, 0, 5, 0, 0}, 0x6C, 2, 1, "packed flag"},
    {2, "aux 2 pre/post", {true, 1, 0, 5, 0, 3}, 0x70, 7, 1, "packed flag"},
    {0, "arpeggiator step lanes", {true, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven}, kNotGiven, -1, 0,
     "plain value (context address, step index as sub, lane parameter)"},
};

// Linked send: a second send with param 1 when block = 3, param = 0 and sub is one of these.
inline const std::vector<int> kLinkedSendSubs = {3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16};

}  // namespace reference
// clang-format on
