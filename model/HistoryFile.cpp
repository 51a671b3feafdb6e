/*
 * Turns an object's version history into bytes and back. write emits the header and then one entry
 * per version, in the order given. read checks that header against the expected object and takes
 * entries until the data runs out or an entry fails its checks. push keeps the newest-first list
 * that write stores.
 */
#include "model/HistoryFile.h"

#include <cstring>

namespace history
{
namespace
{
const char MAGIC[8] = { 'Z', 'K', '7', 'H', 'I', 'S', 'T', '1' };

void append16 (Bytes& b, int v)
{
    b.push_back ((uint8_t) (v >> 8));
    b.push_back ((uint8_t) v);
}

void append32 (Bytes& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back ((uint8_t) (v >> shift));
}

uint32_t u32 (const Bytes& b, size_t i)
{
    return (uint32_t) bytes::s32 (b, (long) i);
}

bool knownReason (int value)
{
    return value >= (int) Reason::received && value <= (int) Reason::restored;
}
}

std::string reasonName (Reason reason)
{
    switch (reason)
    {
        case Reason::received: return "received";
        case Reason::written: return "written";
        case Reason::imported: return "imported";
        case Reason::transmitReadBack: return "transmit read-back";
        case Reason::renamed: return "renamed";
        case Reason::restored: return "restored";
    }
    return "unknown";
}

Bytes write (int typeCode, int id, const std::vector<Version>& versions)
{
    Bytes file (MAGIC, MAGIC + sizeof (MAGIC));
    append16 (file, typeCode);
    append16 (file, id);
    for (const auto& v : versions)
    {
        append32 (file, (uint32_t) ((uint64_t) v.time >> 32));
        append32 (file, (uint32_t) v.time);
        file.push_back ((uint8_t) v.reason);
        append32 (file, (uint32_t) v.record.size());
        bytes::append (file, v.record);
    }
    return file;
}

Parsed read (const Bytes& file, int typeCode, int id)
{
    Parsed parsed;
    // Only the low 16 bits of type code and ID are stored, so the arguments are masked the same
    // way before comparing.
    if (file.size() < HEADER_SIZE || std::memcmp (file.data(), MAGIC, sizeof (MAGIC)) != 0 || bytes::u16 (file, 8) != (typeCode & 0xFFFF)
        || bytes::u16 (file, 10) != (id & 0xFFFF))
        return parsed;

    size_t at = HEADER_SIZE;
    while (file.size() - at >= ENTRY_HEADER_SIZE)
    {
        const auto length = u32 (file, at + 9);
        const int reason = bytes::u8 (file, (long) at + 8);
        // An unknown reason, an oversized length, or a record running past the data stops reading.
        // Earlier entries are kept and whole stays false.
        if (! knownReason (reason) || length > MAX_RECORD_SIZE || length > file.size() - at - ENTRY_HEADER_SIZE)
            return parsed;
        Version v;
        v.time = (int64_t) ((uint64_t) u32 (file, at) << 32 | u32 (file, at + 4));
        v.reason = (Reason) reason;
        const auto data = file.begin() + (long) (at + ENTRY_HEADER_SIZE);
        v.record.assign (data, data + (long) length);
        parsed.versions.push_back (std::move (v));
        at += ENTRY_HEADER_SIZE + length;
    }
    // True only when the last entry ended exactly at the data's end. For example, 5 stray trailing
    // bytes, too few for an entry header, leave it false.
    parsed.whole = at == file.size();
    return parsed;
}

bool push (std::vector<Version>& versions, Version version, size_t maxVersions)
{
    if (! versions.empty() && versions.front().record == version.record)
        return false;
    versions.insert (versions.begin(), std::move (version));
    // A limit of 0 acts as 1. With a limit of 3 and three versions, the push makes four, and the
    // oldest, which is last, is dropped.
    if (versions.size() > std::max<size_t> (maxVersions, 1))
        versions.resize (std::max<size_t> (maxVersions, 1));
    return true;
}
}
