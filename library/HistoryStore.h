#pragma once

#include "model/HistoryFile.h"

#include <juce_core/juce_core.h>

#include <map>

/** The library's history: one file per object in a folder of its own, each
    holding the records the object had before it was replaced, newest first.
    Bounded per object and as a whole; the oldest versions go first, the
    newest version of an object never. Every file is written atomically; a file
    that cannot be read whole is kept aside before a new one takes its place.
    Message thread only. */
class HistoryStore
{
public:
    struct Limits
    {
        size_t maxVersions = 20;
        int64_t maxBytes = 64 * 1024 * 1024;
    };

    HistoryStore (juce::File folder, Limits limits);
    explicit HistoryStore (juce::File historyFolder)
        : HistoryStore (std::move (historyFolder), Limits())
    {}

    /** The object's versions, newest first: what can be read of its file. */
    std::vector<history::Version> versionsOf (int typeCode, int id) const;
    /** Keeps a replaced record as the object's newest version. False when it was
        not kept: it equals the newest, or the file could not be written. */
    bool keep (int typeCode, int id, const Bytes& record, history::Reason reason);

    juce::File fileOf (int typeCode, int id) const;
    /** The object a history file is of, from its name ("138_4096.hist"); false for any other
        name (a file kept aside among them). */
    static bool objectOfName (const juce::String& name, int& typeCode, int& id);
    /** The bytes of all history files as the store counts them. */
    int64_t totalBytes();

private:
    /** What the byte bound needs to know of a file without reading it again. */
    struct FileInfo
    {
        int typeCode = 0, id = 0;
        int64_t bytes = 0;
        int64_t oldest = 0;
        size_t count = 0;
    };

    /** What can be read of an object's file; nothing when it cannot be read or is too large to be one. */
    history::Parsed readFile (int typeCode, int id) const;
    /** The object's versions as far as its file is whole; a file that is not whole is
        kept aside first, so no write replaces it. False when it cannot be moved aside. */
    bool takeForRewrite (int typeCode, int id, std::vector<history::Version>& versions);
    bool store (int typeCode, int id, const std::vector<history::Version>& versions);
    void scanOnce();
    void pruneToByteBound();
    bool dropOldestOf (FileInfo info);
    void forget (const juce::String& fileName);

    const juce::File folder;
    const Limits limits;
    bool scanned = false;
    std::map<juce::String, FileInfo> files;   // by file name
    int64_t total = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryStore)
};
