#pragma once

#include "comms/SysExFile.h"
#include "comms/ObjectStore.h"

#include <map>

/** .syx files in and out of the library's banks: the command-line tool and the
    library manager share these, so both take and give the same. */
namespace syxlibrary
{
/** A number of things by their plural: "1 object", "3 objects". */
std::string counted (size_t n, const std::string& plural);
/** A number of objects of a type: "1 program", "3 multis". */
std::string counted (int n, int typeCode);

struct Exported
{
    int count = 0;
    int firstId = 0, lastId = 0;
    std::string error;
};

/** Writes the objects of first..last of a type (programs or multis) to a file. */
Exported exportRange (const ObjectStore& store, int typeCode, int first, int last, const juce::File& target);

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

/** A .syx file read whole (or the reason it was not), before anything is taken. */
syxfile::Parsed readFile (const juce::File& source);

/** The objects of a reading that would replace another object the banks hold there (type, ID), in file order. */
std::vector<std::pair<int, int>> replacedBy (const syxfile::Parsed& reading, const ObjectStore& store);
/** "programs 4096 Evening Bass, 4097 Night Pad, 4098 Warm Keys and 9 more": the first few of a
    list of (type, ID), named as the store holds them now. */
std::string describe (const std::vector<std::pair<int, int>>& objects, const ObjectStore& store, size_t shown = 3);
/** What an import asks before it replaces objects: "Replace 3 objects the library holds?"
    and, on a line of its own, which (described as above). */
std::string replaceQuestion (const std::vector<std::pair<int, int>>& objects, const ObjectStore& store);

/** Takes a reading into the store's banks, all of it; the banks are not saved here. */
Imported take (const syxfile::Parsed& reading, ObjectStore& store);
/** Reads a file and takes it, all or nothing. */
Imported importFile (const juce::File& source, ObjectStore& store);
}
