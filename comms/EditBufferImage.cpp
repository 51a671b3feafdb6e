/*
 * Converts between whole program or multi records and the edit-buffer SysEx blocks that carry
 * them. The split functions cut a record into its leading part, its layer or zone blocks and its
 * tail, and the join functions lay those parts out again. programMessages and multiMessages emit
 * one message per part in record order. The apply functions split the current record, replace the
 * one part a received block carries, and join again; they return false and leave the record
 * untouched for an unknown block or an index out of range.
 */
#include "comms/EditBufferImage.h"
#include "model/MultiRecord.h"
#include "model/ProgramRecord.h"

namespace editbuffer
{
namespace
{
// Only the program tail message is sent with WRITTEN; every other block goes with DATA.
constexpr int DATA = 1, WRITTEN = 3;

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
    // With 3 layers the tail starts at LAYERS_START + 3 * LAYER_SIZE + 1. With MAX_LAYERS layers
    // no marker byte is counted.
    return program::LAYERS_START + (long) program::LAYER_SIZE * count + (count < program::MAX_LAYERS ? 1 : 0);
}

// The layer count is read from the record. An empty slice stops the list, dropping that layer and
// any after it, but the tail still starts where afterLayers puts it for the stated count.
ProgramParts splitProgram (const Bytes& record)
{
    ProgramParts parts;
    parts.prefix = bytes::slice (record, 0, PROGRAM_PREFIX);
    const int count = program::layerCount (record);
    for (int layer = 0; layer < count; ++layer)
    {
        auto block = bytes::slice (record, program::layerOffset (layer), program::LAYER_SIZE);
        if (block.empty())
            break;
        parts.layers.push_back (std::move (block));
    }
    const long tailStart = afterLayers (count);
    if ((size_t) tailStart < record.size())
        parts.tail = bytes::slice (record, tailStart, (long) record.size() - tailStart);
    return parts;
}

// Each part is padded with zeros or cut to its fixed size, and the zero end marker is added below
// MAX_LAYERS, matching afterLayers. When the count byte equals the number of layers, splitting the
// result finds the same tail.
Bytes joinProgram (const ProgramParts& parts)
{
    Bytes record = parts.prefix;
    record.resize (PROGRAM_PREFIX, 0);
    for (const auto& layer : parts.layers)
    {
        Bytes block = layer;
        block.resize (program::LAYER_SIZE, 0);
        record.insert (record.end(), block.begin(), block.end());
    }
    if (parts.layers.size() < (size_t) program::MAX_LAYERS)
        record.push_back (0);
    record.insert (record.end(), parts.tail.begin(), parts.tail.end());
    return record;
}

/** A multi record cut into its common part, its zones and what follows them. */
struct MultiParts
{
    Bytes common;
    std::vector<Bytes> zones;
    Bytes tail;
};

// The zone count byte is capped at MAX_ZONES. Each zone ends where walkZone says, capped at the
// record's size, and the loop stops at the record's end. Whatever follows the last zone becomes
// the tail.
MultiParts splitMulti (const Bytes& record)
{
    MultiParts parts;
    parts.common = bytes::slice (record, 0, multi::COMMON_SIZE);
    long start = multi::COMMON_SIZE;
    const int count = std::min (bytes::u8 (record, multi::ZONE_COUNT), multi::MAX_ZONES);
    for (int zone = 0; zone < count && (size_t) start < record.size(); ++zone)
    {
        const long end = std::min<long> (multi::walkZone (record, start).end, (long) record.size());
        parts.zones.push_back (bytes::slice (record, start, end - start));
        start = end;
    }
    if ((size_t) start < record.size())
        parts.tail = bytes::slice (record, start, (long) record.size() - start);
    return parts;
}

// Zones keep whatever size they have, and no end marker goes between them and the tail.
Bytes joinMulti (const MultiParts& parts)
{
    Bytes record = parts.common;
    record.resize (multi::COMMON_SIZE, 0);
    for (const auto& zone : parts.zones)
        record.insert (record.end(), zone.begin(), zone.end());
    record.insert (record.end(), parts.tail.begin(), parts.tail.end());
    return record;
}

/** Replaces bytes [start, start + size of data) of a part, growing it to hold them. */
void putInto (Bytes& part, size_t start, const Bytes& data)
{
    // The part grows with zeros: a part of 10 bytes takes 5 bytes at offset 8 by growing to 13.
    if (part.size() < start + data.size())
        part.resize (start + data.size(), 0);
    std::copy (data.begin(), data.end(), part.begin() + (long) start);
}
}

// This gives layers + 2 messages: block 0 holds the prefix, block 1 holds each layer with its
// index, and the tail comes last.
std::vector<protocol::Bytes> programMessages (int channel, const Bytes& record)
{
    const auto parts = splitProgram (record);
    std::vector<protocol::Bytes> messages;
    messages.push_back (protocol::editBufferData (protocol::CMD_PROGRAM, channel, 0, 0, DATA, parts.prefix));
    for (size_t layer = 0; layer < parts.layers.size(); ++layer)
        messages.push_back (protocol::editBufferData (protocol::CMD_PROGRAM, channel, 1, (int) layer, DATA, parts.layers[layer]));
    messages.push_back (programTailMessage (channel, parts.tail));
    return messages;
}

protocol::Bytes programTailMessage (int channel, const Bytes& tail)
{
    return protocol::editBufferData (protocol::CMD_PROGRAM, channel, PROGRAM_TAIL_BLOCK, 0, WRITTEN, tail);
}

protocol::Bytes zoneMessage (int zone, const Bytes& zoneBlock)
{
    return protocol::editBufferData (protocol::CMD_MULTI, 0, 2, zone, DATA, zoneBlock);
}

std::vector<protocol::Bytes> multiMessages (const Bytes& record)
{
    const auto parts = splitMulti (record);
    std::vector<protocol::Bytes> messages;
    // The common part is sent as two blocks split at MULTI_NAME_BLOCK_END, followed by the zones
    // as block 2 and then the tail.
    messages.push_back (protocol::editBufferData (protocol::CMD_MULTI, 0, 0, 0, DATA, bytes::slice (parts.common, 0, MULTI_NAME_BLOCK_END)));
    messages.push_back (protocol::editBufferData (protocol::CMD_MULTI, 0, 1, 0, DATA,
                                                  bytes::slice (parts.common, MULTI_NAME_BLOCK_END, multi::COMMON_SIZE - MULTI_NAME_BLOCK_END)));
    for (size_t zone = 0; zone < parts.zones.size(); ++zone)
        messages.push_back (zoneMessage ((int) zone, parts.zones[zone]));
    messages.push_back (protocol::editBufferData (protocol::CMD_MULTI, 0, MULTI_TAIL_BLOCK, 0, DATA, parts.tail));
    return messages;
}

bool applyProgramBlock (Bytes& record, int block, int layer, const Bytes& data)
{
    auto parts = splitProgram (record);
    switch (block)
    {
        case 0:
        {
            // The new common part brings the layer count: the layer list grows with blank layers or is cut.
            parts.prefix = bytes::slice (data, 0, PROGRAM_PREFIX);
            parts.prefix.resize (PROGRAM_PREFIX, 0);
            const int count = std::clamp (bytes::u8 (parts.prefix, program::LAYER_COUNT), 0, program::MAX_LAYERS);
            Bytes blank (program::LAYER_SIZE, 0);
            blank[0] = 0x09;
            parts.layers.resize ((size_t) count, blank);
            break;
        }
        // The layer must already exist. Its bytes are overwritten from offset 0, and data longer
        // than LAYER_SIZE is cut.
        case 1:
            if (layer < 0 || (size_t) layer >= parts.layers.size())
                return false;
            putInto (parts.layers[(size_t) layer], 0, bytes::slice (data, 0, program::LAYER_SIZE));
            break;
        case PROGRAM_TAIL_BLOCK:
            // The tail is replaced whole, at whatever length arrives.
            parts.tail = data;
            break;
        default:
            return false;
    }
    record = joinProgram (parts);
    return true;
}

bool applyMultiBlock (Bytes& record, int block, int zone, const Bytes& data)
{
    auto parts = splitMulti (record);
    switch (block)
    {
        case 0:
        {
            // Block 0 overwrites only the bytes before MULTI_NAME_BLOCK_END and keeps the rest of
            // the common part.
            putInto (parts.common, 0, bytes::slice (data, 0, MULTI_NAME_BLOCK_END));
            // Zones past the new count go; missing ones arrive as zone blocks.
            const int count = std::min (bytes::u8 (parts.common, multi::ZONE_COUNT), multi::MAX_ZONES);
            if (parts.zones.size() > (size_t) count)
                parts.zones.resize ((size_t) count);
            break;
        }
        case 1:
            putInto (parts.common, MULTI_NAME_BLOCK_END, bytes::slice (data, 0, multi::COMMON_SIZE - MULTI_NAME_BLOCK_END));
            break;
        case 2:
            // A zone may replace an existing one or, when it equals the count held, append a new
            // one. With 2 zones held, zone 2 appends and zone 3 is rejected, so new zones must
            // arrive in order.
            if (zone < 0 || zone >= multi::MAX_ZONES || (size_t) zone > parts.zones.size())
                return false;
            if ((size_t) zone == parts.zones.size())
                parts.zones.push_back (data);
            else
                parts.zones[(size_t) zone] = data;
            break;
        case MULTI_TAIL_BLOCK:
            parts.tail = data;
            break;
        default:
            return false;
    }
    record = joinMulti (parts);
    return true;
}
}
