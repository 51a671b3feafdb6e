#include "comms/LibraryFiles.h"

#include <deque>
#include <map>
#include <mutex>

namespace library
{
juce::File folder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Library")
        .getChildFile ("VZK7");
}

juce::File file (const juce::String& name)
{
    return folder().getChildFile (name);
}

bool writeAtomically (const juce::File& target, const void* data, size_t size, Flush flush)
{
    if (! target.getParentDirectory().createDirectory())
        return false;

    // A hidden temporary file in the same folder, so the rename stays on one file system.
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

juce::MemoryBlock readWhole (const juce::File& source)
{
    juce::MemoryBlock data;
    if (source.existsAsFile())
        source.loadFileAsData (data);
    return data;
}

std::string whyUnreadable (const juce::File& file)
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
    return {};
}

bool keepAside (const juce::File& file)
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H%M%S");
    const auto aside = file.getSiblingFile (file.getFileNameWithoutExtension() + " (unreadable " + stamp + ")" + file.getFileExtension())
                           .getNonexistentSibling();
    return file.moveFileTo (aside);
}

namespace
{
/** Per library folder: the process's lock on it, the editor that owns it, and the others in the order they opened. */
struct Claim
{
    std::unique_ptr<juce::InterProcessLock> lock;
    Ownership* owner = nullptr;
    std::deque<Ownership*> waiting;
};
std::mutex claimsLock;
std::map<juce::String, Claim> claims;
}

Ownership::Ownership (const juce::File& libraryFolder) : key (libraryFolder.getFullPathName())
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

Ownership::~Ownership()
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
