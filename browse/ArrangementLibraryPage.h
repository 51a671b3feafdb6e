#pragma once

#include "arrange/ArrangementFiles.h"
#include "browse/LibraryManagerPage.h"

/** The LIBRARY list: library entries in order, one selected, the list's own
    file and whether it changed since it was loaded or saved. */
class ArrangementLibraryList : public juce::Component
{
public:
    explicit ArrangementLibraryList (juce::File ownFile);

    /** Replaces the entries with a library file's; false (list unchanged) when it is not one. */
    bool load (const juce::File& file);
    /** Writes the entries; an empty list writes nothing. */
    bool save (const juce::File& file);
    /** Loads the list's own file; one that is there but not a library is kept aside
        (never written over) before the list is first written to it. */
    bool loadOwn();
    /** Writes the list to its own file when that does not hold it yet. */
    bool saveOwn();

    void add (const juce::MemoryBlock& entry);
    void rename (int row, const juce::String& name);
    void remove (int row);
    void clear();

    const arrfiles::Library& getEntries() const { return entries; }
    juce::String nameOf (int row) const { return arrfiles::entryName (entries[row], "Untitled"); }
    bool isModified() const { return modified; }
    ArrangementRows& getRows() { return rows; }

    void resized() override { rows.setBounds (getLocalBounds()); }

private:
    void showNames();

    arrfiles::Library entries;
    juce::File ownFile;
    bool modified = false;
    bool ownFileUnreadable = false;
    bool ownFileHoldsList = false;
    ArrangementRows rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementLibraryList)
};

/** The LIBRARY page: named arrangements in the default library file, added
    from the live state, recalled, renamed, deleted, loaded and saved. */
class ArrangementLibraryPage : public LibraryManagerPage
{
public:
    ArrangementLibraryPage (ArrangementProcessor& processor, const juce::File& defaultLibrary);
    /** Saves the list to its own file, as every change does. */
    ~ArrangementLibraryPage() override;

    ArrangementLibraryList& getList() { return file; }

private:
    void libButClicked (juce::Component* source, int id) override;
    void textMessageAnswered (int buttonId, int purpose) override;
    juce::Component& list() override { return file; }
    void showSelected();
    void chooseAndLoad();
    bool chooseAndSave();
    void keepOwnFile();

    ArrangementLibraryList file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementLibraryPage)
};
