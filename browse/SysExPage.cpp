/*
 * Runs the .syx page, which exports a range of library programs or multis to a .syx file and
 * imports .syx files into the library store. The From and To fields hold the range, and
 * chosenRange checks it against the highest ID of the chosen type. An import is read into
 * pendingImport and pendingSource. If it would replace objects already in the library, the page
 * asks first, and the answer decides in textMessageAnswered whether takeImport runs. Results go to
 * a read-only log, and refusals go to the status line.
 */
#include "browse/SysExPage.h"
#include "browse/FileDialog.h"
#include "library/SysExLibrary.h"
#include "comms/ObjectStore.h"
#include "widgets/Palette.h"

namespace
{
/** Programs and multis share their IDs: the factory's below 4096, the player's from there on. */
int highestSysExId()
{
    // Both range buttons fill To with the program type's highest ID, and chosenRange then checks
    // against the highest ID of the type actually exported.
    return TransferEngine::highestId (typeProgram);
}
}

SysExPage::SysExPage (ArrangementProcessor& p)
    : LibraryManagerPage (p)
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
        // Each field takes at most five digits, so it can hold no sign or letters, but it can be
        // empty.
        field->setInputRestrictions (5, "0123456789");
        field->setJustification (juce::Justification::centred);
        field->setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
        styleLibraryField (*field);
        addAndMakeVisible (*field);
    }
    // The page opens on the full ID range.
    showRange (1, highestSysExId());
    buttonsTop = 44;   // under the From / To fields
    addButtons ({ { "ALL IDS", ALL_IDS },
                  { "USER IDS", USER_IDS },
                  { "EXPORT PROGRAMS", EXPORT_PROGRAMS },
                  { "EXPORT MULTIS", EXPORT_MULTIS },
                  { "IMPORT .SYX", IMPORT_SYX } });
    preview.setVisible (false);   // no arrangement to show here: the log takes the page's height
}

void SysExPage::paint (juce::Graphics& g)
{
    LibraryManagerPage::paint (g);
    g.setColour (juce::Colour (palette::libraryText));
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    // "From" is drawn from x 320, just left of the From field at 358. "To" is right-aligned in a
    // 22 px box that ends 2 px before the To field.
    g.drawText ("From", fromField.getBounds().withX (320).withWidth (36), juce::Justification::centredLeft);
    g.drawText ("To", toField.getBounds().translated (-24, 0).withWidth (22), juce::Justification::centredRight);
}

void SysExPage::resized()
{
    LibraryManagerPage::resized();
    // The log stops 6 px above the status area, whatever the page's height.
    log.setBounds (10, 10, 300, getStatusArea().getY() - 16);
    fromField.setBounds (358, 10, 54, 28);
    toField.setBounds (getWidth() - 64, 10, 54, 28);
}

void SysExPage::showRange (int first, int last)
{
    // Passing false sets the text without sending a text-change message.
    fromField.setText (juce::String (first), false);
    toField.setText (juce::String (last), false);
}

void SysExPage::libButClicked (juce::Component*, int id)
{
    switch (id)
    {
        case ALL_IDS: showRange (1, highestSysExId()); break;
        case USER_IDS: showRange (objectid::FIRST_USER, highestSysExId()); break;
        case EXPORT_PROGRAMS: exportBank (typeProgram); break;
        case EXPORT_MULTIS: exportBank (typeMulti); break;
        case IMPORT_SYX: importFile(); break;
        default: break;
    }
}

std::optional<std::pair<int, int>> SysExPage::chosenRange (int typeCode)
{
    // An empty field reads as 0, but the explicit empty checks below catch that case first.
    const int first = fromField.getText().getIntValue(), last = toField.getText().getIntValue();
    const int highest = TransferEngine::highestId (typeCode);
    // For example, From 10 and To 5 is refused, as is any To above the type's highest ID; the
    // status line then explains the allowed range.
    if (fromField.isEmpty() || toField.isEmpty() || first < 1 || last > highest || first > last)
    {
        setStatus ("Choose IDs from 1 to " + juce::String (highest) + ", From no higher than To; nothing was exported.");
        return std::nullopt;
    }
    return std::make_pair (first, last);
}

void SysExPage::exportBank (int typeCode)
{
    const auto range = chosenRange (typeCode);
    if (! range)
        return;
    const auto [first, last] = *range;
    const juce::String kind (typeCode == typeProgram ? "Programs" : "Multis");
    // The whole range proposes "Programs.syx", while a part proposes a name such as "Multis
    // 10-20.syx".
    const bool wholeBank = first == 1 && last == TransferEngine::highestId (typeCode);
    FileDialog chooser;
    if (! chooser.run (FileDialog::SAVE, FileDialog::SAVE_SYX,
                       kind + (wholeBank ? juce::String() : " " + juce::String (first) + "-" + juce::String (last)) + ".syx"))
        return;
    const auto target = chooser.getChosenFile();
    const auto result = syxlibrary::exportRange (store, typeCode, first, last, target);
    // An export error only sets the status; nothing is added to the log.
    if (! result.error.empty())
        return setStatus ("Nothing was exported: " + juce::String (result.error) + ".");
    // A good export clears any earlier refusal from the status line.
    setStatus ({});
    addLine ("Exported " + juce::String (syxlibrary::counted (result.count, typeCode)) + " to " + target.getFileName() + ".");
}

void SysExPage::importFile()
{
    FileDialog chooser;
    if (! chooser.run (FileDialog::OPEN, FileDialog::LOAD_SYX, {}))
        return;
    pendingSource = chooser.getChosenFile();
    // The read result stays in pendingImport until it is taken or the question is answered.
    pendingImport = syxlibrary::readFile (pendingSource);
    const auto replaced = syxlibrary::replacedBy (pendingImport, store);
    if (! pendingImport.error.empty() || replaced.empty())
        return takeImport();
    // The question is asked only when existing library objects would be overwritten.
    ask (IMPORT_SYX, syxlibrary::replaceQuestion (replaced, store), false, {});
}

void SysExPage::textMessageAnswered (int buttonId, int purpose)
{
    // The dialog is closed for every purpose, but only the import question goes on.
    closeDialog();
    if (purpose != IMPORT_SYX)
        return;
    if (buttonId == TextDialog::OK)
        takeImport();
    else
        addLine ("Nothing was imported from " + pendingSource.getFileName() + ".");
    // The pending import is dropped after either answer.
    pendingImport = {};
}

void SysExPage::takeImport()
{
    std::map<int, Bytes> programsBefore;
    // Each imported program's current library record is copied so that it can be compared after
    // the import.
    for (const auto& object : pendingImport.objects)
        if (object.type == typeProgram)
            programsBefore[object.id] = store.programs.bank.getRecord (object.id);
    const auto result = syxlibrary::take (pendingImport, store);
    // An import counts as taken only when it has no error and brings at least one object.
    const bool taken = result.error.empty() && result.total() > 0;
    reportRead (pendingSource, taken, "a whole .syx file of the instrument (" + juce::String (result.error.empty() ? result.summary() : result.error) + ")");
    if (! taken)
        return;
    processor.getMidi().saveLibraryNow();   // what came in is on disk at once
    addLine ("Imported " + pendingSource.getFileName() + ": " + juce::String (result.summary()) + ".");
    // A channel playing an imported program hears the version now in the library, so that its next
    // WRITE stores that version, never the old one over the import.
    for (const auto& [id, before] : programsBefore)
        if (store.programs.bank.getRecord (id) != before)
            for (const int channel : processor.getMidi().playLibraryVersion (id).playing)
                addLine ("Channel " + juce::String (channel + 1) + " plays the imported " + juce::String (id) + "; WRITE stores it in the instrument.");
}

void SysExPage::addLine (const juce::String& line)
{
    // The caret is moved to the end first, so each line is appended even if the caret was moved
    // inside the log.
    log.moveCaretToEnd();
    log.insertTextAtCaret (line + "\n");
}
