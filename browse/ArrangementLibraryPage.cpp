/*
 * Keeps the arrangement library list and the page that drives it. The list holds the entries in
 * memory, shows their names as rows, and writes them either to a chosen file or to its own file.
 * Besides the entries it tracks two flags: modified, which a load or a save clears, and
 * ownFileHoldsList, which every edit clears so that saveOwn writes again. The page calls
 * keepOwnFile after each button press, after each dialog answer and in its destructor. Loading
 * over a modified list, or clearing a non-empty one, first asks "Save changes?" and goes on only
 * when the save succeeded or was declined.
 */
#include "browse/ArrangementLibraryPage.h"
#include "browse/FileDialog.h"
#include "library/LibraryFiles.h"

ArrangementLibraryList::ArrangementLibraryList (juce::File own)
    : ownFile (std::move (own))
{
    addAndMakeVisible (rows);
}

// Reading and decoding are chained through optionals, so a missing file and a failed decode both
// end as nullopt. An empty decoded library also counts as a failure, so the entries, the modified
// flag and the rows keep their previous state.
bool ArrangementLibraryList::load (const juce::File& source)
{
    const auto content = arrfiles::readFile (source);
    const auto loaded = content ? arrfiles::decodeLibrary (*content) : std::nullopt;
    if (! loaded || loaded->isEmpty())
        return false;   // not a library, or not one whole entry of one: the list stays
    // The list now matches a file, so modified clears. ownFileHoldsList clears because the file
    // loaded may not be the own file; loadOwn sets it back.
    entries = *loaded;
    modified = false;
    ownFileHoldsList = false;
    showNames();
    return true;
}

// Only a successful write clears modified. After a failure it stays set, so a later LOAD or CLEAR
// ALL still asks before replacing the list.
bool ArrangementLibraryList::save (const juce::File& target)
{
    if (entries.isEmpty())
        return false;   // the file keeps what it had
    if (! library::writeAtomically (target, arrfiles::encodeLibrary (entries)))
        return false;
    modified = false;
    return true;
}

bool ArrangementLibraryList::loadOwn()
{
    // The unreadable check is separate from load: the own file is read again with
    // library::readWhole under ARRANGEMENTS_CAP and tested for wholeness, even when load
    // succeeded. A missing file is never marked.
    const bool loaded = load (ownFile);
    // A list taken from a damaged file is only what was whole in it: the file itself goes aside.
    ownFileUnreadable = ownFile.exists() && ! arrfiles::libraryIsWhole (library::readWhole (ownFile, library::ARRANGEMENTS_CAP));
    // When the load succeeded, saveOwn does nothing until an edit clears this flag.
    ownFileHoldsList = loaded;
    return loaded;
}

bool ArrangementLibraryList::saveOwn()
{
    if (ownFileHoldsList || entries.isEmpty())
        return true;   // an empty list writes nothing: the file keeps what it had
    // If keepAside fails, nothing is written and ownFileUnreadable stays set, so the next call
    // tries again.
    if (ownFileUnreadable && ownFile.exists() && ! library::keepAside (ownFile))
        return false;
    ownFileUnreadable = false;
    // Not a save the player chose: "Save changes?" still asks before the list is replaced.
    ownFileHoldsList = library::writeAtomically (ownFile, arrfiles::encodeLibrary (entries));
    return ownFileHoldsList;
}

void ArrangementLibraryList::add (const juce::MemoryBlock& entry)
{
    entries.add (entry);
    modified = true;
    ownFileHoldsList = false;
    showNames();
    // Selects the new entry, which is always last; with three entries that is row 2.
    rows.selectRow (entries.size() - 1, false);
}

void ArrangementLibraryList::rename (int row, const juce::String& name)
{
    // Out-of-range rows, including -1 for no selection, are ignored.
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return;
    arrfiles::renameEntry (entries.getReference (row), name);
    modified = true;
    ownFileHoldsList = false;
    showNames();
}

void ArrangementLibraryList::remove (int row)
{
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return;
    entries.remove (row);
    modified = true;
    ownFileHoldsList = false;
    showNames();
}

void ArrangementLibraryList::clear()
{
    entries.clear();
    modified = true;
    ownFileHoldsList = false;
    showNames();
}

// Rebuilds every row name from the entries, with nameOf showing nameless entries as "Untitled".
void ArrangementLibraryList::showNames()
{
    juce::StringArray names;
    for (int row = 0; row < entries.size(); ++row)
        names.add (nameOf (row));
    rows.setNames (names);
}

//==============================================================================
ArrangementLibraryPage::ArrangementLibraryPage (ArrangementProcessor& p, const juce::File& defaultLibrary)
    : LibraryManagerPage (p),
      file (defaultLibrary)
{
    addAndMakeVisible (file);
    file.getRows().addListener (this);
    addButtons ({ { "APPLY", APPLY },
                  { "ADD CURRENT", ADD_CURRENT },
                  { "RENAME", RENAME },
                  { "DELETE", DELETE },
                  { "LOAD", LOAD },
                  { "SAVE", SAVE },
                  { "CLEAR ALL", CLEAR_ALL } });
    file.loadOwn();   // a missing library leaves the list empty
    writtenOnlyByTheOwner();
}

ArrangementLibraryPage::~ArrangementLibraryPage()
{
    keepOwnFile();
}

void ArrangementLibraryPage::keepOwnFile()
{
    // Only the editor that writes the library writes its list; every change reaches the file at once.
    if (processor.ownsLibrary())
        file.saveOwn();
}

void ArrangementLibraryPage::showSelected()
{
    // With no selection (-1), or when the entry's state does not decode into a single-block
    // record, the preview is cleared.
    const int row = file.getRows().getSelectedRow();
    if (row < 0)
    {
        preview.clear();
        return;
    }
    if (const auto record = arrfiles::recordOfSingleBlock (arrfiles::entryState (file.getEntries()[row])))
        preview.show (file.nameOf (row), *record);
    else
        preview.clear();
}

void ArrangementLibraryPage::libButClicked (juce::Component*, int id)
{
    // The selection is read once before the switch; -1 makes APPLY, RENAME and DELETE do nothing.
    const int row = file.getRows().getSelectedRow();
    switch (id)
    {
        case LIST: showSelected(); break;
        case APPLY:
            if (row >= 0)
                recallAfterAsking ([this, state = arrfiles::entryState (file.getEntries()[row])]
                                   { processor.setCurrentProgramStateInformation (state.getData(), (int) state.getSize()); });
            break;
        case ADD_CURRENT: ask (ADD_CURRENT, "Arrangement name:", true, "Untitled"); break;
        case RENAME:
            if (row >= 0)
                askAbout (row, RENAME, "Rename " + file.nameOf (row) + ":", true, file.nameOf (row));
            break;
        case DELETE:
            if (row >= 0)
                askAbout (row, DELETE, "Delete " + file.nameOf (row) + " ?", false, {});
            break;
        case LOAD:
            // An empty or unmodified list has nothing to lose, so the file chooser opens at once.
            if (file.getEntries().isEmpty() || ! file.isModified())
                chooseAndLoad();
            else
                ask (LOAD, "Save changes?", false, {}, TextDialog::YES_NO_CANCEL);
            break;
        case SAVE: chooseAndSave(); break;
        case CLEAR_ALL:
            // Clearing an empty list still goes through clear, which marks the list modified.
            if (file.getEntries().isEmpty())
                file.clear();
            else
                ask (CLEAR_ALL, "Save changes?", false, {}, TextDialog::YES_NO_CANCEL);
            break;
        default: break;
    }
    keepOwnFile();
}

void ArrangementLibraryPage::textMessageAnswered (int buttonId, int purpose)
{
    // Recall answers are handled by the base page first. For the others the dialog is closed and
    // its text taken before the cancel check, so Cancel still closes it.
    if (answeredRecall (buttonId, purpose))
        return;
    const auto text = closeDialog();
    if (buttonId == TextDialog::CANCEL)
        return;
    // yes is true only for OK; any other answer that is not Cancel skips the save in LOAD and
    // CLEAR_ALL.
    const bool yes = buttonId == TextDialog::OK;
    // The row recorded when the question was asked, not the current selection.
    const int row = askedAbout;
    switch (purpose)
    {
        case ADD_CURRENT:
        {
            juce::MemoryBlock state;
            processor.getCurrentProgramStateInformation (state);
            // The name is trimmed; a blank or whitespace-only name becomes "Untitled".
            file.add (arrfiles::buildEntry (text.trim().isEmpty() ? juce::String ("Untitled") : text.trim(), state));
            showSelected();
            break;
        }
        case RENAME:
            if (text.trim().isNotEmpty())
                file.rename (row, text.trim());
            showSelected();
            break;
        case DELETE:
            file.remove (row);
            showSelected();
            break;
        case LOAD:
            // After a yes, loading goes ahead only when chooseAndSave returns true. A cancelled
            // save dialog or a failed write keeps the modified list.
            if (! yes || chooseAndSave())
                chooseAndLoad();
            break;
        case CLEAR_ALL:
            if (! yes || chooseAndSave())
            {
                file.clear();
                preview.clear();
            }
            break;
        default: break;
    }
    keepOwnFile();
}

void ArrangementLibraryPage::chooseAndLoad()
{
    FileDialog chooser;
    if (! chooser.run (FileDialog::OPEN, FileDialog::LOAD_LIBRARY, {}))
        return;
    // reportRead runs on both success and failure. Only a successful load selects the first row
    // and previews it.
    const bool loaded = file.load (chooser.getChosenFile());
    reportRead (chooser.getChosenFile(), loaded, "an arrangement library");
    if (loaded)
    {
        file.getRows().selectRow (0, false);
        showSelected();
    }
}

bool ArrangementLibraryPage::chooseAndSave()
{
    FileDialog chooser;
    // A cancelled dialog returns false, so the caller neither loads nor clears.
    if (! chooser.run (FileDialog::SAVE, FileDialog::SAVE_LIBRARY, "Untitled"))
        return false;
    if (file.getEntries().isEmpty())
        return true;   // an empty list writes nothing
    const bool written = file.save (chooser.getChosenFile());
    reportWrite (chooser.getChosenFile(), written);
    return written;   // what could not be saved is not loaded or cleared over
}
