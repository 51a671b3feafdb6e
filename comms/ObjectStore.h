#pragma once

#include "comms/TransferEngine.h"
#include "library/HistoryStore.h"
#include "library/LibraryFiles.h"
#include "comms/MidiProtocol.h"
#include "model/MultiObjects.h"
#include "model/OtherObjects.h"
#include "model/ProgramObjects.h"

#include <juce_core/juce_core.h>

#include <map>

/** The object store: every bank, the sixteen channels' program edit
    objects, the multi and the global blocks, and the decoder that turns the
    instrument's edit-buffer messages into them. Message thread only. */
class ObjectStore : public juce::ChangeBroadcaster
{
public:
    /** Banks are read from and written to this folder. */
    explicit ObjectStore (juce::File libraryFolder);

    /** How the store puts its requests on the wire. */
    void setSender (std::function<void (const protocol::Bytes&)> sender);
    /** Loads the banks from the library folder, or the factory banks. */
    void loadBanks();
    /** Writes the objects replaced here since the last save into each bank as its file
        holds it now (another editor or the command-line tool may have written it since),
        under the library's save lock; a bank file that is missing is written whole. False when
        an object replaced here is not on disk yet (the lock stayed taken, or a write failed):
        it stays marked for the next save. */
    bool saveBanks();

    /** Loads a program from the program bank into the channel's program edit
        object and returns its insert, aux 1 and aux 2 FX chain numbers. */
    std::array<int, 3> loadChannelProgram (int channel, int program);
    /** Writes the three FX chain numbers into the channel's program edit object. */
    void setChannelFxChains (int channel, const std::array<int, 3>& chains);
    /** An instrument message (without its leading 0xF0) for the edit-buffer decoder. */
    void receiveEditBuffer (const protocol::Bytes& message);
    /** The program each channel plays according to the last global block 3. */
    std::array<int, 16> channelProgramsOfGlobalBlock() const;
    /** An instrument message (without its leading 0xF0) for a running transfer. */
    void receiveTransfer (const protocol::Bytes& message);
    /** The name of an object in its bank; empty when there is none. */
    std::string objectName (int typeCode, int id) const;
    /** The copy of a channel's program edit buffer (0..15); nullptr for another number. */
    ProgramEditBuffer* programEdit (int channel);
    /** The multi the copy of the multi edit buffer holds, as a whole record: its common part and
        zones, then the bytes after the zones of the record given (the instrument never sends
        those; they go back as block 3 of the multi's messages). */
    Bytes editedMultiRecord (const Bytes& tailOf);
    /** A multi edit the editor sends, into the copy of the multi; false when the address is not
        the multi's. Also makes sure a block reply the instrument sent before the edit does not undo it here. */
    bool editMulti (const protocol::ParamAddress& address, int value);

    /** Edit-buffer requests to the instrument (its replies come back through the decoder).
        A multi block edited while its reply is on the way is asked for once more when
        that reply comes, and the reply is passed over: it shows the block before the edit. */
    void requestProgramBlock (int channel, int block);
    void requestMultiBlock (int block, int zone);
    void requestGlobalBlock (int block);
    /** The multi edit object's zone block back to the instrument; the zone is no longer pending. */
    void sendZoneDump (int zone);
    /** The channel's controller name and assignment lists (and what follows them) to the instrument. */
    void writeProgramFx (int channel);

    /** Replaces a record of a bank. The record it held goes into the history first when
        there was one and it differs. The object is marked for the next save. False when the
        bank has no place for the ID. Every replacement of a library object comes through here. */
    bool replaceObject (int typeCode, int id, const Bytes& record, history::Reason reason);
    /** Puts a version of the history back (0 is the newest); the object it replaces is kept as restored. */
    bool restoreVersion (int typeCode, int id, size_t version);
    /** Takes up the banks another editor or the command-line tool wrote since they were
        read here, keeping what changed here and is not saved yet; the types taken up. */
    std::vector<int> reloadChangedBanks();
    /** Whether replaced objects go into the history (they do; a measurement of its cost turns it off). */
    void setKeepsHistory (bool keeps) { keepsHistory = keeps; }

    /** The bank of a type; nullptr for a type the store does not keep. */
    BankIndex* bankOf (int typeCode);
    const BankIndex* bankOf (int typeCode) const { return const_cast<ObjectStore*> (this)->bankOf (typeCode); }
    /** The bank of a type, or an empty bank for a type the store does not keep (a browser lists none). */
    const BankIndex& bankOrEmpty (int typeCode) const;

    KeymapBank keymaps;
    ArpPresetBank arps;
    IntonationBank intonations;
    ShiftPatternBank shiftPatterns;
    VelocityPatternBank velocityPatterns;
    AlgorithmBank algorithms;
    SampleBank samples;
    SongBank songs;
    ProgramBank programs;
    std::array<std::unique_ptr<ProgramEditBuffer>, 16> programEdits;
    MultiBank multis;
    MultiEditBuffer multiEdit;
    FxChainBank fxChains;
    GlobalBlocks globals;
    TransferEngine transfer;
    HistoryStore history;

    /** The bank a type starts from: its library file, or the factory bank
        when the file is missing, empty or cannot be read. */
    static Bytes startupBank (int typeCode, const juce::File& folder);

    /** What was wrong with a bank's library file when the banks were loaded. */
    struct FileTrouble
    {
        std::string why;               // "permission denied", "it is cut short", ...
        bool factoryInstead = false;   // the factory bank was loaded in its place
    };
    /** The banks whose file was there but could not be read whole. Their file is
        kept aside, never overwritten, before a new one is written in its place. */
    const std::map<int, FileTrouble>& getFileTroubles() const { return fileTroubles; }
    /** The troubles as a player reads them, one sentence per file: which file, what is
        wrong with it, what was loaded instead and where the file as it was is kept. */
    juce::String describeFileTroubles() const;
    juce::File bankFile (int typeCode) const;

private:
    void decodeProgramBlock (const protocol::EditBufferMessage& m);
    void decodeMultiBlock (const protocol::EditBufferMessage& m);
    void loadControllerModel (ProgramEditBuffer& edit);

    void send (const protocol::Bytes& message) const;
    /** Whether a multi block reply is taken (false: it left the instrument before an edit here). */
    bool takesMultiReply (int block, int zone);
    void saveBank (int typeCode);
    /** The bank as its file holds it now, with the objects replaced here put into it;
        false (the bank as it was) when the file cannot be read whole. */
    bool takeDiskBank (int typeCode);

    juce::File folder;
    std::map<int, FileTrouble> fileTroubles;
    std::map<int, std::map<int, history::Reason>> unsaved;   // per type: IDs replaced here since the last save, and why
    /** Multi block replies on the way, per (block, zone): how many, how many of them predate an
        edit of the block, and whether the block is asked for again when the last of those comes. */
    struct AwaitedReplies
    {
        int onTheWay = 0;
        int predatingEdit = 0;
        bool askAgain = false;
    };
    std::map<std::pair<int, int>, AwaitedReplies> awaitedMulti;
    bool keepsHistory = true;
    std::map<int, library::FileStamp> stamps;   // per type: the file as this store last read or wrote it
    std::function<void (const protocol::Bytes&)> sender;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjectStore)
};
