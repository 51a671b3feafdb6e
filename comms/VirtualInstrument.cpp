/*
 * Simulates the instrument at the far end of the MIDI link, so the program can be run and checked
 * without hardware. Incoming messages are queued by receive() and handled one at a time on the
 * instrument's own thread. Complete system-exclusive messages and controller runs change
 * per-channel edit buffers, a multi buffer, banks of stored records and four global parts. Each
 * answer goes through reply(), which applies any injected faults, waits out latency and a
 * wire-rate delay, and delivers to the connected input callback. `mutex` guards all of this state
 * and `outputMutex` guards only the callback, so reply() can release the first while it delivers.
 * The driver wrapper offers the instrument as one more port after the system's ports.
 */
#include "comms/VirtualInstrument.h"
#include "comms/EditBufferMessages.h"
#include "library/LibraryFiles.h"
#include "comms/VirtualKeysFile.h"
#include "model/ArpData.h"
#include "model/MultiParams.h"
#include "model/MultiRecord.h"
#include "model/ObjectType.h"
#include "model/ProgramParams.h"
#include "model/ProgramRecord.h"
#include "model/VirtualParams.h"
#include "resources/FactoryBanks.h"

using protocol::byteAt;

namespace
{
// Four global parts of this size make up the globals file, so loadGlobals accepts only a file of
// exactly 800 bytes.
constexpr int MASTER_PART_SIZE = 200;
// Filler length for the reply to a CMD_BLOCK5 request, which is always this many 0x10 bytes.
constexpr int BLOCK5_SIZE = 28;   // a 41-byte message holds 28 raw bytes
// Reason code carried by every negative object reply, whether the object is missing or the refusal
// is injected.
constexpr int NACK_BAD_TYPE_OR_ID = 3;
/** Program bytes 158..248, the further settings, and one 0: the 92 bytes of a 119-byte block 2. */
constexpr int SETTINGS_START = 158, SETTINGS_SIZE = 91;

// Returns the record's first 20 bytes as they stand. Unlike the info reply, which uses
// bytes::printable, it does not make them printable.
std::string rawName (const Bytes& record)
{
    const auto name = bytes::slice (record, 0, 20);
    return std::string (name.begin(), name.end());
}

// The resize pads with zeros to 92 bytes, so block 2 always has that length and ends in at least
// one 0, even when the record is shorter.
Bytes furtherSettings (const Bytes& record)
{
    auto data = bytes::slice (record, SETTINGS_START, SETTINGS_SIZE);
    data.resize (SETTINGS_SIZE + 1, 0);
    return data;
}
}

namespace
{
/** The banks a store or rename can change: the instrument's memory that outlives a run. */
const std::pair<int, const char*> memoryFiles[] = { { typeProgram, "Programs.zk7mem" }, { typeMulti, "Multis.zk7mem" } };

/** The global blocks, the channels' programs among them: what it plays outlives a run too. */
const char* const GLOBALS_FILE = "Globals.zk7mem";

/** The memory file of a type; nullptr for the types nothing is stored into. */
const char* memoryFileOf (int type)
{
    // Linear search over the two stored types. Every other type, the arpeggiator bank among them,
    // gets nullptr and is always built from the factory data.
    for (const auto& [memoryType, fileName] : memoryFiles)
        if (memoryType == type)
            return fileName;
    return nullptr;
}
}

// Banks are loaded before globals because loadGlobals calls chooseProgram, which reads the program
// and arpeggiator banks. chooseMulti likewise needs the multi bank.
VirtualInstrument::VirtualInstrument (juce::File memory)
    : memoryFolder (std::move (memory))
{
    loadBanks();
    loadGlobals();
    chooseMulti (1);

    // An environment variable can name a log file. Without it `log` stays null and writeLog does
    // nothing.
    const auto logPath = juce::SystemStats::getEnvironmentVariable ("ZK7_VIRTUAL_INSTRUMENT_LOG", {});
    if (logPath.isNotEmpty())
        log = std::make_unique<juce::FileOutputStream> (juce::File (logPath));
    const auto keysPath = juce::SystemStats::getEnvironmentVariable ("ZK7_VIRTUAL_INSTRUMENT_KEYS", {});
    if (keysPath.isNotEmpty())
        keysFile = juce::File (keysPath);

    // The thread starts last, after all state, the log and the keys file are set, so run() never
    // sees a half-built instrument.
    thread = std::thread ([this] { run(); });
}

// Keeps every complete incoming message (a system-exclusive message only once assembled) for
// getReceived and logs it in hex. The caller holds the mutex.
void VirtualInstrument::record (const protocol::Bytes& message)
{
    received.push_back (message);
    writeLog (juce::String::toHexString (message.data(), (int) message.size()));
}

// Flushes after each line, so anyone reading the log while the instrument runs sees each line as
// soon as it is written.
void VirtualInstrument::writeLog (const juce::String& line)
{
    // Called with the mutex held.
    if (log != nullptr && log->openedOk())
    {
        *log << line << "\n";
        log->flush();
    }
}

// `stopping` is set under the lock so run() sees it at its next wait. Joining before the final
// write means the thread cannot be writing memory at the same time. A store made inside the write
// delay is still kept.
VirtualInstrument::~VirtualInstrument()
{
    {
        const std::lock_guard<std::mutex> guard (mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
    if (memoryDirty)
        writeMemory();
}

// Each loaded type starts from its factory bank. A memory file replaces it only when the read
// returns a non-empty block, so a missing or empty file leaves the factory data.
void VirtualInstrument::loadBanks()
{
    for (const int type : loadedTypes)
    {
        const auto factory = factoryBank (type);
        Bytes stream (factory.data, factory.data + factory.size);
        juce::MemoryBlock kept;
        if (const auto* fileName = memoryFileOf (type); fileName != nullptr && memoryFolder != juce::File())
            kept = library::readWhole (memoryFolder.getChildFile (fileName));   // capped as a bank is
        if (kept.getSize() > 0)
            stream = library::bytesOf (kept);
        // Its memory may have been cut or damaged as any file: only whole records are taken.
        banks[type].buildWhole (type, std::move (stream), objectTypeInfo (type)->maxId);
    }
}

// Every part is zeroed first, and the file is taken only at exactly 4 × 200 bytes. Any other size
// leaves all four parts zero, so each channel falls back to program 1.
void VirtualInstrument::loadGlobals()
{
    for (auto& part : masterParts)
        part.assign (MASTER_PART_SIZE, 0);
    if (memoryFolder != juce::File())
        if (const auto kept = library::readWhole (memoryFolder.getChildFile (GLOBALS_FILE)); kept.getSize() == 4 * (size_t) MASTER_PART_SIZE)
            for (size_t b = 0; b < 4; ++b)
                std::copy_n (static_cast<const uint8_t*> (kept.getData()) + b * MASTER_PART_SIZE, MASTER_PART_SIZE, masterParts[b].begin());
    // Each channel plays what it played when the memory was last written; program 1 without one.
    for (int channel = 0; channel < 16; ++channel)
    {
        // Part 3 holds each channel's program as a 16-bit value at 8·channel+2; channel 2, for
        // example, reads offset 18. A 0 or an out-of-range value gives program 1. chooseProgram
        // writes the chosen value back, so every entry is valid after loading.
        const int kept = bytes::u16 (masterParts[3], 8L * channel + 2);
        chooseProgram (channel, kept >= 1 && kept <= objectid::LAST ? kept : 1);
    }
}

// Holds the mutex so the worker cannot handle a message while the files are deleted and the banks
// rebuilt. The dirty flags are cleared first, so a pending write cannot put the old memory back.
void VirtualInstrument::resetToFactory()
{
    const std::lock_guard<std::mutex> guard (mutex);
    if (memoryFolder != juce::File())
    {
        for (const auto& entry : memoryFiles)
            memoryFolder.getChildFile (entry.second).deleteFile();
        memoryFolder.getChildFile (GLOBALS_FILE).deleteFile();
    }
    memoryDirty = banksDirty = false;
    loadBanks();
    loadGlobals();
}

// Marks nothing when there is no memory folder. banksDirty stays set until writeMemory clears it,
// so a program change after a store still leads to the banks being written.
void VirtualInstrument::markMemoryChanged (bool banksToo)
{
    memoryDirty = memoryFolder != juce::File();
    banksDirty = banksDirty || (memoryDirty && banksToo);
}

// memoryDirty is cleared even when the folder cannot be created. banksDirty then stays set, so the
// banks are written again at the next write.
void VirtualInstrument::writeMemory()
{
    memoryDirty = false;
    if (! memoryFolder.createDirectory())
        return;
    // After a program change only what the channels play changed, not what is stored.
    if (std::exchange (banksDirty, false))
        for (const auto& [type, fileName] : memoryFiles)
        {
            // Written beside and renamed over the old file, so a crash never leaves half a memory.
            const auto& stream = banks[type].getStream();
            // Each memory file is written whole on every bank write, even when only one record
            // changed.
            library::writeAtomically (memoryFolder.getChildFile (fileName), stream.data(), stream.size());
        }
    // The four parts are joined in order into 800 bytes, the only size loadGlobals accepts.
    Bytes globals;
    for (const auto& part : masterParts)
        globals.insert (globals.end(), part.begin(), part.end());
    library::writeAtomically (memoryFolder.getChildFile (GLOBALS_FILE), globals.data(), globals.size());
}

//==============================================================================
void VirtualInstrument::connectOutput (juce::MidiInputCallback* programInput)
{
    // A separate mutex lets reply() deliver through `output` while the main mutex is released.
    const std::lock_guard<std::mutex> guard (outputMutex);
    output = programInput;
}

// Only copies the raw bytes into the queue and wakes the worker. All handling happens later on the
// instrument's thread.
void VirtualInstrument::receive (const juce::MidiMessage& message)
{
    {
        const std::lock_guard<std::mutex> guard (mutex);
        queue.emplace_back (message.getRawData(), message.getRawData() + message.getRawDataSize());
    }
    wake.notify_all();
}

// The controller value is stored under `mutex`, which is released before `outputMutex` is taken,
// so the two locks are never held together here. getChannel is 1-based, hence the minus one.
void VirtualInstrument::sendFromInstrument (const juce::MidiMessage& message)
{
    if (message.isController())
    {
        // A drawbar or knob moved on the instrument: it holds the new value as its own.
        const std::lock_guard<std::mutex> guard (mutex);
        controllers[message.getChannel() - 1][message.getControllerNumber()] = message.getControllerValue();
    }
    const std::lock_guard<std::mutex> guard (outputMutex);
    if (output != nullptr)
        output->handleIncomingMidiMessage (nullptr, message);
}

void VirtualInstrument::setIdentity (Identity newIdentity)
{
    const std::lock_guard<std::mutex> guard (mutex);
    identity = newIdentity;
}

// A rate of 0 turns off the wire-rate wait in reply(). Negative values are raised to 0.
void VirtualInstrument::setWireRate (int bytesPerSecond)
{
    const std::lock_guard<std::mutex> guard (mutex);
    wireRate = std::max (0, bytesPerSecond);
}

// 0 means no sleep before a reply. Negative values are raised to 0.
void VirtualInstrument::setLatency (int milliseconds)
{
    const std::lock_guard<std::mutex> guard (mutex);
    latencyMs = std::max (0, milliseconds);
}

void VirtualInstrument::setFaults (WireFaults plan)
{
    const std::lock_guard<std::mutex> guard (mutex);
    faults = std::move (plan);
}

// At least one byte, so a read of a record with bytes left always moves forward.
void VirtualInstrument::setSliceSize (int bytes)
{
    const std::lock_guard<std::mutex> guard (mutex);
    sliceSize = std::max (1, bytes);
}

// With Fault::none the count is set to 0, so reply() and handleObjectRequest never consume it.
void VirtualInstrument::injectFault (Fault newFault, int count)
{
    const std::lock_guard<std::mutex> guard (mutex);
    fault = newFault;
    faultCount = newFault == Fault::none ? 0 : count;
}

// When set, negative object replies carry -1 for type and id.
void VirtualInstrument::setBareNegativeReplies (bool bare)
{
    const std::lock_guard<std::mutex> guard (mutex);
    bareNegatives = bare;
}

// run() notifies `idle` only after a message is handled and the queue is empty. `working` covers
// the moment between popping a message and finishing it. If nothing was ever queued, the wait
// returns at once.
void VirtualInstrument::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock (mutex);
    idle.wait (lock, [this] { return queue.empty() && ! working; });
}

int VirtualInstrument::getChannelProgram (int channel)
{
    const std::lock_guard<std::mutex> guard (mutex);
    // The channel is clamped to 0..15, so an out-of-range request reads channel 0 or 15.
    return channelPrograms[juce::jlimit (0, 15, channel)];
}

int VirtualInstrument::getMulti()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return multi;
}

int VirtualInstrument::getSelectedChannel()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return selectedChannel;
}

int VirtualInstrument::getParameter (int channel, int level, int unit, int block, int sub, int param)
{
    const std::lock_guard<std::mutex> guard (mutex);
    const auto found = parameters.find ({ channel, level, unit, block, sub, param });
    return found != parameters.end() ? found->second : 0;
}

int VirtualInstrument::getController (int channel, int number)
{
    const std::lock_guard<std::mutex> guard (mutex);
    // Masking keeps both indices inside the 16 × 128 table, so channel 17 reads channel 1.
    return controllers[channel & 15][number & 127];
}

Bytes VirtualInstrument::getArpeggiator (int channel)
{
    const std::lock_guard<std::mutex> guard (mutex);
    return channelArps[channel & 15];
}

Bytes VirtualInstrument::getRecord (int typeCode, int id)
{
    const std::lock_guard<std::mutex> guard (mutex);
    auto* bank = bankOf (typeCode);
    // An unknown type gives an empty record.
    return bank != nullptr ? bank->getRecord (id) : Bytes();
}

double VirtualInstrument::getWireSeconds()
{
    // wireMicros is read without the mutex; reply() adds to it while the mutex is released.
    return (double) wireMicros.load() / 1.0e6;
}

int64_t VirtualInstrument::getBytesSent()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return bytesSent;
}

std::vector<protocol::Bytes> VirtualInstrument::getReceived()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return received;
}

// Uses find rather than operator[], so asking for an unknown type never adds an empty bank. The
// caller holds the mutex.
BankIndex* VirtualInstrument::bankOf (int typeCode)
{
    const auto found = banks.find (typeCode);
    return found != banks.end() ? &found->second : nullptr;
}

//==============================================================================
void VirtualInstrument::run()
{
    // The thread holds the lock at all times except while waiting, while playing the keys file and
    // while reply() delivers.
    std::unique_lock<std::mutex> lock (mutex);
    const auto ready = [this] { return stopping || ! queue.empty(); };
    for (;;)
    {
        // While memory is dirty, each pass waits up to MEMORY_WRITE_DELAY_MS. A message arriving
        // first is handled and the full wait starts again. The write happens only after that long
        // with nothing queued.
        if (memoryDirty && ! wake.wait_for (lock, std::chrono::milliseconds (MEMORY_WRITE_DELAY_MS), ready))
        {
            writeMemory();   // quiet for a moment after a store: keep what was stored
            continue;
        }
        // Without a keys file the thread sleeps until a message or a stop. With one it wakes every
        // KEYS_POLL_MS to look for commands.
        if (keysFile == juce::File())
            wake.wait (lock, ready);
        else if (! wake.wait_for (lock, std::chrono::milliseconds (KEYS_POLL_MS), ready))
        {
            // playKeysFile calls setters and changeOnBoard, which lock the mutex themselves.
            // Holding it here would deadlock, since std::mutex is not recursive.
            lock.unlock();
            playKeysFile();
            lock.lock();
            continue;
        }
        // On stop, messages still queued are left unhandled.
        if (stopping)
            return;

        // Set before the pop, so waitUntilIdle cannot see an empty queue while this message is
        // still being handled.
        working = true;
        const auto message = std::move (queue.front());
        queue.pop_front();
        handle (message);   // may unlock while it delivers replies
        working = false;
        if (queue.empty())
            idle.notify_all();
    }
}

// Runs without the mutex. The file is deleted once read, so each command runs once, and the next
// poll does nothing until a new file appears.
void VirtualInstrument::playKeysFile()
{
    if (! keysFile.existsAsFile())
        return;
    juce::StringArray lines;
    keysFile.readLines (lines);
    keysFile.deleteFile();
    for (const auto& line : lines)
    {
        using Kind = virtualkeys::Command::Kind;
        const auto command = virtualkeys::parseLine (line);
        switch (command.kind)
        {
            case Kind::set: changeOnBoard (command.channel, command.address, command.value); break;
            case Kind::rate: setWireRate (command.value); break;
            case Kind::latency: setLatency (command.value); break;
            case Kind::faults:
            {
                std::string error;
                if (auto plan = WireFaults::parse (command.text.toStdString(), error))
                    setFaults (std::move (*plan));
                else
                {
                    const std::lock_guard<std::mutex> guard (mutex);
                    writeLog ("faults-error " + juce::String (error));
                }
                break;
            }
            case Kind::dump: dumpToLog (command); break;
            // The command's first three bytes become a status and two data bytes, sent as if
            // played on the instrument.
            case Kind::message: sendFromInstrument (juce::MidiMessage (command.message[0], command.message[1], command.message[2])); break;
            case Kind::ignored: break;
        }
    }
}

namespace
{
/** The value the multi holds for an address: a page field, or a zone arpeggiator's parameter. */
std::optional<int> multiValue (const Bytes& multiRecord, const protocol::ParamAddress& a)
{
    // A page field is tried first. Only level 5 block 5 addresses fall back to the zone's
    // arpeggiator, and anything else gives nullopt, which the dump writes as "none".
    constexpr int ZONE_LEVEL = 5, ZONE_ARP_BLOCK = 5;
    if (const auto value = multi::param::readFromRecord (multiRecord, a))
        return value;
    const auto arpeggiator = a.level == ZONE_LEVEL && a.block == ZONE_ARP_BLOCK ? multi::param::zoneArpeggiator (multiRecord, a.unit) : std::nullopt;
    if (! arpeggiator)
        return std::nullopt;
    return arp::readParameter (arpeggiator->data, a.param);
}
}

// Each getter below takes the mutex itself, so this runs without it and takes it only to write the
// line.
void VirtualInstrument::dumpToLog (const virtualkeys::Command& command)
{
    // For a harness that checks the instrument from outside: "dump channel" writes the channel's
    // edit buffer, "dump-arp channel" its arpeggiator block, "dump-cc channel controller" a controller's value,
    // "dump-multi level unit block sub param" the multi edit buffer's value of a parameter (a zone
    // arpeggiator's too).
    using Dump = virtualkeys::Command::Dump;
    // The channel is masked to 0..15 for every kind of dump, as the getters do.
    const int channel = command.channel & 15;
    juce::String text;
    switch (command.dump)
    {
        case Dump::editBuffer:
        {
            const auto buffer = getEditBuffer (channel);
            text << "edit-buffer " << channel << " " << juce::String::toHexString (buffer.data(), (int) buffer.size(), 0);
            break;
        }
        case Dump::arpeggiator:
        {
            const auto data = getArpeggiator (channel);
            text << "arp " << channel << " " << juce::String::toHexString (data.data(), (int) data.size(), 0);
            break;
        }
        case Dump::controller: text << "cc " << channel << " " << command.value << " " << getController (channel, command.value); break;
        case Dump::multi:
        {
            const auto value = multiValue (getMultiBuffer(), command.address);
            text << "multi " << command.text << " " << (value ? juce::String (*value) : juce::String ("none"));
            break;
        }
    }

    const std::lock_guard<std::mutex> guard (mutex);
    writeLog (text);
}

void VirtualInstrument::handle (const protocol::Bytes& message)
{
    // A status of SYSEX_START or a data byte below 0x80 goes to the assembler, which returns a
    // message only once it is complete. Partial pieces are neither recorded nor handled.
    const int status = byteAt (message, 0);
    if (status == protocol::SYSEX_START || status < 0x80)
    {
        if (auto complete = assembler.add (message.data(), message.size()))
        {
            record (*complete);
            handleSysEx (*complete);
        }
        return;
    }

    // Other channel messages are recorded. Only control changes act; 0xB3, for example, is channel
    // index 3.
    record (message);
    if ((status & 0xF0) == 0xB0)
        handleController (status & 0x0F, byteAt (message, 1), byteAt (message, 2));
}

void VirtualInstrument::handleController (int channel, int controller, int value)
{
    // Each channel has its own run reader. take() returns false for a controller that is not part
    // of a parameter run, and that value is stored as a plain controller.
    auto& runs = runReaders[channel];
    if (! runs.take (controller, value))
    {
        controllers[channel][controller] = value;
        return;
    }
    // Taken but not yet complete: later controllers finish the run.
    if (! runs.completed)
        return;
    const auto run = *runs.completed;
    if (run.isZoneCommand)
        return applyZoneCommand (run.operation, run.value);
    const auto& a = run.address;
    // Decoded once here, so that a harness reading the log never decodes a run itself.
    writeLog ("param ch" + juce::String (channel + 1) + " " + juce::String (a.level) + "/" + juce::String (a.unit) + "/" + juce::String (a.block) + "/"
              + juce::String (a.sub) + "/" + juce::String (a.param) + " = " + juce::String (run.value));
    // Every decoded parameter is kept by channel and full address for getParameter, whether or not
    // a buffer takes it.
    parameters[{ channel, a.level, a.unit, a.block, a.sub, a.param }] = run.value;
    applyParameterChange (channel, a, run.value);
}

// The appliers are tried in order and the first that accepts the address wins. Only an address
// none of the three accepts reaches the arpeggiator.
void VirtualInstrument::applyParameterChange (int channel, const protocol::ParamAddress& address, int value)
{
    // Program and layer parameters change the channel's edit buffer, multi ones the multi buffer;
    // the replies carry them.
    if (! program::param::applyToRecord (channelBuffers[channel], address, value) && ! virtualparams::applyToRecord (channelBuffers[channel], address, value)
        && ! multi::param::applyToRecord (multiBuffer, address, value))
        applyArpeggiatorChange (channel, address, value);
}

// Operations other than duplicate and delete are ignored.
void VirtualInstrument::applyZoneCommand (int operation, int zone)
{
    if (operation == protocol::ZONE_DUPLICATE)
        multi::param::duplicateZone (multiBuffer, zone);
    else if (operation == protocol::ZONE_DELETE)
        multi::param::deleteZone (multiBuffer, zone);
}

void VirtualInstrument::applyArpeggiatorChange (int channel, const protocol::ParamAddress& a, int value)
{
    constexpr int PROGRAM_LEVEL = 1, ZONE_LEVEL = 5, PROGRAM_ARP_BLOCK = 6, ZONE_ARP_BLOCK = 5;
    // Choosing a preset replaces the whole channel arpeggiator. Block 6 edits it in place, and
    // level 5 block 5 edits a zone's arpeggiator inside the multi buffer. Other addresses change
    // nothing.
    if (a.level == PROGRAM_LEVEL && a.block == 0 && a.param == arp::PRESET)
        channelArps[channel] = arpPreset (value);   // a preset chosen: the program's arpeggiator becomes a copy of it
    else if (a.level == PROGRAM_LEVEL && a.block == PROGRAM_ARP_BLOCK)
        arp::applyParameter (channelArps[channel], a.param, a.sub, value);
    else if (a.level == ZONE_LEVEL && a.block == ZONE_ARP_BLOCK)
        applyZoneArpeggiatorChange (a.unit, a.param, a.sub, value);
}

// Works on a copy and writes it back over the same bytes only when the size did not change. A
// change that would add a step, for example, is dropped, because writing it back would overrun the
// following bytes of the multi.
void VirtualInstrument::applyZoneArpeggiatorChange (int zone, int param, int step, int value)
{
    const auto arpeggiator = multi::param::zoneArpeggiator (multiBuffer, zone);
    if (! arpeggiator)
        return;
    // A zone keeps its arpeggiator in its text block; a change that would resize it is not taken.
    auto data = arpeggiator->data;
    if (arp::isStepParameter (param) && ! multi::textHoldsSteps (data))
        return;   // its texts follow the fixed fields: there are no steps to change
    const auto size = data.size();
    if (size > 0 && param != arp::NUMBER_STEPS && arp::applyParameter (data, param, step, value) && data.size() == size)
        std::copy (data.begin(), data.end(), multiBuffer.begin() + arpeggiator->start);
}

// An ID the bank lacks falls back to record 1. The first 20 bytes, the name, are cut off.
Bytes VirtualInstrument::arpPreset (int id)
{
    // The preset's record without its name is the arpeggiator block; an empty ID gives the default preset.
    const auto& bank = banks[typeArp];
    const auto record = bank.getRecord (bank.hasRecord (id) ? id : 1);
    return bytes::slice (record, 20, (long) record.size() - 20);
}

// Called from the keys file, so it takes the mutex itself. Only program-record parameters are
// accepted. A level 2 change sends that layer (block 1, layer = unit); any other change sends
// block 0.
void VirtualInstrument::changeOnBoard (int channel, const protocol::ParamAddress& address, int value)
{
    const std::lock_guard<std::mutex> guard (mutex);
    channel &= 15;
    if (! program::param::applyToRecord (channelBuffers[channel], address, value))
        return;
    // The instrument tells of a change made on its panel by sending the block that holds it.
    if (address.level == 2)
        handleEditBufferRequest (protocol::CMD_PROGRAM, channel, 1, address.unit);
    else
        handleEditBufferRequest (protocol::CMD_PROGRAM, channel, 0, 0);
}

Bytes VirtualInstrument::getMultiBuffer()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return multiBuffer;
}

Bytes VirtualInstrument::getEditBuffer (int channel)
{
    const std::lock_guard<std::mutex> guard (mutex);
    return channelBuffers[channel & 15];
}

// The parsers are tried in order and the first match wins. A message none of them matches is
// ignored.
void VirtualInstrument::handleSysEx (const protocol::Bytes& m)
{
    if (protocol::isIdentityRequest (m))
        return reply (protocol::identityReply ({ protocol::MANUFACTURER_ID, identity.family, identity.familyHigh, identity.member, identity.memberHigh }));

    if (const auto program = protocol::parseChannelValue (m))
    {
        // A program change also marks the globals dirty, since part 3 now holds the new program,
        // but not the banks. It sends the layers and blocks 2 and 4, but not block 0.
        chooseProgram (program->channel, program->value);
        markMemoryChanged (false);
        sendProgramBlocks (program->channel, 0);
    }
    else if (const auto number = protocol::parseGlobalValue (m))
    {
        // A multi change is answered with blocks 0 and 1 and one block 2 per zone, counted from
        // the new buffer.
        chooseMulti (*number);
        handleEditBufferRequest (protocol::CMD_MULTI, 0, 0, 0);
        handleEditBufferRequest (protocol::CMD_MULTI, 0, 1, 0);
        for (int zone = 0; zone < bytes::u8 (multiBuffer, multi::ZONE_COUNT); ++zone)
            handleEditBufferRequest (protocol::CMD_MULTI, 0, 2, zone);
    }
    else if (const auto channel = protocol::parseSelectChannel (m))
        selectedChannel = *channel;
    else if (const auto request = protocol::parseObjectMessage (m))
        handleObjectRequest (*request);
    else if (const auto block = protocol::parseEditBuffer (m))
        handleEditBuffer (*block);
}

// A store or rename, a non-empty data block or a request, tested in that order. A data block with
// no bytes is handled only if it also counts as a request.
void VirtualInstrument::handleEditBuffer (const protocol::EditBufferMessage& m)
{
    const bool programOrMulti = m.command == protocol::CMD_PROGRAM || m.command == protocol::CMD_MULTI;
    if (programOrMulti && (m.d == protocol::STORE_WITH_NAME || m.d == protocol::RENAME_STORED))
        storeWithName (m);
    else if (programOrMulti && (m.d == protocol::D_DATA || m.d == protocol::D_WRITTEN) && ! m.data.empty())
        takeDataBlock (m);
    else if (m.isRequest())
    {
        // The reply's a field is passed through as received, while the buffer is chosen by its low
        // four bits.
        handleEditBufferRequest (m.command, m.a, m.b, m.c);
        // Asked for a channel's program, the instrument sends the whole edit buffer: block 0, every layer, blocks 2 and 4.
        if (m.command == protocol::CMD_PROGRAM && m.b == 0 && m.a < 16)
            sendProgramBlocks (m.a, 0);
    }
}

// The caller holds the mutex or is the constructor. The program is not range-checked here.
void VirtualInstrument::chooseProgram (int channel, int program)
{
    channelPrograms[channel] = program;
    channelBuffers[channel] = banks[typeProgram].getRecord (program);
    // Each program plays one of the factory arpeggiators, so programs differ in steps, tempo and mode.
    const auto arpIds = banks[typeArp].listIds (BankIndex::LIST_EXISTING, 0);
    // The arpeggiator is picked by program modulo the count of existing presets. With 5 presets,
    // program 12 takes the third listed ID. With none, the channel gets an empty block.
    channelArps[channel] = arpIds.empty() ? Bytes() : arpPreset (arpIds[(size_t) program % arpIds.size()]);
    // Also writes the program into global part 3, which is how the globals file keeps it.
    bytes::put16 (masterParts[3], 8L * channel + 2, program);
}

// The number is not range-checked; the buffer is whatever the bank returns for it.
void VirtualInstrument::chooseMulti (int number)
{
    multi = number;
    multiBuffer = banks[typeMulti].getRecord (number);
}

// The replies carry channel | a as their a field. Layers come first, counted from the current
// buffer, then blocks 2 and 4.
void VirtualInstrument::sendProgramBlocks (int channel, int a)
{
    // What the instrument sends when a channel's program changes: every layer, then blocks 2 and 4.
    for (int layer = 0; layer < program::layerCount (channelBuffers[channel]); ++layer)
        handleEditBufferRequest (protocol::CMD_PROGRAM, channel | a, 1, layer);
    handleEditBufferRequest (protocol::CMD_PROGRAM, channel | a, 2, 0);
    handleEditBufferRequest (protocol::CMD_PROGRAM, channel | a, 4, 0);
}

void VirtualInstrument::handleEditBufferRequest (int command, int a, int b, int c)
{
    // The channel is taken from a's low four bits, while a itself goes back in the reply
    // unchanged.
    const int channel = a & 15;
    const Bytes& prog = channelBuffers[channel];
    switch (command)
    {
        case protocol::CMD_PROGRAM:
            switch (b)
            {
                // Block 0 carries the raw 20-byte name as the message name and the common section
                // as its data.
                case 0: reply (dataReply (command, a, b, c, rawName (prog), bytes::slice (prog, program::COMMON_START, program::COMMON_SIZE))); break;
                case 1: reply (dataReply (command, a, b, c, {}, bytes::slice (prog, program::layerOffset (c), program::LAYER_SIZE))); break;
                case 2: reply (dataReply (command, a, b, c, {}, furtherSettings (prog))); break;
                case 4:
                {
                    // Block 4 runs from the name-list offset to the end of the record.
                    const long tail = program::nameListOffset (prog);
                    reply (dataReply (command, a, b, c, {}, bytes::slice (prog, tail, (long) prog.size() - tail)));
                    break;
                }
                // Block 6 is the channel's own arpeggiator copy, not a slice of the program
                // record.
                case 6: reply (dataReply (command, a, b, c, {}, channelArps[channel])); break;
                default: break;
            }
            break;
        case protocol::CMD_GLOBAL:
            // Only parts 0 to 3 exist; any other b gets no reply.
            if (b <= 3)
                reply (dataReply (command, a, b, c, {}, masterParts[b]));
            break;
        case protocol::CMD_BLOCK5: reply (dataReply (command, a, b, c, {}, Bytes (BLOCK5_SIZE, 0x10))); break;
        case protocol::CMD_MULTI:
            if (b == 0)
                reply (dataReply (command, a, b, c, rawName (multiBuffer), bytes::slice (multiBuffer, multi::NAME_PART_START, multi::NAME_PART_SIZE)));
            else if (b == 1)
                reply (dataReply (command, a, b, c, {}, bytes::slice (multiBuffer, multi::MAIN_PART_START, multi::MAIN_PART_SIZE)));
            else if (b == 2 && c < bytes::u8 (multiBuffer, multi::ZONE_COUNT))
            {
                // A zone block runs from the zone's start to where walkZone finds its end. A zone
                // number at or past the zone count gets no reply.
                const long s = multi::param::zoneStart (multiBuffer, c);
                const auto end = multi::walkZone (multiBuffer, s).end;
                reply (dataReply (command, a, b, c, {}, bytes::slice (multiBuffer, s, end - s)));
            }
            break;
        case protocol::CMD_BLOCK12:
        // Blocks 12 and 13 answer with 40 zero bytes. Unknown commands and blocks get no reply.
        case protocol::CMD_BLOCK13: reply (dataReply (command, a, b, c, {}, Bytes (40, 0))); break;
        default: break;
    }
}

void VirtualInstrument::storeWithName (const protocol::EditBufferMessage& m)
{
    // The name is cut or padded with spaces to exactly 20 bytes, the record's name field.
    std::string name = m.name;
    name.resize (20, ' ');

    const bool isProgram = m.command == protocol::CMD_PROGRAM;
    auto* bank = bankOf (isProgram ? typeProgram : typeMulti);
    // A store takes the edit buffer as edited; a rename only the name of what is stored.
    Bytes record = m.d == protocol::RENAME_STORED ? bank->getRecord (m.id) : isProgram ? channelBuffers[m.a & 15] : multiBuffer;
    // Only an ID already in the bank can be written, so a store never adds a record. A record
    // shorter than the name field is refused too.
    if (record.size() < 20 || ! bank->hasRecord (m.id))
        return;
    std::copy (name.begin(), name.end(), record.begin());
    // Memory is marked changed only when the bank accepted the new record.
    if (bank->replaceRecord (m.id, record))
        markMemoryChanged();
}

void VirtualInstrument::takeDataBlock (const protocol::EditBufferMessage& m)
{
    // Program blocks go into the edit buffer of channel a & 15; anything else goes into the multi
    // buffer.
    if (m.command == protocol::CMD_PROGRAM)
        editbuffer::applyProgramBlock (channelBuffers[m.a & 15], m);
    else
        editbuffer::applyMultiBlock (multiBuffer, m);
}

void VirtualInstrument::handleObjectRequest (const protocol::ObjectMessage& m)
{
    // Only info requests and reads are answered; other sub-commands are ignored.
    if (m.sub != protocol::SUB_INFO_REQUEST && m.sub != protocol::SUB_READ)
        return;
    auto* bank = bankOf (m.type);
    const bool exists = bank != nullptr && bank->exists (m.id);
    // A refusal comes from the one-shot fault while its count lasts, or from the wire fault plan
    // for this ID.
    const bool refuse = (fault == Fault::negativeReply && faultCount > 0) || faults.refuses (m.id);

    protocol::ObjectMessage answer;
    answer.type = m.type;
    answer.id = m.id;
    if (! exists || refuse)
    {
        // A negative reply for a missing object uses up one injected refusal too.
        if (fault == Fault::negativeReply && faultCount > 0)
            --faultCount;
        answer.sub = protocol::SUB_NEGATIVE;
        answer.reason = NACK_BAD_TYPE_OR_ID;
        if (bareNegatives || faults.bareNegatives())
            answer.type = answer.id = -1;
        // The ID is passed on so the wire fault plan can act on this reply.
        return reply (protocol::objectMessage (answer), m.id);
    }

    const auto record = bank->getRecord (m.id);
    if (m.sub == protocol::SUB_INFO_REQUEST)
    {
        answer.sub = protocol::SUB_INFO;
        answer.length = (int) record.size();
        answer.name = bytes::printable (record, 0, 20);
        return reply (protocol::objectMessage (answer), m.id);
    }

    // The length is the smallest of the requested length, the slice size and the bytes left. A
    // 300-byte record read at offset 256, asking 128 with slice size 64, gives min(128, 64, 44) =
    // 44. An offset past the end gives 0 bytes.
    const int length = std::min ({ m.length, sliceSize, std::max (0, (int) record.size() - m.offset) });
    answer.sub = protocol::SUB_DATA;
    answer.offset = m.offset;
    answer.data = bytes::slice (record, m.offset, length);
    reply (protocol::objectMessage (answer), m.id);
}

//==============================================================================
protocol::Bytes VirtualInstrument::dataReply (int command, int a, int b, int c, const std::string& name, const Bytes& data)
{
    // Every edit-buffer answer is sent as D_DATA.
    return protocol::editBufferMessage ({ command, 0, a, b, c, protocol::D_DATA, name, data });
}

// Each reply passes through the one-shot fault first, then the per-ID wire plan, then latency and
// the wire wait, and is finally delivered.
void VirtualInstrument::reply (protocol::Bytes message, int id)
{
    // Called on the instrument's thread with the mutex held.
    if (fault == Fault::silent)
        return;
    // Fault::silent drops every reply whatever the count. negativeReply is counted in
    // handleObjectRequest, so it is left out here. Each other fault uses one count even when, as
    // with corruptByte on a short message, it leaves the message unchanged.
    if (faultCount > 0 && fault != Fault::negativeReply)
    {
        --faultCount;
        if (fault == Fault::dropReply)
            return;
        if (fault == Fault::corruptByte && message.size() > 8)
            message[message.size() / 2] ^= 0x55;
        if (fault == Fault::truncate)
            message.resize (message.size() / 2);
    }
    // The plan can drop, cut or damage this reply; a refusal was already turned into a negative
    // answer before it got here.
    switch (faults.onWire (id))
    {
        case WireFaults::Kind::silence:
        case WireFaults::Kind::drop: return;
        case WireFaults::Kind::truncate: message.resize (message.size() / 2); break;
        case WireFaults::Kind::corrupt: faults.damage (message); break;
        case WireFaults::Kind::refuse:   // decided before the answer was made
        case WireFaults::Kind::none: break;
    }

    // Rate and latency are copied, and bytesSent counted, before the unlock, since setters may
    // change them while the lock is released. bytesSent counts the message after any damage.
    const int rate = wireRate, latency = latencyMs;
    bytesSent += (int64_t) message.size();
    // Released so other threads can queue messages and read state during the wait, and so a
    // callback that sends back into receive() does not deadlock.
    mutex.unlock();
    if (latency > 0)
        std::this_thread::sleep_for (std::chrono::milliseconds (latency));
    if (rate > 0)
    {
        // The wait stands for the wire. A sleep overshoots by up to a millisecond on a busy
        // machine, which a real cable does not: sleep most of it, then yield until the end.
        const auto start = std::chrono::steady_clock::now();
        // The wait is size × 1,000,000 / rate microseconds; a 41-byte message at 3125 bytes per
        // second waits 13120 µs.
        const auto end = start + std::chrono::microseconds ((int64_t) message.size() * 1000000 / rate);
        std::this_thread::sleep_until (end - std::chrono::milliseconds (1));
        while (std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        // wireMicros adds the time actually waited, not the computed figure.
        wireMicros += std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now() - start).count();
    }
    {
        const std::lock_guard<std::mutex> guard (outputMutex);
        if (output != nullptr)
            output->handleIncomingMidiMessage (nullptr, juce::MidiMessage (message.data(), (int) message.size()));
    }
    // Locked again because every caller expects to hold the mutex when reply() returns.
    mutex.lock();
}

//==============================================================================
namespace
{
// Input side of the virtual port. start() makes the callback the instrument's output, and stop()
// and the destructor clear it, so nothing is delivered once the endpoint is gone.
class VirtualInput final : public MidiInputEndpoint
{
public:
    VirtualInput (VirtualInstrument& vi, juce::MidiInputCallback& cb)
        : instrument (vi),
          callback (cb)
    {}
    ~VirtualInput() override { stop(); }
    void start() override { instrument.connectOutput (&callback); }
    void stop() override { instrument.connectOutput (nullptr); }

private:
    VirtualInstrument& instrument;
    juce::MidiInputCallback& callback;
};

// Output side of the virtual port: whatever the program sends is queued for the instrument's
// thread.
class VirtualOutput final : public MidiOutputEndpoint
{
public:
    explicit VirtualOutput (VirtualInstrument& vi)
        : instrument (vi)
    {}
    void sendMessageNow (const juce::MidiMessage& message) override { instrument.receive (message); }

private:
    VirtualInstrument& instrument;
};
}

// Wraps the system driver, which may be null, and adds the virtual instrument as a final port.
MidiDriverWithVirtualInstrument::MidiDriverWithVirtualInstrument (std::unique_ptr<MidiPortDriver> s, juce::File memory)
    : system (std::move (s)),
      memoryFolder (std::move (memory))
{}

juce::StringArray MidiDriverWithVirtualInstrument::getInputNames()
{
    auto names = system != nullptr ? system->getInputNames() : juce::StringArray();
    // Appended last, so the virtual port's index equals the count of system ports.
    names.add (VirtualInstrument::PORT_NAME);
    return names;
}

juce::StringArray MidiDriverWithVirtualInstrument::getOutputNames()
{
    auto names = system != nullptr ? system->getOutputNames() : juce::StringArray();
    names.add (VirtualInstrument::PORT_NAME);
    return names;
}

std::unique_ptr<MidiInputEndpoint> MidiDriverWithVirtualInstrument::openInput (int index, juce::MidiInputCallback& callback)
{
    // The count is read again on each open, so the virtual port's index follows the current list
    // of system ports.
    const int systemCount = system != nullptr ? system->getInputNames().size() : 0;
    if (index == systemCount)
        return std::make_unique<VirtualInput> (getVirtualInstrument(), callback);
    return system != nullptr ? system->openInput (index, callback) : nullptr;
}

std::unique_ptr<MidiOutputEndpoint> MidiDriverWithVirtualInstrument::openOutput (int index)
{
    const int systemCount = system != nullptr ? system->getOutputNames().size() : 0;
    if (index == systemCount)
        return std::make_unique<VirtualOutput> (getVirtualInstrument());
    return system != nullptr ? system->openOutput (index) : nullptr;
}

// Created on the first open of either side, which then share one instance. Creating it loads the
// memory folder and starts the instrument's thread.
VirtualInstrument& MidiDriverWithVirtualInstrument::getVirtualInstrument()
{
    if (instrument == nullptr)
        instrument = std::make_unique<VirtualInstrument> (memoryFolder);
    return *instrument;
}
