/*
 * Moves objects between .syx files and the store's banks, and words the results for the user.
 * Export collects the existing records of one type within an ID range, serialises them with
 * syxfile::exportObjects and writes the file atomically. Import runs readFile, which parses the
 * whole file under a size cap, then optionally replacedBy and replaceQuestion to ask before
 * overwriting, then take, which replaces each object in the store and counts what was taken and
 * what was skipped. Failures are reported in an error string on the result.
 */
#include "library/SysExLibrary.h"
#include "library/LibraryFiles.h"
#include "model/ObjectType.h"

namespace syxlibrary
{
std::string counted (size_t n, const std::string& plural)
{
    // With n of 1 the plural's last letter is dropped: (1, "programs") gives "1 program", while
    // (0, "programs") stays "0 programs".
    return std::to_string (n) + " " + (n == 1 && ! plural.empty() ? plural.substr (0, plural.size() - 1) : plural);
}

std::string counted (int n, int type)
{
    // A negative count reads as 0.
    return counted ((size_t) std::max (0, n), objectTypeInfo (type)->cliName);   // the plural: "programs"
}

Exported exportRange (const ObjectStore& store, int typeCode, int first, int last, const juce::File& target)
{
    Exported result;
    const auto* bank = store.bankOf (typeCode);
    // Fails, with count left at 0, when the type cannot be exported or the store has no bank for
    // it.
    if (! syxfile::canExport (typeCode) || bank == nullptr)
    {
        result.error = "only programs and multis are written to .syx files";
        return result;
    }
    std::vector<syxfile::Object> objects;
    // listIds gives existing IDs in ascending order, so the first and last kept objects are the
    // lowest and highest IDs in the range that hold a record.
    for (const int id : bank->listIds (BankIndex::LIST_EXISTING, 0))
        if (id >= first && id <= last)
            objects.push_back ({ typeCode, id, bank->getRecord (id) });
    if (objects.empty())
    {
        result.error = "the library holds no " + std::string (objectTypeInfo (typeCode)->cliName) + " in " + std::to_string (first) + " to "
                       + std::to_string (last);
        return result;
    }
    const auto file = syxfile::exportObjects (typeCode, objects);
    // Nothing is counted unless the whole file was written.
    if (! library::writeAtomically (target, file.data(), file.size()))
    {
        result.error = "cannot write " + target.getFullPathName().toStdString();
        return result;
    }
    result.count = (int) objects.size();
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
    // The map iterates in type-code order, so two types give "3 programs and 1 multi taken", and
    // two skipped objects then add "; 2 with an ID the library has no place for left out".
    for (const auto& [type, count] : taken)
        text += (text.empty() ? "" : " and ") + counted (count, type);
    text = text.empty() ? "nothing taken" : text + " taken";
    if (! skipped.empty())
        text += "; " + std::to_string (skipped.size()) + " with an ID the library has no place for left out";
    return text;
}

syxfile::Parsed readFile (const juce::File& source)
{
    syxfile::Parsed reading;
    const library::SizeCap cap { (juce::int64) syxfile::MAX_FILE_SIZE, "any bank of the instrument" };
    // Fails when whyUnreadable gives a reason or the path is not a file, with "no such file"
    // standing in for an empty reason; the same cap bounds the read below.
    if (const auto why = library::whyUnreadable (source, cap); ! why.empty() || ! source.existsAsFile())
        reading.error = "cannot read " + source.getFullPathName().toStdString() + " (" + (why.empty() ? "no such file" : why) + ")";
    else
    {
        reading = syxfile::parse (library::bytesOf (library::readWhole (source, cap)));
    }
    return reading;
}

std::vector<std::pair<int, int>> replacedBy (const syxfile::Parsed& reading, const ObjectStore& store)
{
    std::vector<std::pair<int, int>> replaced;
    for (const auto& object : reading.objects)
        if (const auto* bank = store.bankOf (object.type); bank != nullptr && bank->exists (object.id) && bank->getRecord (object.id) != object.record)
            replaced.push_back ({ object.type, object.id });
    return replaced;
}

std::string describe (const std::vector<std::pair<int, int>>& objects, const ObjectStore& store, size_t shown)
{
    std::string text;
    int lastType = -1;
    for (size_t i = 0; i < std::min (shown, objects.size()); ++i)
    {
        const auto [type, id] = objects[i];
        const auto name = juce::String (store.objectName (type, id)).trim().toStdString();
        // The type's plural name is written only where it changes from the previous entry, and a
        // blank stored name leaves just the ID: three programs whose middle name is blank give
        // "programs 4096 A, 4097, 4098 C".
        text += (i == 0 ? "" : ", ") + (type != lastType ? std::string (objectTypeInfo (type)->cliName) + " " : std::string()) + std::to_string (id)
                + (name.empty() ? "" : " " + name);
        lastType = type;
    }
    // Entries past shown are summarised by count: five entries with shown 3 end in " and 2 more".
    if (objects.size() > shown)
        text += " and " + std::to_string (objects.size() - shown) + " more";
    return text;
}

std::string replaceQuestion (const std::vector<std::pair<int, int>>& objects, const ObjectStore& store)
{
    return "Replace " + counted (objects.size(), "objects") + " the library holds?\n" + describe (objects, store);
}

Imported take (const syxfile::Parsed& reading, ObjectStore& store)
{
    Imported result;
    result.error = reading.error;
    // A failed reading returns its error with the store untouched.
    if (! result.error.empty())
        return result;
    for (const auto& object : reading.objects)
    {
        // An object the store refuses is recorded as skipped and the rest are still replaced; the
        // banks are not saved here.
        if (! store.replaceObject (object.type, object.id, object.record, history::Reason::imported))
        {
            result.skipped.push_back ({ object.type, object.id });
            continue;
        }
        ++result.taken[object.type];
    }
    return result;
}

Imported importFile (const juce::File& source, ObjectStore& store)
{
    return take (readFile (source), store);
}
}
