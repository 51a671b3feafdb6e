#pragma once

#include "comms/SysExFile.h"
#include "comms/ZK5Class.h"

#include <map>

/** .syx files in and out of the library's banks: the command-line tool and the
    library manager share these, so both take and give the same. */
namespace syxlibrary
{
struct Exported
{
    int count = 0;
    int firstId = 0, lastId = 0;
    std::string error;
};

/** Writes the objects of first..last of a type (programs or multis) to a file. */
Exported exportRange (const ZK5Class& store, int typeCode, int first, int last, const juce::File& target);

struct Imported
{
    /** Objects taken into the banks, by type. */
    std::map<int, int> taken;
    /** Objects the banks have no place for (type, ID). */
    std::vector<std::pair<int, int>> skipped;
    std::string error;

    int total() const;
    /** One line: what was taken ("3 programs and 1 multi"), and what was not. */
    std::string summary() const;
};

/** Reads a file into the store's banks, all or nothing; the banks are not saved here. */
Imported importFile (const juce::File& source, ZK5Class& store);
}
