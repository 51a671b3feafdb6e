#pragma once

#include "model/Bytes.h"

#include <cstdint>
#include <string>
#include <vector>

/** The byte format of one object's history file: the records a library object
    held before it was replaced, newest first, each with when and by what it
    was replaced. The reader never reads past the data: it takes the versions
    that are whole and says whether the file was whole. */
namespace history
{
/** What replaced a version. The values are stored in the file: never renumber. */
enum class Reason : uint8_t
{
    received = 1,
    written = 2,
    imported = 3,
    transmitReadBack = 4,
    renamed = 5,
    restored = 6
};
/** "received", "written", ...; "unknown" for a value the file should not hold. */
std::string reasonName (Reason reason);

struct Version
{
    int64_t time = 0;   // milliseconds since 1970, when it was replaced
    Reason reason = Reason::received;
    Bytes record;
};

/** "ZK7HIST1", type code and ID (16 bits each, big-endian). */
constexpr size_t HEADER_SIZE = 12;
/** Time (64 bits), reason (8 bits) and record length (32 bits), big-endian. */
constexpr size_t ENTRY_HEADER_SIZE = 13;
/** No record of the instrument comes near this; a larger length is damage. */
constexpr uint32_t MAX_RECORD_SIZE = 1 << 20;

Bytes write (int typeCode, int id, const std::vector<Version>& versions);

struct Parsed
{
    std::vector<Version> versions;   // what was whole, newest first
    bool whole = false;              // the file is this object's and was read to its end
};
/** Reads a file written for the object typeCode/id; another object's file gives no versions. */
Parsed read (const Bytes& file, int typeCode, int id);

/** Puts a version first unless its record equals the newest one's, then drops
    the oldest beyond maxVersions (never the newest). False when nothing was added. */
bool push (std::vector<Version>& versions, Version version, size_t maxVersions);
}
