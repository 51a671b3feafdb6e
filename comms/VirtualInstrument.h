#pragma once

#include "comms/MidiPortDriver.h"
#include "comms/SysExAssembler.h"
#include "comms/VirtualKeysFile.h"
#include "comms/WireFaults.h"
#include "model/BankIndex.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

/** The other end of the cable: an instrument in software that speaks the
    ZK7's protocol. When the environment names a file in ZK7_VIRTUAL_INSTRUMENT_LOG
    (a test harness does), every message it receives is appended there in hex. It keeps its own banks (the factory content), sixteen
    channel edit buffers, a multi and its global blocks, answers on a thread of
    its own like a real device, and can be slowed to a wire rate or made to
    misbehave so that tests see what the program does then. */
class VirtualInstrument
{
public:
    static constexpr const char* PORT_NAME = "ZK7 Virtual Instrument";
    /** Its memory's folder inside the library folder, apart from the library's own bank files. */
    static constexpr const char* MEMORY_FOLDER = "Virtual ZK7";
    static constexpr int DIN_BYTES_PER_SECOND = 3125;    // 31250 baud, 10 bits a byte
    static constexpr int USB_BYTES_PER_SECOND = 32000;   // a typical USB-MIDI device

    struct Identity
    {
        int family = 0x46, familyHigh = 0, member = 1, memberHigh = 0;
    };

    enum class Fault
    {
        none,
        dropReply,
        corruptByte,
        truncate,
        negativeReply,
        silent
    };

    /** Its memory (what was stored into it) is kept in memoryFolder, when one is given,
        and read back at the next start, as the hardware keeps its banks. */
    explicit VirtualInstrument (juce::File memoryFolder = {});
    ~VirtualInstrument();

    /** Forgets everything stored into it and what its channels play: the factory content again,
        its memory files removed. */
    void resetToFactory();
    /** How long after a store the instrument waits for quiet before it writes its memory. */
    static constexpr int MEMORY_WRITE_DELAY_MS = 300;

    /** Where the instrument's replies go (the program's MIDI input); nullptr unplugs it. */
    void connectOutput (juce::MidiInputCallback* programInput);
    /** A message the program sent; handled on the instrument's own thread. */
    void receive (const juce::MidiMessage& message);
    /** Plays a message from the instrument (a note from its keys, say). */
    void sendFromInstrument (const juce::MidiMessage& message);

    /** A change made on the instrument's own panel: its edit buffer takes the value
        and it sends the block that holds it, as the hardware announces such changes. */
    void changeOnBoard (int channel, const protocol::ParamAddress& address, int value);

    /** How often the keys file (ZK7_VIRTUAL_INSTRUMENT_KEYS) is looked for. Each
        of its lines is one message in hex that the instrument plays, or
        "set channel level unit block sub param value" for a change on its panel, or
        "dump channel" to write that channel's edit buffer into the log in hex ("dump-arp channel" its
        arpeggiator, "dump-cc channel controller" a controller's value), or
        "rate bytes-per-second" to slow its wire, "latency ms" to delay every reply,
        "faults words" for a bad cable (WireFaults: "drop 2%, corrupt 1%", "none");
        the file is removed once read, so a harness plays by renaming a file into place. */
    static constexpr int KEYS_POLL_MS = 100;

    void setIdentity (Identity identity);
    /** Bytes per second on the wire; 0 for no limit. */
    void setWireRate (int bytesPerSecond);
    /** Milliseconds every reply waits before it goes on the wire (a hub, an interface). */
    void setLatency (int milliseconds);
    /** What the wire does to replies from now on; an empty plan for a clean cable. */
    void setFaults (WireFaults plan);
    /** The most object bytes one data slice carries. */
    void setSliceSize (int bytes);
    /** Negative replies that name no type or ID (only the sub-command), as some firmware sends them. */
    void setBareNegativeReplies (bool bare);
    /** The next count replies suffer the fault; silent lasts until Fault::none. */
    void injectFault (Fault fault, int count = 1);

    /** Blocks until everything received so far is answered. */
    void waitUntilIdle();

    // What the instrument holds now (safe from any thread).
    int getChannelProgram (int channel);
    int getMulti();
    int getSelectedChannel();
    int getParameter (int channel, int level, int unit, int block, int sub, int param);
    Bytes getRecord (int typeCode, int id);
    /** A channel's arpeggiator block, as program block 6 answers it. */
    Bytes getArpeggiator (int channel);
    /** The last value of a controller on a channel, received or moved on the instrument. */
    int getController (int channel, int number);
    /** The program record a channel's edit buffer holds now. */
    Bytes getEditBuffer (int channel);
    /** The multi record its multi edit buffer holds now. */
    Bytes getMultiBuffer();
    /** All bytes the instrument has put on the wire so far. */
    int64_t getBytesSent();
    /** The time its replies spent on the slowed wire so far, as measured (a sleep may overshoot its rate). */
    double getWireSeconds();
    /** Every complete message received, in order. */
    std::vector<protocol::Bytes> getReceived();

private:
    void run();
    void playKeysFile();
    void dumpToLog (const virtualkeys::Command& command);
    void handle (const protocol::Bytes& message);
    void handleSysEx (const protocol::Bytes& m);
    void handleController (int channel, int controller, int value);
    void handleEditBufferRequest (int command, int a, int b, int c);
    void handleEditBuffer (const protocol::EditBufferMessage& m);
    void handleObjectRequest (const protocol::ObjectMessage& m);
    void chooseProgram (int channel, int program);
    void chooseMulti (int multi);
    void loadBanks();
    /** The global blocks as the memory kept them, and each channel's program from them. */
    void loadGlobals();
    /** Its memory is written after a quiet moment: the banks too when a store changed them. */
    void markMemoryChanged (bool banksToo = true);
    void writeMemory();
    void storeWithName (const protocol::EditBufferMessage& m);
    void takeDataBlock (const protocol::EditBufferMessage& m);
    void sendProgramBlocks (int channel, int a);
    void applyArpeggiatorChange (int channel, const protocol::ParamAddress& address, int value);
    void applyZoneArpeggiatorChange (int zone, int param, int step, int value);
    Bytes arpPreset (int id);
    void applyParameterChange (int channel, const protocol::ParamAddress& address, int value);
    void applyZoneCommand (int operation, int zone);

    /** Puts a reply on the wire; id names the object it is about, for faults that strike given IDs. */
    void reply (protocol::Bytes message, int id = -1);
    void record (const protocol::Bytes& message);
    void writeLog (const juce::String& line);
    static protocol::Bytes dataReply (int command, int a, int b, int c, const std::string& name, const Bytes& data);
    BankIndex* bankOf (int typeCode);

    std::mutex mutex;   // guards everything below
    std::condition_variable wake, idle;
    std::deque<protocol::Bytes> queue;
    bool working = false;
    bool stopping = false;

    std::mutex outputMutex;   // held while a reply is delivered
    juce::MidiInputCallback* output = nullptr;

    Identity identity;
    int wireRate = 0;
    int latencyMs = 0;
    WireFaults faults;
    int sliceSize = 512;
    Fault fault = Fault::none;
    int faultCount = 0;
    bool bareNegatives = false;
    juce::File memoryFolder;
    bool memoryDirty = false;
    bool banksDirty = false;   // a store changed a bank, not only what a channel plays

    SysExAssembler assembler;
    std::map<int, BankIndex> banks;
    Bytes channelBuffers[16];
    Bytes channelArps[16];
    int controllers[16][128] {};
    int channelPrograms[16] {};
    Bytes multiBuffer;
    int multi = 1;
    int selectedChannel = 0;
    Bytes masterParts[4];
    protocol::ControllerRunReader runReaders[16];
    std::map<std::array<int, 6>, int> parameters;
    std::vector<protocol::Bytes> received;
    int64_t bytesSent = 0;
    std::atomic<int64_t> wireMicros { 0 };
    std::unique_ptr<juce::FileOutputStream> log;   // for test harnesses that watch from outside
    juce::File keysFile;                           // for harnesses that play the instrument's keys from outside

    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualInstrument)
};

/** The system's MIDI devices followed by the virtual instrument's port pair. */
class MidiDriverWithVirtualInstrument final : public MidiPortDriver
{
public:
    /** The virtual instrument keeps what is stored into it in memoryFolder (none: it forgets at exit). */
    explicit MidiDriverWithVirtualInstrument (std::unique_ptr<MidiPortDriver> system, juce::File memoryFolder = {});

    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    std::unique_ptr<MidiInputEndpoint> openInput (int index, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputEndpoint> openOutput (int index) override;

    /** Created on first use, so a player who never chooses it pays nothing. */
    VirtualInstrument& getVirtualInstrument();
    static bool isVirtual (const juce::String& portName) { return portName == VirtualInstrument::PORT_NAME; }

private:
    std::unique_ptr<MidiPortDriver> system;
    juce::File memoryFolder;
    std::unique_ptr<VirtualInstrument> instrument;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDriverWithVirtualInstrument)
};
