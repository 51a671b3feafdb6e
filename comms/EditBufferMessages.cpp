/*
 * Turns program and multi records into edit-buffer data messages and applies received blocks back
 * onto a record. Both directions share one split into parts: a program becomes a prefix up to the
 * layer list, fixed-size layers and a tail, and a multi becomes a common part, variable-length
 * zones found by multi::walkZone, and a tail. Each apply function splits the current record,
 * replaces the part one block carries and joins the parts again. Rejected blocks leave the record
 * untouched. The name block comes first because it sets the layer or zone count that later layer
 * or zone blocks are checked against.
 */
#include "comms/EditBufferMessages.h"
#include "model/MultiRecord.h"
#include "model/ProgramRecord.h"

namespace editbuffer
{
namespace
{
/** The fixed marks after a record's name. */
const Bytes PROGRAM_MARK { 'Z', 'K', '5', 0x04, 0x08 }, MULTI_MARK (std::begin (multi::MARK), std::end (multi::MARK));
/** The further program-wide settings between the common block and the layers. */
constexpr int SETTINGS_START = program::COMMON_START + program::COMMON_SIZE, SETTINGS_SIZE = program::LAYERS_START - SETTINGS_START;

/** The further settings as block 2 carries them: 91 bytes and one 0 (the instrument's block holds 92). */
Bytes settingsBlock (const Bytes& prefix)
{
    auto data = bytes::slice (prefix, SETTINGS_START, SETTINGS_SIZE);
    // Appends exactly one zero byte, so the block is SETTINGS_SIZE + 1 bytes long.
    // applyProgramBlock takes only the first SETTINGS_SIZE bytes back, which drops that zero
    // again.
    data.resize (SETTINGS_SIZE + 1, 0);
    return data;
}

/** A program record cut into the parts its blocks carry. */
struct ProgramParts
{
    Bytes prefix;
    std::vector<Bytes> layers;
    Bytes tail;
};

/** Where the list after the layers starts: one end-marker byte follows fewer than 32 layers. */
long afterLayers (int count)
{
    // For example, 2 layers give LAYERS_START + 2 * LAYER_SIZE + 1. At MAX_LAYERS there is no
    // marker byte, and joinProgram writes the marker under the same rule, so a join followed by a
    // split finds the same tail.
    return program::LAYERS_START + (long) program::LAYER_SIZE * count + (count < program::MAX_LAYERS ? 1 : 0);
}

ProgramParts splitProgram (const Bytes& record)
{
    ProgramParts parts;
    parts.prefix = bytes::slice (record, 0, program::LAYERS_START);
    const int count = program::layerCount (record);
    // Stops early when a layer would start past the record's end, so a record that is cut short
    // yields fewer layers than its count says.
    for (int layer = 0; layer < count && program::layerOffset (layer) < (long) record.size(); ++layer)
        parts.layers.push_back (bytes::slice (record, program::layerOffset (layer), program::LAYER_SIZE));
    // The tail start comes from the stated count, not from how many layers were actually found.
    const long tailStart = afterLayers (count);
    if ((size_t) tailStart < record.size())
        parts.tail = bytes::slice (record, tailStart, (long) record.size() - tailStart);
    return parts;
}

Bytes joinProgram (const ProgramParts& parts)
{
    Bytes record = parts.prefix;
    // Pads a short prefix so the first layer always starts at LAYERS_START.
    record.resize (program::LAYERS_START, 0);
    for (const auto& layer : parts.layers)
    {
        Bytes block = layer;
        // Pads a short layer to LAYER_SIZE, so later layers keep their fixed offsets.
        block.resize (program::LAYER_SIZE, 0);
        record.insert (record.end(), block.begin(), block.end());
    }
    if (parts.layers.size() < (size_t) program::MAX_LAYERS)
        record.push_back (0);
    record.insert (record.end(), parts.tail.begin(), parts.tail.end());
    return record;
}

}

MultiParts splitMulti (const Bytes& record)
{
    MultiParts parts;
    parts.common = bytes::slice (record, 0, multi::COMMON_SIZE);
    long start = multi::COMMON_SIZE;
    // The zone count byte is capped at MAX_ZONES. Each zone's length is not fixed, so it is found
    // by walking the zone from its start.
    const int count = std::min (bytes::u8 (record, multi::ZONE_COUNT), multi::MAX_ZONES);
    for (int zone = 0; zone < count && (size_t) start < record.size(); ++zone)
    {
        // A zone whose walk claims to run past the record is cut at the record's end.
        const long end = std::min<long> (multi::walkZone (record, start).end, (long) record.size());
        parts.zones.push_back (bytes::slice (record, start, end - start));
        start = end;
    }
    if ((size_t) start < record.size())
        parts.tail = bytes::slice (record, start, (long) record.size() - start);
    return parts;
}

Bytes joinMulti (const MultiParts& parts)
{
    // Unlike joinProgram, this pads only the common part. Zones are joined as stored, with no
    // padding and no end marker.
    Bytes record = parts.common;
    record.resize (multi::COMMON_SIZE, 0);
    for (const auto& zone : parts.zones)
        record.insert (record.end(), zone.begin(), zone.end());
    record.insert (record.end(), parts.tail.begin(), parts.tail.end());
    return record;
}

namespace
{
/** Writes a name over the first 20 bytes of a part. */
void putText (Bytes& part, size_t start, const std::string& name)
{
    Bytes text (name.begin(), name.end());
    // Pads the name with spaces to NAME_SIZE or cuts it to that length. The part must already hold
    // start + NAME_SIZE bytes.
    text.resize (program::NAME_SIZE, ' ');
    std::copy (text.begin(), text.begin() + program::NAME_SIZE, part.begin() + (long) start);
}

/** The first bytes of a record's first part: the name and the fixed mark after it. */
void putNameAndMark (Bytes& part, size_t partSize, const std::string& name, const Bytes& mark)
{
    // Grows the part to at least partSize and never shrinks it, so the name and mark writes stay
    // in bounds.
    part.resize (std::max (part.size(), partSize), 0);
    putText (part, 0, name);
    std::copy (mark.begin(), mark.end(), part.begin() + program::NAME_SIZE);
}

protocol::Bytes block (int command, int a, int b, int c, int d, const std::string& name, const Bytes& data)
{
    return protocol::editBufferMessage ({ command, 0, a, b, c, d, name, data });
}

std::string nameOf (const Bytes& record)
{
    return bytes::printable (record, 0, protocol::RAW_NAME_SIZE);
}

/** Replaces bytes [start, start + size of data) of a part, growing it to hold them. */
void putInto (Bytes& part, size_t start, const Bytes& data)
{
    if (part.size() < start + data.size())
        part.resize (start + data.size(), 0);
    std::copy (data.begin(), data.end(), part.begin() + (long) start);
}
}

std::vector<protocol::Bytes> programMessages (int channel, const Bytes& record)
{
    using namespace protocol;
    // The common block goes first so that, on the receiving side, its layer count sizes the layer
    // list before the layer blocks arrive.
    const auto parts = splitProgram (record);
    std::vector<Bytes> messages;
    messages.push_back (block (CMD_PROGRAM, channel, PROGRAM_COMMON_BLOCK, 0, D_DATA, nameOf (record),
                               bytes::slice (parts.prefix, program::COMMON_START, program::COMMON_SIZE)));
    messages.push_back (block (CMD_PROGRAM, channel, PROGRAM_SETTINGS_BLOCK, 0, D_DATA, {}, settingsBlock (parts.prefix)));
    for (size_t layer = 0; layer < parts.layers.size(); ++layer)
        messages.push_back (block (CMD_PROGRAM, channel, PROGRAM_LAYER_BLOCK, (int) layer, D_DATA, {}, parts.layers[layer]));
    messages.push_back (programTailMessage (channel, parts.tail));
    return messages;
}

protocol::Bytes programTailMessage (int channel, const Bytes& tail)
{
    // Unlike the other blocks, this one is sent with D_WRITTEN.
    return block (protocol::CMD_PROGRAM, channel, PROGRAM_TAIL_BLOCK, 0, protocol::D_WRITTEN, {}, tail);
}

protocol::Bytes zoneMessage (int zone, const Bytes& zoneBlock)
{
    return block (protocol::CMD_MULTI, 0, MULTI_ZONE_BLOCK, zone, protocol::D_DATA, {}, zoneBlock);
}

std::vector<protocol::Bytes> multiMessages (const Bytes& record)
{
    using namespace protocol;
    const auto parts = splitMulti (record);
    std::vector<Bytes> messages;
    messages.push_back (
        block (CMD_MULTI, 0, MULTI_NAME_BLOCK, 0, D_DATA, nameOf (record), bytes::slice (parts.common, multi::NAME_PART_START, multi::NAME_PART_SIZE)));
    messages.push_back (block (CMD_MULTI, 0, MULTI_MAIN_BLOCK, 0, D_DATA, {}, bytes::slice (parts.common, multi::MAIN_PART_START, multi::MAIN_PART_SIZE)));
    for (size_t zone = 0; zone < parts.zones.size(); ++zone)
        messages.push_back (zoneMessage ((int) zone, parts.zones[zone]));
    // Sent even when the tail is empty, so the receiver clears any old tail.
    messages.push_back (block (CMD_MULTI, 0, MULTI_TAIL_BLOCK, 0, D_DATA, {}, parts.tail));
    return messages;
}

bool applyProgramBlock (Bytes& record, const protocol::EditBufferMessage& m)
{
    auto parts = splitProgram (record);
    switch (m.b)
    {
        case PROGRAM_COMMON_BLOCK:
        {
            // The name, the record's fixed mark and the common block; the layer count in it
            // grows the layer list with blank layers or cuts it.
            putNameAndMark (parts.prefix, program::LAYERS_START, m.name, PROGRAM_MARK);
            putInto (parts.prefix, program::COMMON_START, bytes::slice (m.data, 0, program::COMMON_SIZE));
            // The count is read from the just-written common block and clamped to 0..MAX_LAYERS.
            const int count = std::clamp (bytes::u8 (parts.prefix, program::LAYER_COUNT), 0, program::MAX_LAYERS);
            Bytes blank (program::LAYER_SIZE, 0);
            // New layers are zero-filled except for their first byte.
            blank[0] = 0x09;
            // Existing layers keep their data. Resizing only appends blank layers or cuts layers
            // past the count.
            parts.layers.resize ((size_t) count, blank);
            break;
        }
        case PROGRAM_SETTINGS_BLOCK:
            parts.prefix.resize (program::LAYERS_START, 0);
            putInto (parts.prefix, SETTINGS_START, bytes::slice (m.data, 0, SETTINGS_SIZE));
            break;
        case PROGRAM_LAYER_BLOCK:
            // A layer index is accepted only below the current list length, which the last common
            // block set.
            if (m.c < 0 || (size_t) m.c >= parts.layers.size())
                return false;
            putInto (parts.layers[(size_t) m.c], 0, bytes::slice (m.data, 0, program::LAYER_SIZE));
            break;
        // The tail is replaced whole, whatever its length.
        case PROGRAM_TAIL_BLOCK: parts.tail = m.data; break;
        default: return false;
    }
    // Only an accepted block reaches here, so the caller's record changes only then.
    record = joinProgram (parts);
    return true;
}

bool applyMultiBlock (Bytes& record, const protocol::EditBufferMessage& m)
{
    auto parts = splitMulti (record);
    switch (m.b)
    {
        case MULTI_NAME_BLOCK:
        {
            putNameAndMark (parts.common, multi::COMMON_SIZE, m.name, MULTI_MARK);
            putInto (parts.common, multi::NAME_PART_START, bytes::slice (m.data, 0, multi::NAME_PART_SIZE));
            // Zones past the new count go; missing ones arrive as zone blocks.
            const int count = std::min (bytes::u8 (parts.common, multi::ZONE_COUNT), multi::MAX_ZONES);
            // This only shrinks the zone list. A larger count is filled as zone blocks arrive.
            if (parts.zones.size() > (size_t) count)
                parts.zones.resize ((size_t) count);
            break;
        }
        case MULTI_MAIN_BLOCK:
            parts.common.resize (multi::COMMON_SIZE, 0);
            putInto (parts.common, multi::MAIN_PART_START, bytes::slice (m.data, 0, multi::MAIN_PART_SIZE));
            break;
        case MULTI_ZONE_BLOCK:
            // An index equal to the list length appends a zone, so zones must arrive in order.
            // With 2 zones held, C = 2 appends a third and C = 3 is rejected.
            if (m.c < 0 || m.c >= multi::MAX_ZONES || (size_t) m.c > parts.zones.size())
                return false;
            if ((size_t) m.c == parts.zones.size())
                parts.zones.push_back (m.data);
            else
                parts.zones[(size_t) m.c] = m.data;
            break;
        case MULTI_TAIL_BLOCK: parts.tail = m.data; break;
        default: return false;
    }
    record = joinMulti (parts);
    return true;
}
}
