/*
 * Backs the virtual parameter editor. loadNames and loadAssignments parse raw list bytes into name
 * lists and four parallel per-row columns, and the text functions turn a row into labels. Rows are
 * shown up to the larger of the assignment count and the program name count. A row's parameter
 * name comes from matching its unique id against the keys of every loaded name list. The
 * virtualparams functions map an editor parameter address to one byte of an assignment entry
 * inside a program record and write it there.
 */
#include "model/VirtualParams.h"
#include "model/ProgramRecord.h"

void VirtualParamModel::loadNames (int list, const Bytes& data)
{
    // Input shorter than 20 bytes is ignored and the previous list at that index stays. Otherwise
    // the whole list is replaced.
    constexpr int HEAD = 8, MIN_LIST = 20;
    if ((int) data.size() < MIN_LIST)
        return;

    NameList parsed;
    parsed.header = bytes::u16 (data, 0);
    const int declared = bytes::u16 (data, 2);
    long p = 4;
    // Entries start after the 4-byte head. Each has 8 bytes of entry head, with the key in byte 3
    // and a 16-bit text length in bytes 6..7, then the text. Parsing stops at the declared count,
    // at MAX_ROWS, or at the first entry whose head runs past the data.
    for (int i = 0; i < declared && i < MAX_ROWS && bytes::inside (data, p, HEAD); ++i)
    {
        const int length = bytes::u16 (data, p + 6);
        std::string& name = parsed.names[(size_t) i];
        // A leading control byte (below 15) is a mark, not a letter; NULs pad the text.
        for (long k = 0; k < length && bytes::inside (data, p + HEAD + k); ++k)
        {
            const int c = bytes::s8 (data, p + HEAD + k);
            // Bytes are read signed, so zero and any byte of 128 or above are dropped wherever
            // they appear, and a first byte below 15 is dropped too.
            if (! (k == 0 && c < 15) && c > 0)
                name += (char) c;
        }
        parsed.keys.push_back (bytes::u8 (data, p + 3));
        p += HEAD + length;
    }
    // Counts the entries actually parsed, which can be fewer than declared.
    parsed.count = (int) parsed.keys.size();
    nameLists[(size_t) list] = std::move (parsed);
}

void VirtualParamModel::loadChainNames (int k, const Bytes& list)
{
    // Only the chain list indices are accepted; any other index is ignored.
    if (k >= CHAIN_1 && k <= CHAIN_3)
        loadNames (k, list);
}

void VirtualParamModel::loadAssignments (const Bytes& list)
{
    // Fewer than 6 bytes leaves the current columns untouched. Otherwise all four are cleared and
    // refilled together, so they keep equal length.
    constexpr int HEAD = 4, ENTRY = 4, MIN_LIST = 6;
    if ((int) list.size() < MIN_LIST)
        return;

    // Bytes 0 and 1 are a header the editor has no use for.
    const int declared = bytes::u16 (list, 2);
    subSystem.clear();
    uniqueId.clear();
    entryValue.clear();
    assignedTo.clear();
    for (int row = 0; row < declared && row < MAX_ROWS && bytes::inside (list, HEAD + (long) ENTRY * row, ENTRY); ++row)
    {
        const long e = HEAD + (long) ENTRY * row;
        subSystem.push_back (bytes::s8 (list, e));
        uniqueId.push_back (bytes::s8 (list, e + 1));
        entryValue.push_back (bytes::s8 (list, e + 2));
        assignedTo.push_back (bytes::s8 (list, e + 3));
    }
    // The number of entries read, not the declared count.
    rowCount = (int) uniqueId.size();
}

int VirtualParamModel::getShownCount() const
{
    // A program name list longer than the assignment list still adds rows to the display.
    return std::max (rowCount, nameLists[PROGRAM_NAMES].count);
}

int VirtualParamModel::at (const std::vector<int>& column, int row)
{
    // Rows outside the column read as 0.
    return row >= 0 && (size_t) row < column.size() ? column[(size_t) row] : 0;
}

void VirtualParamModel::put (std::vector<int>& column, int row, int value)
{
    // Writes outside the column are dropped.
    if (row >= 0 && (size_t) row < column.size())
        column[(size_t) row] = value;
}

int VirtualParamModel::rowOfController (int id)
{
    // 23..28 map to rows 4..9, so 25 gives 6. Each listed id maps to its fixed row, and any other
    // id gives -1.
    if (id >= 23 && id <= 28)
        return id - 19;
    switch (id)
    {
        case 6: return 1;
        case 13: return 3;
        case 22: return 25;
        case 70: return 14;
        case 71: return 15;
        case 72: return 16;
        case 73: return 17;
        case 88: return 18;
        case 90: return 19;
        case 93: return 22;
        case 94: return 23;
        case 95: return 24;
        default: return -1;
    }
}

std::string VirtualParamModel::parameterName (int row) const
{
    // Only rows with an assignment entry have a name. The lists are searched in nameLists order,
    // and the first key equal to the row's unique id supplies it.
    if (row < 0 || row >= rowCount)
        return {};
    const int id = getUniqueId (row);
    for (const auto& list : nameLists)
        for (size_t i = 0; i < list.keys.size(); ++i)
            if (list.keys[i] == id)
                return list.names[i];
    return {};
}

std::string VirtualParamModel::assignedText (int row) const
{
    constexpr int FOLLOWS_ID = 127;   // 127 and above: the parameter's own controller number
    const int assigned = getAssigned (row);
    // Below 127 the assigned byte names the controller, so -1 shows "NONE". 127 shows the
    // controller named by the parameter's own unique id.
    return controllerName (assigned < FOLLOWS_ID ? assigned : getUniqueId (row));
}

std::string VirtualParamModel::entryValueText (int row) const
{
    const int v = getEntryValue (row);
    // Negative entry values show "---".
    return v < 0 ? "---" : std::to_string (v);
}

std::string VirtualParamModel::controllerName (int n)
{
    if (n < 0)
        return "NONE";
    // The range tests run before the table: 22..28 are Sliders 3..9, 80..83 Switches 1..4, and
    // 85..87 Switches 5..7, so 86 gives "Switch 6". Sliders 1 and 2 are 12 and 13 in the table
    // below.
    if (n >= 22 && n <= 28)
        return "Slider " + std::to_string (n - 19);
    if (n >= 80 && n <= 83)
        return "Switch " + std::to_string (n - 79);
    if (n >= 85 && n <= 87)
        return "Switch " + std::to_string (n - 80);
    switch (n)
    {
        case 1: return "Modwheel";
        case 2: return "Breath";
        case 3: return "KNOB 8";
        case 9: return "KNOB 9";
        case 12: return "Slider 1";
        case 13: return "Slider 2";
        case 14: return "KNOB 5";
        case 17: return "KNOB 6";
        case 18: return "KNOB 7";
        case 29: return "29 Variation";
        case 64: return "Switch Pedal";
        case 71: return "KNOB 1";
        case 72: return "KNOB 3";
        case 73: return "KNOB 2";
        case 79: return "KNOB 4";
        case 89: return "Switch 8";
        case 90: return "Switch 9";
        case program::DESCRIPTION_NUMBER: return "Description";
        // Unlisted numbers up to 127 show as controllers; larger ones show as "CC# n".
        default: return n <= 127 ? "Controller #" + std::to_string (n) : "CC# " + std::to_string (n);
    }
}

std::string VirtualParamModel::subSystemName (int s)
{
    switch (s)
    {
        case 0: return "Global";
        case 1: return "Synth";
        case 2: return "Aux 1";
        case 3: return "Aux 2";
        case 4: return "Prg Insert";
        // 5..12 are eight layer inserts counted from 1, so 7 gives "Layer Insert 3". Other values
        // give empty text.
        default: return s >= 5 && s <= 12 ? "Layer Insert " + std::to_string (s - 4) : std::string();
    }
}

namespace virtualparams
{
long placeOf (const Bytes& record, const protocol::ParamAddress& a)
{
    constexpr int HEAD = 4, ENTRY = 4;
    // Only the entry value and controller parameters of the assignment block at level 1, unit 0
    // map to a byte; any other address returns -1.
    if (a.level != 1 || a.unit != 0 || a.block != BLOCK || (a.param != ENTRY_PARAM && a.param != ASSIGNED_PARAM))
        return -1;
    const long list = program::assignmentListOffset (record);
    // sub is the entry row and must be below the record's declared entry count.
    if (a.sub < 0 || a.sub >= bytes::u16 (record, list + 2))
        return -1;
    // An entry is sub system, unique ID, entry value, controller.
    const long place = list + HEAD + (long) ENTRY * a.sub + (a.param == ENTRY_PARAM ? 2 : 3);
    // With the list at 1300, row 2's entry value lies at 1300 + 4 + 8 + 2 = 1314 and its
    // controller at 1315. A place past the record's end gives -1.
    return bytes::inside (record, place) ? place : -1;
}

bool applyToRecord (Bytes& record, const protocol::ParamAddress& address, int value)
{
    const long place = placeOf (record, address);
    // An address that placeOf rejects leaves the record unchanged and returns false.
    if (place < 0)
        return false;
    bytes::put8 (record, place, value);
    return true;
}
}
