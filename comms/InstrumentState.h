#pragma once

#include "comms/HandOverQueue.h"
#include "comms/MidiPorts.h"
#include "comms/SettingsFile.h"
#include "comms/MidiTraffic.h"
#include "comms/SysExAssembler.h"
#include "comms/ValueSlots.h"
#include "model/Favourites.h"

#include <atomic>

class ProgramEditBuffer;
class ObjectStore;

/** Told about everything the controller state queues. stateQueued() may be
    called on the MIDI input thread and must only arrange a later drain. */
class InstrumentStateListener
{
public:
    virtual ~InstrumentStateListener() = default;
    virtual void stateQueued() = 0;
    virtual void stateMessage (int word) = 0;
    virtual void parameterMessage (int value, int address) = 0;
    /** A note played from the computer (the drawer or the letter keys) went out; velocity 0
        for its note off, channel 0..15. Called on the message thread. */
    virtual void notePlayed (int /*channel*/, int /*note*/, int /*velocity*/) {}
};

/** StateMessage words: status << 24 | channel << 16 | data1 << 8 | data2. */
namespace state
{
constexpr int NOTE_ON = 0x90, NOTE_OFF = 0x80, CONTROLLER = 0xB0, PITCH_BEND = 0xE0;
constexpr int ON_LINE = 3, OFF_LINE = 4, REFRESH = 11;
/** A program or the multi got unsaved edits, or lost them (written, discarded): the channel, or 16 for the multi. */
constexpr int EDITS = 12;
/** The player asked, away from the main window, to write a channel's program (or the multi, 16) before it goes. */
constexpr int WRITE_ASKED = 13;
/** Banks of the library were written by another editor or the command-line tool, and taken up here. */
constexpr int LIBRARY_RELOADED = 14;
/** Another channel became the current one: the channel (0..15). */
constexpr int CURRENT_CHANNEL = 15;

constexpr int word (int status, int channel, int data1, int data2)
{
    return status << 24 | channel << 16 | data1 << 8 | data2;
}
constexpr int status (int w)
{
    return (w >> 24) & 0xFF;
}

/** Parameter address: kind << 16 | slot; the controller state posts kind 1. */
constexpr int PARAMETER_KIND = 1;
}

/** A queued value change: the value's low 16 bits and kind << 16 | slot. */
struct ParameterPair
{
    int value;
    int address;
};

/** The model of the instrument's performance state and the single MIDI
    endpoint: value slots, settings, ports, incoming MIDI and notifications.

    Threads: handleIncomingMidiMessage runs on the MIDI input thread. It only
    touches the key state, the controller slots, the SysEx assembly and the
    queues. Complete SysEx messages and program changes are handed to the
    message thread through the input queue, because handling them touches the
    object store and the ports, which belong to the message thread. */
class InstrumentState : public juce::MidiInputCallback, private juce::Timer, private juce::AsyncUpdater
{
public:
    static constexpr int HOLD_OFF_MS = 2000;
    /** The keyboard drawer and the letter keys play from octave 0 to this one. */
    static constexpr int HIGHEST_OCTAVE = 8;
    static constexpr int IDENTITY_PARAMETER_SLOT = 250;

    /** Loads the settings and the banks and takes up the programs and the mode of the
        last session (program 1 and program mode when the settings hold none); nothing
        is sent. The driver may be null (no ports); the store may not. */
    InstrumentState (std::unique_ptr<MidiPortDriver> driver, std::unique_ptr<ObjectStore> store, juce::File libraryFolder);
    ~InstrumentState() override;

    /** Whether closing writes the changed banks to the library folder (the default).
        A tool that writes the banks only when it has something new turns it off. */
    void setSavesBanksOnClose (bool shouldSave) { savesBanks = shouldSave; }
    /** Writes what changed in the banks here now: what arrived or was stored must not
        wait for a clean exit. */
    void saveLibraryNow();
    /** How often the editor looks whether another editor or the command-line tool wrote the banks. */
    static constexpr int LIBRARY_LOOK_MS = 2000;
    /** Takes up the banks written elsewhere since they were read here, and tells the
        listeners (state::LIBRARY_RELOADED) so the pages show them. */
    void lookForLibraryChanges();

    //==============================================================================
    // Value slots
    ValueSlots& getSlots() { return valueSlots; }
    const ValueSlots& getSlots() const { return valueSlots; }
    int getValue (int slot) const { return valueSlots.get (slot); }

    /** Stores a value, sends it when asked and tells the listeners. */
    void setValue (int slot, int value, bool send);
    void setChannelProgram (int channel, int program, bool send) { setValue (slots::programSlot (channel), program, send); }
    void setMulti (int value, bool send) { setValue (slots::MULTI, value, send); }
    int getChannelProgram (int channel) const;
    int getMulti() const;

    //==============================================================================
    // Edits not yet written
    static constexpr int MULTI_EDITS = slots::CHANNEL_COUNT;
    /** Whether a channel's program (0..15), or the multi (MULTI_EDITS), was edited since it was chosen or written. */
    bool hasUnsavedEdits (int which) const;
    /** The object was stored as it is now: nothing is left to write. */
    void editsWritten (int which) { setUnsavedEdits (which, false); }
    /** An edit the editor sent as whole blocks rather than as a parameter (a layer's new name). */
    void markEdited (int which) { setUnsavedEdits (which, true); }
    /** Asks the main window for the write dialog of a channel's program, or of the multi (MULTI_EDITS). */
    void askToWrite (int which) { postState (state::word (state::WRITE_ASKED, which, 0, 0)); }
    /** A whole program record into a channel's edit buffer, block by block as a transmit sends it, and
        into the channel's copy here: the program number stays, and nothing counts as an edit. */
    void putIntoEditBuffer (int channel, const Bytes& record);
    /** A whole multi record into the instrument's multi edit buffer and into the copy here; nothing counts as an edit. */
    void putMultiIntoEditBuffer (const Bytes& record);
    /** The player let a channel's (or the multi's) edits go: choosing the same object again loads it
        as stored, on the instrument and in the editor's copy. */
    void discardEdits (int which);
    /** Every channel with unsaved edits, in order, then MULTI_EDITS when the multi has them. */
    std::vector<int> allUnsavedEdits() const;
    /** "Channel 4: Night Bass has unsaved edits" (or "Multi 5: ..."). */
    juce::String unsavedEditsText (int which) const;
    /** The same for one; for several, "Unsaved edits:" and one line each ("Channel 4: Night Bass"). */
    juce::String unsavedEditsText (const std::vector<int>& which) const;
    /** The player let every edit go. */
    void discardAllEdits();
    /** The channels that play a program, after its library copy was replaced (an import, a
        restore): those without edits of their own now play the library's version, as an
        edit that WRITE stores in the instrument; the others keep their edits. */
    struct Replayed
    {
        std::vector<int> playing, kept;
    };
    Replayed playLibraryVersion (int program);
    /** An organ program's drawbars as the player set them, written into its assignment list
        (the entries its registration is read from) on the instrument (block 4) and in the copy
        here: what is stored next plays what the player heard. */
    void carryDrawbars (int channel);
    bool playsOrganProgram (int channel) const;

    /** A value as text in a display code, with object names from the banks. */
    juce::String formatValue (int value, int displayCode) const;

    /** Sends one parameter-change run for a channel (0..15); level 15 goes on channel 1. */
    void sendParameterChange (const protocol::ParamAddress& address, int channel, int value);

    /** The editors' parameter send: the bit role says whether the value is one field of a
        packed byte (the channel's program mirror is updated and the whole byte sent),
        sent negated (role 6), or, on the multi's clock source, turned into the tempo.
        Every program address also keeps the channel's program mirror current. */
    void sendParameterEdit (int bitRole, const protocol::ParamAddress& address, int channel, int value);
    static constexpr int DEFAULT_TEMPO = 120;

    /** Puts a slot's value on the wire the way its send method says. */
    void sendParameter (int slot, int value);
    /** A zone command to the instrument's multi edit buffer (duplicate or delete a zone). */
    void sendZoneCommand (int operation, int zone);

    //==============================================================================
    // Notifications
    void addStateListener (InstrumentStateListener* listener);
    void removeStateListener (InstrumentStateListener* listener);
    void postState (int word);
    /** Tells the listeners of a note sent from the computer. */
    void tellNotePlayed (int channel, int note, int velocity);
    void postParameter (int slot, int value);
    std::vector<int> takePendingStates() { return pendingStates.takeAll(); }
    std::vector<ParameterPair> takePendingParameters() { return pendingParameters.takeAll(); }

    //==============================================================================
    // Ports and the instrument
    void createPorts();
    MidiPorts* getPorts() { return ports.get(); }
    void sendIdentityRequest();
    void identifyDevice (const protocol::Identity& reply);
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);
    void sendController (int channel, int number, int value);
    void sendPitchWheel (int channel, int position);
    void sendSysEx (const protocol::Bytes& message);

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytes, double timestamp) override;
    /** Handles the SysEx messages and program changes the MIDI thread queued. */
    void processPendingInput();

    /** Every message in and out, for the footer's lamps and the MIDI monitor. */
    MidiTraffic traffic;

    bool isKeyDown (int note) const { return juce::isPositiveAndBelow (note, 128) && keyState[note].load() != 0; }
    /** Releases every key and drops a half-assembled SysEx message. */
    void clearKeyState();

    /** Ignores MIDI input for 2000 ms so the instrument's echo of a mode switch is not taken as input. */
    void startHoldOff();
    bool isHoldingOff() const { return holdOff.load(); }

    //==============================================================================
    // Settings and the object store
    SettingsFile& getSettings() { return settings; }

    /** The favourites, kept in "Favorites.dat": read again whenever they are shown, and written
        at once when one is assigned, so that editors sharing the library keep each other's. */
    Favourites favourites;
    void loadFavourites();
    void assignFavourite (int index, int kind, int id);
    void loadSettings();
    /** Writes the settings with the channels' programs and the mode as they are now. */
    void saveSettings();
    /** The banks, the channels' program copies and the multi's copy. */
    ObjectStore& getStore() const { return *objectStore; }

    //==============================================================================
    // Connection state
    /** The name the last identity reply gave, for the footer's status line. */
    const juce::String& getDeviceName() const { return deviceName; }
    /** Whether the last identity reply came from the instrument this editor is made for. */
    bool isSupportedDevice() const { return supportedDevice; }
    /** A port scan starts from no instrument: until one answers, none counts as supported. */
    void forgetSupportedDevice() { supportedDevice = false; }
    /** Whether another member of the family answered: nothing is sent to it. */
    bool isOtherMember() const { return otherMember; }
    bool isScanning() const { return scanning; }
    void setScanning (bool isScanningNow) { scanning = isScanningNow; }
    /** While set, instrument replies go to the transfer engine instead of the decoder. */
    bool isRoutingToTransfer() const { return transferRouting; }
    void setTransferRouting (bool toTransfer) { transferRouting = toTransfer; }

    /** The channel the player plays and edits (0..15): the keyboard, the letter keys, the
        controls page and the channel pages follow it; the listeners are told of a change. */
    int getCurrentChannel() const { return currentChannel; }
    void setCurrentChannel (int channel);

    // What the main component keeps here so it survives re-creation of its pages.
    bool isKeyboardOpen() const { return keyboardOpen; }
    void setKeyboardOpen (bool open) { keyboardOpen = open; }
    int getActivePage() const { return activePage; }
    int getPreviousPage() const { return previousPage; }
    /** Whose arpeggiator the arpeggiator editor edits, recorded by the page that opens it:
        a channel's program (number = channel 0..15) or a zone of the multi (number = zone). */
    static constexpr int ARP_PROGRAM = 1, ARP_ZONE = 13;
    struct ArpContext
    {
        int kind = ARP_PROGRAM;
        int number = 0;
    };
    ArpContext getArpContext() const { return arpContext; }
    void setArpContext (ArpContext context) { arpContext = context; }
    /** The octave the keyboard drawer and the letter keys start from, kept within 0..HIGHEST_OCTAVE. */
    int getOctave() const { return octave; }
    void setOctave (int newOctave) { octave = juce::jlimit (0, HIGHEST_OCTAVE, newOctave); }
    bool isTouchMode() const { return touchMode; }
    void setTouchMode (bool on) { touchMode = on; }
    /** A drawer key is held down with the mouse: moving onto other keys plays them. */
    bool isKeyHeld() const { return keyHeld; }
    void setKeyHeld (bool held) { keyHeld = held; }
    /** The start-up panel shows once a session, not on each re-creation of the main component. */
    bool isAboutShown() const { return aboutShown; }
    void setAboutShown (bool shown) { aboutShown = shown; }

    /** Records a page shown on top; the old top becomes the previous page. */
    void recordPage (int pageCode);

private:
    void saveFavourites();
    struct InputEvent
    {
        enum Type
        {
            PROGRAM_CHANGE,
            SYSEX
        } type;
        int channel = 0;
        int program = 0;
        protocol::Bytes bytes;
    };

    void timerCallback() override;
    void handleAsyncUpdate() override { processPendingInput(); }
    void notifyListeners();

    void handleController (int channel, int controller, int value);
    void handleProgramChange (int channel, int program);
    void collectSysEx (const juce::uint8* data, int size);
    void queueSysEx (protocol::Bytes message);
    void routeSysEx (const protocol::Bytes& message);
    void routeInstrumentMessage (const protocol::Bytes& message);
    void applyChannelProgram (int channel, int program);
    /** The programs and the mode the settings remember, into the value slots. */
    void restoreSession();
    /** The programs and the mode into the settings, for the next start. */
    void rememberSession();
    /** Sets the channel slots that are fields of the channel's program from its copy (not sent). */
    void loadProgramSlots (int channel, const ProgramEditBuffer& edit);
    /** Keeps the channel's program copy current after a parameter is sent; returns the value to send
        (the whole byte of a packed field). */
    int editMirror (int bitRole, const protocol::ParamAddress& address, int channel, int value);
    /** An edit sent to the instrument's edit buffer: the program's or the multi's, by its address level. */
    void noteEdit (const protocol::ParamAddress& address, int channel);
    void setUnsavedEdits (int which, bool edited);

    // Written on the message thread only: identifyDevice runs from processPendingInput.
    juce::String deviceName;
    bool supportedDevice = false;
    bool otherMember = false;
    bool scanning = false;
    bool transferRouting = false;

    int currentChannel = 0;
    bool keyboardOpen = false;
    int activePage = 0;
    int previousPage = 0;
    ArpContext arpContext;
    int octave = 3;
    bool touchMode = false;
    bool keyHeld = false;
    bool aboutShown = false;

    std::unique_ptr<MidiPortDriver> portDriver;
    std::unique_ptr<MidiPorts> ports;
    std::unique_ptr<ObjectStore> objectStore;
    juce::File libraryFolder;
    bool savesBanks = true;
    /** Looks now and then for banks written elsewhere. */
    struct LibraryWatch : private juce::Timer
    {
        explicit LibraryWatch (InstrumentState& state)
            : owner (state)
        {
            startTimer (LIBRARY_LOOK_MS);
        }
        ~LibraryWatch() override { stopTimer(); }
        void timerCallback() override { owner.lookForLibraryChanges(); }
        InstrumentState& owner;
    };
    std::unique_ptr<LibraryWatch> libraryWatch;
    SettingsFile settings;
    ValueSlots valueSlots;
    std::array<bool, slots::CHANNEL_COUNT + 1> unsavedEdits {};

    HandOverQueue<int> pendingStates;
    HandOverQueue<ParameterPair> pendingParameters;
    HandOverQueue<InputEvent> pendingInput;

    juce::CriticalSection lock;
    juce::Array<InstrumentStateListener*> listeners;

    std::atomic<bool> holdOff { false };
    std::atomic<uint8_t> keyState[128] {};
    SysExAssembler sysEx;   // MIDI thread; reset under the lock

    // Input-side memory of the last bank and program change per channel (MIDI thread).
    int channelBank[16] {};
    int channelProgramChange[16] {};
    int channelCombinedProgram[16] {};
    int programInUse[16] {};   // message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentState)
};
