/*
 * Implements the library manager window and its pages. LibPage supplies the shared preview,
 * buttons, dialog and status line. StsFile keeps the arrangement list and its own library file,
 * and LibClass edits that list. Plugin_Bank works on the processor's bank of arrangements,
 * SysExPage moves programs and multis through .syx files, and HistoryPage restores kept versions.
 * Buttons reach each page's libButClicked by ID. Questions come back through textMessageAnswered
 * carrying the purpose they were asked with, so each page dispatches an answer by that purpose.
 * Lib_Manager_Comp shows one page at a time and queues window commands for its listener, and
 * Lib_Manager_Win scales that component.
 */
#include "browse/Lib_Manager.h"
#include "arrange/FileMan.h"
#include "comms/LibraryFiles.h"
#include "comms/SysExLibrary.h"
#include "comms/ZK5Class.h"
#include "editors/VersionDiff.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

//==============================================================================
StsFile::StsFile (juce::File own) : ownFile (std::move (own))
{
    addAndMakeVisible (rows);
}

bool StsFile::load (const juce::File& source)
{
    const auto content = arrfiles::readFile (source);
    // A missing file and an undecodable one both fail the same way, and either leaves the current
    // entries untouched.
    const auto loaded = content ? arrfiles::decodeLibrary (*content) : std::nullopt;
    if (! loaded)
        return false;
    entries = *loaded;
    modified = false;
    // A list loaded from another file is not what the own file holds, so saveOwn will write it
    // there.
    ownFileHoldsList = false;
    showNames();
    return true;
}

bool StsFile::save (const juce::File& target)
{
    if (entries.isEmpty())
        return false;   // the file keeps what it had
    if (! library::writeAtomically (target, arrfiles::encodeLibrary (entries)))
        return false;
    modified = false;
    return true;
}

bool StsFile::loadOwn()
{
    const bool loaded = load (ownFile);
    // A list taken from a damaged file is only what was whole in it: the file itself goes aside.
    ownFileUnreadable = ownFile.exists() && ! arrfiles::libraryIsWhole (library::readWhole (ownFile, library::ARRANGEMENTS_CAP));
    // ownFileHoldsList is set after load, which always clears it, so it ends true only when the
    // own file was read.
    ownFileHoldsList = loaded;
    return loaded;
}

bool StsFile::saveOwn()
{
    if (ownFileHoldsList || entries.isEmpty())
        return true;   // an empty list writes nothing: the file keeps what it had
    // The damaged original is set aside before it is overwritten; if it cannot be set aside,
    // nothing is written.
    if (ownFileUnreadable && ownFile.exists() && ! library::keepAside (ownFile))
        return false;
    ownFileUnreadable = false;
    // Not a save the player chose: "Save changes?" still asks before the list is replaced.
    ownFileHoldsList = library::writeAtomically (ownFile, arrfiles::encodeLibrary (entries));
    return ownFileHoldsList;
}

void StsFile::add (const juce::MemoryBlock& entry)
{
    entries.add (entry);
    modified = true;
    // Every edit clears ownFileHoldsList, which tells saveOwn that the file is now behind the
    // list.
    ownFileHoldsList = false;
    showNames();
    // The new entry is the last row and becomes the selection.
    rows.selectRow (entries.size() - 1, false);
}

void StsFile::rename (int row, const juce::String& name)
{
    // Out-of-range rows, including -1 when nothing is selected, are ignored. rename and remove
    // share this guard.
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return;
    arrfiles::renameEntry (entries.getReference (row), name);
    modified = true;
    ownFileHoldsList = false;
    showNames();
}

void StsFile::remove (int row)
{
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return;
    entries.remove (row);
    modified = true;
    ownFileHoldsList = false;
    showNames();
}

void StsFile::clear()
{
    entries.clear();
    modified = true;
    ownFileHoldsList = false;
    showNames();
}

void StsFile::showNames()
{
    juce::StringArray names;
    for (int row = 0; row < entries.size(); ++row)
        names.add (nameOf (row));
    // Rows are rebuilt from the entries after every change, so the row indices stay equal to the
    // entry indices.
    rows.setNames (names);
}

//==============================================================================
LibPage::LibPage (DaduRAAudioProcessor& p)
    : processor (p), preview (ZK5Class::programBankOf (p.getMidi().getObjectStore()))
{
    addAndMakeVisible (preview);
}

void LibPage::addButtons (std::initializer_list<std::pair<const char*, int>> list)
{
    for (const auto& [text, id] : list)
    {
        auto* button = buttons.add (new LibBut (text, id));
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

void LibPage::ask (int purpose, const juce::String& message, bool withField, const juce::String& preset, TextInputCont::Buttons kind)
{
    dialog = std::make_unique<TextInputCont> (purpose, message, withField, preset, kind, static_cast<textmsgListener&> (*this));
    dialog->setCentrePosition (getLocalBounds().getCentre());
    addAndMakeVisible (*dialog);
    if (withField && isShowing())
        dialog->getField().grabKeyboardFocus();
}

void LibPage::recallAfterAsking (std::function<void()> recall)
{
    const auto& midi = processor.getMidi();
    const int edited = midi.firstUnsavedEdits();
    // The recall runs at once when no channel has unsaved edits; otherwise it is stored until the
    // answer comes.
    if (edited < 0)
        return recall();
    pendingRecall = std::move (recall);
    pendingWrite = edited;
    ask (RECALL_QUESTION, midi.unsavedEditsText (edited), false, {}, TextInputCont::WRITE_DISCARD_CANCEL);
}

bool LibPage::answeredRecall (int buttonId, int purpose)
{
    if (purpose != RECALL_QUESTION)
        return false;
    closeDialog();
    // Only NO runs the stored recall and only OK opens the write dialog, so CANCEL does nothing.
    if (buttonId == TextInputCont::NO && pendingRecall)
        pendingRecall();   // DISCARD: the arrangement comes, the edits go
    else if (buttonId == TextInputCont::OK)
        processor.getMidi().askToWrite (pendingWrite);   // WRITE…: the main window's write dialog; nothing is recalled
    pendingRecall = nullptr;
    return true;
}

juce::String LibPage::closeDialog()
{
    const auto text = dialog != nullptr ? dialog->getText() : juce::String();
    dialog.reset();
    return text;
}

void LibPage::reportRead (const juce::File& chosen, bool read, const juce::String& form)
{
    setStatus (read ? juce::String() : "\"" + chosen.getFileName() + "\" is not " + form + "; nothing was loaded.");
}

void LibPage::reportWrite (const juce::File& chosen, bool written)
{
    setStatus (written ? juce::String() : "\"" + chosen.getFileName() + "\" could not be written.");
}

void LibPage::setStatus (const juce::String& text)
{
    // This setStatus has no owner check: the text is shown as given, and empty clears the line.
    status = text;
    resized();
    repaint();
}

WrappedText LibPage::wrappedStatus() const
{
    return { status, juce::Font ("Arial", 13.0f, juce::Font::plain), getWidth() - 20 };
}

juce::Rectangle<int> LibPage::getStatusArea() const
{
    // A reason may name a long path: it wraps onto more lines and the page above it gives way.
    const int height = juce::jmax (20, wrappedStatus().getHeight());
    return { 10, getHeight() - 4 - height, getWidth() - 20, height };
}

juce::Rectangle<int> LibPage::belowList() const
{
    return { 10, 248, getWidth() - 20, juce::jmax (0, getStatusArea().getY() - 4 - 248) };
}

void LibPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::libraryGround));
    // The status text is drawn in its own fixed amber colour.
    wrappedStatus().draw (g, juce::Colour (0xFFE0B040), getStatusArea());
}

void LibPage::resized()
{
    // list() is supplied by each page, so every page's main list gets the same left column.
    list().setBounds (10, 10, 300, 230);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (320, buttonsTop + 33 * i, getWidth() - 330, 30);
    preview.setBounds (belowList());
    if (dialog != nullptr)
        dialog->setCentrePosition (getLocalBounds().getCentre());
}

//==============================================================================
LibClass::LibClass (DaduRAAudioProcessor& p, const juce::File& defaultLibrary)
    : LibPage (p), file (defaultLibrary)
{
    addAndMakeVisible (file);
    file.getRows().addListener (this);
    addButtons ({ { "APPLY", APPLY }, { "ADD CURRENT", ADD_CURRENT }, { "RENAME", RENAME }, { "DELETE", DELETE },
                  { "LOAD", LOAD }, { "SAVE", SAVE }, { "CLEAR ALL", CLEAR_ALL } });
    // Loading the own file also records whether it was unreadable, which saveOwn needs later.
    file.loadOwn();   // a missing library leaves the list empty
}

LibClass::~LibClass()
{
    // The list is flushed when the page closes, for example when another tab is opened.
    keepOwnFile();
}

void LibClass::keepOwnFile()
{
    // Only the editor that writes the library writes its list; every change reaches the file at once.
    if (processor.ownsLibrary())
        file.saveOwn();
}

void LibClass::showSelected()
{
    const int row = file.getRows().getSelectedRow();
    // With no row selected, the preview is cleared.
    if (row < 0)
    {
        preview.clear();
        return;
    }
    // The preview is shown only for an entry whose state holds exactly one record; any other entry
    // clears it.
    if (const auto record = arrfiles::recordOfSingleBlock (arrfiles::entryState (file.getEntries()[row])))
        preview.show (file.nameOf (row), *record);
    else
        preview.clear();
}

void LibClass::libButClicked (juce::Component*, int id)
{
    const int row = file.getRows().getSelectedRow();
    switch (id)
    {
        case LIST: showSelected(); break;
        case APPLY:
            if (row >= 0)
                recallAfterAsking ([this, state = arrfiles::entryState (file.getEntries()[row])] {
                    processor.setCurrentProgramStateInformation (state.getData(), (int) state.getSize());
                });
            break;
        case ADD_CURRENT: ask (ADD_CURRENT, "Arrangement name:", true, "Untitled"); break;
        case RENAME:
            if (row >= 0)
                ask (RENAME, "Rename " + file.nameOf (row) + ":", true, file.nameOf (row));
            break;
        case DELETE:
            if (row >= 0)
                ask (DELETE, "Delete " + file.nameOf (row) + " ?", false, {});
            break;
        case LOAD:
            // "Save changes?" is asked only when there is something unsaved to lose.
            if (file.getEntries().isEmpty() || ! file.isModified())
                chooseAndLoad();
            else
                ask (LOAD, "Save changes?", false, {}, TextInputCont::YES_NO_CANCEL);
            break;
        case SAVE: chooseAndSave(); break;
        case CLEAR_ALL:
            // An empty list is cleared at once, which marks it modified without asking.
            if (file.getEntries().isEmpty())
                file.clear();
            else
                ask (CLEAR_ALL, "Save changes?", false, {}, TextInputCont::YES_NO_CANCEL);
            break;
        default: break;
    }
    // This runs after every button as well as after every answer, so the own file follows each
    // change.
    keepOwnFile();
}

void LibClass::textMessageAnswered (int buttonId, int purpose)
{
    // Recall answers are consumed first; any other purpose is one of this page's own questions.
    if (answeredRecall (buttonId, purpose))
        return;
    const auto text = closeDialog();
    // CANCEL ends every question here. The dialog is already closed, since closeDialog ran above.
    if (buttonId == TextInputCont::CANCEL)
        return;
    const bool yes = buttonId == TextInputCont::OK;
    const int row = file.getRows().getSelectedRow();
    switch (purpose)
    {
        case ADD_CURRENT:
        {
            juce::MemoryBlock state;
            processor.getCurrentProgramStateInformation (state);
            // A blank or all-space name becomes "Untitled".
            file.add (arrfiles::buildEntry (text.trim().isEmpty() ? juce::String ("Untitled") : text.trim(), state));
            showSelected();
            break;
        }
        case RENAME:
            // A blank answer keeps the old name, but the preview is still refreshed.
            if (text.trim().isNotEmpty())
                file.rename (row, text.trim());
            showSelected();
            break;
        case DELETE:
            file.remove (row);
            showSelected();
            break;
        case LOAD:
            // NO loads at once. YES loads only after a file was chosen for the save; cancelling
            // the save dialog also cancels the load.
            if (! yes || chooseAndSave())
                chooseAndLoad();
            break;
        case CLEAR_ALL:
            // CLEAR_ALL follows the same rule as LOAD: the list is cleared after NO, or after YES
            // once a save target was chosen.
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

void LibClass::chooseAndLoad()
{
    FileMan chooser;
    if (! chooser.run (FileMan::OPEN, FileMan::LOAD_LIBRARY, {}))
        return;
    const bool loaded = file.load (chooser.getChosenFile());
    reportRead (chooser.getChosenFile(), loaded, "an arrangement library");
    if (loaded)
    {
        // After a load the first row is selected, so the preview shows the first entry.
        file.getRows().selectRow (0, false);
        showSelected();
    }
}

bool LibClass::chooseAndSave()
{
    FileMan chooser;
    if (! chooser.run (FileMan::SAVE, FileMan::SAVE_LIBRARY, "Untitled"))
        return false;
    // chooseAndSave returns true whenever a file was chosen, even if the list was empty or the
    // write failed, so a YES answer still goes on to load or clear.
    if (! file.getEntries().isEmpty())   // an empty list writes nothing
        reportWrite (chooser.getChosenFile(), file.save (chooser.getChosenFile()));
    return true;
}

//==============================================================================
void Plugin_File::refresh()
{
    juce::StringArray names;
    // Every bank slot gets a row, so the rows map one-to-one onto the slot numbers.
    for (int i = 0; i < ARRANGEMENT_COUNT; ++i)
        names.add (bank.getRecordName (i));
    rows.setNames (names);
}

Plugin_Bank::Plugin_Bank (DaduRAAudioProcessor& p) : LibPage (p), file (p.getBank())
{
    addAndMakeVisible (file);
    file.getRows().addListener (this);
    addButtons ({ { "APPLY", APPLY }, { "SET CURRENT", SET_CURRENT }, { "RENAME", RENAME }, { "LOAD BANK", LOAD },
                  { "SAVE BANK", SAVE }, { "LOAD PRESET", LOAD_PRESET }, { "SAVE PRESET", SAVE_PRESET } });
    // The page opens on the arrangement being played.
    file.getRows().selectRow (p.getCurrentProgram(), false);
    showSelected();
    // This snapshot of the records is what later LOAD BANK clicks compare against to see whether
    // changes would be lost.
    savedRecords = p.getBank().getRecords();
}

void Plugin_Bank::showSelected()
{
    if (selected() >= 0)
        preview.show (processor.getBank().getRecordName (selected()).trimEnd(), processor.getBank().getRecord (selected()));
    else
        preview.clear();
}

void Plugin_Bank::libButClicked (juce::Component*, int id)
{
    const int slot = selected();
    switch (id)
    {
        // LIST only refreshes the preview, so it returns before the bank-changed notice below.
        case LIST: showSelected(); return;
        case LOAD:
            // Loading replaces all 64 arrangements: changes not saved in a bank file are offered a save first.
            if (processor.getBank().getRecords() == savedRecords)
                loadBank();
            else
                ask (LOAD, "Save changes?", false, {}, TextInputCont::YES_NO_CANCEL);
            break;
        case SAVE: saveBank(); break;
        default:
            // Every other ID is a slot action, and each one needs a selected row.
            if (slot >= 0)   // every slot action needs a selected row
                slotAction (id, slot);
            break;
    }
    // The refresh runs for every button except LIST, whether or not anything changed.
    processor.presetBankChanged();
    file.refresh();
    showSelected();
}

void Plugin_Bank::slotAction (int id, int slot)
{
    auto& bank = processor.getBank();
    switch (id)
    {
        case APPLY: recallAfterAsking ([this, slot] { processor.setCurrentProgram (slot); }); break;
        case SET_CURRENT:
        {
            const auto name = bank.getRecordName (slot).trim();
            // An empty name, or one starting with "---", is offered as "Untitled"; any other name
            // is offered as it stands.
            ask (SET_CURRENT, "Arrangement name: ", true, name.isEmpty() || name.startsWith ("---") ? juce::String ("Untitled") : name);
            break;
        }
        case RENAME:
            // The prompt shows the name with only trailing spaces removed, while the field is
            // preset with a fully trimmed name.
            ask (RENAME, "Rename " + bank.getRecordName (slot).trimEnd() + ":", true, bank.getRecordName (slot).trim());
            break;
        case LOAD_PRESET: loadPreset (slot); break;
        case SAVE_PRESET: savePreset (slot); break;
        default: break;
    }
}

void Plugin_Bank::loadBank()
{
    FileMan chooser;
    if (! chooser.run (FileMan::OPEN, FileMan::LOAD_BANK, {}))
        return;
    const auto content = arrfiles::readFile (chooser.getChosenFile());
    const auto block = content ? arrfiles::decodeBank (*content) : std::nullopt;
    if (block)
    {
        // The decoded bank is applied through the processor's state loading. Only then is the
        // snapshot retaken, so unsaved changes count from this bank.
        processor.setStateInformation (block->getData(), (int) block->getSize());
        savedRecords = processor.getBank().getRecords();
    }
    // A successful load clears the status line; a failed one names the file.
    reportRead (chooser.getChosenFile(), block.has_value(), "an arrangement bank");
}

bool Plugin_Bank::saveBank()
{
    FileMan chooser;
    if (! chooser.run (FileMan::SAVE, FileMan::SAVE_BANK, "Untitled"))
        return false;
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const bool written = library::writeAtomically (chooser.getChosenFile(), arrfiles::encodeBank (block));
    // The snapshot is retaken only when the write succeeded, so a failed save still leaves the
    // bank counted as changed.
    if (written)
        savedRecords = processor.getBank().getRecords();
    reportWrite (chooser.getChosenFile(), written);
    return written;
}

void Plugin_Bank::loadPreset (int slot)
{
    FileMan chooser;
    if (! chooser.run (FileMan::OPEN, FileMan::LOAD_PROGRAM, {}))
        return;
    const auto content = arrfiles::readFile (chooser.getChosenFile());
    const auto record = content ? arrfiles::decodeProgram (*content) : std::nullopt;
    // A program that does not decode leaves the slot untouched.
    if (record)
        processor.getBank().putRecord (slot, *record);
    reportRead (chooser.getChosenFile(), record.has_value(), "an arrangement program");
}

void Plugin_Bank::savePreset (int slot)
{
    FileMan chooser;
    auto& bank = processor.getBank();
    // The save dialog is preset with the slot's name.
    if (chooser.run (FileMan::SAVE, FileMan::SAVE_PROGRAM, bank.getRecordName (slot).trim()))
        reportWrite (chooser.getChosenFile(), library::writeAtomically (chooser.getChosenFile(), arrfiles::encodeProgram (bank.getRecord (slot))));
}

void Plugin_Bank::textMessageAnswered (int buttonId, int purpose)
{
    if (answeredRecall (buttonId, purpose))
        return;
    const auto text = closeDialog().trim();
    if (purpose == LOAD)
    {
        // CANCEL never loads. NO loads at once. OK loads only when saveBank wrote the file, so a
        // cancelled or failed save also skips the load.
        if (buttonId != TextInputCont::CANCEL && (buttonId != TextInputCont::OK || saveBank()))
            loadBank();
        processor.presetBankChanged();
        file.refresh();
        showSelected();
        return;
    }
    const int slot = selected();
    // Any button other than OK, or a missing selection, discards the answer; nothing in the bank
    // changes.
    if (buttonId != TextInputCont::OK || slot < 0)
        return;
    auto& bank = processor.getBank();
    if (purpose == SET_CURRENT)
        bank.putRecord (slot, bank.captureRecord (processor.getMidi().getSlots(), processor.getCurrentProgram(),
                                                  text.isEmpty() ? juce::String ("Untitled") : text));
    else if (purpose == RENAME && text.isNotEmpty())
        bank.setRecordName (slot, text);
    processor.presetBankChanged();
    file.refresh();
    showSelected();
}

//==============================================================================
namespace
{
/** Programs and multis share their IDs: the factory's below 4096, the player's from there on. */
int highestSysExId() { return FIFO_Class::highestId (typeProgram); }
}

SysExPage::SysExPage (DaduRAAudioProcessor& p) : LibPage (p)
{
    log.setMultiLine (true);
    log.setReadOnly (true);
    log.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    log.setColour (juce::TextEditor::backgroundColourId, juce::Colour (palette::libraryLog));
    log.setColour (juce::TextEditor::textColourId, juce::Colour (palette::nameText));
    log.setText ("Programs and multis of the library go out as .syx files; .syx files "
                 "(also those received from the instrument) come into the library.\n");
    addAndMakeVisible (log);
    for (auto* field : { &fromField, &toField })
    {
        field->setInputRestrictions (5, "0123456789");
        field->setJustification (juce::Justification::centred);
        field->setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
        styleLibraryField (*field);
        addAndMakeVisible (*field);
    }
    // The range starts at ID 1 up to the highest program ID, as ALL IDS sets it.
    showRange (1, highestSysExId());
    buttonsTop = 44;   // under the From / To fields
    addButtons ({ { "ALL IDS", ALL_IDS }, { "USER IDS", USER_IDS }, { "EXPORT PROGRAMS", EXPORT_PROGRAMS },
                  { "EXPORT MULTIS", EXPORT_MULTIS }, { "IMPORT .SYX", IMPORT_SYX } });
    preview.setVisible (false);   // no arrangement to show here: the log takes the page's height
}

void SysExPage::paint (juce::Graphics& g)
{
    LibPage::paint (g);
    g.setColour (juce::Colour (palette::libraryText));
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    // The labels are drawn, not added as components, so they sit just left of each field.
    g.drawText ("From", fromField.getBounds().withX (320).withWidth (36), juce::Justification::centredLeft);
    g.drawText ("To", toField.getBounds().translated (-24, 0).withWidth (22), juce::Justification::centredRight);
}

void SysExPage::resized()
{
    LibPage::resized();
    // The log runs from the top down to 6 pixels above the status line.
    log.setBounds (10, 10, 300, getStatusArea().getY() - 16);
    fromField.setBounds (358, 10, 54, 28);
    toField.setBounds (getWidth() - 64, 10, 54, 28);
}

void SysExPage::showRange (int first, int last)
{
    fromField.setText (juce::String (first), false);
    toField.setText (juce::String (last), false);
}

void SysExPage::libButClicked (juce::Component*, int id)
{
    switch (id)
    {
        case ALL_IDS: showRange (1, highestSysExId()); break;
        // USER IDS narrows the range to the IDs starting at objectid::FIRST_USER and keeps the
        // same top.
        case USER_IDS: showRange (objectid::FIRST_USER, highestSysExId()); break;
        case EXPORT_PROGRAMS: exportBank (typeProgram); break;
        case EXPORT_MULTIS: exportBank (typeMulti); break;
        case IMPORT_SYX: importFile(); break;
        default: break;
    }
}

std::optional<std::pair<int, int>> SysExPage::chosenRange (int typeCode)
{
    const int first = fromField.getText().getIntValue(), last = toField.getText().getIntValue();
    const int highest = FIFO_Class::highestId (typeCode);
    // Example: From 5 and To 3 fails on first > last. An empty field reads as 0 and is caught here
    // too, before any file dialog opens.
    if (fromField.isEmpty() || toField.isEmpty() || first < 1 || last > highest || first > last)
    {
        setStatus ("Choose IDs from 1 to " + juce::String (highest) + ", From no higher than To; nothing was exported.");
        return std::nullopt;
    }
    return std::make_pair (first, last);
}

void SysExPage::exportBank (int typeCode)
{
    auto* store = dynamic_cast<ZK5Class*> (processor.getMidi().getObjectStore());
    const auto range = chosenRange (typeCode);
    if (store == nullptr || ! range)
        return;
    // A range check fails before the dialog opens, and the failure message is already in the
    // status line.
    const auto [first, last] = *range;
    const juce::String kind (typeCode == typeProgram ? "Programs" : "Multis");
    // Example: 1 up to the highest ID suggests "Programs.syx", while 5 to 20 suggests "Programs
    // 5-20.syx".
    const bool wholeBank = first == 1 && last == FIFO_Class::highestId (typeCode);
    FileMan chooser;
    if (! chooser.run (FileMan::SAVE, FileMan::SAVE_SYX, kind + (wholeBank ? juce::String() : " " + juce::String (first) + "-" + juce::String (last)) + ".syx"))
        return;
    const auto target = chooser.getChosenFile();
    const auto result = syxlibrary::exportRange (*store, typeCode, first, last, target);
    // An export error goes to the status line, and success goes to the log.
    if (! result.error.empty())
        return setStatus ("Nothing was exported: " + juce::String (result.error) + ".");
    setStatus ({});
    addLine ("Exported " + juce::String (syxlibrary::counted (result.count, typeCode)) + " to " + target.getFileName() + ".");
}

void SysExPage::importFile()
{
    auto* store = dynamic_cast<ZK5Class*> (processor.getMidi().getObjectStore());
    FileMan chooser;
    if (store == nullptr || ! chooser.run (FileMan::OPEN, FileMan::LOAD_SYX, {}))
        return;
    pendingSource = chooser.getChosenFile();
    // The parsed file is kept in a member, because it must survive until the replace question is
    // answered.
    pendingImport = syxlibrary::readFile (pendingSource);
    const auto replaced = syxlibrary::replacedBy (pendingImport, *store);
    // A file with an error goes straight to takeImport, which reports the error; so does a file
    // that replaces nothing, which is imported without asking.
    if (! pendingImport.error.empty() || replaced.empty())
        return takeImport();
    ask (IMPORT_SYX, syxlibrary::replaceQuestion (replaced, *store), false, {});
}

void SysExPage::textMessageAnswered (int buttonId, int purpose)
{
    closeDialog();
    if (purpose != IMPORT_SYX)
        return;
    if (buttonId == TextInputCont::OK)
        takeImport();
    else
        addLine ("Nothing was imported from " + pendingSource.getFileName() + ".");
    // The pending import is dropped after either answer.
    pendingImport = {};
}

void SysExPage::takeImport()
{
    auto* store = dynamic_cast<ZK5Class*> (processor.getMidi().getObjectStore());
    if (store == nullptr)
        return;
    const auto result = syxlibrary::take (pendingImport, *store);
    // A file with no error but nothing in it still counts as not taken.
    const bool taken = result.error.empty() && result.total() > 0;
    reportRead (pendingSource, taken, "a whole .syx file of the instrument (" + juce::String (result.error.empty() ? result.summary() : result.error) + ")");
    if (! taken)
        return;
    // Nothing is saved to disk unless something was taken.
    processor.getMidi().saveLibraryNow();   // what came in is on disk at once
    addLine ("Imported " + pendingSource.getFileName() + ": " + juce::String (result.summary()) + ".");
}

void SysExPage::addLine (const juce::String& line)
{
    // The caret is moved first, so each line is appended at the end even after the player clicked
    // into the log.
    log.moveCaretToEnd();
    log.insertTextAtCaret (line + "\n");
}

//==============================================================================
namespace
{
/** The types whose banks the library keeps a history of, as the type box lists them. */
const int historyTypes[] = { typeProgram, typeMulti, typeFxChain, typeKeymap, typeIntonation,
                             typeShiftPattern, typeVelocityPattern, typeArp, typeSong, typeAlg };
}

HistoryPage::HistoryPage (DaduRAAudioProcessor& p) : LibPage (p)
{
    for (const int type : historyTypes)
        typeBox.addItem (objectTypeInfo (type)->cliName, type);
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
    // currentChannel is one-based here; getChannelProgram takes the zero-based index that the
    // channel loop in playRestoredProgram also uses.
    choose (typeProgram, midi.getChannelProgram (midi.currentChannel - 1));
}

// The store is looked up again on every call, and may be null, in which case the methods below
// show nothing and change nothing.
ZK5Class* HistoryPage::store() const { return dynamic_cast<ZK5Class*> (processor.getMidi().getObjectStore()); }

int HistoryPage::getType() const { return typeBox.getSelectedId(); }

void HistoryPage::choose (int typeCode, int id)
{
    typeBox.setSelectedId (typeCode, juce::dontSendNotification);
    idField.setText (juce::String (id), false);
    showVersions();
}

void HistoryPage::showVersions()
{
    juce::StringArray rows;
    if (const auto* s = store())
    {
        // The versions are read afresh from the store every time, not kept on the page.
        const auto kept = s->history.versionsOf (getType(), getId());
        for (size_t k = 0; k < kept.size(); ++k)
            rows.add (versiondiff::versionLine (k + 1, kept[k]));
    }
    versions.setNames (rows);
    versions.selectRow (rows.isEmpty() ? -1 : 0, false);
    showDiff();
}

void HistoryPage::showDiff()
{
    const auto* s = store();
    const int row = versions.getSelectedRow();
    // The versions are looked up again from the current type and ID fields, so the row index
    // refers to whatever those fields name now.
    const auto kept = s != nullptr ? s->history.versionsOf (getType(), getId()) : std::vector<history::Version>();
    if (s == nullptr || ! juce::isPositiveAndBelow (row, (int) kept.size()))
    {
        diff.setText ("No earlier version of this object is kept.", false);
        return;
    }
    const auto* bank = s->bankOf (getType());
    const auto now = bank != nullptr ? bank->getRecord (getId()) : Bytes();
    const auto names = [s] (int type, int id) { return s->objectName (type, id); };
    juce::String text = "Version " + juce::String (row + 1) + " -> now:\n";
    for (const auto& line : versiondiff::lines (versiondiff::compare (getType(), kept[(size_t) row].record, now, names)))
        text += juce::String (line) + "\n";
    diff.setText (text, false);
}

void HistoryPage::restore()
{
    auto* s = store();
    const int row = versions.getSelectedRow();
    // restoreVersion is given the row index, so it expects the same newest-first order that the
    // list shows.
    if (s == nullptr || row < 0 || ! s->restoreVersion (getType(), getId(), (size_t) row))
        return;
    processor.getMidi().saveLibraryNow();   // what was put back is on disk at once, as an import is
    // The list is rebuilt after the restore, because the replaced object becomes a version in
    // turn.
    showVersions();
    if (getType() == typeProgram)
        playRestoredProgram (s->programs.bank.getRecord (getId()));
}

void HistoryPage::playRestoredProgram (const Bytes& record)
{
    // The channels playing the program hear the version put back (WRITE stores it in the
    // instrument); a channel with edits of its own keeps them.
    auto& midi = processor.getMidi();
    juce::StringArray playing, kept;
    for (int channel = 0; channel < slots::CHANNEL_COUNT; ++channel)
    {
        // Channels playing another program are left alone.
        if (midi.getChannelProgram (channel) != getId())
            continue;
        if (midi.hasUnsavedEdits (channel))
        {
            kept.add (juce::String (channel + 1));
            continue;
        }
        // Each channel that takes the version has it put into its edit buffer and is marked
        // edited, so it now counts as having unsaved edits.
        midi.putIntoEditBuffer (channel, record);
        midi.markEdited (channel);
        playing.add (juce::String (channel + 1));
    }
    const auto channels = [] (const juce::StringArray& list, const char* one, const char* many)
    {
        // Example: {"2"} gives "Channel 2 plays …", while {"1", "4"} gives "Channels 1, 4 play …".
        return juce::String (list.size() == 1 ? "Channel " : "Channels ") + list.joinIntoString (", ") + (list.size() == 1 ? one : many);
    };
    juce::StringArray text;
    if (! playing.isEmpty())
        text.add (channels (playing, " plays", " play") + " the version put back; WRITE stores it in the instrument.");
    if (! kept.isEmpty())
        text.add (channels (kept, " keeps its", " keep their") + " unsaved edits.");
    // When no channel plays the program, the joined text is empty and the status line is cleared.
    setStatus (text.joinIntoString (" "));
}

void HistoryPage::libButClicked (juce::Component*, int id)
{
    switch (id)
    {
        case SHOW_VERSIONS: showVersions(); break;
        case RESTORE: restore(); break;
        // The list reports selection changes as a button ID, so the diff follows the selected row.
        case ArrangementRows::SELECTION_CHANGED: showDiff(); break;
        default: break;
    }
}

void HistoryPage::resized()
{
    LibPage::resized();
    typeBox.setBounds (10, 10, 190, 26);
    idField.setBounds (210, 10, 100, 26);
    versions.setBounds (10, 44, 300, 196);
    diff.setBounds (belowList());
}

//==============================================================================
Lib_Manager_Comp::Lib_Manager_Comp (DaduRAAudioProcessor& p) : processor (p), player (p.getMidi())
{
    addAndMakeVisible (player);
    setWantsKeyboardFocus (true);
    for (auto* button : { &presetBankButton, &libraryButton, &sysexButton, &historyButton, &doneButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    tools.addListener (this);
    addAndMakeVisible (tools);
    // This size becomes the window's design size in Lib_Manager_Win.
    setSize (500, 620);
    // The window opens on the PRESET BANK page.
    showPresetBank();
}

template <typename Page, typename... Args>
void Lib_Manager_Comp::openPage (std::unique_ptr<Page>& page, const juce::String& name, LibBut& tab, Args&&... args)
{
    // One page at a time; a closed LIBRARY page saves its list.
    if ((void*) &page != &library) library.reset();
    if ((void*) &page != &bank) bank.reset();
    if ((void*) &page != &sysex) sysex.reset();
    if ((void*) &page != &history) history.reset();
    // Opening the page already shown keeps it as it is rather than rebuilding it.
    if (page == nullptr)
    {
        page = std::make_unique<Page> (processor, std::forward<Args> (args)...);
        addAndMakeVisible (*page);
    }
    pageShown (name, tab);
}

void Lib_Manager_Comp::showLibrary() { openPage (library, "LIBRARY", libraryButton, library::file ("Lib" + arrfiles::libraryExtension())); }
void Lib_Manager_Comp::showPresetBank() { openPage (bank, "PRESET BANK", presetBankButton); }
void Lib_Manager_Comp::showSysEx() { openPage (sysex, "SYSEX", sysexButton); }
void Lib_Manager_Comp::showHistory() { openPage (history, "HISTORY", historyButton); }

void Lib_Manager_Comp::pageShown (const juce::String& name, LibBut& tab)
{
    pageName = name;
    for (auto* button : { &presetBankButton, &libraryButton, &sysexButton, &historyButton })
        button->setLit (button == &tab);
    // The new page is given its bounds by resized.
    resized();
    repaint();
}

void Lib_Manager_Comp::libButClicked (juce::Component*, int id)
{
    switch (id)
    {
        case LIBRARY: showLibrary(); break;
        case PRESET_BANK: showPresetBank(); break;
        case SYSEX: showSysEx(); break;
        case HISTORY: showHistory(); break;
        // DONE and the window tool's QUIT post the same command.
        case DONE: post (CLOSE_WINDOW); break;
        default: break;
    }
}

void Lib_Manager_Comp::winToolCommand (int code)
{
    auto* window = findParentComponentOfClass<juce::DocumentWindow>();
    switch (code)
    {
        case WinMovCan::MINIMISE: if (window != nullptr) window->setMinimised (true); break;
        case WinMovCan::FULL_SCREEN: if (window != nullptr) window->setFullScreen (! window->isFullScreen()); break;
        case WinMovCan::QUIT: post (CLOSE_WINDOW); break;
        default: break;
    }
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    // A drag starts only from a press in the header, and only when this component sits inside a
    // window rather than being the window itself.
    draggingWindow = e.y < HEADER_HEIGHT && getTopLevelComponent() != this;
    windowAtPress = getTopLevelComponent()->getPosition();
    mouseAtPress = e.getScreenPosition();
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    // Example: a window at (100, 100) pressed at (150, 110) and dragged to (170, 130) moves to
    // (120, 120).
    if (draggingWindow)
        getTopLevelComponent()->setTopLeftPosition (windowAtPress + e.getScreenPosition() - mouseAtPress);
}

void Lib_Manager_Comp::post (int code)
{
    // The command carries only its code, with zero arguments. The change message tells the
    // listener to read the queue.
    pending.push (command::make (code, 0, 0, 0));
    sendChangeMessage();
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::libraryGround));
    g.setColour (juce::Colour (0xFF0A0A0A));
    g.fillRect (0, 0, getWidth(), HEADER_HEIGHT);
    g.setColour (juce::Colour (palette::libraryText));
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    g.drawText (getTitle(), 0, 0, getWidth(), HEADER_HEIGHT, juce::Justification::centred);
}

void Lib_Manager_Comp::resized()
{
    presetBankButton.setBounds (20, 22, 104, 26);
    libraryButton.setBounds (130, 22, 104, 26);
    sysexButton.setBounds (240, 22, 64, 26);
    historyButton.setBounds (310, 22, 76, 26);
    player.setBounds (392, 25, 100, 20);
    doneButton.setBounds (getWidth() - 120, getHeight() - 40, 100, 30);
    tools.setTopLeftPosition (getWidth() - tools.getWidth() - 4, 0);
    // Pages start below the tabs at 50 and leave 42 pixels at the bottom for DONE. With the 620
    // height this gives 528.
    const juce::Rectangle<int> pageArea (0, 50, getWidth(), getHeight() - 92);
    if (library != nullptr)
        library->setBounds (pageArea);
    if (bank != nullptr)
        bank->setBounds (pageArea);
    if (sysex != nullptr)
        sysex->setBounds (pageArea);
    if (history != nullptr)
        history->setBounds (pageArea);
}

//==============================================================================
Lib_Manager_Win::Lib_Manager_Win (DaduRAAudioProcessor& processor)
    : ScaledWindow ("Velmoran ZK7 Library Manager", juce::Colours::black)
{
    auto content = std::make_unique<Lib_Manager_Comp> (processor);
    // The content's own bounds, 500 by 620 from its constructor, become the window's design size.
    const auto size = content->getBounds();
    setDesignContent (std::move (content), size.getWidth(), size.getHeight());
}
