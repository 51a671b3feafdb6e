/*
 * Pages through the versions the library's history keeps of one object and puts one back. The type
 * box and ID field name the object; showVersions snapshots its versions into shown, lists them and
 * selects the first, and showDiff compares the selected one with the bank's current record. Both
 * showDiff and restore work only from shown, so they stay on the listed object even after the
 * fields are edited. After a program is restored, the channels playing it are replayed and the
 * status line reports which ones were.
 */
#include "browse/HistoryPage.h"
#include "comms/ObjectStore.h"
#include "editors/VersionDiff.h"
#include "widgets/Palette.h"

namespace
{
/** The types whose banks the library keeps a history of, as the type box lists them. */
const int historyTypes[] = {
    typeProgram, typeMulti, typeFxChain, typeKeymap, typeIntonation, typeShiftPattern, typeVelocityPattern, typeArp, typeSong, typeAlg
};
}

HistoryPage::HistoryPage (ArrangementProcessor& p)
    : LibraryManagerPage (p)
{
    // Each item's ID is the type code itself, so getType returns the code with no lookup.
    for (const int type : historyTypes)
        typeBox.addItem (objectTypeInfo (type)->cliName, type);
    // Only digits, at most five, so getId's getIntValue always parses a whole non-negative number.
    idField.setInputRestrictions (5, "0123456789");
    idField.onReturnKey = [this] { showVersions(); };
    typeBox.onChange = [this] { showVersions(); };
    versions.addListener (this);
    diff.setMultiLine (true);
    diff.setReadOnly (true);
    diff.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    diff.setColour (juce::TextEditor::backgroundColourId, juce::Colour (palette::libraryLog));
    diff.setColour (juce::TextEditor::textColourId, juce::Colour (palette::nameText));
    for (auto* c : std::initializer_list<juce::Component*> { &typeBox, &idField, &versions, &diff })
        addAndMakeVisible (c);
    addButtons ({ { "SHOW", SHOW_VERSIONS }, { "RESTORE", RESTORE } });
    preview.setVisible (false);   // the diff takes its place
    const auto& midi = processor.getMidi();
    choose (typeProgram, midi.getChannelProgram (midi.getCurrentChannel()));
}

int HistoryPage::getType() const
{
    return typeBox.getSelectedId();
}

void HistoryPage::choose (int typeCode, int id)
{
    typeBox.setSelectedId (typeCode, juce::dontSendNotification);
    idField.setText (juce::String (id), false);
    showVersions();
}

void HistoryPage::showVersions()
{
    juce::StringArray rows;
    // The snapshot is taken here and nowhere else, so the diff and RESTORE never run ahead of the
    // list the player sees.
    shown = { getType(), getId(), store.history.versionsOf (getType(), getId()) };
    for (size_t k = 0; k < shown.versions.size(); ++k)
        rows.add (versiondiff::versionLine (k + 1, shown.versions[k]));
    versions.setNames (rows);
    // With no versions the selection is -1, which showDiff turns into the "no earlier version"
    // text.
    versions.selectRow (rows.isEmpty() ? -1 : 0, false);
    showDiff();
}

void HistoryPage::showDiff()
{
    const int row = versions.getSelectedRow();
    // This covers both -1 (nothing selected) and a row beyond the snapshot.
    if (! juce::isPositiveAndBelow (row, (int) shown.versions.size()))
    {
        diff.setText ("No earlier version of this object is kept.", false);
        return;
    }
    const auto* bank = store.bankOf (shown.type);
    // A type without a bank compares the kept version against empty bytes.
    const auto now = bank != nullptr ? bank->getRecord (shown.id) : Bytes();
    const auto names = [this] (int type, int id) { return store.objectName (type, id); };
    juce::String text = "Version " + juce::String (row + 1) + " -> now:\n";
    // The names callback lets the diff name the objects a record refers to, through the store.
    for (const auto& line : versiondiff::lines (versiondiff::compare (shown.type, shown.versions[(size_t) row].record, now, names)))
        text += juce::String (line) + "\n";
    diff.setText (text, false);
}

void HistoryPage::restore()
{
    // The version the player sees and compared, of the object listed.
    const int row = versions.getSelectedRow();
    // RESTORE does nothing when no row is selected or the store refuses the replacement; the page
    // is then left unchanged.
    if (! juce::isPositiveAndBelow (row, (int) shown.versions.size())
        || ! store.replaceObject (shown.type, shown.id, shown.versions[(size_t) row].record, history::Reason::restored))
        return;
    processor.getMidi().saveLibraryNow();         // what was put back is on disk at once, as an import is
    const int type = shown.type, id = shown.id;   // choose lists the versions anew
    choose (type, id);
    // Only programs are replayed on channels; other types change in the library alone.
    if (type == typeProgram)
        playRestoredProgram (id);
}

void HistoryPage::playRestoredProgram (int id)
{
    // The channels playing the program hear the version put back (WRITE stores it in the
    // instrument); a channel with edits of its own keeps them.
    const auto replayed = processor.getMidi().playLibraryVersion (id);
    juce::StringArray playing, kept;
    // Channels come back zero-based and are shown from 1.
    for (const int channel : replayed.playing)
        playing.add (juce::String (channel + 1));
    for (const int channel : replayed.kept)
        kept.add (juce::String (channel + 1));
    // Example: playing {0, 2} gives "Channels 1, 3 play …", while kept {1} gives "Channel 2 keeps
    // its unsaved edits."
    const auto channels = [] (const juce::StringArray& list, const char* one, const char* many)
    { return juce::String (list.size() == 1 ? "Channel " : "Channels ") + list.joinIntoString (", ") + (list.size() == 1 ? one : many); };
    juce::StringArray text;
    if (! playing.isEmpty())
        text.add (channels (playing, " plays", " play") + " the version put back; WRITE stores it in the instrument.");
    if (! kept.isEmpty())
        text.add (channels (kept, " keeps its", " keep their") + " unsaved edits.");
    // When no channel plays the program, both lists are empty and the status line is cleared.
    setStatus (text.joinIntoString (" "));
}

void HistoryPage::libButClicked (juce::Component*, int id)
{
    switch (id)
    {
        case SHOW_VERSIONS: showVersions(); break;
        case RESTORE: restore(); break;
        case ArrangementRows::SELECTION_CHANGED: showDiff(); break;
        default: break;
    }
}

void HistoryPage::resized()
{
    LibraryManagerPage::resized();
    // The fixed column of 300 pixels at x 10 matches the list column that LibPage::resized lays
    // out, and the diff fills the space that belowList leaves.
    typeBox.setBounds (10, 10, 190, 26);
    idField.setBounds (210, 10, 100, 26);
    versions.setBounds (10, 44, 300, 196);
    diff.setBounds (belowList());
}
