#include "comms/LibraryFiles.h"

#include <mutex>
#include <set>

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

bool writeAtomically (const juce::File& target, const void* data, size_t size)
{
    if (! target.getParentDirectory().createDirectory())
        return false;

    // A hidden temporary file in the same folder, so the rename stays on one file system.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());
        // An empty file is written by writing nothing (no null pointer reaches the stream).
        if (! out.openedOk() || (size > 0 && ! out.write (data, size)))
            return false;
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

namespace
{
/** The library folders this process has taken. */
std::mutex ownedLock;
std::set<juce::String> ownedHere;
}

Ownership::Ownership (const juce::File& libraryFolder) : key (libraryFolder.getFullPathName())
{
    const std::lock_guard<std::mutex> guard (ownedLock);
    if (ownedHere.count (key) != 0)
        return;   // another instance of this process writes it
    processLock = std::make_unique<juce::InterProcessLock> ("VelmoranZK7-" + juce::String::toHexString (key.hashCode64()));
    owns = processLock->enter (0);
    if (owns)
        ownedHere.insert (key);
    else
        processLock.reset();   // another program writes it
}

Ownership::~Ownership()
{
    if (! owns)
        return;
    const std::lock_guard<std::mutex> guard (ownedLock);
    ownedHere.erase (key);
    processLock->exit();
}
}
