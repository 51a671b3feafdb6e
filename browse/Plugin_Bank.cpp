/*
 * Page for the arrangement bank: a row list of the processor's bank, a preview of the selected
 * row, and buttons to apply, capture or rename a slot and to move a whole bank or one preset to
 * and from files. Clicks arrive in libButClicked, and slot actions need a selected row. Actions
 * that need an answer open a dialog whose reply comes to textMessageAnswered, told apart by
 * purpose and, for slots, by askedAbout. After a change the processor is told, the list is
 * refreshed and the preview redrawn.
 */
#include "browse/Plugin_Bank.h"
#include "arrange/ArrangementFiles.h"
#include "arrange/FileMan.h"
#include "comms/LibraryFiles.h"

Plugin_Bank::Plugin_Bank (DaduRAAudioProcessor& p)
    : LibPage (p),
      file (p.getBank())
{
    addAndMakeVisible (file);
    file.getRows().addListener (this);
    addButtons ({ { "APPLY", APPLY },
                  { "SET CURRENT", SET_CURRENT },
                  { "RENAME", RENAME },
                  { "LOAD BANK", LOAD },
                  { "SAVE BANK", SAVE },
                  { "LOAD PRESET", LOAD_PRESET },
                  { "SAVE PRESET", SAVE_PRESET } });
    // The page opens on the arrangement being played.
    file.getRows().selectRow (p.getCurrentProgram(), false);
    showSelected();
    writtenOnlyByTheOwner();
}

void Plugin_Bank::showSelected()
{
    // The preview shows the row's name with trailing spaces trimmed; with no selected row it is
    // cleared.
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
        // LIST only redraws the preview and returns before the processor is notified.
        case LIST: showSelected(); return;
        case LOAD:
            // Loading replaces all 64 arrangements: changes not saved in a bank file are offered a save first.
            if (! processor.getBank().changedSinceFiled())
                loadBank();
            else
                ask (LOAD, "Save changes?", false, {}, TextInputCont::YES_NO_CANCEL);
            break;
        case SAVE: saveBank(); break;
        default:
            if (slot >= 0)   // every slot action needs a selected row
                slotAction (id, slot);
            break;
    }
    // These run even when a click only opened a dialog.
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
            // An empty name, or one starting with "---", is offered as "Untitled".
            askAbout (slot, SET_CURRENT, "Arrangement name: ", true, name.isEmpty() || name.startsWith ("---") ? juce::String ("Untitled") : name);
            break;
        }
        case RENAME: askAbout (slot, RENAME, "Rename " + bank.getRecordName (slot).trimEnd() + ":", true, bank.getRecordName (slot).trim()); break;
        case LOAD_PRESET: loadPreset (slot); break;
        case SAVE_PRESET: savePreset (slot); break;
        default: break;
    }
}

void Plugin_Bank::loadBank()
{
    FileMan chooser;
    // A cancelled chooser changes nothing. An unreadable or undecodable file leaves the state
    // untouched, and reportRead then reports the failure.
    if (! chooser.run (FileMan::OPEN, FileMan::LOAD_BANK, {}))
        return;
    const auto content = arrfiles::readFile (chooser.getChosenFile());
    const auto block = content ? arrfiles::decodeBank (*content) : std::nullopt;
    if (block)
    {
        processor.setStateInformation (block->getData(), (int) block->getSize());
        // Only a successful load marks the bank as filed, which clears changedSinceFiled.
        processor.getBank().markFiled();
    }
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
    if (written)
        processor.getBank().markFiled();
    reportWrite (chooser.getChosenFile(), written);
    // False when the chooser is cancelled or the write fails; textMessageAnswered uses this to
    // decide whether loading may go on.
    return written;
}

void Plugin_Bank::loadPreset (int slot)
{
    FileMan chooser;
    if (! chooser.run (FileMan::OPEN, FileMan::LOAD_PROGRAM, {}))
        return;
    const auto content = arrfiles::readFile (chooser.getChosenFile());
    const auto record = content ? arrfiles::decodeProgram (*content) : std::nullopt;
    // The slot is replaced only when the file decodes to a record.
    if (record)
        processor.getBank().putRecord (slot, *record);
    reportRead (chooser.getChosenFile(), record.has_value(), "an arrangement program");
}

void Plugin_Bank::savePreset (int slot)
{
    FileMan chooser;
    auto& bank = processor.getBank();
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
        // Cancel does nothing. OK saves first and loads only if the save succeeded. Any other
        // answer, the "no" of YES_NO_CANCEL, loads without saving.
        if (buttonId != TextInputCont::CANCEL && (buttonId != TextInputCont::OK || saveBank()))
            loadBank();
        processor.presetBankChanged();
        file.refresh();
        showSelected();
        return;
    }
    // The slot comes from askedAbout; without OK or without a slot, nothing changes and the page
    // is not refreshed.
    const int slot = askedAbout;
    if (buttonId != TextInputCont::OK || slot < 0)
        return;
    auto& bank = processor.getBank();
    // Stores the processor's current slots and current program in the chosen slot under the typed
    // name, or "Untitled" if it is empty; an empty rename is ignored.
    if (purpose == SET_CURRENT)
        bank.putRecord (slot,
                        bank.captureRecord (processor.getMidi().getSlots(), processor.getCurrentProgram(), text.isEmpty() ? juce::String ("Untitled") : text));
    else if (purpose == RENAME && text.isNotEmpty())
        bank.setRecordName (slot, text);
    processor.presetBankChanged();
    file.refresh();
    showSelected();
}
