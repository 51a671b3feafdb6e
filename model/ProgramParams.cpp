#include "model/ProgramParams.h"
#include "model/ProgramRecord.h"

namespace program::param
{
namespace
{
using F = Field;

/** How a control's value goes into its field: as the field's own value, or inside the whole
    byte it shares with other fields (the instrument takes the byte). */
enum class Send
{
    VALUE,
    WHOLE_BYTE
};

/** A level 1 address and the common field it edits; its place is the record's field table's. */
struct CommonEntry
{
    int block, sub, param;
    Field field;
    Send send = Send::VALUE;
};

constexpr auto BYTE = Send::WHOLE_BYTE;
// clang-format off
const CommonEntry commonEntries[] = {
    { 0, 0, 0, F::category }, { 0, 0, 1, F::subCategory }, { 0, 0, 2, F::song },
    { 1, 0, 2, F::globals, BYTE }, { 1, 0, 24, F::monophonic, BYTE }, { 1, 0, 25, F::portamento, BYTE },
    { 1, 0, 26, F::attack, BYTE }, { 1, 0, 27, F::legatoPlay, BYTE }, { 1, 0, 28, F::monoSampleXfade, BYTE },
    { 1, 0, 3, F::pitchBendUp }, { 1, 0, 4, F::rate }, { 1, 0, 6, F::drumRemap }, { 1, 0, 19, F::pitchBendDown },
    { 1, 0, 20, F::outGain }, { 1, 0, 21, F::outPanMode }, { 1, 0, 22, F::outPan },
    { 5, 0, 0, F::insertOutput, BYTE },   // the FX flags: insert output, aux 1 and aux 2 type by the control's role
    { 5, 0, 1, F::insertChain },
    { 5, 0, 2, F::aux1Send, BYTE }, { 5, 0, 3, F::aux2Send, BYTE },   // level and pre/post by role
    { 5, 0, 6, F::aux1Mod },
    { 5, 1, 0, F::aux1Output }, { 5, 1, 1, F::aux1Chain },
    { 5, 2, 0, F::aux2Output }, { 5, 2, 1, F::aux2Chain },
};
// clang-format on

/** A level 2 address and its place in a layer block (the layer is the address's unit). */
struct LayerEntry
{
    int block, sub, param;
    Place place;
};

// clang-format off
const LayerEntry layerEntries[] = {
    { 1, 0, 3, { 0, layer::ZONE_LOW, 8, false } },
    { 1, 0, 4, { 0, layer::ZONE_HIGH, 8, false } },
    { 10, 0, 7, { 0, layer::KEYMAP2, 16, false } },
    { 10, 0, 10, { 0, layer::KEYMAP1, 16, false } },
    { 11, 0, 1, { 0, layer::LEVEL, 8, true } },
};
// clang-format on

const CommonEntry* commonEntryOf (const protocol::ParamAddress& a)
{
    if (a.level != 1 || a.unit != 0)
        return nullptr;
    for (const auto& e : commonEntries)
        if (e.block == a.block && e.sub == a.sub && e.param == a.param)
            return &e;
    return nullptr;
}

const LayerEntry* layerEntryOf (const protocol::ParamAddress& a)
{
    if (a.level != 2 || a.unit < 0 || a.unit >= MAX_LAYERS)
        return nullptr;
    for (const auto& e : layerEntries)
        if (e.block == a.block && e.sub == a.sub && e.param == a.param)
            return &e;
    return nullptr;
}

/** The field of a shared byte a control edits: the entry's own, or another by the control's role. */
Field fieldForRole (Field first, int role)
{
    if (first == F::insertOutput)
        return role == 2 ? F::aux1Type : role == 3 ? F::aux2Type : first;
    if (first == F::aux1Send || first == F::aux2Send)
        return role != 2 ? first : first == F::aux1Send ? F::aux1PrePost : F::aux2PrePost;
    return first;
}

Place placeOfEntry (const CommonEntry& e)
{
    const auto& field = fieldLayout (e.field);
    Place place { -1, field.offset, field.width, field.isSigned };
    if (field.bitCount > 0 && e.send == Send::WHOLE_BYTE)
        place.packed = true;
    else if (field.bitCount > 0)
    {
        place.bitFirst = field.bit;
        place.bitCount = field.bitCount;
    }
    return place;
}
}

std::optional<Place> placeOf (const protocol::ParamAddress& a)
{
    if (const auto* e = commonEntryOf (a))
        return placeOfEntry (*e);
    if (const auto* e = layerEntryOf (a))
    {
        auto place = e->place;
        place.layer = a.unit;
        return place;
    }
    return std::nullopt;
}

Bits packedBits (const protocol::ParamAddress& a, int role)
{
    const auto* e = commonEntryOf (a);
    if (e == nullptr || e->send != Send::WHOLE_BYTE)
        return {};
    const auto& field = fieldLayout (fieldForRole (e->field, role));
    return { field.bit, field.bitCount };
}

int packedByte (int currentByte, const protocol::ParamAddress& a, int role, int value)
{
    const auto bits = packedBits (a, role);
    const int low = (1 << bits.count) - 1;
    // A negated or negative value keeps its low bits, as the instrument reads them (shifting a negative number is undefined).
    return (currentByte & 0xFF & ~(low << bits.first)) | ((value & low) << bits.first);
}

int unpackedValue (int wholeByte, const protocol::ParamAddress& a, int role)
{
    const auto bits = packedBits (a, role);
    return (wholeByte >> bits.first) & ((1 << bits.count) - 1);
}

int shownValue (const Place& place, int stored, const protocol::ParamAddress& address, int role)
{
    if (place.packed)
        return unpackedValue (stored, address, role);
    return role == NEGATED ? -stored : stored;
}

long recordOffset (const Place& place)
{
    return place.layer < 0 ? place.offset : layerOffset (place.layer) + place.offset;
}

int read (const Bytes& block, long offset, const Place& place)
{
    if (place.bitCount > 0)
        return (bytes::u8 (block, offset) >> place.bitFirst) & ((1 << place.bitCount) - 1);
    if (place.width == 16)
        return place.isSigned ? bytes::s16 (block, offset) : bytes::u16 (block, offset);
    return place.isSigned ? bytes::s8 (block, offset) : bytes::u8 (block, offset);
}

void write (Bytes& block, long offset, const Place& place, int value)
{
    if (place.bitCount > 0)
    {
        const int mask = ((1 << place.bitCount) - 1) << place.bitFirst;
        bytes::put8 (block, offset, (bytes::u8 (block, offset) & ~mask) | ((value << place.bitFirst) & mask));
        return;
    }
    if (place.width == 16)
        bytes::put16 (block, offset, value);
    else
        bytes::put8 (block, offset, value);
}

bool applyToRecord (Bytes& record, const protocol::ParamAddress& address, int value)
{
    const auto place = placeOf (address);
    if (! place || (place->layer >= 0 && place->layer >= layerCount (record)))
        return false;
    write (record, recordOffset (*place), *place, value);
    return true;
}
}
