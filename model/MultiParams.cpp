#include "model/MultiParams.h"
#include "model/MultiRecord.h"

#include <algorithm>
#include <utility>

namespace multi::param
{
namespace
{
using Pairs = std::initializer_list<std::pair<int, int>>;

/** The number a parameter number stands for in a table of (param, number). */
std::optional<int> lookUp (Pairs table, int param)
{
    for (const auto& [p, number] : table)
        if (p == param)
            return number;
    return std::nullopt;
}

// The zone page: block 0 and its velocity block 1, element 43.
constexpr Pairs zoneFields { { 0, 2 },   { 1, 3 },   { 2, 4 },   { 3, 5 },   { 8, 11 },  { 9, 12 },  { 10, 13 }, { 11, 14 }, { 14, 93 },
                             { 15, 17 }, { 16, 18 }, { 17, 19 }, { 18, 21 }, { 19, 22 }, { 23, 26 }, { 25, 28 }, { 34, 95 } };
constexpr Pairs velocityFields { { 0, 31 }, { 1, 33 }, { 2, 34 }, { 3, 35 }, { 4, 36 }, { 5, 37 }, { 6, 38 } };
// A continuous controller's parameters and the field each is kept in.
constexpr Pairs sliderFields { { 14, 7 }, { 0, 0 }, { 1, 2 }, { 2, 3 }, { 7, 6 }, { 5, 4 }, { 6, 5 } };
// A switch's or key trigger's: mode, type, key trigger's do / key, destination, values, states, velocity, keys 1..8.
constexpr Pairs switchFields { { 17, 7 },  { 6, 6 },   { 18, 9 },  { 19, 8 },  { 0, 0 },   { 2, 2 },   { 3, 3 },   { 4, 4 },   { 5, 5 },
                               { 20, 18 }, { 21, 10 }, { 22, 11 }, { 23, 12 }, { 24, 13 }, { 25, 14 }, { 26, 15 }, { 27, 16 }, { 28, 17 } };
// The riff, element 35; tempo source and tempo share parameter 14.
// clang-format off
constexpr Pairs riffFields { { 0, 257 }, { 1, 260 }, { 2, 262 }, { 3, 263 }, { 4, 264 }, { 5, 265 }, { 6, 266 }, { 7, 267 },
                             { 8, 268 }, { 9, 269 }, { 10, 270 }, { 11, 271 }, { 12, 272 }, { 13, 273 }, { 14, 276 }, { 16, 278 },
                             { 21, 288 }, { 22, 290 }, { 23, 291 }, { 24, 274 }, { 25, 275 } };
// clang-format on
// Global data on the common page, element 3.
constexpr Pairs globalFields { { 3, 16 }, { 9, 22 }, { 10, 24 } };
// Multi FX: per channel (element by parameter) and per aux bus (one element each).
constexpr Pairs channelFxElements { { 0, 13 }, { 2, 17 }, { 4, 19 }, { 3, 23 }, { 5, 25 } };
constexpr Pairs busElements { { 2, 27 }, { 3, 31 }, { 0, 272 }, { 1, 312 }, { 6, 271 }, { 7, 311 } };

std::optional<Field> field (int element, std::optional<int> number)
{
    return number ? std::optional<Field> (Field { element, *number }) : std::nullopt;
}


std::optional<Field> zoneField (const protocol::ParamAddress& a)
{
    switch (a.block)
    {
        case ZONE_BLOCK: return a.sub == 0 ? field (43, lookUp (zoneFields, a.param)) : std::nullopt;
        case VELOCITY_BLOCK: return a.sub == 0 ? field (43, lookUp (velocityFields, a.param)) : std::nullopt;
        case SLIDER_BLOCK:
            if (const auto f = lookUp (sliderFields, a.param))
                return Field { 37, *f + SLIDER_STEP * a.sub };
            return std::nullopt;
        case SWITCH_BLOCK:
            if (const auto f = lookUp (switchFields, a.param))
                return Field { 39, *f + SWITCH_STEP * a.sub };
            return std::nullopt;
        case RIFF_BLOCK: return a.sub == 0 ? field (35, lookUp (riffFields, a.param)) : std::nullopt;
        default: return std::nullopt;
    }
}
}

bool writeCommonField (Bytes& common, bool fullLayout, const Field& f, int value)
{
    if (const auto channel = allocationChannel (f.element, f.number))
    {
        // It reads as its byte plus the extra one: the value goes to the first and the extra is
        // cleared, so that the allocation reads back as sent.
        const long b = allocationByte (fullLayout, *channel);
        return writePlace (common, { b, 8 }, value) && writePlace (common, { b + ALLOCATION_EXTRA, 8 }, 0);
    }
    // Kept where the editor reads it, the fields it only shows included.
    auto place = commonPlace (fullLayout, f.element, f.number, false);
    place.readOnly = false;
    return writePlace (common, place, value);
}

bool writeZoneField (Bytes& zoneBlock, bool fullLayout, const Field& f, int value)
{
    auto place = zonePlace (zoneBlock, walkZone (zoneBlock, 0), fullLayout, f.element, f.number);
    place.readOnly = false;                        // the instrument keeps what the editor can only show
    return writePlace (zoneBlock, place, value);   // false past a short zone's end: the field is not there
}

std::optional<Field> fieldOf (const protocol::ParamAddress& a)
{
    switch (a.level)
    {
        case GLOBAL: return a.block == 0 && a.sub == 0 ? field (3, lookUp (globalFields, a.param)) : std::nullopt;
        case ZONE: return zoneField (a);
        case MULTI_FX:
        {
            // The element names the field; the number is the channel (any for a bus).
            const bool channelRow = a.block == 1 && a.sub >= 0 && a.sub < 16, busRow = a.block == 0 && a.sub == 0;
            const auto element = channelRow ? lookUp (channelFxElements, a.param) : busRow ? lookUp (busElements, a.param) : std::nullopt;
            return element ? std::optional<Field> (Field { *element, channelRow ? a.sub : 0 }) : std::nullopt;
        }
        default: return std::nullopt;
    }
}

long zoneStart (const Bytes& record, int zone)
{
    long start = COMMON_SIZE;
    for (int k = 0; k < zone && start < (long) record.size(); ++k)
        start = std::max (start + 1, walkZone (record, start).end);
    return std::min<long> (start, (long) record.size());
}

namespace
{
/** The zone of an address, when the record holds it. */
std::optional<int> heldZone (const Bytes& record, const protocol::ParamAddress& address)
{
    const int zone = address.unit;
    if (zone < 0 || zone >= std::min (bytes::u8 (record, ZONE_COUNT), MAX_ZONES))
        return std::nullopt;
    return zone;
}

Bytes zoneBlock (const Bytes& record, long start)
{
    return bytes::slice (record, start, std::max<long> (0, walkZone (record, start).end - start));
}
}

bool applyToRecord (Bytes& record, const protocol::ParamAddress& address, int value)
{
    const auto f = fieldOf (address);
    if (! f || (int) record.size() < COMMON_SIZE)
        return false;
    if (isCommonElement (f->element))
        return writeCommonField (record, true, *f, value);

    const auto zone = heldZone (record, address);
    if (! zone)
        return false;
    const long start = zoneStart (record, *zone);
    auto block = zoneBlock (record, start);
    if (switchesEntry (block, true, f->element, f->number, value))
    {
        // A controller switched on or off: the entry grows or shrinks, and every later byte moves.
        const auto oldSize = (long) block.size();
        switchEntry (block, true, f->element, f->number, value);
        record.erase (record.begin() + start, record.begin() + start + oldSize);
        record.insert (record.begin() + start, block.begin(), block.end());
        return true;
    }
    if (! writeZoneField (block, true, *f, value))
        return false;
    std::copy (block.begin(), block.end(), record.begin() + start);
    return true;
}

std::optional<int> readFromRecord (const Bytes& record, const protocol::ParamAddress& address)
{
    const auto f = fieldOf (address);
    if (! f || (int) record.size() < COMMON_SIZE)
        return std::nullopt;
    if (isCommonElement (f->element))
        return readCommon (record, true, f->element, f->number);
    const auto zone = heldZone (record, address);
    if (! zone)
        return std::nullopt;
    const auto block = zoneBlock (record, zoneStart (record, *zone));
    const auto place = zonePlace (block, walkZone (block, 0), true, f->element, f->number);
    return holdsPlace (block, place) ? std::optional<int> (readPlace (block, place)) : std::nullopt;
}

std::optional<ZoneArpeggiator> zoneArpeggiator (const Bytes& record, int zone)
{
    if (zone < 0 || zone >= std::min (bytes::u8 (record, ZONE_COUNT), MAX_ZONES) || (int) record.size() < COMMON_SIZE)
        return std::nullopt;
    const auto layout = walkZone (record, zoneStart (record, zone));
    return ZoneArpeggiator { layout.text, bytes::slice (record, layout.text, layout.block44 - layout.text) };
}

bool duplicateZone (Bytes& record, int zone)
{
    const int count = bytes::u8 (record, ZONE_COUNT);
    if (zone < 0 || zone >= count || count >= MAX_ZONES || (int) record.size() < MIN_WALK_SIZE)
        return false;
    const long start = zoneStart (record, zone), end = zoneStart (record, zone + 1);
    const Bytes copy (record.begin() + start, record.begin() + end);
    record.insert (record.begin() + end, copy.begin(), copy.end());
    record[ZONE_COUNT] = (uint8_t) (count + 1);
    return true;
}

bool deleteZone (Bytes& record, int zone)
{
    const int count = bytes::u8 (record, ZONE_COUNT);
    if (zone < 0 || zone >= count || count <= 1 || (int) record.size() < MIN_WALK_SIZE)
        return false;
    const long start = zoneStart (record, zone), end = zoneStart (record, zone + 1);
    record.erase (record.begin() + start, record.begin() + end);
    record[ZONE_COUNT] = (uint8_t) (count - 1);
    return true;
}
}
