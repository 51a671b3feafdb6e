#pragma once

#include "model/Bytes.h"

#include <optional>

/** The layout of a multi record and of its zone blocks. */
namespace multi
{
constexpr int NAME_PART_START = 23, NAME_PART_SIZE = 45;
/** The fixed mark between the name and the name part: every record has it, no block carries it. */
constexpr uint8_t MARK[] = { 'Z', 'K', '5' };
constexpr int MAIN_PART_START = 68, MAIN_PART_SIZE = 394;
constexpr int SHORT_MAIN_PART_START = 50, SHORT_MAIN_PART_SIZE = 319;
constexpr int COMMON_SIZE = 462;
constexpr int ZONE_COUNT = 67, SHORT_ZONE_COUNT = 49;
constexpr int MAX_ZONES = 16;
constexpr int MIN_WALK_SIZE = 1000;

/** Where the parts of one zone block lie, found by walking it from its start. */
struct ZoneLayout
{
    long start = 0, end = 0;
    long list1 = 0, list1Count = 0, list1First = 0;
    long list2 = 0, list2Count = 0, list2First = 0;
    long text = 0, block44 = 0, block8 = 0, entryList = 0;
};

/** A zone's text block (its arpeggiator data) holds length-prefixed texts after its fixed fields
    when this byte is 1, and no step sequence then. */
constexpr int TEXT_FIELDS_FLAG = 42;
inline bool textHoldsSteps (const Bytes& textBlock)
{
    return bytes::u8 (textBlock, TEXT_FIELDS_FLAG) != 1;
}

/** Walks a zone that begins at start; positions may lie past the data when
    its counts say so (reads there give 0). Huge counts stop at the data's end. */
ZoneLayout walkZone (const Bytes& data, long start);

/** Where a value of an address lives: position, width in bits and signedness. */
struct FieldPlace
{
    long position = -1;
    int width = 8;
    bool isSigned = false;
    bool readOnly = false;
};

int readPlace (const Bytes& data, const FieldPlace& place);
/** Whether the data has the whole field: a place past its end (a short zone's) reads 0 and takes no value. */
bool holdsPlace (const Bytes& data, const FieldPlace& place);
/** Writes the value in the field's width, so that it reads back as written (a 16-bit
    field written as one byte would put the value into its high byte). False, and
    nothing written, for a read-only field or one the data does not hold. */
bool writePlace (Bytes& data, const FieldPlace& place, int value);

/** The number an element's parameter number stands for in the common part. */
int raisedNumber (int element, int number, bool forWrite);

/** The common-part field of an element code and number; position -1 when none. */
FieldPlace commonPlace (bool fullLayout, int element, int number, bool forWrite);

/** A channel's FX allocation (element 13, numbers 3000 + i raised) reads as its byte plus the
    byte this far after it, when its byte is above 0. */
constexpr int ALLOCATION_EXTRA = 16;
/** The channel whose FX allocation a common field is; nothing for any other field. */
std::optional<int> allocationChannel (int element, int number);
/** Where channel i's FX allocation byte lies in the common part. */
inline long allocationByte (bool fullLayout, int channel)
{
    return (fullLayout ? MAIN_PART_START : SHORT_MAIN_PART_START) + 2 + channel;
}
/** The value of a common field in a common part of either layout; 0 for none. */
int readCommon (const Bytes& common, bool fullLayout, int element, int number);

/** Elements served by the common part. */
bool isCommonElement (int element);
/** Common elements that name their field by themselves; their parameter number picks no other field. */
bool isSingleFieldElement (int element);
/** Elements served by the addressed zone. */
bool isZoneElement (int element);

/** A zone field. */
FieldPlace zonePlace (const Bytes& zone, const ZoneLayout& layout, bool fullLayout, int element, int number);

/** True when a value written to a zone field changes the zone's structure: the field is the byte
    that marks a controller entry empty (0xFF) and the value switches the entry on or off. */
bool switchesEntry (const Bytes& zone, bool fullLayout, int element, int number, int value);
/** Switches the entry as the instrument does: an entry switched on grows to its full size (the new
    bytes 0) with the value as its mode; one switched off keeps only its empty marker's bytes. */
void switchEntry (Bytes& zone, bool fullLayout, int element, int number, int value);
}
