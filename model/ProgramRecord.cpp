/*
 * Reads and writes a program record held as raw bytes. A table ties each editor Field to its
 * offset, width, sign and bit range, and getField and setField read or patch that spot in place.
 * After the common block come up to 32 fixed-size layer blocks, then a controller name list, then
 * an assignment list. Each list's offset is worked out from the layer count and the sizes of the
 * lists before it, so every list call finds its position again from the current bytes. The drawbar
 * functions read and write the value byte of assignment entries whose controller byte is one of
 * the nine drawbar controllers.
 */
#include "model/ProgramRecord.h"

#include <algorithm>

namespace program
{
namespace
{
using F = Field;

// One row of the layout table. Several rows can share a byte, each owning a different bit range.
struct Entry
{
    Field field;
    FieldLayout layout;
};

// clang-format off
const Entry fields[] = {
    { F::category, { 30, 8, false } },       { F::subCategory, { 31, 8, false } },
    { F::song, { 32, 16, false } },          { F::layerCount, { 60, 8, false } },
    { F::monophonic, { 61, 8, false, 0, 1 } }, { F::portamento, { 61, 8, false, 1, 1 } },
    { F::globals, { 61, 8, false, 2, 1 } },  { F::attack, { 61, 8, false, 3, 1 } },
    { F::legatoPlay, { 61, 8, false, 4, 1 } }, { F::monoSampleXfade, { 61, 8, false, 5, 1 } },
    { F::pitchBendUp, { 62, 8, true } },     { F::rate, { 63, 8, false } },
    { F::drumRemap, { 65, 8, false } },      { F::pitchBendDown, { 78, 8, true } },
    { F::outGain, { 80, 8, true } },         { F::outPanMode, { 82, 8, false } },
    { F::outPan, { 83, 8, true } },
    { F::insertOutput, { 108, 8, false, 0, 1 } }, { F::aux1Type, { 108, 8, false, 1, 1 } },
    { F::aux2Type, { 108, 8, false, 2, 1 } }, { F::insertChain, { 109, 16, false } },
    { F::aux1Send, { 111, 8, false, 0, 7 } }, { F::aux1PrePost, { 111, 8, false, 7, 1 } },
    { F::aux2Send, { 112, 8, false, 0, 7 } }, { F::aux2PrePost, { 112, 8, false, 7, 1 } },
    { F::aux1Mod, { 115, 8, false } },       { F::aux2Mod, { 116, 8, false } },
    { F::aux1Output, { 120, 8, false, 0, 1 } }, { F::aux1Chain, { 121, 16, false } },
    { F::aux2Output, { 132, 8, false, 0, 1 } }, { F::aux2Chain, { 133, 16, false } },
    { F::kind, { 157, 8, false } },
};
// clang-format on

int entrySize (const Bytes& record, int position)
{
    // A name list entry has an 8-byte head whose byte 7 is the text length, so the entry spans the
    // head plus that many bytes: a length of 5 gives 13.
    return 8 + bytes::u8 (record, position + 7);
}
}

const FieldLayout& fieldLayout (Field field)
{
    // Linear search over the table. Every Field enumerator has a row, so the fallback to the first
    // row only serves a value outside the enumeration.
    for (const auto& e : fields)
        if (e.field == field)
            return e.layout;
    return fields[0].layout;
}

int getField (const Bytes& record, Field field)
{
    const auto& s = fieldLayout (field);
    // Width is tested before the bit range; no 16-bit row in the table has a bit range.
    if (s.width == 16)
        return bytes::u16 (record, s.offset);
    if (s.bitCount > 0)
        return (bytes::u8 (record, s.offset) >> s.bit) & ((1 << s.bitCount) - 1);
    // Whole bytes are read as signed only where the row says so, as for pitchBendUp,
    // pitchBendDown, outGain and outPan.
    return s.isSigned ? bytes::s8 (record, s.offset) : bytes::u8 (record, s.offset);
}

void setField (Bytes& record, Field field, int value)
{
    const auto& s = fieldLayout (field);
    if (s.width == 16)
    {
        bytes::put16 (record, s.offset, value);
        return;
    }
    if (s.bitCount > 0)
    {
        // For bit 7 and one bit the mask is 0x80. The read-modify-write keeps the byte's other
        // bits and drops any bits of value beyond bitCount, so writing 3 to a one-bit field at bit
        // 7 stores 1.
        const int mask = ((1 << s.bitCount) - 1) << s.bit;
        bytes::put8 (record, s.offset, (bytes::u8 (record, s.offset) & ~mask) | ((value << s.bit) & mask));
        return;
    }
    bytes::put8 (record, s.offset, value);
}

int layerCount (const Bytes& record)
{
    // A stored count above MAX_LAYERS is capped, so the list offsets derived from it never assume
    // more than 32 blocks.
    return std::min (bytes::u8 (record, LAYER_COUNT), MAX_LAYERS);
}

int layerOffset (int layerIndex)
{
    // Blocks lie back to back after the common area: layer 2 starts at 249 + 318 * 2 = 885.
    return LAYERS_START + LAYER_SIZE * layerIndex;
}

int nameListOffset (const Bytes& record)
{
    // With 3 layers the name list starts at layerOffset(3) + 1 = 1204. With 32 it starts at 10425,
    // right after the last block.
    const int n = layerCount (record);
    // The layer list ends with one 0x00, except when it is full.
    return n < MAX_LAYERS ? layerOffset (n) + 1 : layerOffset (MAX_LAYERS);
}

int nameListSize (const Bytes& record)
{
    const int a = nameListOffset (record);
    const int count = bytes::u8 (record, a + 3);
    // The list has a 4-byte head with the entry count in byte 3. Each entry adds 8 plus its text
    // length, so two entries of lengths 5 and 0 give 4 + 13 + 8 = 25. The loop stops once the next
    // entry would start at or past the record's end.
    int size = 4;
    for (int i = 0; i < count && a + size < (int) record.size(); ++i)
        size += entrySize (record, a + size);
    return size;
}

int assignmentListOffset (const Bytes& record)
{
    // The assignment list follows the name list directly, so its position moves whenever the layer
    // count or the name list size changes.
    return nameListOffset (record) + nameListSize (record);
}

int assignmentListSize (const Bytes& record)
{
    // A 4-byte head holds a 16-bit entry count at bytes 2..3, followed by 4 bytes per entry: 10
    // entries take 44 bytes.
    return 4 + 4 * bytes::u16 (record, assignmentListOffset (record) + 2);
}

std::vector<ControllerName> controllerNames (const Bytes& record)
{
    std::vector<ControllerName> names;
    const int a = nameListOffset (record);
    const int count = bytes::u8 (record, a + 3);
    int p = a + 4;

    // Each entry's 8-byte head must lie inside the record. Head byte 3 gives the number and bytes
    // 4..5 a signed 16-bit value.
    for (int i = 0; i < count && bytes::inside (record, p, 8); ++i)
    {
        const int length = bytes::u8 (record, p + 7);
        std::string text;
        for (int k = 0; k < length && bytes::inside (record, p + 8 + k); ++k)
        {
            const int c = bytes::u8 (record, p + 8 + k);
            // A NUL ends the text early, yet the step to the next entry still uses the full stored
            // length.
            if (c == 0)
                break;
            text += (char) c;
        }
        names.push_back ({ bytes::u8 (record, p + 3), bytes::s16 (record, p + 4), text });
        p += 8 + length;
    }
    return names;
}

std::vector<Assignment> assignments (const Bytes& record)
{
    std::vector<Assignment> list;
    const int b = assignmentListOffset (record);
    const int count = bytes::u16 (record, b + 2);

    // Entries are read in stored order, four signed bytes each, until the declared count is
    // reached or an entry would run past the record.
    for (int i = 0, p = b + 4; i < count && bytes::inside (record, p, 4); ++i, p += 4)
        list.push_back ({ bytes::s8 (record, p), bytes::s8 (record, p + 1), bytes::s8 (record, p + 2), bytes::s8 (record, p + 3) });
    return list;
}

std::array<int, DRAWBAR_COUNT> drawbarRegistration (const Bytes& record)
{
    std::array<int, DRAWBAR_COUNT> values {};
    std::array<bool, DRAWBAR_COUNT> found {};
    // The signed bytes are masked back to 0..255 before matching. A value byte 0xC8 reads -56,
    // becomes 200 and is returned as 127.
    for (const auto& entry : assignments (record))
    {
        // Controller and value are unsigned bytes; 0 and numbers above 127 name no controller.
        const int controller = entry.controller & 0xFF, value = std::min (127, entry.value & 0xFF);
        for (size_t d = 0; d < DRAWBAR_COUNT; ++d)
            if (controller == DRAWBAR_CONTROLLERS[d] && ! found[d])
            {
                found[d] = true;   // the first entry for a controller wins
                values[d] = value;
            }
    }
    return values;
}

bool setDrawbarRegistration (Bytes& record, const std::array<int, DRAWBAR_COUNT>& values)
{
    // Walks the same entries in the same order as drawbarRegistration and compares the unsigned
    // controller byte, so the first entry for each drawbar is the one rewritten.
    const int b = assignmentListOffset (record);
    const int count = bytes::u16 (record, b + 2);
    std::array<bool, DRAWBAR_COUNT> written {};
    bool changed = false;
    for (int i = 0, p = b + 4; i < count && bytes::inside (record, p, 4); ++i, p += 4)
        for (size_t d = 0; d < DRAWBAR_COUNT; ++d)
            if (bytes::u8 (record, p + 3) == DRAWBAR_CONTROLLERS[d] && ! written[d])
            {
                written[d] = true;   // the entry drawbarRegistration reads
                // Clamped to 0..127, the range drawbarRegistration returns, so a written value
                // reads back unchanged: 150 is stored as 127.
                const auto value = (uint8_t) std::clamp (values[d], 0, 127);
                // Tracks whether any byte really differs, so writing a registration equal to the
                // stored one returns false.
                changed = changed || record[(size_t) p + 2] != value;
                record[(size_t) p + 2] = value;
            }
    return changed;
}

bool isDrawbarController (int controller)
{
    return std::find (std::begin (DRAWBAR_CONTROLLERS), std::end (DRAWBAR_CONTROLLERS), controller) != std::end (DRAWBAR_CONTROLLERS);
}

std::string layer::ownName (const Bytes& block)
{
    // The 20 raw bytes are compared before any printable conversion, so only the exact placeholder
    // or an empty or all-space slice counts as unnamed.
    const auto raw = bytes::slice (block, NAME, 20);
    const std::string text (raw.begin(), raw.end());
    if (text == UNNAMED || text.find_first_not_of (' ') == std::string::npos)
        return {};
    return bytes::printable (block, NAME, 20);
}
}
