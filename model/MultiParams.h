#pragma once

#include "comms/MidiProtocol.h"
#include "model/Bytes.h"

#include <optional>

/** Which value of a multi a parameter-change address edits. The editor's
    multi pages bind each control to a field of the multi object (element,
    number) and to the address it sends on; the virtual instrument applies a
    received change through this one map, so the two agree by construction.

    Level 4 is the global data the common page shows (stored with the multi),
    level 5 a zone's data (unit = zone; block 0 the zone, 1 its velocity,
    2 the continuous controllers and 3 the switches and key triggers with the
    controller index as sub, 6 the riff), level 6 the multi FX (block 0 the
    aux buses, block 1 the sixteen channels with the channel as sub). The
    arpeggiator (level 5, block 5) has its own map. */
namespace multi::param
{
/** An element code and parameter number of the multi object's field access. */
struct Field
{
    int element = 0, number = 0;
    bool operator== (const Field& other) const { return element == other.element && number == other.number; }
};

/** Address levels of the multi pages. */
enum Level
{
    GLOBAL = 4,
    ZONE = 5,
    MULTI_FX = 6
};
/** Zone blocks of level 5. */
enum ZoneBlock
{
    ZONE_BLOCK = 0,
    VELOCITY_BLOCK = 1,
    SLIDER_BLOCK = 2,
    SWITCH_BLOCK = 3,
    ARP_BLOCK = 5,
    RIFF_BLOCK = 6
};
/** Field numbers step by this much from one controller index to the next. */
constexpr int SLIDER_STEP = 10, SWITCH_STEP = 100;

/** The field an address edits; nothing for an address no page sends on. */
std::optional<Field> fieldOf (const protocol::ParamAddress& address);

/** Write a sent value where the instrument keeps its field, in a common part or one zone's
    block of either layout; the fields the editor only shows are kept too. False when the
    part has no place for it (a field past a short zone's end). A controller switched on
    or off is not reshaped here. */
bool writeCommonField (Bytes& common, bool fullLayout, const Field& field, int value);
bool writeZoneField (Bytes& zoneBlock, bool fullLayout, const Field& field, int value);

/** Applies a received parameter change to a whole multi record as the instrument stores
    it: every field it reads back, including the ones the editor only shows. False when
    the address names nothing or a zone the record does not hold. */
bool applyToRecord (Bytes& record, const protocol::ParamAddress& address, int value);
/** The value a multi record holds for an address; nothing where applyToRecord would change nothing. */
std::optional<int> readFromRecord (const Bytes& record, const protocol::ParamAddress& address);
/** The parameter number of a zone's program (level 5, the zone block). */
constexpr int ZONE_PROGRAM = 14;
/** The program a zone of a whole record plays; nothing for a zone the record does not hold. */
inline std::optional<int> zoneProgram (const Bytes& record, int zone)
{
    return readFromRecord (record, { ZONE, zone, ZONE_BLOCK, 0, ZONE_PROGRAM });
}

/** A zone's arpeggiator in a whole record: its text block, and where that starts. */
struct ZoneArpeggiator
{
    long start = 0;
    Bytes data;
};
/** Nothing for a zone the record does not hold. */
std::optional<ZoneArpeggiator> zoneArpeggiator (const Bytes& record, int zone);

/** The instrument's zone commands on a whole multi record; false when not possible. */
bool duplicateZone (Bytes& record, int zone);
bool deleteZone (Bytes& record, int zone);
/** Where zone k begins in a record; the end of the zones for k = the zone count. */
long zoneStart (const Bytes& record, int zone);
}
