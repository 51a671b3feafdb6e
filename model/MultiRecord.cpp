/*
 * Locates and edits the fields of a multi record. walkZone steps through one zone block to find
 * where its two controller lists, typed entries, text block and trailing blocks begin. commonPlace
 * and zonePlace turn an element code and parameter number into a FieldPlace: a position, width,
 * signedness and read-only flag. zonePlace gives positions relative to the zone's start, so
 * callers pass a zone block sliced to begin at 0. readPlace and writePlace then use the place, and
 * entryShape and switchEntry grow or shrink one list entry when its empty marker changes.
 */
#include "model/MultiRecord.h"

#include <algorithm>
#include <initializer_list>

namespace multi
{
using bytes::s16;
using bytes::s32;
using bytes::s8;
using bytes::u16;
using bytes::u8;

namespace
{
// The text block takes one of two forms, chosen by its flag byte. Flag 1: a fixed head, then
// length-prefixed texts, each adding its own overhead to its length byte. Any other flag: four
// texts, each with a flag byte; a positive flag means a 16-bit length follows, and a negative
// length counts as 0. Three bytes separate the texts, with none after the last.
long textBlockEnd (const Bytes& d, long t)
{
    if (u8 (d, t + TEXT_FIELDS_FLAG) == 1)
    {
        long p = t + 52;
        p += 6 + u8 (d, p);
        p += 6 + u8 (d, p);
        p += 4 + u8 (d, p);
        p += 6;
        p += 4 + u8 (d, p);
        return p - 8;
    }

    long p = t + 49;
    for (int text = 0; text < 4; ++text)
    {
        const int flag = s8 (d, p);
        p += 3;
        if (flag > 0)
            p += std::max (0, s16 (d, p - 1));
        if (text < 3)
            p += 3;
    }
    return p;
}

/** Skips count entries; sizes depend on a marker byte. Stops at the data's end. */
long skipEntries (const Bytes& d, long p, long count, int markerOffset, long emptySize, long fullSize)
{
    // Checking p against the data's size stops a corrupt or huge count from walking far past the
    // data.
    for (long i = 0; i < count && p < (long) d.size(); ++i)
        p += u8 (d, p + markerOffset) == 0xFF ? emptySize : fullSize;
    return p;
}
}

ZoneLayout walkZone (const Bytes& d, long s)
{
    ZoneLayout z;
    z.start = s;
    long p = s + 35;

    z.list1 = p;
    // A negative 32-bit count is treated as no entries.
    z.list1Count = std::max<long> (0, s32 (d, p + 5));
    z.list1First = p + 8;
    p = skipEntries (d, z.list1First, z.list1Count, 3, 3, 53);

    z.list2 = p;
    z.list2Count = std::max<long> (0, s32 (d, p + 5));
    z.list2First = p + 8;
    p = skipEntries (d, z.list2First, z.list2Count, 4, 4, 157);

    // Eight typed entries follow the lists: each takes 6 bytes plus a size chosen by its type. A
    // type outside 0..4 adds nothing.
    static const int typedSizes[] = { 4, 6, 15, 33, 3 };
    for (int entry = 0; entry < 8; ++entry)
    {
        const int32_t type = s32 (d, p + 3);
        p += 6 + (type >= 0 && type <= 4 ? typedSizes[type] : 0);
    }
    p += 4;

    z.text = p;
    p = textBlockEnd (d, p);
    z.block44 = p;
    z.block8 = p + 44;
    z.entryList = p + 52;
    // The entry list starts with a 16-bit count, then 4 bytes per entry after a 4-byte head. A
    // count of 3 puts end at entryList + 16.
    z.end = z.entryList + 4 + 4L * u16 (d, z.entryList);
    return z;
}

int readPlace (const Bytes& d, const FieldPlace& place)
{
    // Any width other than 32 or 16 reads one byte; 32-bit fields are always read signed.
    switch (place.width)
    {
        case 32: return s32 (d, place.position);
        case 16: return place.isSigned ? s16 (d, place.position) : u16 (d, place.position);
        default: return place.isSigned ? s8 (d, place.position) : u8 (d, place.position);
    }
}

bool holdsPlace (const Bytes& d, const FieldPlace& place)
{
    // The default position of -1, used for "no field", fails here, so such a place is never read
    // or written.
    return place.position >= 0 && place.position + place.width / 8 <= (long) d.size();
}

bool writePlace (Bytes& d, const FieldPlace& place, int value)
{
    if (place.readOnly || ! holdsPlace (d, place))
        return false;
    if (place.width == 32)
        bytes::put32 (d, place.position, value);
    else if (place.width == 16)
        bytes::put16 (d, place.position, value);
    else
        bytes::put8 (d, place.position, value & 0xFF);
    return true;
}

//==============================================================================
bool isOneOf (int e, std::initializer_list<int> codes)
{
    return std::find (codes.begin(), codes.end(), e) != codes.end();
}

bool isSingleFieldElement (int e)
{
    return isOneOf (e, { 3, 27, 29, 31, 33, 271, 272, 311, 312 });
}

bool isCommonElement (int e)
{
    return isSingleFieldElement (e) || isOneOf (e, { 13, 15, 17, 19, 21, 23, 25, 46 });
}

bool isZoneElement (int e)
{
    return isOneOf (e, { 4, 35, 37, 7, 70, 441, 39, 41, 111, 43, 470 });
}

// The channel tables are told apart by adding a base to the number. Element 17, number 5, becomes
// 3305. For writes, elements 19 and 25 keep their own number, so only a number already in a raised
// range finds a place.
int raisedNumber (int element, int number, bool forWrite)
{
    switch (element)
    {
        case 13: return number + 3000;
        case 17: return number + 3300;
        case 23: return number + 3400;
        case 19: return forWrite ? number : number + 3100;
        case 25: return forWrite ? number : number + 3200;
        default: return number;
    }
}

FieldPlace commonPlace (bool full, int element, int number, bool forWrite)
{
    // Each field has one position in the full layout and one in the short layout; at picks the
    // position by the layout flag.
    auto at = [full] (long set, long clear, int width, bool isSigned, bool readOnly = false) {
        return FieldPlace { full ? set : clear, width, isSigned, readOnly };
    };

    // Elements that name one field by themselves.
    switch (element)
    {
        // Element 3's positions are the same in both layouts.
        case 3:
            if (number == 16)
                return { 39, 8, false };
            if (number == 22)
                return { 46, 8, false };
            if (number == 24)
                return { 48, 8, false };
            return {};
        case 272: return at (294, 212, 16, true);
        case 312: return at (296, 214, 16, true);
        case 27: return at (301, 217, 8, false);
        case 31: return at (303, 219, 8, false);
        case 29: return at (307, 221, 8, false);
        case 33: return at (309, 223, 8, false);
        case 271: return at (312, 224, 8, false);
        case 311: return at (313, 225, 8, false);
        default: number = raisedNumber (element, number, forWrite); break;
    }

    // A raised number splits into a table base and an index. 3305 gives group 3300 and i = 5,
    // which is the 16-bit signed place 102 + 10 = 112 (full) or 94 (short). Only indexes below 16
    // are table entries.
    const int i = number % 100;
    const int group = number - i;
    if (i < 16)
    {
        switch (group)
        {
            case 3000: return at (68 + i, 50 + i, 8, false, true);   // read through its own rule below
            case 3100: return at (199 + 2 * i, 181 + 2 * i, 8, false, true);
            case 3200: return at (231 + 2 * i, 213 + 2 * i, 8, false, true);
            case 3300: return at (102 + 2 * i, 84 + 2 * i, 16, true);
            case 3400: return at (134 + 2 * i, 116 + 2 * i, 16, true);
            default: break;
        }
    }

    // These raised numbers are other names for the places of the single-field elements above. For
    // example, 3162 has i = 62, so it skips the tables and lands on element 272's place.
    switch (number)
    {
        case 3162: return at (294, 212, 16, true);
        case 3164: return at (296, 214, 16, true);
        case 3167: return at (301, 217, 8, false);
        case 3171: return at (307, 221, 8, false);
        case 3173: return at (309, 223, 8, false);
        case 3174: return at (312, 224, 8, false);
        case 3175: return at (313, 225, 8, false);
        default: return {};
    }
}

std::optional<int> allocationChannel (int element, int number)
{
    const int raised = raisedNumber (element, number, false);
    // Only raised numbers 3000..3015 are allocations. Element 13 with number 4 gives 3004, which
    // is channel 4.
    if (isSingleFieldElement (element) || raised < 3000 || raised >= 3016)
        return std::nullopt;
    return raised - 3000;
}

int readCommon (const Bytes& common, bool full, int element, int number)
{
    if (const auto channel = allocationChannel (element, number))
    {
        const long b = allocationByte (full, *channel);
        const int allocation = u8 (common, b);
        // A zero allocation byte reads 0 whatever its extra byte holds. Byte 2 with extra 3 reads
        // 5.
        return allocation > 0 ? allocation + u8 (common, b + ALLOCATION_EXTRA) : 0;
    }
    const auto place = commonPlace (full, element, number, false);
    return place.position < 0 ? 0 : readPlace (common, place);
}

//==============================================================================
namespace
{
FieldPlace place (long position, int width, bool isSigned, bool readOnly = false)
{
    return { position, width, isSigned, readOnly };
}

FieldPlace element43 (const ZoneLayout& z, int number)
{
    // e is the position just after the start of block8, relative to the zone start. Fields 26, 28,
    // 93 and 95 follow it and so move with the list sizes; the other fields sit at fixed offsets
    // in the zone head.
    const long e = z.block8 - z.start + 1;
    switch (number)
    {
        case 2: return place (2, 8, true);
        case 3: return place (3, 8, false);
        case 4: return place (5, 8, true);
        case 5: return place (6, 8, true, true);
        case 11: return place (11, 16, true);
        case 12: return place (13, 8, false);
        case 13: return place (14, 8, true);
        case 14: return place (15, 8, true);
        case 17: return place (18, 8, false);
        case 18: return place (19, 8, false);
        case 19: return place (20, 8, true);
        case 21: return place (21, 16, true);
        case 22: return place (23, 8, true);
        case 26: return place (e + 11, 8, true);
        case 28: return place (e + 15, 8, true);
        case 31: return place (27, 16, true);
        case 33: return place (29, 16, true);
        case 34:
        case 35:
        case 36:
        case 37:
        // Numbers 34..38 map to the bytes 31..35.
        case 38: return place (number - 3, 8, false);
        case 93: return place (e, 16, true);
        case 95: return place (e + 1, 8, true, true);
        default: return {};
    }
}

FieldPlace element35 (const ZoneLayout& z, int number)
{
    // Riff positions are relative to block44; numbers 262..271 map to m + 7 .. m + 16.
    const long m = z.block44 - z.start;
    if (number >= 262 && number <= 271)
        return place (m + number - 255, 8, true);
    switch (number)
    {
        case 257: return place (m + 1, 8, true);
        case 272:
        case 274: return place (m + 17, 8, true);
        case 273:
        case 275: return place (m + 18, 8, true);
        case 278: return place (m + 23, 8, true);
        case 288: return place (m + 33, 8, true);
        case 260: return place (m + 3, 32, true);
        case 281: return place (m + 27, 32, true);
        case 285: return place (m + 31, 32, true);
        case 276: return place (m + 19, 16, true);
        case 290: return place (m + 34, 16, true);
        case 291: return place (m + 36, 16, true);
        default: return {};
    }
}

FieldPlace firstListEntry (const Bytes& d, const ZoneLayout& z, int number)
{
    // The number holds the entry index in its tens and the field in its units. Number 23 means
    // entry 2, field 3: the 16-bit place at entry + 16.
    const long e = number / 10, f = number % 10;
    if (e >= z.list1Count)
        return {};
    long p = z.list1First;
    for (long i = 0; i < e && p < (long) d.size(); ++i)
        p += u8 (d, p + 3) == 0xFF ? 3 : 53;
    // The walk uses whole-record positions from the layout; subtracting start makes the place
    // relative to the zone block.
    p -= z.start;
    switch (f)
    {
        case 0: return place (p + 4, 16, true);
        case 2: return place (p + 14, 16, true);
        case 3: return place (p + 16, 16, true);
        case 4: return place (p + 21, 8, true);
        case 5: return place (p + 23, 8, true);
        case 6: return place (p + 18, 8, true);
        case 7: return place (p + 3, 8, true);
        default: return {};
    }
}

FieldPlace secondListEntry (const Bytes& d, const ZoneLayout& z, bool full, int number)
{
    // The number here holds the entry index in its hundreds. Short-layout entries are 4 bytes
    // smaller, so fields from offset 33 on move back by 4. Fields 2 and 3 are 16-bit in the full
    // layout but adjacent single bytes in the short one. In the full layout, 112 means entry 1,
    // field 12, at p + 48.
    const long e = number / 100, f = number % 100;
    if (e >= z.list2Count)
        return {};
    long p = z.list2First;
    for (long i = 0; i < e && p < (long) d.size(); ++i)
        p += u8 (d, p + 4) == 0xFF ? 4 : (full ? 157 : 153);
    p -= z.start;
    const long shift = full ? 0 : 4;
    if (f >= 10 && f <= 17)
        return place (p + 46 - shift + f - 10, 8, true);
    switch (f)
    {
        case 0: return place (p + 5, 16, true);
        case 2: return full ? place (p + 25, 16, true) : place (p + 25, 8, true);
        case 3: return full ? place (p + 27, 16, true) : place (p + 26, 8, true);
        case 4: return place (p + 33 - shift, 8, true);
        case 5: return place (p + 35 - shift, 8, true);
        case 6: return place (p + 3, 8, true);
        case 7: return place (p + 4, 8, true);
        case 18: return place (p + 45 - shift, 8, true);
        case 19: return place (p + 54 - shift, 8, true);
        default: return {};
    }
}

FieldPlace element470 (const ZoneLayout& z, int number)
{
    // Every place here is read-only and relative to the text block's start.
    const long t = z.text - z.start;
    // clang-format off
    static const std::pair<int, int> unsignedBytes[] = {
        { 1, 13 }, { 2, 15 }, { 3, 37 }, { 4, 39 }, { 5, 5 }, { 6, 4 }, { 7, 7 }, { 8, 23 }, { 11, 8 }, { 12, 21 },
        { 13, 22 }, { 14, 26 }, { 15, 45 }, { 16, 6 }, { 19, 18 }, { 20, 19 }, { 21, 11 } };
    // clang-format on
    for (const auto& [n, offset] : unsignedBytes)
        if (n == number)
            return place (t + offset, 8, false, true);
    if (number == 9)
        return place (t + 41, 8, true, true);
    if (number == 17)
        return place (t + 16, 16, false, true);
    return {};
}
}

FieldPlace zonePlace (const Bytes& d, const ZoneLayout& z, bool full, int element, int number)
{
    switch (element)
    {
        case 43: return element43 (z, number);
        case 35: return element35 (z, number);
        case 37:
        case 7:
        case 70:
        case 441: return firstListEntry (d, z, number);
        case 39:
        case 41:
        case 111: return secondListEntry (d, z, full, number);
        case 470: return element470 (z, number);
        default: return {};
    }
}
}

namespace multi
{
namespace
{
/** The entry a marker field belongs to: where it starts, where its marker is, and its two sizes. */
struct EntryShape
{
    // An entry of -1 means the number names no marker field or no entry the zone holds.
    long entry = -1;
    int marker = 0;
    long emptySize = 0, fullSize = 0;
};

EntryShape entryShape (const Bytes& zone, bool fullLayout, int element, int number)
{
    const bool firstList = element == 37 || element == 7 || element == 70 || element == 441;
    const bool secondList = element == 39 || element == 41 || element == 111;
    const int step = firstList ? 10 : 100;
    // Only field 7 of an entry, its marker byte, can switch the entry.
    if ((! firstList && ! secondList) || number % step != 7)
        return {};
    const auto layout = walkZone (zone, 0);
    EntryShape shape;
    shape.marker = firstList ? 3 : 4;
    shape.emptySize = firstList ? 3 : 4;
    shape.fullSize = firstList ? 53 : (fullLayout ? 157 : 153);
    const long index = number / step;
    if (index >= (firstList ? layout.list1Count : layout.list2Count))
        return {};
    long p = firstList ? layout.list1First : layout.list2First;
    for (long i = 0; i < index && p < (long) zone.size(); ++i)
        p += u8 (zone, p + shape.marker) == 0xFF ? shape.emptySize : shape.fullSize;
    // This rejects an entry whose marker byte lies past the zone's data.
    if (p + shape.marker >= (long) zone.size())
        return {};
    shape.entry = p;
    return shape;
}
}

bool switchesEntry (const Bytes& zone, bool fullLayout, int element, int number, int value)
{
    const auto shape = entryShape (zone, fullLayout, element, number);
    // The result is true when the marker is 0xFF and the value is not -1 (switching on), or when
    // the marker is set and the value is -1 (switching off). Writing the state the entry already
    // has changes nothing.
    return shape.entry >= 0 && (u8 (zone, shape.entry + shape.marker) == 0xFF) != (value == -1);
}

void switchEntry (Bytes& zone, bool fullLayout, int element, int number, int value)
{
    if (! switchesEntry (zone, fullLayout, element, number, value))
        return;
    const auto shape = entryShape (zone, fullLayout, element, number);
    // The bytes of the empty form are kept, and the change happens right after them. Switching a
    // first-list entry on inserts 53 - 3 = 50 zero bytes; switching it off erases them, clamped to
    // the data's end.
    const auto at = zone.begin() + shape.entry + shape.emptySize;
    if (value == -1)
        zone.erase (at, zone.begin() + std::min<long> ((long) zone.size(), shape.entry + shape.fullSize));
    else
        zone.insert (at, (size_t) (shape.fullSize - shape.emptySize), 0);
    // The marker takes the value's low byte, so switching off stores 0xFF.
    zone[(size_t) (shape.entry + shape.marker)] = (uint8_t) (value & 0xFF);
}
}
