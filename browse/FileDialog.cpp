/*
 * Chooses a file for a load or a save. The kind sets the title and the file pattern. The file then
 * comes from the static answer hook if one is set, else from the ZK7_FILE_CHOOSER_ANSWER variable,
 * else from JUCE's native FileChooser. run stores the result in chosen only when a file came back,
 * and for saves adds the kind's extension to a name typed without one.
 */
#include "browse/FileDialog.h"
#include "library/LibraryFiles.h"
#include "arrange/ArrangementFiles.h"

std::function<juce::File (int, int, const juce::String&)> FileDialog::answer;

void FileDialog::setKind (int kind)
{
    struct Entry
    {
        int kind;
        const char* title;
        const juce::String& extension;
    };
    static const juce::String syxExtension (".syx");
    // clang-format off
    const Entry table[] = {
        { LOAD_LIBRARY, "Load Arrangements", arrfiles::libraryExtension() },
        { LOAD_BANK, "Load Arrangement Bank", arrfiles::bankExtension() },
        { LOAD_PROGRAM, "Load VST Program", arrfiles::programExtension() },
        { SAVE_LIBRARY, "Save Arrangements", arrfiles::libraryExtension() },
        { SAVE_BANK, "Save Arrangement Bank", arrfiles::bankExtension() },
        { SAVE_PROGRAM, "Save VST Program", arrfiles::programExtension() },
        { LOAD_SYX, "Import SysEx File", syxExtension },
        { SAVE_SYX, "Export SysEx File", syxExtension },
    };
    // clang-format on
    for (const auto& entry : table)
        if (entry.kind == kind)
        {
            title = entry.title;
            patterns = { "*" + entry.extension };
        }
}

bool FileDialog::run (int operation, int kind, const juce::String& initialName)
{
    // Clearing first means a kind missing from the table does not reuse the previous run's
    // pattern, and its saves skip withExtension.
    patterns.clear();
    setKind (kind);
    const auto file = ask (operation, kind, initialName);
    if (file == juce::File())
        return false;   // cancelled: the previous choice stays
    // For example, typing "bank" in a SAVE_SYX dialog stores "bank.syx".
    chosen = operation == SAVE && ! patterns.isEmpty() ? withExtension (file, patterns[0]) : file;
    return true;
}

juce::File FileDialog::ask (int operation, int kind, const juce::String& initialName)
{
    // The hook wins over the environment variable, which wins over the native dialog.
    if (answer)
        return answer (operation, kind, initialName);
    const auto harnessAnswer = juce::SystemStats::getEnvironmentVariable ("ZK7_FILE_CHOOSER_ANSWER", {});
    if (harnessAnswer.isNotEmpty())
        return juce::File (harnessAnswer);

    juce::FileChooser chooser (title, startLocation (initialName), patterns.joinIntoString (";"));
    const bool ok = operation == SAVE ? chooser.browseForFileToSave (false) : chooser.browseForFileToOpen();
    // A cancelled native dialog gives an empty File, which run treats as a cancel.
    return ok ? chooser.getResult() : juce::File();
}

juce::File FileDialog::startLocation (const juce::String& initialName)
{
    // Arrangement files live beside the library the program keeps, not wherever it was started from.
    const auto folder = library::folder();
    // For example, initialName "Untitled" proposes a file named Untitled inside the library
    // folder.
    return initialName.isEmpty() ? folder : folder.getChildFile (initialName);
}

juce::File FileDialog::withExtension (const juce::File& file, const juce::String& pattern)
{
    // The extension includes its dot, so "x.ab" is kept, while "x.a" (extension length 2) gets the
    // pattern's extension appended and becomes "x.a.syx".
    if (file.getFileExtension().length() >= 3)
        return file;
    return juce::File (file.getFullPathName() + pattern.fromFirstOccurrenceOf ("*", false, false));
}
