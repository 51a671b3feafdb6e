/*
 * Runs the preset bank page, which lists the bank's slots, previews the selected slot and turns
 * button presses into bank and slot operations. Whole-bank loads and saves go through a file
 * dialog and the processor's state. The slot actions go through dialogs, and their answers come
 * back in textMessageAnswered for the slot kept in askedAbout. After each action the processor
 * hears that the bank changed, the list's names are rebuilt and the preview is redone, so the list
 * always matches the bank.
 */
#include "browse/PresetBankPage.h"
#include "arrange/ArrangementFiles.h"
#include "browse/FileDialog.h"
#include "library/LibraryFiles.h"

PresetBankPage::PresetBankPage (ArrangementProcessor& p)
    : LibraryManagerPage (p),
      file (p.getBank())
{
    addAndMakeVisible (file);
    // The page listens to its own rows, so selection changes come back to it as list events.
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
    // The preview starts on the slot of the program being played, or clears if that row could not
    // be selected.
    showSelected();
    writtenOnlyByTheOwner();
}

void PresetBankPage::showSelected()
{
    // A negative row means nothing is selected, so the preview is cleared instead of reading a
    // record.
    if (selected() >= 0)
        preview.show (processor.getBank().getRecordName (selected()).trimEnd(), processor.getBank().getRecord (selected()));
    else
        preview.clear();
}

void PresetBankPage::libButClicked (juce::Component*, int id)
{
    // The slot is read before the switch, and only the slot actions use it.
    const int slot = selected();
    switch (id)
    {
        case LIST: showSelected(); return;
        case LOAD:
            // Loading replaces all 64 arrangements: changes not saved in a bank file are offered a save first.
            if (! processor.getBank().changedSinceFiled())
                loadBank();
            else
                ask (LOAD, "Save changes?", false, {}, TextDialog::YES_NO_CANCEL);
            break;
        // The result is not needed here, because saveBank reports success or failure itself.
        case SAVE: saveBank(); break;
        default:
            if (slot >= 0)   // every slot action needs a selected row
                slotAction (id, slot);
            break;
    }
    // Every case except LIST reaches these lines, even a LOAD that only opened its question, so
    // the list and preview are rebuilt whether or not anything changed.
    processor.presetBankChanged();
    file.refresh();
    showSelected();
}

void PresetBankPage::slotAction (int id, int slot)
{
    auto& bank = processor.getBank();
    switch (id)
    {
        // The program change is wrapped by recallAfterAsking; any question it raises is answered
        // through answeredRecall at the top of textMessageAnswered.
        case APPLY: recallAfterAsking ([this, slot] { processor.setCurrentProgram (slot); }); break;
        case SET_CURRENT:
        {
            const auto name = bank.getRecordName (slot).trim();
            // The proposed name falls back to "Untitled" when the slot's name is blank or begins
            // with "---"; for example, a slot named "--- " proposes "Untitled" and a slot named
            // "Piano" proposes "Piano".
            askAbout (slot, SET_CURRENT, "Arrangement name: ", true, name.isEmpty() || name.startsWith ("---") ? juce::String ("Untitled") : name);
            break;
        }
        case RENAME: askAbout (slot, RENAME, "Rename " + bank.getRecordName (slot).trimEnd() + ":", true, bank.getRecordName (slot).trim()); break;
        case LOAD_PRESET: loadPreset (slot); break;
        case SAVE_PRESET: savePreset (slot); break;
        default: break;
    }
}

// Reading and decoding are chained through optionals: a failed read or a failed decode both leave
// block empty, and the outcome is reported either way.
void PresetBankPage::loadBank()
{
    FileDialog chooser;
    if (! chooser.run (FileDialog::OPEN, FileDialog::LOAD_BANK, {}))
        return;
    const auto content = arrfiles::readFile (chooser.getChosenFile());
    const auto block = content ? arrfiles::decodeBank (*content) : std::nullopt;
    if (block)
    {
        // The decoded block is the processor's whole state, in the same form that saveBank writes
        // from getStateInformation.
        processor.setStateInformation (block->getData(), (int) block->getSize());
        // Marking the bank as filed only after a good load means the next LOAD won't ask about
        // saving.
        processor.getBank().markFiled();
    }
    reportRead (chooser.getChosenFile(), block.has_value(), "an arrangement bank");
}

bool PresetBankPage::saveBank()
{
    FileDialog chooser;
    if (! chooser.run (FileDialog::SAVE, FileDialog::SAVE_BANK, "Untitled"))
        return false;
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const bool written = library::writeAtomically (chooser.getChosenFile(), arrfiles::encodeBank (block));
    // Only a successful write marks the bank filed, so after a failed write the next LOAD still
    // offers to save.
    if (written)
        processor.getBank().markFiled();
    reportWrite (chooser.getChosenFile(), written);
    return written;
}

void PresetBankPage::loadPreset (int slot)
{
    FileDialog chooser;
    if (! chooser.run (FileDialog::OPEN, FileDialog::LOAD_PROGRAM, {}))
        return;
    const auto content = arrfiles::readFile (chooser.getChosenFile());
    const auto record = content ? arrfiles::decodeProgram (*content) : std::nullopt;
    if (record)
        processor.getBank().putRecord (slot, *record);
    reportRead (chooser.getChosenFile(), record.has_value(), "an arrangement program");
}

void PresetBankPage::savePreset (int slot)
{
    FileDialog chooser;
    auto& bank = processor.getBank();
    // The dialog proposes the slot's name as the file name; if the dialog is cancelled, nothing is
    // written or reported.
    if (chooser.run (FileDialog::SAVE, FileDialog::SAVE_PROGRAM, bank.getRecordName (slot).trim()))
        reportWrite (chooser.getChosenFile(), library::writeAtomically (chooser.getChosenFile(), arrfiles::encodeProgram (bank.getRecord (slot))));
}

void PresetBankPage::textMessageAnswered (int buttonId, int purpose)
{
    // Answers to the recall question are handled first and end here.
    if (answeredRecall (buttonId, purpose))
        return;
    const auto text = closeDialog().trim();
    if (purpose == LOAD)
    {
        // Cancel loads nothing. No loads without saving. Yes saves first and loads only if the
        // save wrote a file, so a cancelled or failed save leaves the bank as it was.
        if (buttonId != TextDialog::CANCEL && (buttonId != TextDialog::OK || saveBank()))
            loadBank();
        processor.presetBankChanged();
        file.refresh();
        showSelected();
        return;
    }
    const int slot = askedAbout;
    // If the dialog was dismissed without OK, or no slot was asked about, the method returns
    // before the refresh, so the bank is left unchanged.
    if (buttonId != TextDialog::OK || slot < 0)
        return;
    auto& bank = processor.getBank();
    if (purpose == SET_CURRENT)
        bank.putRecord (slot,
                        bank.captureRecord (processor.getMidi().getSlots(), processor.getCurrentProgram(), text.isEmpty() ? juce::String ("Untitled") : text));
    else if (purpose == RENAME && text.isNotEmpty())
        bank.setRecordName (slot, text);
    processor.presetBankChanged();
    file.refresh();
    showSelected();
}
