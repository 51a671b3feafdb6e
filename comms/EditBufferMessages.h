#pragma once

#include "comms/MidiProtocol.h"
#include "model/Bytes.h"

#include <vector>

/** A whole program or multi as edit-buffer data messages, and the
    instrument's side of the same: putting each block back into an edit
    buffer. Each block is sent in the form the instrument sends it
    (docs/protocol.md lists the choices):

    Program blocks (command 2, A = channel): block 0 with D = 1 carries the
    raw 20-character name and the 133-byte common block (record bytes
    25..157, the layer count at 60 included); block 2 with D = 1 the further
    settings (158..248); block 1 with D = 1 and C = layer one 318-byte layer;
    block 4 with D = 3 everything after the layer list (the controller name
    and assignment lists and the tail).
    Multi blocks (command 11, A = 0, D = 1): block 0 the raw name and the
    45-byte name-side block (23..67, the zone count at 67), block 1 the main
    part 68..461, block 2 with C = zone one zone block, block 3 whatever
    follows the last zone. Bytes 20..24 of a program and 20..22 of a multi
    are the record's fixed marks, never sent. */
namespace editbuffer
{
enum ProgramBlock
{
    PROGRAM_COMMON_BLOCK = 0,
    PROGRAM_LAYER_BLOCK = 1,
    PROGRAM_SETTINGS_BLOCK = 2,
    PROGRAM_TAIL_BLOCK = 4
};
enum MultiBlock
{
    MULTI_NAME_BLOCK = 0,
    MULTI_MAIN_BLOCK = 1,
    MULTI_ZONE_BLOCK = 2,
    MULTI_TAIL_BLOCK = 3
};

/** The data messages that put a program record into a channel's edit buffer. */
std::vector<protocol::Bytes> programMessages (int channel, const Bytes& record);
/** The data message of block 4: a program's bytes after its layer list, the controller lists first. */
protocol::Bytes programTailMessage (int channel, const Bytes& tail);
/** The data messages that put a multi record into the multi edit buffer. */
std::vector<protocol::Bytes> multiMessages (const Bytes& record);

/** A multi record cut into its common part, its zones and what follows them. */
struct MultiParts
{
    Bytes common;
    std::vector<Bytes> zones;
    Bytes tail;
};
MultiParts splitMulti (const Bytes& record);
Bytes joinMulti (const MultiParts& parts);

/** The data message that puts one zone block into the multi edit buffer (the zone dump). */
protocol::Bytes zoneMessage (int zone, const Bytes& zoneBlock);

/** Puts one received program block (its raw name, if any, and its data) into an edit buffer;
    false for a block it does not take. */
bool applyProgramBlock (Bytes& record, const protocol::EditBufferMessage& block);
/** Puts one received multi block into the multi edit buffer; false for a block it does not take. */
bool applyMultiBlock (Bytes& record, const protocol::EditBufferMessage& block);
}
