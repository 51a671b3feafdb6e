#pragma once

#include "model/Bytes.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** The library folder in the user's documents, and safe writing of its files. */
namespace library
{
const char* const SETTINGS_FILE = "velmipzk7.dat";
const char* const FAVORITES_FILE = "Favorites.dat";
const char* const PRESET_BANK_FILE = "ZK7 Preset bank.arrbank";
/** The history store's folder inside the library folder. */
const char* const HISTORY_FOLDER = "History";

/** <documents>/Library/VZK7; not created here. */
juce::File folder();

/** A file in the library folder. */
juce::File file (const juce::String& name);

/** How far a write goes before it returns: onto the disk (it survives a power cut),
    or to the system (it survives the program being killed at any moment, and the
    system writes it out soon; for files written by the hundred, such as the history). */
enum class Flush
{
    toDisk,
    toSystem
};

/** Writes the whole content to a temporary file beside the target and renames
    it over the target, so a crash never leaves a truncated or missing file.
    Creates the folder when needed. Returns false if anything failed; the old
    file is then left as it was. */
bool writeAtomically (const juce::File& target, const void* data, size_t size, Flush flush = Flush::toDisk);
bool writeAtomically (const juce::File& target, const juce::MemoryBlock& data);

/** The largest file a reader takes, and what no good file of its kind is larger
    than. A larger file is never read: it counts as unreadable ("it is larger than
    any bank (2.0 GB)"), so a damaged or hostile file costs neither time nor memory,
    and where unreadable files are kept aside, so is it. */
struct SizeCap
{
    juce::int64 bytes;
    const char* what;
};
/** The bank files. A full bank of the largest kind: 8191 multis of the largest
    factory size (18 KB) make 148 MB; the factory banks are 4 MB at most. */
constexpr SizeCap BANK_CAP { juce::int64 (256) << 20, "any bank" };
/** The favourites table is 96 bytes. */
constexpr SizeCap FAVOURITES_CAP { juce::int64 (64) << 10, "any favourites table" };
/** The settings: 55 short texts (numbers, port names), about 1 KB. */
constexpr SizeCap SETTINGS_CAP { juce::int64 (1) << 20, "any settings file" };
/** Arrangement files: a library of about 100 000 arrangements (600 bytes each);
    a preset bank, .fxb or .fxp file is 19 KB at most. */
constexpr SizeCap ARRANGEMENTS_CAP { juce::int64 (64) << 20, "any arrangement file" };

/** Reads a whole file; an empty block when it is missing, unreadable or larger than the cap. */
juce::MemoryBlock readWhole (const juce::File& source, SizeCap cap = BANK_CAP);
/** The bytes of a block read whole, as the readers of the formats take them. */
Bytes bytesOf (const juce::MemoryBlock& block);

/** Removes what saves killed half-way left in the library folder and its history
    folder: writeAtomically's temporary files older than a minute (a save in
    progress, perhaps another editor's, is younger). Returns how many went. */
int removeLeftovers (const juce::File& libraryFolder);

/** Why a file that is there cannot be read ("permission denied", "it is a folder",
    "it is larger than any bank (2.0 GB)"); empty when it can be read or is not there at all. */
std::string whyUnreadable (const juce::File& file, SizeCap cap);

/** Moves a file that cannot be read out of the way of a new one, beside it under a
    name that says so; false when it stays where it is. Nothing is deleted. */
bool keepAside (const juce::File& file);

/** What a file looked like when this process last read or wrote it. Every write
    renames a new file over the old one, so any other process's write changes it. */
struct FileStamp
{
    juce::uint64 identity = 0;   // 0: there was no file
    juce::int64 size = 0;
    juce::int64 modified = 0;

    static FileStamp of (const juce::File& file);
    bool operator== (const FileStamp& other) const { return identity == other.identity && size == other.size && modified == other.modified; }
    bool operator!= (const FileStamp& other) const { return ! (*this == other); }
};

/** Held while this process saves objects into a library folder's banks or history, or
    reloads a bank from it: one at a time across every editor, plug-in instance and the
    command-line tool on that folder. Not held when it could not be taken in time (or is
    already held on this thread): the caller then leaves its save for later. */
class SaveLock
{
public:
    explicit SaveLock (const juce::File& libraryFolder, int timeoutMs = 5000);
    ~SaveLock();

    bool isHeld() const { return held; }

private:
    std::unique_ptr<juce::InterProcessLock> acrossProcesses;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (SaveLock)
};

/** Who writes a library folder's arrangement files (the preset bank and the
    arrangement library, which are written whole) when several editors use it at
    once (the standalone program, plug-in instances in one host or in several): the
    first to take it, while it lives; the others only read them. The banks and the
    history are written object by object by every editor (see SaveLock). When the owner closes,
    the editor of the same process that opened next after it takes its place
    (a host that replaces an instance by a new one keeps a writer). Across
    processes a system lock decides, held by the process whose editor owns it. */
class ArrangementFilesOwnership
{
public:
    explicit ArrangementFilesOwnership (const juce::File& libraryFolder);
    ~ArrangementFilesOwnership();

    bool ownsLibrary() const { return owns; }

private:
    const juce::String key;
    std::atomic<bool> owns { false };

    JUCE_DECLARE_NON_COPYABLE (ArrangementFilesOwnership)
};
}