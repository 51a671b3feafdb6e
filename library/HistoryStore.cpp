/*
 * Keeps one history file per object, named typeCode_id.hist, and bounds their total size. keep
 * scans the folder once, then reads the object's versions, moving a damaged file aside. It pushes
 * the new record, writes the file atomically and prunes. The files map caches each file's size,
 * version count and oldest time, total holds their sum, and store and forget keep both in step
 * with the disk.
 */
#include "library/HistoryStore.h"
#include "library/LibraryFiles.h"

namespace
{
const char* const EXTENSION = ".hist";
}

bool HistoryStore::objectOfName (const juce::String& name, int& typeCode, int& id)
{
    // "138_4096.hist" gives type "138" and number "4096"; a kept-aside name fails the digit test,
    // and five digits keep getIntValue within an int.
    const auto stem = name.upToLastOccurrenceOf (EXTENSION, false, false);
    const auto type = stem.upToFirstOccurrenceOf ("_", false, false), number = stem.fromFirstOccurrenceOf ("_", false, false);
    if (type.isEmpty() || number.isEmpty() || ! type.containsOnly ("0123456789") || ! number.containsOnly ("0123456789") || type.length() > 5
        || number.length() > 5)
        return false;
    typeCode = type.getIntValue();
    id = number.getIntValue();
    return true;
}

HistoryStore::HistoryStore (juce::File f, Limits l)
    : folder (std::move (f)),
      limits (l)
{}

juce::File HistoryStore::fileOf (int typeCode, int id) const
{
    return folder.getChildFile (juce::String (typeCode) + "_" + juce::String (id) + EXTENSION);
}

history::Parsed HistoryStore::readFile (int typeCode, int id) const
{
    // Larger than any file the store writes: not loaded at all, so not whole.
    const library::SizeCap largest { (juce::int64) (history::HEADER_SIZE + limits.maxVersions * (history::ENTRY_HEADER_SIZE + history::MAX_RECORD_SIZE)),
                                     "any history file" };
    return history::read (library::bytesOf (library::readWhole (fileOf (typeCode, id), largest)), typeCode, id);
}

std::vector<history::Version> HistoryStore::versionsOf (int typeCode, int id) const
{
    return readFile (typeCode, id).versions;
}

bool HistoryStore::keep (int typeCode, int id, const Bytes& record, history::Reason reason)
{
    // The scan must come before any store: scanOnce adds every file's bytes to total
    // unconditionally, so a file stored first would be counted twice.
    scanOnce();
    std::vector<history::Version> versions;
    if (! takeForRewrite (typeCode, id, versions) || ! history::push (versions, { juce::Time::currentTimeMillis(), reason, record }, limits.maxVersions)
        || ! store (typeCode, id, versions))
        return false;
    pruneToByteBound();
    return true;
}

bool HistoryStore::takeForRewrite (int typeCode, int id, std::vector<history::Version>& versions)
{
    const auto file = fileOf (typeCode, id);
    if (! file.exists())
        return true;
    auto parsed = readFile (typeCode, id);
    // A damaged or foreign file may still be someone's only copy: it goes aside, never under.
    if (! parsed.whole)
    {
        if (! library::keepAside (file))
            return false;
        // The file no longer has its name, so its bytes leave total; the versions that could be
        // read still go into the new file.
        forget (file.getFileName());
    }
    versions = std::move (parsed.versions);
    return true;
}

bool HistoryStore::store (int typeCode, int id, const std::vector<history::Version>& versions)
{
    const auto file = fileOf (typeCode, id);
    const auto data = history::write (typeCode, id, versions);
    // A receive may replace hundreds of objects: waiting for the disk after each would dominate it.
    if (! library::writeAtomically (file, data.data(), data.size(), library::Flush::toSystem))
        return false;

    auto& info = files[file.getFileName()];
    // A new entry starts at 0 bytes, so total grows by the full size; a rewrite from 3000 to 3500
    // bytes adds 500.
    total += (int64_t) data.size() - info.bytes;
    info = { typeCode, id, (int64_t) data.size(), versions.back().time, versions.size() };
    return true;
}

void HistoryStore::scanOnce()
{
    if (scanned)
        return;
    scanned = true;
    // Names that are not an object's, such as files kept aside, are neither listed nor counted.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + EXTENSION))
    {
        FileInfo info;
        if (! objectOfName (file.getFileName(), info.typeCode, info.id))
            continue;
        const auto versions = versionsOf (info.typeCode, info.id);
        info.bytes = file.getSize();
        info.count = versions.size();
        info.oldest = versions.empty() ? 0 : versions.back().time;
        files[file.getFileName()] = info;
        total += info.bytes;
    }
}

int64_t HistoryStore::totalBytes()
{
    scanOnce();
    return total;
}

void HistoryStore::pruneToByteBound()
{
    while (total > limits.maxBytes)
    {
        // The oldest version of all that are not the newest of their object.
        const FileInfo* oldest = nullptr;
        for (const auto& [name, info] : files)
            if (info.count > 1 && (oldest == nullptr || info.oldest < oldest->oldest))
                oldest = &info;
        if (oldest == nullptr || ! dropOldestOf (*oldest))
            return;
    }
}

// Taken by value: takeForRewrite may erase the map entry the caller's pointer refers to.
bool HistoryStore::dropOldestOf (FileInfo info)
{
    std::vector<history::Version> versions;
    if (! takeForRewrite (info.typeCode, info.id, versions))
        return false;
    if (versions.size() < 2)
    {
        // Changed or kept aside since it was counted: nothing of it to prune after all.
        if (const auto known = files.find (fileOf (info.typeCode, info.id).getFileName()); known != files.end())
            known->second.count = versions.size();
        return true;
    }
    // Versions run newest first, so this drops the oldest.
    versions.pop_back();
    return store (info.typeCode, info.id, versions);
}

void HistoryStore::forget (const juce::String& fileName)
{
    if (const auto known = files.find (fileName); known != files.end())
    {
        total -= known->second.bytes;
        files.erase (known);
    }
}
