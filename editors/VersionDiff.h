#pragma once

#include "model/Bytes.h"
#include "model/HistoryFile.h"
#include "model/ValueFormat.h"

#include <string>
#include <vector>

/** What changed between two records of one object: the name and every field
    the editor pages show for programs and multis, by the pages' labels and
    shown as the pages show them; for everything else the bytes that differ. */
namespace versiondiff
{
struct Change
{
    std::string field, before, after;
};

struct Diff
{
    std::vector<Change> fields;
    /** "3 bytes differ: 30-31, 200; length 400 -> 410"; empty when the records are equal. */
    std::string bytes;
};

Diff compare (int typeCode, const Bytes& before, const Bytes& after, const valueformat::NameLookup& names = {});

/** The byte summary alone. */
std::string byteSummary (const Bytes& before, const Bytes& after);

/** A line per change ("Out Gain: 0.0 dB -> -7.0 dB"), then the byte summary; "No difference." when equal. */
std::vector<std::string> lines (const Diff& diff);

/** One version as the history lists it: number (1 is the newest), local time, what replaced it, its name. */
std::string versionLine (size_t number, const history::Version& version);
}
