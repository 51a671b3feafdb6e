#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** The bytes exchanged with the instrument: 7-bit packing, message frames,
    the parameter-change controller run and the fixed requests.
    Plain C++ with no JUCE dependency, so it can be tested and fuzzed alone. */
namespace protocol
{
using Bytes = std::vector<uint8_t>;

constexpr uint8_t SYSEX_START = 0xF0;
constexpr uint8_t SYSEX_END = 0xF7;
constexpr uint8_t MANUFACTURER_ID = 0x07;
constexpr uint8_t PRODUCT_CODE = 0x46;
constexpr uint8_t HEADER_FIXED = 0x01;
constexpr int REQUEST_SIZE = 13;

enum Command : uint8_t
{
    CMD_PROGRAM = 0x02,
    CMD_GLOBAL = 0x04,
    CMD_BLOCK5 = 0x05,
    CMD_MULTI = 0x0B,
    CMD_BLOCK12 = 0x0C,
    CMD_BLOCK13 = 0x0D,
    CMD_GLOBAL_VALUE = 0x11,
    CMD_CHANNEL_VALUE = 0x20,
    CMD_SELECT_CHANNEL = 0x40,
    CMD_OBJECT = 0x5A,
    CMD_OBJECT_ALT = 0x5B
};

/** Where one parameter lives in the instrument's edit buffer. */
struct ParamAddress
{
    int level = 0, unit = 0, block = 0, sub = 0, param = 0;
};

/** One controller message of a parameter-change run. */
struct ControllerValue
{
    int controller;
    int value;
};

/** Packs 8-bit data into 7-bit bytes, 7 bytes to 8, and appends 0xF7. */
Bytes pack (const uint8_t* data, size_t size);
inline Bytes pack (const Bytes& data)
{
    return pack (data.data(), data.size());
}

/** Reverses pack(); one trailing 0xF7 is not data. */
Bytes unpack (const uint8_t* midi, size_t size);
inline Bytes unpack (const Bytes& midi)
{
    return unpack (midi.data(), midi.size());
}

/** The universal identity request F0 7E 7F 06 01 F7. */
Bytes identityRequest();

/** A 13-byte edit-buffer request (direction 0, no payload). */
Bytes editBufferRequest (int command, int a, int b, int c);

/** An edit-buffer data message: header, command, ID 0, A, B, C, D, packed data. */
Bytes editBufferData (int command, int a, int b, int c, int d, const Bytes& objectBytes);

/** Sets a channel's value (its program), channel 0..15, value 14-bit. */
Bytes channelValue (int channel, int value);

/** Sets the global value (the multi number), 14-bit. */
Bytes globalValue (int value);

/** Makes a channel (0..15) the instrument's selected channel. */
Bytes selectChannel (int channel);

/** The values a parameter change carries: value + 8192 in two 7-bit controllers. */
constexpr int SMALLEST_PARAMETER_VALUE = -8192, LARGEST_PARAMETER_VALUE = 8191;

/** The seven controllers 110..114, 118, 119 that change one parameter.
    The value is clamped to the signed 14-bit range: no control offers one outside it. */
std::vector<ControllerValue> parameterChange (const ParamAddress& address, int value);

/** The instrument's commands on a multi's zones. */
enum ZoneOperation
{
    ZONE_DUPLICATE = 9,
    ZONE_DELETE = 10
};
/** A zone command: controller 115 = 4, 111 = 0, 112 = the operation, then the zone
    biased by 8192 in two 7-bit halves (118, 119), on the first MIDI channel. */
std::vector<ControllerValue> zoneCommand (int operation, int zone);

/** The MIDI channel (1..16) a parameter-change run for channel 0..15 goes on. */
int parameterChannel (const ParamAddress& address, int channel);

/** Object transfer sub-commands (byte 6 of a 0x5A message). */
enum ObjectSub : uint8_t
{
    SUB_READ = 0x00,
    SUB_DATA = 0x01,
    SUB_ACK = 0x02,
    SUB_NEGATIVE = 0x03,
    SUB_INFO = 0x05,
    SUB_INFO_REQUEST = 0x20
};

/** Asks for an object's info: type and ID as 14-bit low-first numbers. */
Bytes objectInfoRequest (int type, int id);
/** Asks for a slice of an object's data; offset and length 21-bit low-first. */
Bytes objectReadRequest (int type, int id, int offset, int length);
/** A name as the instrument can hold it: plain 7-bit characters. Accented Latin letters
    become their letters ("Café Été" is "Cafe Ete"), typographic quotes and dashes their
    plain forms, anything else without an equivalent a '?'. The input is UTF-8. */
std::string instrumentText (const std::string& utf8);

/** Directions (byte 11) of the two messages that carry a name for a stored object. */
enum NamedStore : uint8_t
{
    STORE_WITH_NAME = 0x11,
    RENAME_STORED = 0x12
};
/** The instrument stores its edit buffer under an ID with a name (16 characters, space padded). */
Bytes storeWithName (int command, int id, int a, const std::string& name);
/** The instrument gives the object it holds under an ID a new name; its data stays as stored. */
Bytes renameStored (int command, int id, const std::string& name);
/** Either of the two: the ID high-first, A, then the name padded to 16 characters. */
Bytes namedStore (int command, int id, int a, int direction, const std::string& name);

//==============================================================================
// Reading what arrives. Every byte position in this program counts from the
// message's 0xF0 (byte 0), as in the instrument's tables; nothing else in the
// program indexes a System Exclusive message.

/** Byte positions shared by the instrument's messages. */
enum Position : size_t
{
    AT_COMMAND = 5,
    AT_ID = 6,
    AT_A = 8,
    AT_B = 9,
    AT_C = 10,
    AT_D = 11,
    AT_PAYLOAD = 12,
    /** Blocks that carry a name hold it raw at 12..31 and their packed data from here. */
    AT_NAMED_PAYLOAD = 32
};
constexpr int RAW_NAME_SIZE = 20, STORED_NAME_SIZE = 16;

/** Directions (byte 11) of an edit-buffer message. */
enum Direction : uint8_t
{
    D_REQUEST = 0,
    D_DATA = 1,
    D_WRITTEN = 3
};

/** True for a message that starts with the instrument's header (bytes 2 and 3; 1 and 4 are not checked). */
bool isInstrumentMessage (const Bytes& m);

/** How the payload of an edit-buffer block lies in its message. */
struct BlockLayout
{
    bool rawName = false;   // a 20-character name at 12..31, packed data from 32
    bool packed = true;     // false: the payload bytes are sent as they are
    int messageSize = -1;   // the whole message's length when fixed, else -1
};
BlockLayout blockLayout (int command, int block, int a);

/** An edit-buffer message (every command but the object transfer and the three value messages). */
struct EditBufferMessage
{
    int command = 0, id = 0, a = 0, b = 0, c = 0, d = 0;
    std::string name;   // the raw name of a named block, or the 16 letters of a store or rename
    Bytes data;         // the unpacked (or raw) payload
    bool isRequest() const { return d == D_REQUEST; }
    bool operator== (const EditBufferMessage& o) const
    {
        return command == o.command && id == o.id && a == o.a && b == o.b && c == o.c && d == o.d && name == o.name && data == o.data;
    }
};
/** The one writer of edit-buffer messages: requests, data blocks, stores and renames. */
Bytes editBufferMessage (const EditBufferMessage& message);
/** Nothing for a message that is not one, is damaged (a byte of 0x80 or more inside), does not end
    with 0xF7, or is a data block whose length is not the one its layout fixes. */
std::optional<EditBufferMessage> parseEditBuffer (const Bytes& m);

/** Block 0 of a program or multi as the previous release wrote it into .syx files: the record's
    first bytes (program 0..248, multi 0..67) packed from byte 12, without a raw name. Nothing for
    any other message. Only the .syx reader takes it, so that files exported then still import. */
std::optional<EditBufferMessage> parseEarlierFileBlock (const Bytes& m);

/** An object transfer message (command 0x5A or 0x5B): every sub-command shares the positions of type and ID. */
struct ObjectMessage
{
    int sub = 0;
    int type = -1, id = -1;   // -1 in a negative reply too short to carry them
    int offset = 0;           // of a read request or a data slice
    int length = 0;           // of a read request or a data slice; the object's size in an info reply
    int reason = 0;           // the reason code of a negative reply, 0 when it carries none
    std::string name;         // of an info reply, 20 characters
    Bytes data;               // of a data slice, unpacked
};
/** The one writer of object transfer messages. */
Bytes objectMessage (const ObjectMessage& message);
/** Nothing for a message that is not one or is damaged (a byte of 0x80 or more inside). */
std::optional<ObjectMessage> parseObjectMessage (const Bytes& m);
/** True for anything that starts as an object transfer message, whole, cut or damaged. */
bool isObjectMessage (const Bytes& m);
/** The length on the wire of the instrument's info reply. */
size_t infoReplySize();
/** The length on the wire of a data slice carrying this many object bytes. */
size_t sliceReplySize (int dataLength);
/** The most object bytes one data slice can carry within a number of wire bytes. */
int sliceDataFitting (size_t wireBytes);

/** The channel-value message: a channel's program. */
struct ChannelValue
{
    int channel = 0, value = 0;
};
std::optional<ChannelValue> parseChannelValue (const Bytes& m);
std::optional<int> parseGlobalValue (const Bytes& m);
std::optional<int> parseSelectChannel (const Bytes& m);

/** The universal identity exchange. */
struct Identity
{
    int manufacturer = 0, family = 0, familyHigh = 0, member = 0, memberHigh = 0;
};
bool isIdentityRequest (const Bytes& m);
Bytes identityReply (const Identity& identity);
/** Checks the bytes in place, for the MIDI thread's quick look at every message. */
bool isIdentityReply (const uint8_t* m, size_t size);
std::optional<Identity> parseIdentityReply (const Bytes& m);

/** What a completed controller run carries: a parameter change, or a zone command. */
struct ControllerRun
{
    bool isZoneCommand = false;
    ParamAddress address;   // of a parameter change
    int operation = 0;      // of a zone command
    int value = 0;          // the parameter value, or the zone
};
/** Reads parameter-change runs and zone commands from the controllers of one MIDI channel,
    as they arrive; a run is complete with controller 119. */
class ControllerRunReader
{
public:
    /** True when the controller belongs to a run; the completed run is then in `completed`. */
    bool take (int controller, int value);
    std::optional<ControllerRun> completed;

private:
    int fields[5] {};
    int high = 0;
    bool zoneCommand = false;
};

/** 14- and 21-bit numbers, low 7 bits first. */
void putLowFirst (Bytes& b, int value, int byteCount);
int lowFirst (const Bytes& b, size_t start, int byteCount);

/** Reads byte i of a message, 0 past its end. */
inline int byteAt (const Bytes& message, size_t i)
{
    return i < message.size() ? message[i] : 0;
}
}
