/*
 * Moves objects between a ZK5Class store's banks and .syx files. exportRange gathers the existing
 * records of one type within an ID range and writes them atomically through syxfile. importFile
 * checks and parses a file, then offers each object to the store's replaceObject as imported. It
 * counts what was taken per type and lists what was refused.
 */
#include "comms/SysExLibrary.h"
#include "comms/LibraryFiles.h"
#include "model/ObjectType.h"

namespace syxlibrary
{
namespace
{
std::string counted (int n, int type)
{
    const std::string name = objectTypeInfo (type)->cliName;   // plural: "programs"
    // The singular is the plural without its last letter: "1 program", "3 programs".
    return std::to_string (n) + " " + (n == 1 && ! name.empty() ? name.substr (0, name.size() - 1) : name);
}
}

Exported exportRange (const ZK5Class& store, int typeCode, int first, int last, const juce::File& target)
{
    Exported result;
    const auto* bank = store.bankOf (typeCode);
    if (! syxfile::canExport (typeCode) || bank == nullptr)
    {
        result.error = "only programs and multis are written to .syx files";
        return result;
    }
    std::vector<syxfile::Object> objects;
    for (const int id : bank->listIds (BankIndex::LIST_EXISTING, 0))
        if (id >= first && id <= last)
            objects.push_back ({ typeCode, id, bank->getRecord (id) });
    if (objects.empty())
    {
        result.error = "the library holds no " + std::string (objectTypeInfo (typeCode)->cliName) + " in " + std::to_string (first)
                     + " to " + std::to_string (last);
        return result;
    }
    const auto file = syxfile::exportObjects (typeCode, objects);
    if (! library::writeAtomically (target, file.data(), file.size()))
    {
        result.error = "cannot write " + target.getFullPathName().toStdString();
        return result;
    }
    result.count = (int) objects.size();
    // The first and last IDs follow the order listIds gives.
    result.firstId = objects.front().id;
    result.lastId = objects.back().id;
    return result;
}

int Imported::total() const
{
    int n = 0;
    for (const auto& [type, count] : taken)
        n += count;
    return n;
}

std::string Imported::summary() const
{
    std::string text;
    for (const auto& [type, count] : taken)
        text += (text.empty() ? "" : " and ") + counted (count, type);
    text = text.empty() ? "nothing taken" : text + " taken";
    if (! skipped.empty())
        text += "; " + std::to_string (skipped.size()) + " with an ID the library has no place for left out";
    return text;
}

Imported importFile (const juce::File& source, ZK5Class& store)
{
    Imported result;
    // An unreadable file and a missing one each give their own reason.
    if (const auto why = library::whyUnreadable (source); ! why.empty() || ! source.existsAsFile())
    {
        result.error = "cannot read " + source.getFullPathName().toStdString() + " (" + (why.empty() ? "no such file" : why) + ")";
        return result;
    }
    // Checked before loading, so an oversized file is never read into memory.
    if ((size_t) source.getSize() > syxfile::MAX_FILE_SIZE)
    {
        result.error = "the file is larger than any bank of the instrument";
        return result;
    }
    juce::MemoryBlock data;
    source.loadFileAsData (data);
    const auto* begin = static_cast<const uint8_t*> (data.getData());
    const auto parsed = syxfile::parse (Bytes (begin, begin + data.getSize()));
    if (! parsed.error.empty())
    {
        result.error = parsed.error;
        return result;
    }
    for (const auto& object : parsed.objects)
    {
        // A refused object is listed and the rest still go in. Only parsing is all or nothing.
        if (! store.replaceObject (object.type, object.id, object.record, history::Reason::imported))
        {
            result.skipped.push_back ({ object.type, object.id });
            continue;
        }
        ++result.taken[object.type];
    }
    return result;
}
}
