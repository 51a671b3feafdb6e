// zk7: the library from the command line.
//   zk7 list <type> [--category N] [--library DIR]
//   zk7 show <type> <id> [--library DIR]
//   zk7 check <file the program writes>
//   zk7 receive <type> <from> <to> [--verify] [--retry N] [--library DIR] [--port-in NAME --port-out NAME | --virtual [--virtual-rate B] [--virtual-latency MS] [--virtual-faults WORDS]]
//   zk7 transmit <type> <from> <to> [--library DIR] [--port-in NAME --port-out NAME | --virtual]
//   zk7 history <type> <id> [--diff N [M]] [--library DIR]
//   zk7 restore <type> <id> --version N [--library DIR]
//   zk7 arrangements list <file>
//   zk7 arrangements export <file> <out.fxb|out.zk7arrlib|out.fxp>

#include "arrange/ArrangementFiles.h"
#include "library/HistoryStore.h"
#include "library/LibraryFiles.h"
#include "comms/SettingsFile.h"
#include "model/Favourites.h"
#include "model/MultiParams.h"
#include "comms/InstrumentState.h"
#include "comms/ObjectSender.h"
#include "library/SysExLibrary.h"
#include "comms/VirtualInstrument.h"
#include "comms/ObjectStore.h"
#include "editors/VersionDiff.h"

#include <cstdio>
#include <unistd.h>
#include <iostream>
#include <map>
#include <optional>

namespace
{
// The types the tool accepts by name; typeNamed looks through them in this order.
const std::vector<int> cliTypes = { typeProgram, typeMulti, typeFxChain, typeKeymap, typeIntonation, typeShiftPattern, typeVelocityPattern, typeArp };

// Returns 2, so a command line that cannot be used exits with 2 through return usage().
int usage()
{
    std::cerr << "usage: zk7 list <type> [--category N] [--library DIR]\n"
                 "       zk7 show <type> <id> [--library DIR]\n"
                 "       zk7 check <bank-file>\n"
                 "       zk7 receive <type> <from> <to> [--verify] [--retry N] [--library DIR] [--port-in NAME --port-out NAME | --virtual]\n"
                 "       (with --virtual: [--virtual-rate BYTES-PER-SECOND] [--virtual-latency MS] [--virtual-faults \"drop 2%, corrupt 1%\"])\n"
                 "       zk7 transmit programs|multis <from> <to> [--library DIR] [--port-in NAME --port-out NAME | --virtual]\n"
                 "       zk7 export programs|multis <from> <to> <out.syx> [--library DIR]\n"
                 "       zk7 import <in.syx> [--replace] [--library DIR]\n"
                 "       zk7 history <type> <id> [--diff N [M]] [--library DIR]\n"
                 "       zk7 restore <type> <id> --version N [--library DIR]\n"
                 "       zk7 arrangements list <file>\n"
                 "       zk7 arrangements export <file> <out.fxb|out.zk7arrlib|out.fxp>\n"
                 "types: programs multis fxchains keymaps intonations shiftpatterns velocitypatterns arps\n";
    return 2;
}

/** Writes what this run put into the library, making its folder first; false (said on
    stderr) when not all of it could be written. */
bool saveLibrary (ObjectStore& store, const juce::File& library)
{
    // createDirectory also succeeds when the folder already exists, so this branch is taken only
    // when the folder cannot be made.
    if (! library.createDirectory())
    {
        std::cerr << "zk7: cannot create " << library.getFullPathName() << "\n";
        return false;
    }
    if (store.saveBanks())
        return true;
    std::cerr << "zk7: " << library.getFullPathName()
              << " could not be written: another editor kept it busy"
                 " or the disk refused. What this run changed is not all saved; run it again.\n";
    return false;
}

// Matches the whole argument against each type's cliName; any other word, including a different
// casing, gives nullopt.
std::optional<int> typeNamed (const std::string& name)
{
    for (const int type : cliTypes)
        if (name == objectTypeInfo (type)->cliName)
            return type;
    return std::nullopt;
}

// Accepts digits only, at most six of them, so stoi never overflows and signs, spaces and empty
// text are refused; "007" reads as 7, and "1234567" gives nullopt.
std::optional<int> number (const std::string& text)
{
    if (text.empty() || text.find_first_not_of ("0123456789") != std::string::npos || text.size() > 6)
        return std::nullopt;
    return std::stoi (text);
}

// Pads with spaces up to width but never cuts: "Piano" at width 14 becomes "Piano" plus nine
// spaces, and a 20-character name stays 20 characters long.
std::string padded (std::string text, size_t width)
{
    text.resize (std::max (width, text.size()), ' ');
    return text;
}

/** The options after the positional arguments. */
struct Options
{
    // The arguments that are not options, in order; positional[0] is the type, or the .syx file
    // for import.
    std::vector<std::string> positional;
    std::optional<int> category;
    // Used unless --library is given.
    juce::File library = library::folder();
    juce::String portIn, portOut;
    bool useVirtual = false;
    bool replace = false;
    bool verify = false;
    // Each stays empty unless its option was followed by a number.
    std::optional<int> retries, virtualRate, virtualLatency;
    std::optional<WireFaults> virtualFaults;
    std::optional<int> version;
    std::vector<int> diff;   // one or two version numbers
    // The last problem parse met; empty means the whole command line was read.
    std::string error;
};

Options parse (int argc, char** argv)
{
    Options o;
    // Starts at 2 because argv[1] is the command. An option that takes a value but comes last on
    // the line does not match its branch and falls through to the "--" test, so a lone "--retry"
    // is reported as an unknown option.
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--virtual")
            o.useVirtual = true;
        else if (arg == "--replace")
            o.replace = true;
        else if (arg == "--verify")
            o.verify = true;
        else if ((arg == "--retry" || arg == "--virtual-rate" || arg == "--virtual-latency") && i + 1 < argc)
        {
            const auto n = number (argv[++i]);
            if (! n)
                o.error = "not a number for " + arg + ": " + std::string (argv[i]);
            else
                (arg == "--retry" ? o.retries : arg == "--virtual-rate" ? o.virtualRate : o.virtualLatency) = n;
        }
        else if (arg == "--virtual-faults" && i + 1 < argc)
        {
            std::string why;
            // WireFaults::parse fills why when it returns nothing.
            if (! (o.virtualFaults = WireFaults::parse (argv[++i], why)))
                o.error = why;
        }
        else if ((arg == "--version" || arg == "--diff") && i + 1 < argc)
        {
            const auto n = number (argv[++i]);
            if (! n)
                o.error = "not a version number: " + std::string (argv[i]);
            else if (arg == "--version")
                o.version = n;
            else
            {
                o.diff = { *n };
                // A second version number is taken only when the next argument is itself a number:
                // "--diff 3 5" gives {3, 5}, and "--diff 3 list" gives {3} and leaves "list" as a
                // positional argument.
                if (i + 1 < argc && number (argv[i + 1]))
                    o.diff.push_back (*number (argv[++i]));
            }
        }
        else if ((arg == "--category" || arg == "--library" || arg == "--port-in" || arg == "--port-out") && i + 1 < argc)
        {
            const std::string value = argv[++i];
            if (arg == "--library")
                o.library = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (arg == "--port-in")
                o.portIn = value;
            else if (arg == "--port-out")
                o.portOut = value;
            else if (! (o.category = number (value)))
                o.error = "not a category number: " + value;
        }
        else if (arg.rfind ("--", 0) == 0)
            o.error = "unknown option: " + arg;
        else
            o.positional.push_back (arg);
    }
    return o;
}

/** The eight banks as the program would read them from the folder. */
std::unique_ptr<ObjectStore> openStore (const juce::File& folder)
{
    // The banks are read once here; the commands that open a store work on this loaded copy.
    auto store = std::make_unique<ObjectStore> (folder);
    store->loadBanks();
    return store;
}

std::string fxCategoriesOf (FxChainBank& chains, int id)
{
    // decodeChain sets the chain that getUnitCount and getUnitCode read, so it must run first for
    // this id.
    chains.decodeChain (id);
    std::string text;
    for (int i = 0; i < chains.getUnitCount(); ++i)
        for (const int c : fxchain::categoriesOfCode (chains.getUnitCode (i)))
            if (text.find (fxCategoryName (c)) == std::string::npos)
                text += (text.empty() ? "" : ", ") + fxCategoryName (c);
    return text;
}

std::string describe (ObjectStore& store, int type, int id)
{
    // The last column of list: category and kind for programs, the kind for arps, the units'
    // categories for FX chains, and the record size for every other type.
    const auto& bank = *store.bankOf (type);
    switch (type)
    {
        case typeProgram: return padded (categoryName (bank.getCategory (id)), 14) + store.programs.getKindText (id);
        case typeArp: return bank.getArpKindText (id);
        case typeFxChain: return fxCategoriesOf (store.fxChains, id);
        default: return std::to_string (bank.getRecord (id).size()) + " bytes";
    }
}

/** A bank file the store could not read whole, said on stderr before its listing. */
void warnAboutBankFile (const ObjectStore& store, int type)
{
    // A type with no trouble is not in the map and nothing is printed; otherwise the message says
    // whether the factory bank stands in or the file was read only in part.
    const auto trouble = store.getFileTroubles().find (type);
    if (trouble == store.getFileTroubles().end())
        return;
    const auto path = store.bankFile (type).getFullPathName();
    if (trouble->second.factoryInstead)
        std::cerr << "zk7: cannot read " << path << " (" << trouble->second.why << "); these are the factory " << objectTypeInfo (type)->cliName << "\n";
    else
        std::cerr << "zk7: " << path << ": " << trouble->second.why << "; only the records it holds whole are listed\n";
}

int list (ObjectStore& store, int type, std::optional<int> category)
{
    warnAboutBankFile (store, type);
    const auto& bank = *store.bankOf (type);
    // With --category only that category's IDs are asked for; each ID is still checked with exists
    // before it is printed.
    const auto ids = category ? bank.listIds (BankIndex::LIST_CATEGORY, *category) : bank.listIds (BankIndex::LIST_EXISTING, 0);
    int listed = 0;
    for (const int id : ids)
        if (bank.exists (id))
        {
            std::cout << id << " " << padded (bank.getName (id), 21) << describe (store, type, id) << "\n";
            ++listed;
        }
    // An empty listing exits with 1, so a script can tell it apart from a listing that has
    // objects.
    if (listed == 0)
    {
        std::cerr << "zk7: no " << objectTypeInfo (type)->cliName << (category ? " in category " + std::to_string (*category) : std::string()) << "\n";
        return 1;
    }
    return 0;
}

//==============================================================================
void showProgram (ObjectStore& store, int id)
{
    auto& bank = store.programs;
    // The category and subcategory come straight from the record's fields; the subcategory is
    // printed only when it has a name.
    const auto record = bank.bank.getRecord (id);
    const int category = program::getField (record, program::Field::category);
    const int sub = program::getField (record, program::Field::subCategory);

    std::cout << "Program " << id << ": " << bank.getName (id) << "\n"
              << "Category: " << categoryName (category) << (subCategoryName (category, sub).empty() ? "" : " / " + subCategoryName (category, sub)) << "\n"
              << "Kind: " << bank.getKindText (id) << "\n"
              << "Layers: " << program::layerCount (record) << "\n";

    for (int l = 0; l < program::layerCount (record); ++l)
    {
        ProgramLayer layer;
        // Each layer is a LAYER_SIZE slice of the record at its offset, read through its own
        // ProgramLayer.
        layer.setBlock (bytes::slice (record, program::layerOffset (l), program::LAYER_SIZE));
        const int keymap = layer.getKeymap1();
        // An unnamed layer shows its first keymap's name in quotes; the keymap's own name is
        // printed beside its number either way.
        const auto name = layer.getName().empty() ? store.keymaps.bank.getName (keymap) : layer.getName();
        std::cout << "  Layer " << padded (std::to_string (l + 1), 3) << " keys " << layer.getZoneLow() << "-" << layer.getZoneHigh() << "  keymap " << keymap
                  << " " << store.keymaps.bank.getName (keymap);
        if (layer.usesSecondKeymap())
            std::cout << " + " << layer.getKeymap2() << " " << store.keymaps.bank.getName (layer.getKeymap2());
        std::cout << "  level " << layer.getLevel() << "  \"" << name << "\"\n";
    }

    const char* slots[] = { "Insert FX", "Aux 1 FX", "Aux 2 FX" };
    // Three chain IDs, printed in the order of slots: insert, aux 1, aux 2.
    const auto chains = bank.getFxChains (id);
    for (size_t i = 0; i < 3; ++i)
        std::cout << slots[i] << ": " << chains[i] << " " << store.fxChains.bank.getName (chains[i]) << "\n";

    std::cout << "Controller names:\n";
    for (const auto& n : program::controllerNames (record))
        std::cout << "  " << padded (std::to_string (n.number), 4) << n.text << "\n";
    std::cout << "Assignments:\n";
    for (const auto& a : program::assignments (record))
        std::cout << "  parameter " << a.uniqueId << " value " << a.value << " controller " << a.controller << "\n";
}

void showMulti (ObjectStore& store, int id)
{
    MultiEditBuffer multiObject;
    // loadMulti fills multiObject, whose zone offsets, sizes and blocks the loop reads.
    store.multis.loadMulti (id, multiObject);
    std::cout << "Multi " << id << ": " << store.multis.getName (id) << "\n"
              << "Zones: " << multiObject.getZoneCount() << "\n";
    // At most 16 zones are listed, whatever count the multi gives.
    for (int z = 0; z < std::min (multiObject.getZoneCount(), 16); ++z)
    {
        const auto zone = multiObject.getZoneBlock (z);
        const auto layout = multi::walkZone (zone, 0);
        // Read from the bank record itself, not from the edit buffer; a zone whose program it
        // cannot find prints "?".
        const auto program = multi::param::zoneProgram (store.multis.bank.getRecord (id), z);
        std::cout << "  Zone " << z + 1 << ": offset " << multiObject.getZoneOffset (z) << ", " << multiObject.getZoneSize (z) << " bytes, program "
                  << (program ? std::to_string (*program) : std::string ("?")) << ", " << layout.list1Count << " + " << layout.list2Count
                  << " controllers, text at " << layout.text << "\n";
    }
    std::cout << "Tail: " << multiObject.getTailSize() << " bytes\n";
}

void showFxChain (ObjectStore& store, int id)
{
    auto& chains = store.fxChains;
    // decodeChain must come before the unit queries below, which read the chain it decoded.
    chains.decodeChain (id);
    std::cout << "FX chain " << id << ": " << chains.bank.getName (id) << "\n"
              << "Chain start: " << chains.findChainStart (id) << "\n"
              << "Units: " << chains.getUnitCount() << "\n";
    for (int i = 0; i < chains.getUnitCount(); ++i)
    {
        std::string categories;
        for (const int c : fxchain::categoriesOfCode (chains.getUnitCode (i)))
            categories += (categories.empty() ? "" : ", ") + fxCategoryName (c);
        std::cout << "  " << chains.getUnitType (i) << " \"" << chains.getUnitCode (i) << "\" " << categories << "\n";
    }
    const auto controls = chains.getControlBlock (id);
    std::cout << "Controls:\n";
    // The control block holds its entry count in byte 3 and its entries from byte 4. Each entry
    // has an 8-byte header: byte 3 is printed, and byte 7 is the length of the text that follows.
    // With a count of 2 and a first text of 5 bytes, that text is bytes 12 to 16 and the second
    // header starts at 17. The loop stops at the count or when a header would run past the end.
    for (size_t p = 4, i = 0; i < (size_t) bytes::u8 (controls, 3) && p + 8 <= controls.size(); ++i)
    {
        const int length = bytes::u8 (controls, (long) p + 7);
        std::cout << "  " << bytes::u8 (controls, (long) p + 3) << " " << bytes::printable (controls, (long) p + 8, length) << "\n";
        p += 8 + (size_t) length;
    }
}

int show (ObjectStore& store, int type, int id)
{
    const auto& bank = *store.bankOf (type);
    // An ID with no object exits with 1 before anything is printed on stdout.
    if (! bank.exists (id))
    {
        std::cerr << "zk7: " << objectTypeInfo (type)->cliName << " has no object " << id << "\n";
        return 1;
    }
    switch (type)
    {
        case typeProgram: showProgram (store, id); break;
        case typeMulti: showMulti (store, id); break;
        case typeFxChain: showFxChain (store, id); break;
        // Other types print only the name, the size and, for arps, the kind.
        default:
            std::cout << objectTypeName (type) << " " << id << ": " << bank.getName (id) << "\n"
                      << "Size: " << bank.recordLength (id) << " bytes\n";
            if (type == typeArp)
                std::cout << "Kind: " << bank.getArpKindText (id) << "\n";
            break;
    }
    return 0;
}

//==============================================================================

/** A folder for the controller state's settings while the tool runs, so a
    backup never touches the settings of the folder it writes into. */
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
    // getNonexistentChildFile picks a name not yet used in the temp folder, so runs at the same
    // time get folders of their own; the destructor removes the folder with all the settings
    // written there.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zk7-receive", {}, false);
};

/** The ports a receive asked for; only a named port opens the system's MIDI devices. */
bool openPorts (const Options& o, MidiPorts& ports)
{
    // With --virtual, the index asked for is one past the last system port name, for input and
    // output alike; otherwise the ports are found by the names given.
    if (o.useVirtual)
    {
        ports.openInput (ports.getInputNames().size());
        ports.openOutput (ports.getOutputNames().size());
    }
    else
    {
        ports.openInput (ports.findInputIndex (o.portIn));
        ports.openOutput (ports.findOutputIndex (o.portOut));
    }
    // Both directions must be open; a single open port counts as a failure.
    return ports.isInputOpen() && ports.isOutputOpen();
}

/** Runs the engine until it is done, the progress on stderr when that is a terminal. */
void waitForTransfer (TransferEngine& transfer, int to)
{
    // Progress is shown only when stderr is a terminal, so a redirected log gets no
    // carriage-return lines.
    const bool showProgress = isatty (fileno (stderr)) != 0;
    while (transfer.isBusy())
    {
        // The engine advances on the message thread, so this loop must run the dispatch loop; each
        // pass lasts at most 100 ms.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        if (showProgress)
            std::cerr << "\r" << padded ("Receiving " + std::to_string (transfer.getCurrentId()) + " of " + std::to_string (to), 40) << std::flush;
    }
    if (showProgress)
        std::cerr << "\r" << std::string (40, ' ') << "\r";
}

/** The engine's account of a run after the line that heads it. */
void reportDetails (const TransferEngine& transfer, const std::string& prefix)
{
    const auto lines = transfer.describeOutcome();
    // Starts at 1, skipping the first line the engine writes.
    for (size_t i = 1; i < lines.size(); ++i)
        std::cout << prefix << lines[i] << "\n";
}

/** What a receive or transmit works with: its range and the controller state with its
    ports open. When it cannot start, failed holds the exit code (and the reason was said). */
struct Session
{
    ScratchFolder scratch;   // outlives the state that keeps its settings there
    std::unique_ptr<InstrumentState> midi;
    int from = 0, to = 0;
    int failed = 0;
};

/** Checks the range (lowest..the type's highest ID) before anything is opened, then opens the ports. */
void open (Session& s, const Options& o, int type, int lowest)
{
    // positional[0] is the type and the range is positional[1] and [2]; a missing one reads as "",
    // which number refuses.
    const auto from = number (o.positional.size() > 1 ? o.positional[1] : ""), to = number (o.positional.size() > 2 ? o.positional[2] : "");
    if (o.positional.size() != 3 || ! from || ! to)
    {
        s.failed = usage();
        return;
    }
    const int highest = TransferEngine::highestId (type);
    // From and to must lie within lowest..highest and be in order; receive passes 1 as lowest and
    // transmit passes FIRST_USER. Range problems exit with 2 before any port or state is made.
    if (*from < lowest || *to > highest || *from > *to)
    {
        std::cerr << "zk7: no such range of " << objectTypeInfo (type)->cliName << ": " << *from << " to " << *to << " (give " << lowest
                  << " <= from <= to <= " << highest << ")\n";
        s.failed = 2;
        return;
    }
    if (! o.useVirtual && (o.portIn.isEmpty() || o.portOut.isEmpty()))
    {
        std::cerr << "zk7: no MIDI ports given: give --port-in NAME --port-out NAME, or --virtual\n";
        s.failed = 2;
        return;
    }
    // The wire options only shape the virtual instrument, so with real ports they are refused
    // rather than ignored.
    if (! o.useVirtual && (o.virtualRate || o.virtualLatency || o.virtualFaults))
    {
        std::cerr << "zk7: --virtual-rate, --virtual-latency and --virtual-faults go with --virtual\n";
        s.failed = 2;
        return;
    }
    // The virtual instrument keeps its memory beside the library, as the editor's does.
    auto driver = std::make_unique<MidiDriverWithVirtualInstrument> (o.useVirtual ? nullptr : createSystemMidiDriver(),
                                                                     o.library.getChildFile (VirtualInstrument::MEMORY_FOLDER));
    if (o.useVirtual)
    {
        // A player can try a slow or bad cable against the virtual instrument.
        auto& instrument = driver->getVirtualInstrument();
        // An option that was not given is passed as 0.
        instrument.setWireRate (o.virtualRate.value_or (0));
        instrument.setLatency (o.virtualLatency.value_or (0));
        if (o.virtualFaults)
            instrument.setFaults (*o.virtualFaults);
    }
    s.midi = std::make_unique<InstrumentState> (std::move (driver), std::make_unique<ObjectStore> (o.library), s.scratch.folder);
    // The state does not write the banks when it closes, so the library changes only where receive
    // calls saveLibrary.
    s.midi->setSavesBanksOnClose (false);
    s.midi->createPorts();
    // On failure, from and to stay 0 and failed is 1; the state has already been made and goes
    // away with the session.
    if (! openPorts (o, *s.midi->getPorts()))
    {
        std::cerr << "zk7: the MIDI ports \"" << o.portIn << "\" and \"" << o.portOut << "\" could not both be opened\n";
        s.failed = 1;
        return;
    }
    // Set only once everything has opened, so callers read them only when failed is 0.
    s.from = *from;
    s.to = *to;
}

/** The exit code of a receive that stored what arrived while some objects did not. */
constexpr int EXIT_NOT_ALL_RECEIVED = 3;

/** A bank backup through the editor's own transfer engine. The library
    folder is written only when at least one object arrived. */
int receive (const Options& o, int type)
{
    Session session;
    open (session, o, type, 1);
    if (session.failed != 0)
        return session.failed;

    auto& store = session.midi->getStore();
    auto& transfer = store.transfer;
    // Verify is set before the range starts, so it applies to every object of this run.
    transfer.setVerify (o.verify);
    transfer.startRange (type, session.from, session.to, false);
    waitForTransfer (transfer, session.to);
    // A failure with nothing stored leaves the library untouched and exits with 1; a failure after
    // some objects arrived goes on to report and store them.
    if (! transfer.getFailure().empty() && transfer.getStoredCount() == 0)
    {
        std::cerr << "zk7: " << transfer.getFailure() << " Nothing was written.\n";
        return 1;
    }
    int stored = transfer.getStoredCount();
    std::cout << "Received " << stored << " " << objectTypeInfo (type)->cliName << " (IDs " << session.from << " to " << session.to << ") into "
              << o.library.getFullPathName() << "\n";
    reportDetails (transfer, "");
    // --retry N: what was not received is asked for again, up to N more times.
    for (int round = 1; round <= o.retries.value_or (0) && ! transfer.failedJobs().empty(); ++round)
    {
        transfer.startJobs (transfer.failedJobs());
        waitForTransfer (transfer, session.to);
        stored += transfer.getStoredCount();
        std::cout << "Retry " << round << ": received " << transfer.getStoredCount() << ".\n";
        reportDetails (transfer, "Retry " + std::to_string (round) + ": ");
    }
    // Reached when the first run stored nothing without reporting a failure and no retry stored
    // anything either.
    if (stored == 0)
    {
        std::cerr << "zk7: nothing was received, so nothing was written\n";
        return 1;
    }
    if (! saveLibrary (store, o.library))
        return 1;
    // What arrived is kept either way; a script still tells a partial run from a whole one.
    return transfer.failedJobs().empty() ? 0 : EXIT_NOT_ALL_RECEIVED;
}

/** Writes the library's user programs or multis of a range into the instrument, then reads
    them back and compares them byte for byte; exits with 1 when any object did not verify. */
int transmit (const Options& o, int type)
{
    // Checked before any session is made, so no port is opened for a type that cannot be sent.
    if (! ObjectSender::canSend (type))
    {
        std::cerr << "zk7: only programs and multis are transmitted\n";
        return 2;
    }
    Session session;
    // Only user IDs may be written, so the range must start at FIRST_USER or above.
    open (session, o, type, objectid::FIRST_USER);
    if (session.failed != 0)
        return session.failed;

    auto& midi = *session.midi;
    ObjectSender sender (midi);
    const int from = session.from, to = session.to;
    // A range the library holds nothing in exits with 1 before the instrument is asked anything.
    if (sender.idsToSend (type, from, to).empty())
    {
        std::cerr << "zk7: the library holds no " << objectTypeInfo (type)->cliName << " in " << from << " to " << to << "\n";
        return 1;
    }
    // Only into an instrument that says it is one whose memory this program knows.
    midi.sendIdentityRequest();
    // Waits up to 2000 ms in 50 ms steps, running the dispatch loop so the identity reply can be
    // handled, and stops as soon as the device is recognised.
    for (int waited = 0; ! midi.isSupportedDevice() && waited < 2000; waited += 50)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    if (! midi.isSupportedDevice())
    {
        std::cerr << "zk7: no instrument this program knows answered on the MIDI port; nothing was sent\n";
        return 1;
    }
    // The instrument says what channel 1 plays, so that it plays it again afterwards.
    midi.getStore().requestGlobalBlock (3);
    // The answer gets 300 ms of dispatching to arrive before the send begins.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    const bool showProgress = isatty (fileno (stderr)) != 0;
    // Starts sending the range; the loop below runs the dispatch loop until the sender is no
    // longer busy.
    sender.start (type, from, to, 0);
    while (sender.isBusy())
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        if (showProgress)
            std::cerr << "\r" << padded (sender.getStatusText(), 60) << std::flush;
    }
    if (showProgress)
        std::cerr << "\r" << std::string (60, ' ') << "\r";
    std::cout << sender.getSummary() << "\n";
    // Exits with 0 only when no object differed and every sent object was verified; a count
    // mismatch on its own also gives 1.
    return sender.getDifferingIds().empty() && sender.getVerifiedCount() == sender.getSentCount() ? 0 : 1;
}

/** Record IDs are four digits in a bank stream. */
constexpr int LARGEST_FILE_ID = 9999;

/** Favourites: 32 entries of 3 bytes; a shorter file is read with the rest empty. */
int checkFavourites (const juce::MemoryBlock& data)
{
    Favourites favourites;
    favourites.load (library::bytesOf (data));
    int set = 0;
    // Counts the entries that are not empty; the file's size is judged separately below.
    for (int i = 0; i < Favourites::COUNT; ++i)
        set += favourites.isEmpty (i) ? 0 : 1;
    std::cout << "favourites, " << data.getSize() << " bytes\n"
              << "Favourites: " << set << " of " << Favourites::COUNT << "\n";
    // Only a file of exactly TABLE_SIZE bytes is well formed, even when its entries read fine.
    if (data.getSize() == (size_t) Favourites::TABLE_SIZE)
        return 0;
    std::cout << "Malformed: a favourites file holds " << Favourites::TABLE_SIZE << " bytes; "
              << (data.getSize() < (size_t) Favourites::TABLE_SIZE ? "the missing entries read as empty" : "the bytes after them are ignored") << "\n";
    return 1;
}

/** Settings: "^|entry|^" texts; fewer than three make the program start from its defaults. */
int checkSettings (const juce::MemoryBlock& data)
{
    const auto entries = SettingsFile::parse (SettingsFile::textOf (data));
    std::cout << "settings, " << data.getSize() << " bytes\n"
              << "Entries: " << entries.size() << " of " << SettingsFile::ENTRY_COUNT << "\n";
    // Two or fewer entries is malformed, since the program would start from its defaults. More
    // than ENTRY_COUNT is also malformed, though the first ENTRY_COUNT are still used. Only a
    // count from 3 to ENTRY_COUNT exits with 0.
    if (entries.size() <= 2)
    {
        std::cout << "Malformed: too few entries; the program starts from its default settings\n";
        return 1;
    }
    if (entries.size() > SettingsFile::ENTRY_COUNT)
    {
        std::cout << "Malformed: the entries after the " << SettingsFile::ENTRY_COUNT << "th are ignored\n";
        return 1;
    }
    return 0;
}

/** An arrangement library that ends inside an entry, or holds an entry without a whole
    arrangement: only its whole entries are read. */
bool isCutLibrary (const juce::File& file, const juce::MemoryBlock& data)
{
    // Only files with the library extension are checked for being cut; other arrangement forms
    // never count as cut here.
    return file.hasFileExtension (arrfiles::libraryExtension()) && ! arrfiles::libraryIsWhole (data);
}

/** A preset bank file that is not one whole bank block: the editor keeps it aside. */
bool isDamagedPresetBank (const juce::File& file, const juce::MemoryBlock& data)
{
    // Matched by the exact file name, not by extension.
    return file.getFileName() == library::PRESET_BANK_FILE && ! arrangementstate::isWholeBankBlock (data.getData(), data.getSize());
}

/** The preset bank and the other arrangement files: what the program reads from them. */
int checkArrangements (const juce::File& file, const juce::MemoryBlock& data)
{
    // The extension chooses the reader; nullopt means the bytes did not fit that form.
    const auto arrangements = arrfiles::readArrangements (data, file.getFileExtension());
    if (! arrangements)
    {
        std::cerr << "zk7: " << file.getFileName() << " is not an arrangement file of its kind\n";
        return 1;
    }
    std::cout << "arrangements, " << data.getSize() << " bytes\n"
              << "Arrangements: " << arrangements->size() << "\n";
    // At most one malformed reason is printed: a cut library is reported before a damaged preset
    // bank.
    if (isCutLibrary (file, data))
    {
        std::cout << "Malformed: it ends inside an entry or holds one without a whole arrangement; only the whole entries are read\n";
        return 1;
    }
    if (isDamagedPresetBank (file, data))
    {
        std::cout << "Malformed: a preset bank is one block of " << arrangementstate::BANK_BLOCK_SIZE
                  << " bytes; the editor keeps this file aside and fills what is missing with the default arrangements\n";
        return 1;
    }
    return 0;
}

/** A .syx file as an import reads it: every message an object, or the reason nothing is taken. */
int checkSysEx (const juce::MemoryBlock& data)
{
    const auto parsed = syxfile::parse (library::bytesOf (data));
    std::cout << "sysex, " << data.getSize() << " bytes\n";
    if (! parsed.error.empty())
    {
        std::cout << "Malformed: " << parsed.error << "\n";
        return 1;
    }
    std::map<int, int> counts;
    // Counted per type in a std::map, so the lines come out ordered by type code.
    for (const auto& object : parsed.objects)
        ++counts[object.type];
    for (const auto& [type, count] : counts)
        std::cout << objectTypeInfo (type)->displayName << ": " << count << "\n";
    return 0;
}

/** An object's history file, read as the HISTORY page reads it. */
int checkHistory (const juce::File& file, const juce::MemoryBlock& data)
{
    int type = 0, id = 0;
    // The type and ID come from the file name alone; a name that parses to a type with no info is
    // refused as well.
    if (! HistoryStore::objectOfName (file.getFileName(), type, id) || objectTypeInfo (type) == nullptr)
    {
        std::cerr << "zk7: " << file.getFileName() << " is not named as a history file (type_id.hist)\n";
        return 1;
    }
    const auto parsed = history::read (library::bytesOf (data), type, id);
    std::cout << "history of " << objectTypeInfo (type)->cliName << " " << id << ", " << data.getSize() << " bytes\n"
              << "Versions: " << parsed.versions.size() << "\n";
    // A history damaged part-way still prints its count of readable versions, then exits with 1.
    if (parsed.whole)
        return 0;
    std::cout << "Malformed: only the versions before the damage are read\n";
    return 1;
}

bool isArrangementFile (const juce::File& file)
{
    // The extension of PRESET_BANK_FILE with its dot, so any file that shares that extension
    // counts as an arrangement file, not only the preset bank.
    const auto presetBank = juce::String (library::PRESET_BANK_FILE).fromLastOccurrenceOf (".", true, false);
    for (const auto& extension : { presetBank, arrfiles::libraryExtension(), arrfiles::bankExtension(), arrfiles::programExtension() })
        if (file.hasFileExtension (extension))
            return true;
    return false;
}

/** The size cap of the program's reader of such a file. */
library::SizeCap capOf (const juce::File& file)
{
    // Favourites and settings are matched by exact name, then arrangement files by extension;
    // everything else, .syx and .hist included, gets the bank cap.
    if (file.getFileName() == library::FAVORITES_FILE)
        return library::FAVOURITES_CAP;
    if (file.getFileName() == library::SETTINGS_FILE)
        return library::SETTINGS_CAP;
    return isArrangementFile (file) ? library::ARRANGEMENTS_CAP : library::BANK_CAP;
}

int check (const std::string& path)
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    const auto cap = capOf (file);
    // A file that does not exist is refused even when whyUnreadable gives no reason, and is then
    // reported as "no such file".
    if (const auto why = library::whyUnreadable (file, cap); ! why.empty() || ! file.existsAsFile())
    {
        std::cerr << "zk7: cannot read " << path << " (" << (why.empty() ? "no such file" : why) << ")\n";
        return 1;
    }
    const auto data = library::readWhole (file, cap);
    // Named files are tested first, then extensions, so a favourites or settings file is never
    // taken for another form; only what is left is treated as a bank stream.
    if (file.getFileName() == library::FAVORITES_FILE)
        return checkFavourites (data);
    if (file.getFileName() == library::SETTINGS_FILE)
        return checkSettings (data);
    if (isArrangementFile (file))
        return checkArrangements (file, data);
    if (file.hasFileExtension (".syx"))
        return checkSysEx (data);
    if (file.hasFileExtension (".hist"))
        return checkHistory (file, data);
    // An empty bank file is not malformed and exits with 0, since the program reads the factory
    // bank in its place.
    if (data.isEmpty())
    {
        std::cout << "Empty file: the program reads the factory bank in its place\n";
        return 0;
    }
    const auto stream = library::bytesOf (data);
    // At most the first ten bytes; a shorter file gives a shorter head.
    const std::string head (stream.begin(), stream.begin() + (long) std::min<size_t> (10, stream.size()));

    const ObjectTypeInfo* info = nullptr;
    for (const int type : savedTypes)
        if (head == std::string (objectTypeInfo (type)->bankTag) + "Bank>")
            info = objectTypeInfo (type);
    if (info == nullptr)
    {
        std::cerr << "zk7: " << path << " is not a bank stream (it does not begin with a bank opener)\n";
        return 1;
    }

    // A file may hold more records than the program offers (the factory
    // intonation bank has 132 where 128 are offered): check every ID it can name.
    BankIndex bank;
    bank.build (info->code, stream, LARGEST_FILE_ID - 1);

    int records = 0, objects = 0;
    std::vector<std::string> problems;
    // records counts the slots that hold a record, and objects those of them that exist as
    // objects; IDs run from 1 up to the slot count.
    for (int id = 1; id <= bank.getSlotCount(); ++id)
    {
        if (! bank.hasRecord (id))
            continue;
        ++records;
        objects += bank.exists (id) ? 1 : 0;

        if (! bank.recordIsWhole (id))
            problems.push_back ("record " + std::to_string (id) + " does not end with its closer");
    }
    // A gap is reported at the empty ID just before a record: with records 1, 2 and 4, record 3 is
    // named. The loop ends one short of the slot count, so id + 1 stays in range.
    for (int id = 1; id < bank.getSlotCount(); ++id)
        if (! bank.hasRecord (id) && bank.hasRecord (id + 1))
            problems.push_back ("record " + std::to_string (id) + " is missing or out of order");

    // Either bytes follow the closer, reported with their size, or no closer ends the file, which
    // is read as the file being cut short.
    if (! bank.endsWithCloser())
        problems.push_back (bank.bytesAfterCloser() > 0
                                ? "the bank closer " + bank.closer() + " is followed by "
                                      + juce::File::descriptionOfSizeInBytes ((juce::int64) bank.bytesAfterCloser()).toStdString() + " that belong to no record"
                                : "the bank closer " + bank.closer() + " is missing at the end (the file is cut short)");

    std::cout << info->cliName << " bank, " << stream.size() << " bytes\n"
              << "Records: " << records << "\n"
              << "Objects: " << objects << "\n";
    // At most 20 problems are printed; with 25, the last line reads "... and 5 more".
    for (size_t i = 0; i < std::min<size_t> (problems.size(), 20); ++i)
        std::cout << "Malformed: " << problems[i] << "\n";
    if (problems.size() > 20)
        std::cout << "... and " << problems.size() - 20 << " more\n";
    const bool malformed = ! problems.empty();
    return malformed ? 1 : 0;
}

//==============================================================================
/** The arrangements of a file of any arrangement form, or an error on stderr. */
std::optional<std::vector<arrfiles::NamedArrangement>> readArrangements (const juce::File& file, bool* cut = nullptr)
{
    // Checked against the arrangements cap before reading; a refusal and a failed read both print
    // "cannot read", with "no such file" when no reason was given.
    const auto why = library::whyUnreadable (file, library::ARRANGEMENTS_CAP);
    const auto content = why.empty() ? arrfiles::readFile (file) : std::nullopt;
    if (! content)
    {
        std::cerr << "zk7: cannot read " << file.getFullPathName() << " (" << (why.empty() ? "no such file" : why) << ")\n";
        return std::nullopt;
    }
    auto arrangements = arrfiles::readArrangements (*content, file.getFileExtension());
    // Only a file that parsed can be cut; when cut is asked for, it carries this back so the
    // caller can choose its exit code.
    const bool isCut = arrangements && isCutLibrary (file, *content);
    // A file that parsed but is cut is still returned, after a warning that gives the count that
    // was read.
    if (! arrangements)
        std::cerr << "zk7: not an arrangement file: " << file.getFullPathName() << "\n";
    else if (isCut)
        std::cerr << "zk7: " << file.getFullPathName() << " ends inside an entry; only the whole entries before it are read: " << arrangements->size() << "\n";
    if (cut != nullptr)
        *cut = isCut;
    return arrangements;
}

int listArrangements (const juce::File& file)
{
    const auto arrangements = readArrangements (file);
    if (! arrangements)
        return 1;
    if (arrangements->empty())
    {
        std::cerr << "zk7: no arrangements in " << file.getFullPathName() << "\n";
        return 1;
    }
    // Numbered from 1 in file order; each line ends with the programs of all 16 channels.
    int index = 0;
    for (const auto& a : *arrangements)
    {
        std::cout << ++index << "  " << padded (a.name.toStdString(), 24) << "  mode " << a.record.getMode() << "  multi " << a.record.getMulti()
                  << "  programs";
        for (int channel = 0; channel < 16; ++channel)
            std::cout << " " << a.record.getProgram (channel);
        std::cout << "\n";
    }
    return 0;
}

/** The file content of arrangements in the target's form, and what it holds. */
struct Export
{
    juce::MemoryBlock content;
    std::string written;
};

std::optional<Export> exportContent (const std::vector<arrfiles::NamedArrangement>& arrangements, const juce::String& extension)
{
    // encodeAs gives nullopt for an extension it does not write, and the caller turns that into
    // exit code 2.
    auto content = arrfiles::encodeAs (arrangements, extension);
    if (! content)
        return std::nullopt;
    const auto count = arrangements.size();
    const auto plural = [] (size_t n) { return std::to_string (n) + (n == 1 ? " arrangement" : " arrangements"); };
    // A bank has fixed slots: extra arrangements are dropped and the note says so, and fewer leave
    // the remaining slots as defaults. With 10, the note reads "10 arrangements and the default
    // arrangements in slots 11 to 64"; with exactly ARRANGEMENT_COUNT, the plain count is written.
    if (extension == arrfiles::bankExtension())
    {
        const auto written = std::min (count, (size_t) ARRANGEMENT_COUNT);
        if (count > written)
            return Export { *content, plural (written) + " (the first 64 of " + std::to_string (count) + "; a bank holds 64)" };
        if (written < (size_t) ARRANGEMENT_COUNT)
            return Export { *content, plural (written) + " and the default arrangements in slots " + std::to_string (written + 1) + " to 64" };
    }
    // A program file holds one arrangement: the first, named with trailing spaces trimmed.
    if (extension == arrfiles::programExtension())
        return Export { *content, "1 arrangement (\"" + arrangements.front().name.trimEnd().toStdString() + "\""
                                      + (count > 1 ? ", the first of " + std::to_string (count) + ")" : ")") };
    return Export { *content, plural (count) };
}

int exportArrangements (const juce::File& source, const juce::File& target)
{
    bool cut = false;
    const auto arrangements = readArrangements (source, &cut);
    if (! arrangements)
        return 1;
    if (arrangements->empty())
    {
        std::cerr << "zk7: no arrangements in " << source.getFullPathName() << "\n";
        return 1;
    }
    // The extension is lowercased, so ".FXB" is also written as a bank.
    const auto exported = exportContent (*arrangements, target.getFileExtension().toLowerCase());
    if (! exported)
    {
        std::cerr << "zk7: write to a .zk7arrlib, .fxb or .fxp file\n";
        return 2;
    }
    if (! library::writeAtomically (target, exported->content))
    {
        std::cerr << "zk7: could not write " << target.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "Wrote " << exported->written << " to " << target.getFullPathName() << "\n";
    return cut ? 1 : 0;   // written, but not all of the source was there to write
}

int arrangementsCommand (int argc, char** argv)
{
    // argv[2] exists because main returns usage for fewer than three arguments; list wants exactly
    // one file, and export exactly two.
    const std::string sub = argv[2];
    const auto fileArg = [argv] (int i) { return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[i])); };
    if (sub == "list" && argc == 4)
        return listArrangements (fileArg (3));
    if (sub == "export" && argc == 5)
        return exportArrangements (fileArg (3), fileArg (4));
    return usage();
}
}

/** The objects of a range as a .syx file: the messages that put each into the instrument and store it. */
int exportSyx (const Options& o, int type)
{
    // The positional arguments are type, from, to and the .syx path; all four are needed and from
    // may not exceed to. No lowest or highest ID is checked here.
    const auto from = number (o.positional.size() > 1 ? o.positional[1] : ""), to = number (o.positional.size() > 2 ? o.positional[2] : "");
    if (o.positional.size() != 4 || ! from || ! to || *from > *to)
        return usage();
    const auto store = openStore (o.library);
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[3]);
    // exportRange reports a problem through error, which exits with 1 and prints nothing on
    // stdout.
    const auto result = syxlibrary::exportRange (*store, type, *from, *to, target);
    if (! result.error.empty())
    {
        std::cerr << "zk7: " << result.error << "\n";
        return 1;
    }
    std::cout << "Exported " << syxlibrary::counted (result.count, type) << " (IDs " << result.firstId << " to " << result.lastId << ") to "
              << target.getFullPathName() << " (" << target.getSize() << " bytes)\n";
    return 0;
}

/** A .syx file into the library: all of it, or nothing when the file is not whole. */
int importSyx (const Options& o)
{
    if (o.positional.size() != 1)
        return usage();
    const auto source = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[0]);
    const auto store = openStore (o.library);
    const auto reading = syxlibrary::readFile (source);
    // replacedBy is asked before take, so without --replace, a file that would overwrite any
    // library object changes nothing and exits with 1.
    if (const auto replaced = syxlibrary::replacedBy (reading, *store); ! replaced.empty() && ! o.replace)
    {
        std::cerr << "zk7: " << o.positional[0] << " would replace " << syxlibrary::counted (replaced.size(), "objects") << " the library holds ("
                  << syxlibrary::describe (replaced, *store) << "). Nothing was changed; add --replace to replace them.\n";
        return 1;
    }
    const auto result = syxlibrary::take (reading, *store);
    if (! result.error.empty())
    {
        std::cerr << "zk7: " << o.positional[0] << ": " << result.error << ". Nothing was changed.\n";
        return 1;
    }
    // A file that yields no objects also exits with 1 before the library is saved.
    if (result.total() == 0)
    {
        std::cerr << "zk7: " << o.positional[0] << ": " << result.summary() << ". Nothing was changed.\n";
        return 1;
    }
    // The library is saved only once something was taken.
    if (! saveLibrary (*store, o.library))
        return 1;
    std::cout << "Imported " << o.positional[0] << " into " << o.library.getFullPathName() << ": " << result.summary() << "\n";
    return 0;
}

/** The object's versions, or what changed between two of them (or one and the object now). */
int historyOf (ObjectStore& store, const Options& o, int type, int id)
{
    const auto versions = store.history.versionsOf (type, id);
    const std::string object = std::string (objectTypeInfo (type)->cliName) + " " + std::to_string (id);
    // Without --diff, the kept versions are listed, numbered from 1, and the command exits with 0
    // even when none are kept.
    if (o.diff.empty())
    {
        if (versions.empty())
            std::cout << "No earlier version of " << object << " is kept.\n";
        for (size_t k = 0; k < versions.size(); ++k)
            std::cout << versiondiff::versionLine (k + 1, versions[k]) << "\n";
        return 0;
    }
    // Every version number given must be from 1 to the count kept; with none kept, any --diff
    // exits with 2.
    for (const int n : o.diff)
        if (n < 1 || n > (int) versions.size())
        {
            std::cerr << "zk7: " << object << " has no version " << n << " (" << versions.size() << " kept)\n";
            return 2;
        }
    const auto& before = versions[(size_t) o.diff[0] - 1].record;
    // Without a second number, the comparison is with the object as it now stands in the bank, so
    // --diff 2 compares version 2 with now.
    const auto after = o.diff.size() > 1 ? versions[(size_t) o.diff[1] - 1].record : store.bankOf (type)->getRecord (id);
    std::cout << object << ": version " << o.diff[0] << " -> " << (o.diff.size() > 1 ? "version " + std::to_string (o.diff[1]) : "now") << "\n";
    // Lets the diff print the names of objects it refers to by type and ID.
    const auto names = [&store] (int t, int i) { return store.objectName (t, i); };
    for (const auto& line : versiondiff::lines (versiondiff::compare (type, before, after, names)))
        std::cout << "  " << line << "\n";
    return 0;
}

/** A kept version back into the library bank; the object it replaces is kept in turn. */
int restoreObject (ObjectStore& store, const Options& o, int type, int id)
{
    const auto count = store.history.versionsOf (type, id).size();
    // The version must be from 1 to the count kept; with none kept, no version is accepted.
    if (! o.version || *o.version < 1 || *o.version > (int) count)
    {
        std::cerr << "zk7: give --version N, 1 <= N <= " << count << " (the versions kept of this object)\n";
        return 2;
    }
    // Version N is index N - 1 in the kept list.
    if (! store.restoreVersion (type, id, (size_t) *o.version - 1))
    {
        std::cerr << "zk7: the library has no place for " << objectTypeInfo (type)->cliName << " " << id << "\n";
        return 1;
    }
    // Written to disk only after the restore succeeded in the loaded store.
    if (! saveLibrary (store, o.library))
        return 1;
    std::cout << "Restored version " << *o.version << " of " << objectTypeInfo (type)->cliName << " " << id << " (" << store.bankOf (type)->getName (id)
              << "); what it replaced is kept as version 1.\n";
    return 0;
}

int main (int argc, char** argv)
{
    // Every command needs at least one argument after its name.
    if (argc < 3)
        return usage();

    const std::string command = argv[1];
    // check and arrangements are handled before parse, so their arguments are never read as
    // options.
    if (command == "check")
        return argc == 3 ? check (argv[2]) : usage();
    if (command == "arrangements")
        return arrangementsCommand (argc, argv);

    const auto options = parse (argc, argv);
    if (! options.error.empty())
    {
        std::cerr << "zk7: " << options.error << "\n";
        return 2;
    }
    // A line with only options, such as "zk7 list --library x", has no type and goes to usage.
    if (options.positional.empty())
        return usage();
    // A command that writes the library first clears what saves killed half-way left there.
    if (command == "import" || command == "receive" || command == "restore")
        library::removeLeftovers (options.library);
    // import is handled before the type lookup, since its positional argument is a file, not a
    // type.
    if (command == "import")
    {
        juce::ScopedJuceInitialiser_GUI juce;
        return importSyx (options);
    }

    const auto type = typeNamed (options.positional[0]);
    if (! type)
    {
        std::cerr << "zk7: unknown type \"" << options.positional[0] << "\"\n";
        return usage();
    }

    // JUCE's GUI support is started here for every command below and lives until main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    if (command == "receive")
        return receive (options, *type);
    if (command == "transmit")
        return transmit (options, *type);
    if (command == "export")
        return exportSyx (options, *type);

    // Opened only for list, show, history and restore; receive, transmit and export have returned
    // above with stores of their own.
    const auto store = openStore (options.library);

    // list takes no positional argument beyond the type.
    if (command == "list" && options.positional.size() == 1)
        return list (*store, *type, options.category);

    const bool byId = command == "show" || command == "history" || command == "restore";
    if (byId && options.positional.size() == 2)
    {
        const auto id = number (options.positional[1]);
        // IDs run from 1 to the type's maxId; a number outside that range exits with 2 before the
        // command runs.
        if (! id || *id < 1 || *id > objectTypeInfo (*type)->maxId)
        {
            std::cerr << "zk7: not an ID: " << options.positional[1] << "\n";
            return 2;
        }
        // Printed once here for all three by-ID commands, before their output.
        warnAboutBankFile (*store, *type);
        if (command == "history")
            return historyOf (*store, options, *type, *id);
        if (command == "restore")
            return restoreObject (*store, options, *type, *id);
        return show (*store, *type, *id);
    }
    // Any other command, or a wrong count of positional arguments, ends in usage and exit code 2.
    return usage();
}
