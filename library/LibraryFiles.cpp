#include "library/LibraryFiles.h"

#include <deque>
#include <map>
#include <mutex>

namespace library
{
juce::File folder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Library").getChildFile ("VZK7");
}

juce::File file (const juce::String& name)
{
    return folder().getChildFile (name);
}

namespace
{
/** The name juce::TemporaryFile gives a hidden temporary file beside a target:
    "." + the target's name without extension + "_temp" + a hex number + the extension. */
bool isTemporaryName (const juce::String& name)
{
    const auto rest = name.substring (1);
    const auto stem = rest.containsChar ('.') ? rest.upToLastOccurrenceOf (".", false, false) : rest;
    const auto number = stem.fromLastOccurrenceOf ("_temp", false, false);
    return name.startsWithChar ('.') && stem.contains ("_temp") && number.isNotEmpty() && number.containsOnly ("0123456789abcdef");
}

int removeLeftoversIn (const juce::File& folder)
{
    const auto before = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);
    int removed = 0;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, ".*"))
        if (isTemporaryName (file.getFileName()) && file.getLastModificationTime() < before && file.deleteFile())
            ++removed;
    return removed;
}
}

bool writeAtomically (const juce::File& target, const void* data, size_t size, Flush flush)
{
    if (! target.getParentDirectory().createDirectory())
        return false;

    // A hidden temporary file in the same folder, so the rename stays on one file system
    // (a program killed before the rename leaves it behind: see removeLeftovers).
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        // Unbuffered: the one write goes straight to the system, and its failure shows at once.
        juce::FileOutputStream out (temporary.getFile(), 0);
        // An empty file is written by writing nothing (no null pointer reaches the stream).
        if (! out.openedOk() || (size > 0 && ! out.write (data, size)))
            return false;
        if (flush == Flush::toDisk)
            out.flush();
        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

bool writeAtomically (const juce::File& target, const juce::MemoryBlock& data)
{
    return writeAtomically (target, data.getData(), data.getSize());
}

int removeLeftovers (const juce::File& libraryFolder)
{
    return removeLeftoversIn (libraryFolder) + removeLeftoversIn (libraryFolder.getChildFile (HISTORY_FOLDER));
}

Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

juce::MemoryBlock readWhole (const juce::File& source, SizeCap cap)
{
    if (! source.existsAsFile())
        return {};
    juce::MemoryBlock data;
    juce::FileInputStream in (source);
    // Never more than the cap, even from a file that grows while it is read.
    if (in.openedOk() && in.getTotalLength() <= cap.bytes)
        in.readIntoMemoryBlock (data, (ssize_t) cap.bytes);
    return data;
}

std::string whyUnreadable (const juce::File& file, SizeCap cap)
{
    if (! file.exists())
        return {};
    if (file.isDirectory())
        return "it is a folder";
    if (! file.hasReadAccess())
        return "permission denied";
    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return in.getStatus().getErrorMessage().toStdString();
    if (in.getTotalLength() > cap.bytes)
        return "it is larger than " + std::string (cap.what) + " (" + juce::File::descriptionOfSizeInBytes (in.getTotalLength()).toStdString() + ")";
    return {};
}

bool keepAside (const juce::File& file)
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H%M%S");
    const auto aside =
        file.getSiblingFile (file.getFileNameWithoutExtension() + " (unreadable " + stamp + ")" + file.getFileExtension()).getNonexistentSibling();
    return file.moveFileTo (aside);
}

FileStamp FileStamp::of (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};
    return { file.getFileIdentifier(), file.getSize(), file.getLastModificationTime().toMilliseconds() };
}

namespace
{
/** The system lock belongs to the process: its editors take turns here first. */
std::mutex saveTurn;
/** A nested lock would deadlock on the turn, and on leaving would drop the system lock the outer one holds. */
thread_local bool heldOnThisThread = false;
}

SaveLock::SaveLock (const juce::File& libraryFolder, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    if (heldOnThisThread)
        return;
    // Polled rather than a timed lock: saves are rare and short, and every checker understands a plain mutex.
    while (! saveTurn.try_lock())
    {
        if ((int) (juce::Time::getMillisecondCounter() - start) >= timeoutMs)
            return;
        juce::Thread::sleep (1);
    }
    const auto left = juce::jmax (0, timeoutMs - (int) (juce::Time::getMillisecondCounter() - start));
    acrossProcesses = std::make_unique<juce::InterProcessLock> ("VelmoranZK7-save-" + juce::String::toHexString (libraryFolder.getFullPathName().hashCode64()));
    held = heldOnThisThread = acrossProcesses->enter (left);
    if (! held)
    {
        acrossProcesses.reset();
        saveTurn.unlock();
    }
}

SaveLock::~SaveLock()
{
    if (! held)
        return;
    acrossProcesses->exit();
    acrossProcesses.reset();
    heldOnThisThread = false;
    saveTurn.unlock();
}

namespace
{
/** Per library folder: the process's lock on it, the editor that owns it, and the others in the order they opened. */
struct Claim
{
    std::unique_ptr<juce::InterProcessLock> lock;
    ArrangementFilesOwnership* owner = nullptr;
    std::deque<ArrangementFilesOwnership*> waiting;
};
std::mutex claimsLock;
std::map<juce::String, Claim> claims;
}

ArrangementFilesOwnership::ArrangementFilesOwnership (const juce::File& libraryFolder)
    : key (libraryFolder.getFullPathName())
{
    const std::lock_guard<std::mutex> guard (claimsLock);
    auto& claim = claims[key];
    if (claim.owner == nullptr)
    {
        claim.lock = std::make_unique<juce::InterProcessLock> ("VelmoranZK7-" + juce::String::toHexString (key.hashCode64()));
        if (claim.lock->enter (0))
        {
            claim.owner = this;
            owns = true;
            return;
        }
        claim.lock.reset();   // another program writes it
    }
    claim.waiting.push_back (this);
}

ArrangementFilesOwnership::~ArrangementFilesOwnership()
{
    const std::lock_guard<std::mutex> guard (claimsLock);
    auto& claim = claims[key];
    claim.waiting.erase (std::remove (claim.waiting.begin(), claim.waiting.end(), this), claim.waiting.end());
    if (owns && ! claim.waiting.empty())
    {
        claim.owner = claim.waiting.front();   // the process keeps its lock for the next editor
        claim.waiting.pop_front();
        claim.owner->owns = true;
        return;
    }
    if (owns)
    {
        claim.lock->exit();
        claim.lock.reset();
        claim.owner = nullptr;
    }
    if (claim.owner == nullptr && claim.waiting.empty())
        claims.erase (key);
}
}
