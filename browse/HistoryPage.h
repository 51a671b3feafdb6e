#pragma once

#include "browse/LibraryManagerPage.h"
#include "model/HistoryFile.h"

class ObjectStore;

/** The HISTORY page: the versions the library kept of one object (a type and an ID,
    at first the program of the current channel), newest first, what the selected
    one differs in from the object now, and RESTORE, which puts it back into the
    library (the object it replaces is kept in turn). */
class HistoryPage : public LibraryManagerPage
{
public:
    enum HistoryId
    {
        SHOW_VERSIONS = 1240,
        RESTORE = 1241
    };

    explicit HistoryPage (ArrangementProcessor& processor);

    /** Shows the versions of an object, as choosing its type and typing its ID and SHOW do. */
    void choose (int typeCode, int id);
    int getType() const;
    int getId() const { return idField.getText().getIntValue(); }
    ArrangementRows& getVersions() { return versions; }
    juce::TextEditor& getIdField() { return idField; }
    /** The selected version against the object now, a line per change. */
    const juce::TextEditor& getDiff() const { return diff; }

    void resized() override;

private:
    void libButClicked (juce::Component* source, int id) override;
    void textMessageAnswered (int, int) override {}
    juce::Component& list() override { return versions; }
    void showVersions();
    void showDiff();
    void restore();
    void playRestoredProgram (int id);

    juce::ComboBox typeBox;
    juce::TextEditor idField, diff;
    ArrangementRows versions;
    /** The object and the versions listed: what the diff and RESTORE work on, even when the
        fields were changed since or the object was replaced meanwhile. */
    struct Shown
    {
        int type = 0, id = 0;
        std::vector<history::Version> versions;
    } shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPage)
};
