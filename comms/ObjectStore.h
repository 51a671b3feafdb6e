#pragma once

#include "comms/MidiProtocol.h"
#include "model/MultiObjects.h"
#include "model/ProgramObjects.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

/** What the controller state asks of the object store: the banks, the
    channels' program edit objects and the decoding of instrument replies.
    Called on the message thread only. */
class ObjectStore
{
public:
    virtual ~ObjectStore() = default;

    /** How the store puts its requests on the wire. */
    virtual void setSender (std::function<void (const protocol::Bytes&)> sender) = 0;

    /** Loads the banks from the library folder, or the factory banks. */
    virtual void loadBanks() = 0;
    /** Writes what changed in the banks here (and every bank whose file is missing) to
        the library folder, each file atomically. */
    virtual void saveBanks() = 0;
    /** Takes up the banks another editor or the command-line tool wrote since they were
        read here, keeping what changed here and is not saved yet; the types taken up. */
    virtual std::vector<int> reloadChangedBanks() { return {}; }

    /** Loads a program from the program bank into the channel's program edit
        object and returns its insert, aux 1 and aux 2 FX chain numbers. */
    virtual std::array<int, 3> loadChannelProgram (int channel, int program) = 0;
    /** Writes the three FX chain numbers into the channel's program edit object. */
    virtual void setChannelFxChains (int channel, const std::array<int, 3>& chains) = 0;

    /** An instrument message (without its leading 0xF0) for the edit-buffer decoder. */
    virtual void receiveEditBuffer (const protocol::Bytes& message) = 0;
    /** The program each channel plays according to the last global block 3. */
    virtual std::array<int, 16> channelProgramsOfGlobalBlock() const = 0;
    /** The name of an object in its bank; empty when there is none. */
    virtual std::string objectName (int typeCode, int id) const = 0;
    /** An instrument message (without its leading 0xF0) for a running transfer. */
    virtual void receiveTransfer (const protocol::Bytes& message) = 0;

    /** The mirror of a channel's program edit buffer; nullptr when the store keeps none. */
    virtual ObjProgramEditClass* programEdit (int /*channel*/) { return nullptr; }
    /** The mirror of the multi the instrument plays; nullptr when the store keeps none. */
    virtual ObjMultiClass* multiMirror() { return nullptr; }
    /** A multi edit the editor sends, into the mirror of the multi; false when the address is
        not the multi's or the store keeps no mirror. */
    virtual bool editMulti (const protocol::ParamAddress& address, int value)
    {
        auto* multi = multiMirror();
        return multi != nullptr && multi->applyEdit (address, value);
    }
};
