/*
 * Builds and parses the byte messages exchanged with the instrument. These are System Exclusive
 * frames that share a six-byte header, the 7-bit packing of their 8-bit payloads, the controller
 * runs that change a parameter or act on a zone, and the universal identity exchange. Writers such
 * as editBufferMessage and objectMessage start with frame() and end either with packed data, where
 * pack adds the closing 0xF7, or with plain fields followed by 0xF7. The parsers check the header
 * with isInstrumentMessage and isWhole, then read fixed byte positions and unpack any payload.
 * ControllerRunReader keeps state between calls and yields a run only on the call that brings
 * controller 119.
 */
#include "comms/MidiProtocol.h"

#include <algorithm>

namespace protocol
{
namespace
{
/** The 5-byte header, the command and the given body bytes. */
Bytes frame (uint8_t command, std::initializer_list<uint8_t> body)
{
    // Bytes 0..5 are fixed, with byte 4 always 0 and the command at byte 5, so the body starts at
    // byte 6, the position of AT_ID and OBJECT_SUB.
    Bytes message { SYSEX_START, MANUFACTURER_ID, PRODUCT_CODE, HEADER_FIXED, 0, command };
    message.reserve (message.size() + body.size());
    for (const auto b : body)
        message.push_back (b);
    return message;
}

uint8_t high7 (int value14)
{
    // Upper half of a 14-bit value: 300 gives 2 here and 44 from low7. Bits above bit 13 are
    // dropped.
    return (uint8_t) ((value14 >> 7) & 0x7F);
}
uint8_t low7 (int value14)
{
    return (uint8_t) (value14 & 0x7F);
}
}

Bytes pack (const uint8_t* data, size_t size)
{
    Bytes midi;
    // Each group of up to 7 data bytes becomes one more byte than it had, and one byte is added
    // for 0xF7, so this covers the whole result.
    midi.reserve (size + size / 7 + 2);

    for (size_t start = 0; start < size; start += 7)
    {
        const size_t count = std::min<size_t> (7, size - start);
        const uint8_t* d = data + start;

        // Each output byte k takes the low 7 - k bits of d[k] shifted up by k, plus the top k bits
        // of d[k - 1]. For the one byte 0xFF the output is 7F 01 F7.
        midi.push_back (d[0] & 0x7F);
        for (size_t k = 1; k < count; ++k)
            midi.push_back ((uint8_t) (((d[k] << k) | (d[k - 1] >> (8 - k))) & 0x7F));

        // The carry of the group's last byte: its top bits that did not fit.
        midi.push_back ((uint8_t) (d[count - 1] >> (8 - count)));
    }

    // pack closes the message itself, so callers that append its result add no 0xF7 of their own.
    midi.push_back (SYSEX_END);
    return midi;
}

Bytes unpack (const uint8_t* midi, size_t size)
{
    // Only a single closing 0xF7 is dropped, so data that ends before the frame's end can be
    // unpacked as it is.
    if (size > 0 && midi[size - 1] == SYSEX_END)
        --size;

    Bytes data;
    data.reserve (size);

    for (size_t start = 0; start < size; start += 8)
    {
        // A group of n wire bytes yields n - 1 data bytes, so a lone leftover byte yields nothing.
        // Example: 7F 01 gives 0x7F | (0x01 << 7) = 0xFF.
        const size_t count = std::min<size_t> (8, size - start);
        const uint8_t* m = midi + start;

        for (size_t k = 0; k + 1 < count; ++k)
            data.push_back ((uint8_t) ((m[k] >> k) | (m[k + 1] << (7 - k))));
    }

    return data;
}

Bytes identityRequest()
{
    return { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
}

Bytes editBufferRequest (int command, int a, int b, int c)
{
    // With D_REQUEST and no data, editBufferMessage stops after byte 11, which gives the 13-byte
    // REQUEST_SIZE.
    return editBufferData (command, a, b, c, D_REQUEST, {});
}

Bytes editBufferData (int command, int a, int b, int c, int d, const Bytes& objectBytes)
{
    // The ID is 0 and the name is empty; blockLayout decides whether the data goes packed, raw or
    // after a name field.
    return editBufferMessage ({ command, 0, a, b, c, d, {}, objectBytes });
}

Bytes channelValue (int channel, int value)
{
    // Ten bytes, the exact length parseChannelValue accepts. The channel keeps only its low 4
    // bits.
    return frame (CMD_CHANNEL_VALUE, { (uint8_t) (channel & 0x0F), high7 (value), low7 (value), SYSEX_END });
}

Bytes globalValue (int value)
{
    // Nine bytes, the length parseGlobalValue accepts.
    return frame (CMD_GLOBAL_VALUE, { high7 (value), low7 (value), SYSEX_END });
}

Bytes selectChannel (int channel)
{
    // Eight bytes, the length parseSelectChannel accepts.
    return frame (CMD_SELECT_CHANNEL, { (uint8_t) (channel & 0x0F), SYSEX_END });
}

std::vector<ControllerValue> parameterChange (const ParamAddress& address, int value)
{
    // Clamping then biasing maps the value into 0..16383. For value -1 the offset is 8191, so
    // controller 118 gets 63 and controller 119 gets 127.
    const int offset = std::clamp (value, SMALLEST_PARAMETER_VALUE, LARGEST_PARAMETER_VALUE) + 8192;
    // clang-format off
    return { { 110, address.level & 0x7F },
             { 111, address.unit & 0x7F },
             { 112, address.block & 0x7F },
             { 113, address.sub & 0x7F },
             { 114, address.param & 0x7F },
             { 118, offset >> 7 },
             { 119, offset & 0x7F } };
    // clang-format on
}

std::vector<ControllerValue> zoneCommand (int operation, int zone)
{
    // Zone 3 becomes 8195, which sends 64 on controller 118 and 3 on controller 119.
    // ControllerRunReader::take subtracts the 8192 again.
    const int biased = std::clamp (zone, -8192, 8191) + 8192;
    return { { 115, 4 }, { 111, 0 }, { 112, operation & 0x7F }, { 118, biased >> 7 }, { 119, biased & 0x7F } };
}

int parameterChannel (const ParamAddress& address, int channel)
{
    // A level of 15 always goes on MIDI channel 1. Any other level goes on the channel clamped to
    // 0..15, plus one.
    return address.level == 15 ? 1 : std::clamp (channel, 0, 15) + 1;
}

void putLowFirst (Bytes& b, int value, int byteCount)
{
    // Value 300 in two bytes is 44 then 2. Bits beyond 7 × byteCount are lost.
    for (int i = 0; i < byteCount; ++i)
        b.push_back ((uint8_t) ((value >> (7 * i)) & 0x7F));
}

int lowFirst (const Bytes& b, size_t start, int byteCount)
{
    int value = 0;
    for (int i = 0; i < byteCount; ++i)
        value |= (byteAt (b, start + (size_t) i) & 0x7F) << (7 * i);
    return value;
}

Bytes objectInfoRequest (int type, int id)
{
    // Byte 6 is the sub-command and byte 7 is 0, then type at bytes 8..9, ID at bytes 10..11 and
    // 0xF7, for 13 bytes.
    Bytes message = frame (CMD_OBJECT, { SUB_INFO_REQUEST, 0 });
    putLowFirst (message, type, 2);
    putLowFirst (message, id, 2);
    message.push_back (SYSEX_END);
    return message;
}

Bytes objectReadRequest (int type, int id, int offset, int length)
{
    // Offset and length each take three 7-bit bytes, so the request is 19 bytes long.
    Bytes message = frame (CMD_OBJECT, { SUB_READ, 0 });
    putLowFirst (message, type, 2);
    putLowFirst (message, id, 2);
    putLowFirst (message, offset, 3);
    putLowFirst (message, length, 3);
    message.push_back (SYSEX_END);
    return message;
}

namespace
{
// Letters of U+00C0..U+017F in their plain form, one character each; the few that
// are two letters ("AE", "ss", "OE", "IJ", "Th") are taken apart below.
constexpr const char* LATIN_PLAIN = "AAAAAAACEEEEIIII"
                                    "DNOOOOOxOUUUUYTs"
                                    "aaaaaaaceeeeiiii"
                                    "dnooooo/ouuuuyty"
                                    "AaAaAaCcCcCcCcDd"
                                    "DdEeEeEeEeEeGgGg"
                                    "GgGgHhHhIiIiIiIi"
                                    "IiIiJjKkkLlLlLlL"
                                    "lLlNnNnNnnNnOoOo"
                                    "OoOoRrRrRrSsSsSs"
                                    "SsTtTtTtUuUuUuUu"
                                    "UuUuWwYyYZzZzZzs";

std::string plainForm (uint32_t c)
{
    // The explicit cases come first, so two-letter forms and punctuation override the one-letter
    // table, even for code points inside its range.
    switch (c)
    {
        case 0xC6: return "AE";
        case 0xE6: return "ae";
        case 0xDE: return "Th";
        case 0xFE: return "th";
        case 0xDF: return "ss";
        case 0x132: return "IJ";
        case 0x133: return "ij";
        case 0x152: return "OE";
        case 0x153: return "oe";
        case 0xA0: return " ";
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0xB4: return "'";
        case 0x201C:
        case 0x201D:
        case 0x201E: return "\"";
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2212: return "-";
        case 0x2026: return "...";
        default: break;
    }
    if (c >= 0xC0 && c <= 0x17F)
        return std::string (1, LATIN_PLAIN[c - 0xC0]);
    return "?";
}
}

std::string instrumentText (const std::string& utf8)
{
    std::string text;
    for (size_t i = 0; i < utf8.size();)
    {
        const auto lead = (uint8_t) utf8[i];
        if (lead < 0x80)
        {
            // Control characters below 0x20 become spaces, and every other ASCII byte is kept.
            text += lead < 0x20 ? ' ' : (char) lead;
            ++i;
            continue;
        }
        // One code point of two to four bytes; a broken sequence counts as one unknown character.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A stray continuation byte (0x80..0xBF) has length 1 and becomes U+FFFD, which plainForm
        // turns into "?". Otherwise the mask keeps the lead byte's payload bits, for example 0x1F
        // for two bytes.
        uint32_t c = length == 1 ? 0xFFFD : (uint32_t) (lead & (0x7F >> length));
        size_t k = 1;
        // For "é" (C3 A9), c starts at 0x03 and becomes 0x03 << 6 | 0x29 = 0xE9.
        for (; k < length && i + k < utf8.size() && ((uint8_t) utf8[i + k] & 0xC0) == 0x80; ++k)
            c = c << 6 | ((uint8_t) utf8[i + k] & 0x3F);
        text += k == length ? plainForm (c) : "?";
        // A cut sequence skips only the continuation bytes it did find, so the next lead byte is
        // read again as a fresh character.
        i += k;
    }
    return text;
}

Bytes storeWithName (int command, int id, int a, const std::string& name)
{
    // The name is padded or cut to STORED_NAME_SIZE, and the message is 29 bytes long.
    return namedStore (command, id, a, STORE_WITH_NAME, name);
}

Bytes renameStored (int command, int id, const std::string& name)
{
    // The A byte is sent as 0.
    return namedStore (command, id, 0, RENAME_STORED, name);
}

Bytes namedStore (int command, int id, int a, int direction, const std::string& name)
{
    // B and C are 0, and the full ID goes in bytes 6..7 high first.
    return editBufferMessage ({ command, id, a, 0, 0, direction, name, {} });
}
}

//==============================================================================
namespace protocol
{
namespace
{
// Offsets from byte 0 as objectMessage writes them: eight header bytes (frame, sub, 0), type at 8,
// ID at 10, offset at 12, length at 15, then data from 18. Info replies hold their size at 12 and
// their name at 16.
constexpr size_t OBJECT_SUB = 6, OBJECT_TYPE = 8, OBJECT_ID = 10, OBJECT_OFFSET = 12, OBJECT_LENGTH = 15, INFO_SIZE = 12, INFO_NAME = 16, SLICE_DATA = 18,
                 SLICE_TRAILER = 2, NEGATIVE_REASON = 12;

/** A whole message: F0 first, F7 last, nothing of 0x80 or more between (damage or a foreign sender). */
bool isWhole (const Bytes& m)
{
    // Fewer than two bytes can't hold both markers, and any byte of 0x80 or more between them is a
    // status byte.
    if (m.size() < 2 || m.front() != SYSEX_START || m.back() != SYSEX_END)
        return false;
    return std::all_of (m.begin() + 1, m.end() - 1, [] (uint8_t b) { return b < 0x80; });
}

bool isValueCommand (int command)
{
    return command == CMD_CHANNEL_VALUE || command == CMD_GLOBAL_VALUE || command == CMD_SELECT_CHANNEL;
}

void putText (Bytes& m, const std::string& text, size_t size)
{
    // Text longer than size is cut and shorter text is padded with spaces. Each character is
    // masked to 7 bits, so bytes of multi-byte UTF-8 change.
    std::string padded = text.substr (0, size);
    padded.resize (size, ' ');
    for (const char c : padded)
        m.push_back ((uint8_t) (c & 0x7F));
}

std::string textAt (const Bytes& m, size_t start, size_t size, uint8_t below)
{
    std::string text;
    for (size_t i = start; i < start + size; ++i)
    {
        const int c = byteAt (m, i);
        // Bytes below the given threshold become spaces. Past the end byteAt gives 0, which with a
        // threshold of 0 stays a NUL character.
        text += (char) (c < below ? ' ' : c);
    }
    return text;
}

Bytes unpackRange (const Bytes& m, size_t start, size_t end)
{
    // An empty or reversed range, or one that runs past the message, gives empty data instead of
    // reading out of bounds.
    return start < end && end <= m.size() ? unpack (m.data() + start, end - start) : Bytes();
}
}

bool isInstrumentMessage (const Bytes& m)
{
    return byteAt (m, 0) == SYSEX_START && byteAt (m, 2) == PRODUCT_CODE && byteAt (m, 3) == HEADER_FIXED;
}

// Fixed sizes count the whole message: 185 for program block 0 is 32 header and name bytes, 152
// packed bytes (19 groups, 133 data bytes) and 0xF7.
BlockLayout blockLayout (int command, int block, int a)
{
    switch (command)
    {
        case CMD_PROGRAM:
            if (block == 0)
                return { true, true, 185 };
            if (block == 1)
                return { false, true, 377 };
            if (block == 2)
                return { false, true, 119 };
            return {};
        case CMD_BLOCK5: return { false, false, 41 };
        case CMD_MULTI:
            if (block == 0)
                return { true, true, 85 };
            if (block == 1)
                return { false, true, 464 };
            return {};
        // Only for A = 0 does this block carry a name. Its length is never fixed.
        case CMD_BLOCK13: return { a == 0, true, -1 };
        default: return {};
    }
}

Bytes editBufferMessage (const EditBufferMessage& e)
{
    // The ID goes high first, unlike the low-first numbers of object messages. Each field keeps
    // only 7 bits.
    Bytes m = frame ((uint8_t) e.command, { (uint8_t) ((e.id >> 7) & 0x7F), (uint8_t) (e.id & 0x7F), (uint8_t) (e.a & 0x7F), (uint8_t) (e.b & 0x7F),
                                            (uint8_t) (e.c & 0x7F), (uint8_t) (e.d & 0x7F) });
    // Checked before the request case: a store or rename carries only a name and ignores e.data.
    if (e.d == STORE_WITH_NAME || e.d == RENAME_STORED)
    {
        putText (m, e.name, STORED_NAME_SIZE);
        m.push_back (SYSEX_END);
        return m;
    }
    if (e.isRequest())
    {
        m.push_back (SYSEX_END);
        return m;
    }
    const auto layout = blockLayout (e.command, e.b, e.a);
    if (layout.rawName)
        putText (m, e.name, RAW_NAME_SIZE);
    // Raw payload bytes are masked to 7 bits so they cannot end the message early.
    if (! layout.packed)
    {
        for (const auto b : e.data)
            m.push_back (b & 0x7F);
        m.push_back (SYSEX_END);
        return m;
    }
    const Bytes packed = pack (e.data);
    m.insert (m.end(), packed.begin(), packed.end());
    return m;
}

std::optional<EditBufferMessage> parseEditBuffer (const Bytes& m)
{
    // REQUEST_SIZE (13) is the shortest edit-buffer message, so every fixed field below is
    // present.
    if (! isInstrumentMessage (m) || ! isWhole (m) || m.size() < REQUEST_SIZE)
        return std::nullopt;
    EditBufferMessage e;
    e.command = m[AT_COMMAND];
    // These commands share the header but have their own parsers.
    if (e.command == CMD_OBJECT || e.command == CMD_OBJECT_ALT || isValueCommand (e.command))
        return std::nullopt;
    e.id = m[AT_ID] << 7 | m[AT_ID + 1];
    e.a = m[AT_A];
    e.b = m[AT_B];
    e.c = m[AT_C];
    e.d = m[AT_D];

    if (e.d == STORE_WITH_NAME || e.d == RENAME_STORED)
    {
        e.name = textAt (m, AT_PAYLOAD, STORED_NAME_SIZE, 0x20);
        // The store or rename must be exactly 12 + 16 + 1 = 29 bytes, or nothing is returned.
        return m.size() == AT_PAYLOAD + STORED_NAME_SIZE + 1 ? std::optional (e) : std::nullopt;
    }
    if (m.size() == REQUEST_SIZE)
        return e;   // no payload: a request, or a block with nothing in it

    const auto layout = blockLayout (e.command, e.b, e.a);
    // A fixed layout must match exactly, so a cut or padded block is rejected instead of being
    // unpacked into a wrong record.
    if (layout.messageSize >= 0 && (int) m.size() != layout.messageSize)
        return std::nullopt;
    size_t start = AT_PAYLOAD;
    if (layout.rawName)
    {
        // A named block needs at least one byte after the name field besides 0xF7.
        if (m.size() <= AT_NAMED_PAYLOAD)
            return std::nullopt;
        e.name = textAt (m, AT_PAYLOAD, RAW_NAME_SIZE, 0);
        start = AT_NAMED_PAYLOAD;
    }
    // Packed data runs to the end, where unpack drops the 0xF7. Raw data stops just before the
    // 0xF7.
    e.data = layout.packed ? unpackRange (m, start, m.size()) : Bytes (m.begin() + (long) start, m.end() - 1);
    return e;
}

std::optional<EditBufferMessage> parseEarlierFileBlock (const Bytes& m)
{
    constexpr size_t PROGRAM_SIZE = 298, MULTI_SIZE = 91;   // 249 and 68 bytes packed from byte 12
    // Only block 0 of a data message can be an earlier block.
    if (! isInstrumentMessage (m) || ! isWhole (m) || byteAt (m, AT_B) != 0 || byteAt (m, AT_D) != D_DATA)
        return std::nullopt;
    const int command = m[AT_COMMAND];
    if (! (command == CMD_PROGRAM && m.size() == PROGRAM_SIZE) && ! (command == CMD_MULTI && m.size() == MULTI_SIZE))
        return std::nullopt;
    EditBufferMessage e;
    e.command = command;
    e.a = m[AT_A];
    e.d = D_DATA;
    // From the 298- and 91-byte lengths this gives 249 and 68 bytes.
    e.data = unpackRange (m, AT_PAYLOAD, m.size());
    return e;
}

Bytes objectMessage (const ObjectMessage& o)
{
    Bytes m = frame (CMD_OBJECT, { (uint8_t) o.sub, 0 });
    // A type or ID below 0 gives a 9-byte reply with nothing after byte 7. parseObjectMessage
    // reads this back with type and ID still at -1.
    if (o.type < 0 || o.id < 0)
    {
        m.push_back (SYSEX_END);   // a bare negative reply
        return m;
    }
    putLowFirst (m, o.type, 2);
    putLowFirst (m, o.id, 2);
    switch (o.sub)
    {
        case SUB_READ:
            putLowFirst (m, o.offset, 3);
            putLowFirst (m, o.length, 3);
            break;
        case SUB_INFO:
            putLowFirst (m, o.length, 3);
            m.push_back (0);
            putText (m, o.name, RAW_NAME_SIZE);
            break;
        case SUB_DATA:
        {
            putLowFirst (m, o.offset, 3);
            // The length field carries the data's real size, not o.length.
            putLowFirst (m, (int) o.data.size(), 3);
            const auto packed = pack (o.data);
            // The F7 from pack is left out so that the two trailer zeros come before the final
            // 0xF7.
            m.insert (m.end(), packed.begin(), packed.end() - 1);
            m.insert (m.end(), SLICE_TRAILER, 0);
            break;
        }
        case SUB_NEGATIVE:
            // A reason of 0 is left out, which is why the parser reads a missing byte as 0.
            if (o.reason > 0)
                m.push_back ((uint8_t) (o.reason & 0x7F));
            break;
        default: break;
    }
    m.push_back (SYSEX_END);
    return m;
}

bool isObjectMessage (const Bytes& m)
{
    return isInstrumentMessage (m) && m.size() > AT_COMMAND && (m[AT_COMMAND] == CMD_OBJECT || m[AT_COMMAND] == CMD_OBJECT_ALT);
}

size_t infoReplySize()
{
    ObjectMessage info;
    info.sub = SUB_INFO;
    info.type = info.id = 0;
    // The name is padded to its full size, so the length does not depend on the name: 36 bytes
    // plus 0xF7.
    return objectMessage (info).size();
}

size_t sliceReplySize (int dataLength)
{
    // Seven object bytes travel in eight; a last group of r bytes in r + 1.
    const size_t n = (size_t) std::max (0, dataLength);
    // For 16 bytes this is 2 × 8 + 3 = 19 packed bytes, and 18 + 19 + 2 + 1 = 40 in all.
    const size_t packed = n / 7 * 8 + (n % 7 > 0 ? n % 7 + 1 : 0);
    return SLICE_DATA + packed + SLICE_TRAILER + 1;
}

int sliceDataFitting (size_t wireBytes)
{
    const size_t overhead = sliceReplySize (0);
    // Overhead is 21 bytes. A single spare byte can't carry any data, since r bytes need r + 1.
    if (wireBytes <= overhead + 1)
        return 0;
    const size_t packed = wireBytes - overhead;
    // With 40 wire bytes there are 19 packed bytes, giving 14 + 2 = 16 data bytes, which
    // sliceReplySize(16) confirms.
    return (int) (packed / 8 * 7 + (packed % 8 > 1 ? packed % 8 - 1 : 0));
}

std::optional<ObjectMessage> parseObjectMessage (const Bytes& m)
{
    if (! isInstrumentMessage (m) || ! isWhole (m) || m.size() <= OBJECT_SUB + 1)
        return std::nullopt;
    if (m[AT_COMMAND] != CMD_OBJECT && m[AT_COMMAND] != CMD_OBJECT_ALT)
        return std::nullopt;
    // The fixed fields stop short of the closing 0xF7: in a cut reply, what is missing reads as 0.
    const Bytes fields (m.begin(), m.begin() + (long) std::min (m.size() - 1, INFO_NAME + (size_t) RAW_NAME_SIZE));
    ObjectMessage o;
    o.sub = m[OBJECT_SUB];
    // The size must reach byte 12, so type and ID lie fully before the 0xF7.
    if (m.size() > OBJECT_ID + 2)
    {
        o.type = lowFirst (fields, OBJECT_TYPE, 2);
        o.id = lowFirst (fields, OBJECT_ID, 2);
    }
    else if (o.sub != SUB_NEGATIVE)
        return std::nullopt;   // only a negative reply may leave out type and ID

    switch (o.sub)
    {
        case SUB_READ:
            o.offset = lowFirst (fields, OBJECT_OFFSET, 3);
            o.length = lowFirst (fields, OBJECT_LENGTH, 3);
            break;
        case SUB_INFO:
            o.length = lowFirst (fields, INFO_SIZE, 3);
            o.name = textAt (fields, INFO_NAME, RAW_NAME_SIZE, 0x14);
            break;
        case SUB_DATA:
            // A data slice needs its 18 header bytes, two trailer bytes and 0xF7.
            if (m.size() < SLICE_DATA + SLICE_TRAILER + 1)
                return std::nullopt;
            o.offset = lowFirst (fields, OBJECT_OFFSET, 3);
            o.length = lowFirst (fields, OBJECT_LENGTH, 3);
            // Unpacking stops before the trailer and 0xF7. The length field is taken as sent and
            // not checked against the data.
            o.data = unpackRange (m, SLICE_DATA, m.size() - SLICE_TRAILER - 1);
            break;
        // The reason byte is read only when something besides 0xF7 follows byte 12, which means 14
        // bytes or more. Otherwise it is 0.
        case SUB_NEGATIVE: o.reason = m.size() > NEGATIVE_REASON + 1 ? m[NEGATIVE_REASON] : 0; break;
        default: break;
    }
    return o;
}

std::optional<ChannelValue> parseChannelValue (const Bytes& m)
{
    if (! isInstrumentMessage (m) || ! isWhole (m) || m.size() != 10 || m[AT_COMMAND] != CMD_CHANNEL_VALUE)
        return std::nullopt;
    // The value goes high first: 02 2C gives 300.
    return ChannelValue { m[6] & 0x0F, m[7] << 7 | m[8] };
}

std::optional<int> parseGlobalValue (const Bytes& m)
{
    if (! isInstrumentMessage (m) || ! isWhole (m) || m.size() != 9 || m[AT_COMMAND] != CMD_GLOBAL_VALUE)
        return std::nullopt;
    return m[6] << 7 | m[7];
}

std::optional<int> parseSelectChannel (const Bytes& m)
{
    if (! isInstrumentMessage (m) || ! isWhole (m) || m.size() != 8 || m[AT_COMMAND] != CMD_SELECT_CHANNEL)
        return std::nullopt;
    return m[6] & 0x0F;
}

//==============================================================================
bool isIdentityRequest (const Bytes& m)
{
    // Byte 2, the device number, is not checked, so a request to any device matches.
    return byteAt (m, 0) == SYSEX_START && byteAt (m, 1) == 0x7E && byteAt (m, 3) == 0x06 && byteAt (m, 4) == 0x01;
}

Bytes identityReply (const Identity& i)
{
    // Byte 4 = 2 marks a reply, and bytes 10..13 are always 01 00 00 00.
    return { SYSEX_START,
             0x7E,
             0x00,
             0x06,
             0x02,
             (uint8_t) i.manufacturer,
             (uint8_t) i.family,
             (uint8_t) i.familyHigh,
             (uint8_t) i.member,
             (uint8_t) i.memberHigh,
             0x01,
             0x00,
             0x00,
             0x00,
             SYSEX_END };
}

bool isIdentityReply (const uint8_t* m, size_t size)
{
    // Only bytes 1 and 3 are checked (byte 4 = 1 is the request): a device that answers with
    // byte 4 other than 2 still names itself.
    return size > 4 && m[0] == SYSEX_START && m[1] == 0x7E && m[3] == 0x06 && m[4] != 0x01;
}

std::optional<Identity> parseIdentityReply (const Bytes& m)
{
    if (! isIdentityReply (m.data(), m.size()))
        return std::nullopt;
    // Fields past the end read as 0.
    return Identity { byteAt (m, 5), byteAt (m, 6), byteAt (m, 7), byteAt (m, 8), byteAt (m, 9) };
}

//==============================================================================
bool ControllerRunReader::take (int controller, int value)
{
    // Cleared on every call, so `completed` is set only right after the call that took controller
    // 119.
    completed.reset();
    if (controller == 110)
        zoneCommand = false;
    if (controller >= 110 && controller <= 114)
        fields[controller - 110] = value;
    else if (controller == 115)
        zoneCommand = value == 4;
    else if (controller == 118)
        high = value;
    else if (controller == 119)
    {
        ControllerRun run;
        // Controllers 118 = 64 and 119 = 3 give 8195 - 8192 = 3.
        run.value = (high << 7 | value) - 8192;
        run.isZoneCommand = zoneCommand;
        // In a zone command, controller 112 carries the operation.
        run.operation = fields[2];
        run.address = { fields[0], fields[1], fields[2], fields[3], fields[4] };
        // Fields and the high half stay as they were, so a run that omits one of them keeps the
        // last value sent.
        zoneCommand = false;
        completed = run;
    }
    else
        return false;
    return true;
}
}
