#pragma once

#include "comms/MidiProtocol.h"
#include "model/Bytes.h"

#include <string>
#include <vector>

/** .syx files: the instrument's System Exclusive messages one after the other.
    A file written here puts each program or multi into the instrument's edit
    buffer block by block and stores it under its ID with its name (the same
    messages the write dialog sends). A file read here may hold those, or the
    instrument's own object-transfer replies (an object's info, then its data
    in slices). Reading is all or nothing: a file that is not such a file, is
    cut short or is too large gives one line saying why and no object. */
namespace syxfile
{
constexpr size_t MAX_FILE_SIZE = 128u << 20;
/** No message of the instrument comes near this size; a larger one is not the instrument's. */
constexpr size_t MAX_MESSAGE_SIZE = 64u << 10;

struct Object
{
    int type = 0;
    int id = 0;
    Bytes record;
};

/** Whether objects of a type can be written to a file: programs and multis. */
bool canExport (int typeCode);

/** The messages of the objects, in order; programs go through channel 1's edit buffer. */
Bytes exportObjects (int typeCode, const std::vector<Object>& objects);

struct Parsed
{
    std::vector<Object> objects;
    /** Empty when the file was read; otherwise why nothing was taken. */
    std::string error;
};

Parsed parse (const Bytes& file);
}
