#pragma once

#include "model/BankIndex.h"
#include "model/ProgramParams.h"
#include "model/ProgramRecord.h"
#include "model/VirtualParams.h"

#include <juce_events/juce_events.h>

#include <array>
#include <memory>

/** One layer of a program being edited: its 318-byte block. */
class ProgramLayer : public juce::ChangeBroadcaster
{
public:
    void setBlock (const Bytes& block) { layerBlock = block; }
    const Bytes& getBlock() const { return layerBlock; }
    Bytes& getBlockForEdit() { return layerBlock; }

    /** The layer's own name, empty when it has none (displays then use keymap 1's name). */
    std::string getName() const { return program::layer::ownName (layerBlock); }
    int getZoneLow() const { return bytes::u8 (layerBlock, program::layer::ZONE_LOW); }
    int getZoneHigh() const { return bytes::u8 (layerBlock, program::layer::ZONE_HIGH); }
    int getKeymap1() const { return bytes::u16 (layerBlock, program::layer::KEYMAP1); }
    int getKeymap2() const { return bytes::u16 (layerBlock, program::layer::KEYMAP2); }
    bool usesSecondKeymap() const { return (bytes::u8 (layerBlock, program::layer::FLAGS) & 0x20) != 0; }
    int getLevel() const { return bytes::s8 (layerBlock, program::layer::LEVEL); }

private:
    Bytes layerBlock;
};

/** The program one MIDI channel plays or edits: a copy of its record, split
    into a common part and up to 32 layers. Every change is broadcast with
    changeStatus saying what changed. */
class ProgramEditBuffer : public juce::ChangeBroadcaster
{
public:
    /** changeStatus 0..31 names the layer that was replaced. */
    enum Status
    {
        BLOCK4_RECEIVED = 33,
        COMMON_RECEIVED = 34,
        BLOCK2_RECEIVED = 35,
        EXTRA_BLOCK_RECEIVED = 36
    };

    ProgramEditBuffer();

    void loadRecord (const Bytes& record);
    const Bytes& getProgramBlock() const { return programBlock; }
    /** The whole record as the edits left it: the program block with each layer's current block in place. */
    Bytes getRecord() const;

    std::string getName() const { return bytes::printable (programBlock, 0, program::NAME_SIZE); }
    int getCategory() const { return getField (program::Field::category); }
    int getSubCategory() const { return getField (program::Field::subCategory); }
    int getLayerCount() const { return getField (program::Field::layerCount); }
    bool isOrganProgram() const { return getField (program::Field::kind) == program::ORGAN_KIND; }
    /** Bytes 25..157; missing bytes of a short block read as 0. */
    Bytes getCommonBlock() const;

    int getField (program::Field field) const { return program::getField (programBlock, field); }
    void setField (program::Field field, int value) { program::setField (programBlock, field, value); }

    /** Insert, aux 1 and aux 2 FX chain IDs. */
    std::array<int, 3> getFxChains() const;
    void setFxChains (const std::array<int, 3>& chains);

    ProgramLayer& getLayer (int layer) { return *layers[(size_t) juce::jlimit (0, 31, layer)]; }
    const Bytes& getExtraBlock() const { return extraBlock; }

    /** A parameter's value where the place says: in the common part or in a layer. */
    int readPlace (const program::param::Place& place) const;
    /** What a control sending on this address with this bit role shows; nothing for an address no field answers. */
    std::optional<int> readAddress (const protocol::ParamAddress& address, int role) const;
    /** Keeps the mirror current after a parameter was sent; announces nothing. */
    void writePlace (const program::param::Place& place, int value);

    void setLayer (int layer, const Bytes& block);
    /** Block 0 from the instrument: the name and the common part (flags, FX routing, layer count). */
    void setCommonPart (const Bytes& name, const Bytes& part);
    /** Block 4 from the instrument: everything after the layer list (the controller lists first). */
    void setTailPart (const Bytes& part);
    void block2Received();
    void setExtraBlock (const Bytes& block);

    /** Rebuilds the virtual parameter table from the program's two lists and the control
        lists of its three FX chains (insert, aux 1, aux 2). */
    void loadControllerModel (const std::array<Bytes, 3>& chainControlLists);
    const VirtualParamModel& getControllerModel() const { return controllerModel; }
    VirtualParamModel& getControllerModel() { return controllerModel; }
    /** Keeps the assignment list current after a virtual parameter was sent; false for another address. */
    bool writeAssignment (const protocol::ParamAddress& address, int value) { return virtualparams::applyToRecord (programBlock, address, value); }
    /** The bytes after the layer list: the controller name and assignment lists and what follows. */
    Bytes getTail() const;

    int changeStatus = 0;

private:
    void announce (int status);
    void putBytes (int start, const Bytes& part, int limit);

    std::array<std::unique_ptr<ProgramLayer>, program::MAX_LAYERS> layers;
    Bytes extraBlock;
    Bytes programBlock;
    VirtualParamModel controllerModel;
};

/** The program bank and the questions browsers ask of it. */
class ProgramBank : public juce::ChangeBroadcaster
{
public:
    BankIndex bank;

    bool exists (int id) const { return bank.exists (id); }
    std::string getName (int id) const { return bank.getName (id); }
    Bytes getNameBytes (int id) const;
    int getCategory (int id) const { return bank.getByte (id, 30); }
    bool isOrganProgram (int id) const { return (bank.getByte (id, program::KIND) & 0xFF) == program::ORGAN_KIND; }
    std::string getKindText (int id) const { return isOrganProgram (id) ? "TW3" : "ZEPH"; }
    int getLayerKeymap (int id, int layer) const;
    Bytes getControllerNames (int id) const;
    Bytes getControllerAssignments (int id) const;
    std::array<int, 3> getFxChains (int id) const;
};
