#pragma once

#include "comms/MidiProtocol.h"
#include "model/Bytes.h"

#include <array>
#include <string>
#include <vector>

/** A program's virtual parameter table: its assignable parameters (named in the
    program's controller name list and in its FX chains' control lists), the
    controller each is assigned to and its entry value (the assignment list). */
class VirtualParamModel
{
public:
    static constexpr int MAX_ROWS = 39;
    static constexpr int PROGRAM_NAMES = 0, CHAIN_1 = 1, CHAIN_2 = 2, CHAIN_3 = 3;

    /** A name list: its header, and the key and name of each entry (names empty past the count). */
    struct NameList
    {
        int header = 0;
        int count = 0;
        std::vector<int> keys;
        std::array<std::string, MAX_ROWS> names;
    };

    /** Parses the program's controller name list; one shorter than 20 bytes is ignored. */
    void loadProgramNames (const Bytes& list) { loadNames (PROGRAM_NAMES, list); }
    /** Parses FX chain k's (1..3) control list; one shorter than 20 bytes is ignored. */
    void loadChainNames (int k, const Bytes& list);
    /** Parses the assignment list; one shorter than 6 bytes leaves the rows as they are. */
    void loadAssignments (const Bytes& list);

    int getRowCount() const { return rowCount; }
    /** The larger of the row count and the program's name count: the rows the table shows. */
    int getShownCount() const;
    const NameList& getNames (int list) const { return nameLists[(size_t) list & 3]; }

    int getSubSystem (int row) const { return at (subSystem, row); }
    int getUniqueId (int row) const { return at (uniqueId, row); }
    int getEntryValue (int row) const { return at (entryValue, row); }
    int getAssigned (int row) const { return at (assignedTo, row); }
    void setAssigned (int row, int value) { put (assignedTo, row, value); }
    void setEntryValue (int row, int value) { put (entryValue, row, value); }
    /** The row a parameter with a fixed place in the table stands in (the drawbars, the
        rotor, the percussion ...), or -1 for the others. */
    static int rowOfController (int uniqueIdOfRow);

    /** The name whose key is the row's unique ID: the program's names first, then the chains' in order. */
    std::string parameterName (int row) const;
    std::string assignedText (int row) const;
    std::string subSystemText (int row) const { return subSystemName (getSubSystem (row)); }
    /** "---" for a negative entry value (none), else its number. */
    std::string entryValueText (int row) const;

    static std::string controllerName (int n);
    static std::string subSystemName (int s);

private:
    void loadNames (int list, const Bytes& bytes);
    static int at (const std::vector<int>& column, int row);
    static void put (std::vector<int>& column, int row, int value);

    std::array<NameList, 4> nameLists;
    int rowCount = 0;
    std::vector<int> subSystem, uniqueId, entryValue, assignedTo;
};

/** Where a virtual parameter change lands in a program record: level 1, block 9,
    sub = the row of the assignment list, param 1 the entry value, 2 the controller. */
namespace virtualparams
{
constexpr int BLOCK = 9, ENTRY_PARAM = 1, ASSIGNED_PARAM = 2;

/** The record offset of a row's entry value or assigned controller; -1 for any other address or a row past the list. */
long placeOf (const Bytes& record, const protocol::ParamAddress& address);
/** Applies a virtual parameter change to a program record; false when the address is not one. */
bool applyToRecord (Bytes& record, const protocol::ParamAddress& address, int value);
}
