#pragma once

#include "comms/MidiProtocol.h"
#include "model/Bytes.h"

#include <vector>

/** A whole program or multi as edit-buffer data messages, and the
    instrument's side of the same: putting each block back into an edit
    buffer. The sender and the virtual instrument share this one map, so an
    object sent block by block is the object the instrument then holds.

    Program blocks (command 2, A = channel): block 0 with D = 1 carries bytes
    0..248 (name, header, common part, further settings) and with them the
    layer count; block 1 with D = 1 and C = layer carries one 318-byte layer;
    block 4 with D = 3 carries everything after the layer list (the controller
    name and assignment lists and the tail).
    Multi blocks (command 11, A = 0, D = 1): block 0 bytes 0..67 (name part,
    zone count included), block 1 the main part 68..461, block 2 with C = zone
    one zone block, block 3 whatever follows the last zone. */
namespace editbuffer
{
constexpr int PROGRAM_PREFIX = 249;
constexpr int PROGRAM_TAIL_BLOCK = 4;
constexpr int MULTI_NAME_BLOCK_END = 68;
constexpr int MULTI_TAIL_BLOCK = 3;

/** The data messages that put a program record into a channel's edit buffer. */
std::vector<protocol::Bytes> programMessages (int channel, const Bytes& record);
/** The data message of block 4: a program's bytes after its layer list, the controller lists first. */
protocol::Bytes programTailMessage (int channel, const Bytes& tail);
/** The data messages that put a multi record into the multi edit buffer. */
std::vector<protocol::Bytes> multiMessages (const Bytes& record);

/** The data message that puts one zone block into the multi edit buffer (the zone dump). */
protocol::Bytes zoneMessage (int zone, const Bytes& zoneBlock);

/** Puts one received program block into an edit buffer; false for a block it does not take. */
bool applyProgramBlock (Bytes& record, int block, int layer, const Bytes& data);
/** Puts one received multi block into the multi edit buffer; false for a block it does not take. */
bool applyMultiBlock (Bytes& record, int block, int zone, const Bytes& data);
}
