/*
 * Mirrors one program record for editing: the whole record sits in programBlock, and each layer's
 * block sits in its own ProgramLayer. Edits to layers change only those layer objects, so
 * getRecord merges them back into a copy of programBlock. Blocks received from the instrument
 * replace their parts, set changeStatus and announce it. ProgramBank reads the same kinds of
 * fields straight from stored bank records.
 */
#include "model/ProgramObjects.h"
#include "model/AnnounceNow.h"

ProgramEditBuffer::ProgramEditBuffer()
{
    // Every slot gets an object up front, so layer access never meets an empty pointer.
    for (auto& layer : layers)
        layer = std::make_unique<ProgramLayer>();
}

void ProgramEditBuffer::loadRecord (const Bytes& record)
{
    programBlock = record;
    // Only the record's own layer count is copied in; layer objects past it keep whatever block
    // they held before.
    for (int l = 0; l < program::layerCount (record); ++l)
        layers[(size_t) l]->setBlock (bytes::slice (record, program::layerOffset (l), program::LAYER_SIZE));
}

Bytes ProgramEditBuffer::getRecord() const
{
    auto record = programBlock;
    for (int l = 0; l < std::min (program::layerCount (record), program::MAX_LAYERS); ++l)
    {
        const auto& block = layers[(size_t) l]->getBlock();
        const auto offset = (size_t) program::layerOffset (l);
        // A layer block of the wrong size, or one that would run past the record, is skipped, and
        // the record keeps its own bytes for that layer.
        if (block.size() == (size_t) program::LAYER_SIZE && offset + block.size() <= record.size())
            std::copy (block.begin(), block.end(), record.begin() + (long) offset);
    }
    return record;
}

Bytes ProgramEditBuffer::getCommonBlock() const
{
    Bytes block (program::COMMON_SIZE, 0);
    for (int i = 0; i < program::COMMON_SIZE; ++i)
        block[(size_t) i] = (uint8_t) bytes::u8 (programBlock, program::COMMON_START + i);
    return block;
}

std::array<int, 3> ProgramEditBuffer::getFxChains() const
{
    return { getField (program::Field::insertChain), getField (program::Field::aux1Chain), getField (program::Field::aux2Chain) };
}

void ProgramEditBuffer::setFxChains (const std::array<int, 3>& chains)
{
    setField (program::Field::insertChain, chains[0]);
    setField (program::Field::aux1Chain, chains[1]);
    setField (program::Field::aux2Chain, chains[2]);
}

void ProgramEditBuffer::announce (int status)
{
    // changeStatus is set before the announcement, so a listener reading it sees this change.
    changeStatus = status;
    announceNow (*this);
}

void ProgramEditBuffer::setLayer (int layer, const Bytes& block)
{
    if (layer < 0 || layer >= program::MAX_LAYERS)
        return;
    layers[(size_t) layer]->setBlock (block);
    announce (layer);
}

int ProgramEditBuffer::readPlace (const program::param::Place& place) const
{
    if (place.layer < 0)
        return program::param::read (programBlock, place.offset, place);
    // The layer index is clamped to 0..31, so an out-of-range layer reads from the nearest end.
    return program::param::read (layers[(size_t) juce::jlimit (0, 31, place.layer)]->getBlock(), place.offset, place);
}

std::optional<int> ProgramEditBuffer::readAddress (const protocol::ParamAddress& address, int role) const
{
    const auto place = program::param::placeOf (address);
    if (! place)
        return std::nullopt;
    return program::param::shownValue (*place, readPlace (*place), address, role);
}

void ProgramEditBuffer::writePlace (const program::param::Place& place, int value)
{
    if (place.layer < 0)
        program::param::write (programBlock, place.offset, place, value);
    else if (place.layer < program::MAX_LAYERS)
        program::param::write (layers[(size_t) place.layer]->getBlockForEdit(), place.offset, place, value);
}

void ProgramEditBuffer::putBytes (int start, const Bytes& part, int limit)
{
    // At most limit bytes are copied, and a short programBlock is grown with zeros first. With
    // start 0, a 5-byte part, limit 16 and a 3-byte block, the block grows to 5 bytes.
    const int n = std::min ((int) part.size(), limit);
    if ((int) programBlock.size() < start + n)
        programBlock.resize ((size_t) (start + n), 0);
    std::copy (part.begin(), part.begin() + n, programBlock.begin() + start);
}

void ProgramEditBuffer::setCommonPart (const Bytes& name, const Bytes& part)
{
    putBytes (0, name, program::NAME_SIZE);
    putBytes (program::COMMON_START, part, program::COMMON_SIZE);
    announce (COMMON_RECEIVED);
}

void ProgramEditBuffer::setTailPart (const Bytes& part)
{
    const long start = program::nameListOffset (programBlock);
    // Without a usable name-list offset nothing changes and nothing is announced.
    if (start <= 0 || (size_t) start > programBlock.size())
        return;
    // Everything from the name list on is replaced by the received part.
    programBlock.resize ((size_t) start);
    programBlock.insert (programBlock.end(), part.begin(), part.end());
    announce (BLOCK4_RECEIVED);
}

void ProgramEditBuffer::block2Received()
{
    announce (BLOCK2_RECEIVED);
}

void ProgramEditBuffer::setExtraBlock (const Bytes& block)
{
    extraBlock = block;
    announce (EXTRA_BLOCK_RECEIVED);
}

//==============================================================================
Bytes ProgramBank::getNameBytes (int id) const
{
    // A missing record gives NAME_SIZE zero bytes; an existing name is cut or zero-padded to that
    // size.
    auto name = exists (id) ? bank.getBytes (id, 0, program::NAME_SIZE) : Bytes();
    name.resize (program::NAME_SIZE, 0);
    return name;
}

int ProgramBank::getLayerKeymap (int id, int layer) const
{
    return bank.getWord (id, program::layerOffset (layer) + program::layer::KEYMAP1);
}

Bytes ProgramBank::getControllerNames (int id) const
{
    const auto record = bank.getRecord (id);
    return bytes::slice (record, program::nameListOffset (record), program::nameListSize (record));
}

Bytes ProgramBank::getControllerAssignments (int id) const
{
    const auto record = bank.getRecord (id);
    return bytes::slice (record, program::assignmentListOffset (record), program::assignmentListSize (record));
}

std::array<int, 3> ProgramBank::getFxChains (int id) const
{
    // Reads the stored bank record, not an edit buffer.
    return { bank.getWord (id, program::INSERT_CHAIN), bank.getWord (id, program::AUX1_CHAIN), bank.getWord (id, program::AUX2_CHAIN) };
}

void ProgramEditBuffer::loadControllerModel (const std::array<Bytes, 3>& chainControlLists)
{
    // Built afresh: a list too short to read leaves nothing of the program shown before.
    controllerModel = {};
    controllerModel.loadProgramNames (bytes::slice (programBlock, program::nameListOffset (programBlock), program::nameListSize (programBlock)));
    controllerModel.loadAssignments (bytes::slice (programBlock, program::assignmentListOffset (programBlock), program::assignmentListSize (programBlock)));
    // List k goes in as chain k + 1.
    for (int k = 0; k < 3; ++k)
        controllerModel.loadChainNames (k + 1, chainControlLists[(size_t) k]);
}

Bytes ProgramEditBuffer::getTail() const
{
    // Everything from the name list to the end of programBlock.
    const long start = program::nameListOffset (programBlock);
    return bytes::slice (programBlock, start, (long) programBlock.size() - start);
}
