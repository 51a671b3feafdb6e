// libFuzzer entry: the readers of untrusted files that need juce_core (the
// arrangement files, the preset bank and a host's plug-in state, the settings
// file, the virtual instrument's keys file), fed whatever the fuzzer makes.
// The first byte picks the reader; the rest is the file.
//
// What a reader gives back is also written out again and read back where the
// program does so: a file it accepted must stay readable.

#include "arrange/ArrangementFiles.h"
#include "arrange/ArrangementBank.h"
#include "comms/SettingsFile.h"
#include "comms/ValueSlots.h"
#include "comms/VirtualKeysFile.h"
#include "comms/WireFaults.h"
#include "model/ArpData.h"
#include "model/MultiParams.h"
#include "model/MultiRecord.h"
#include "model/ProgramParams.h"
#include "model/ProgramRecord.h"

#include <cstdio>
#include <cstdlib>

namespace
{
volatile size_t sink = 0;

/** A broken promise of a reader: reported, and the input kept by libFuzzer. */
void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "broken: %s\n", what);
        std::abort();
    }
}

void use (const juce::String& text)
{
    sink += (size_t) text.length() + text.toStdString().size();
}

void useArrangements (const std::vector<arrfiles::NamedArrangement>& arrangements)
{
    for (const auto& a : arrangements)
    {
        use (a.name);
        use (a.record.getName());
        sink += (size_t) (a.record.getProgram (15) + a.record.getMulti() + a.record.getMode());
    }
}

/** An arrangement file as the arrangement manager opens it, then saved again as a file
    of the same kind, which must read back with as many arrangements as were saved. */
void arrangementFile (const juce::MemoryBlock& content, const juce::String& extension)
{
    const auto arrangements = arrfiles::readArrangements (content, extension);
    if (! arrangements)
        return;
    useArrangements (*arrangements);
    const auto saved = arrfiles::encodeAs (*arrangements, extension);
    if (! saved)
        return;
    const auto again = arrfiles::readArrangements (*saved, extension);
    require (again.has_value(), "a saved arrangement file reads back");
    const size_t expected = extension == arrfiles::bankExtension()      ? (size_t) ARRANGEMENT_COUNT
                            : extension == arrfiles::programExtension() ? (size_t) 1
                                                                        : arrangements->size();
    require (again->size() == expected, "a saved arrangement file keeps its arrangements");
    useArrangements (*again);
}

void arrangementLibrary (const juce::MemoryBlock& content)
{
    sink += arrfiles::libraryIsWhole (content) ? 1 : 0;
    if (const auto entries = arrfiles::decodeLibrary (content))
        for (auto entry : *entries)
        {
            // What the library manager does to an entry: its name shown, changed, its state taken.
            const auto name = arrfiles::entryName (entry, "Untitled");
            use (name);
            arrfiles::renameEntry (entry, name + "x");
            sink += arrfiles::entryState (entry).getSize();
            sink += arrfiles::recordOfSingleBlock (arrfiles::entryState (entry)) ? 1 : 0;
        }
    arrangementFile (content, arrfiles::libraryExtension());
}

/** A preset bank file, or a host's state for the plug-in: the bank block, and the single block of one arrangement. */
void pluginState (const juce::MemoryBlock& content)
{
    const int size = (int) content.getSize();
    ArrangementBank bank;
    sink += bank.loadStateBlock (content.getData(), size) ? 1 : 0;
    bank.fillDefaults();
    require (bank.getRecords().getSize() == (size_t) ARRANGEMENT_BANK_SIZE, "a bank holds 64 arrangements after any state");
    ValueSlots table;
    for (int index = 0; index < ARRANGEMENT_COUNT; ++index)
        use (bank.getRecordName (index));
    if (const auto record = ArrangementBank::recordOfStateBlock (content.getData(), size))
    {
        // A host recalls one arrangement: its values go into the table, and come back as the live arrangement.
        bank.applyRecord (*record, table);
        const auto captured = bank.captureRecord (table, 0, record->getName());
        // All but the name, whose characters outside 20..159 a stored name never has.
        require (std::memcmp (captured.getBytes().begin() + ARRANGEMENT_NAME_LENGTH, record->getBytes().begin() + ARRANGEMENT_NAME_LENGTH,
                              ARRANGEMENT_RECORD_SIZE - ARRANGEMENT_NAME_LENGTH)
                     == 0,
                 "a recalled arrangement is captured as it came");
    }
    arrangementFile (content, ".arrbank");
}

/** The settings file as the controller state loads it, and saved again. */
void settingsFile (const juce::MemoryBlock& content)
{
    const auto text = SettingsFile::textOf (content);
    use (text);
    SettingsFile settings;
    settings.loadFromText (text);
    for (int entry = 0; entry < SettingsFile::ENTRY_COUNT; ++entry)
    {
        use (settings[entry]);
        sink += (size_t) settings.numberIn (entry, 0, 16383, 7);
    }
    const int channel = settings.validatedChannel();
    require (channel >= 1 && channel <= 16, "the current channel is one of the sixteen");

    SettingsFile again;
    again.loadFromText (settings.format());
    for (int entry = 0; entry < SettingsFile::ENTRY_COUNT; ++entry)
        require (again[entry] == settings[entry], "saved settings read back as they were");
}

/** The virtual instrument's keys file: each line parsed, and what a line asks of the
    instrument done to records as the instrument does it. */
void keysFile (const juce::MemoryBlock& content)
{
    // As juce::File::readLines reads it (from a file stream; the text is decoded alike).
    juce::StringArray lines;
    lines.addLines (juce::MemoryInputStream (content, false).readEntireStreamAsString());

    Bytes programRecord ((size_t) program::layerOffset (2) + 40, 0);
    programRecord[program::LAYER_COUNT] = 2;
    Bytes multiRecord (multi::MAIN_PART_START + multi::MAIN_PART_SIZE + 200, 0);
    for (const auto& line : lines)
    {
        using Kind = virtualkeys::Command::Kind;
        const auto command = virtualkeys::parseLine (line);
        switch (command.kind)
        {
            case Kind::set:
                // A change made on the panel: the edit buffer takes it, and the block that holds it is sent.
                if (program::param::applyToRecord (programRecord, command.address, command.value) && command.address.level == 2)
                    sink += bytes::slice (programRecord, program::layerOffset (command.address.unit), program::LAYER_SIZE).size();
                break;
            case Kind::faults:
            {
                std::string error;
                if (auto plan = WireFaults::parse (command.text.toStdString(), error))
                {
                    Bytes reply (12, 0x10);
                    sink += plan->refuses (command.value) ? 1 : 0;
                    sink += (size_t) plan->onWire (4100);
                    plan->damage (reply);
                    sink += plan->bareNegatives() ? 1 : 0;
                }
                else
                    require (! error.empty(), "a refused fault plan says why");
                break;
            }
            case Kind::dump:
                if (command.dump == virtualkeys::Command::Dump::multi)
                {
                    sink += (size_t) multi::param::readFromRecord (multiRecord, command.address).value_or (0);
                    if (const auto arpeggiator = multi::param::zoneArpeggiator (multiRecord, command.address.unit))
                        sink += (size_t) arp::readParameter (arpeggiator->data, command.address.param);
                }
                use (command.text);
                break;
            case Kind::message:
                require (command.message[0] >= 0x80 && command.message[0] < 0xF0 && command.message[1] < 0x80 && command.message[2] < 0x80,
                         "a keys line plays only whole channel messages");
                break;
            case Kind::rate:
            case Kind::latency:
            case Kind::ignored: sink += (size_t) command.value; break;
        }
    }
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const juce::MemoryBlock content (data + 1, size - 1);

    switch (data[0] % 6)
    {
        case 0: arrangementLibrary (content); break;
        case 1:
            sink += arrfiles::decodeBank (content) ? 1 : 0;
            arrangementFile (content, arrfiles::bankExtension());
            break;
        case 2:
            sink += arrfiles::decodeProgram (content) ? 1 : 0;
            arrangementFile (content, arrfiles::programExtension());
            break;
        case 3: pluginState (content); break;
        case 4: settingsFile (content); break;
        default: keysFile (content); break;
    }
    return 0;
}
