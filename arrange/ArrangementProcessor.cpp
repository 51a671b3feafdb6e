#include "arrange/ArrangementProcessor.h"
#include "arrange/ArrangementFiles.h"
#include "library/LibraryFiles.h"
#include "comms/ObjectStore.h"

ArrangementProcessor::ArrangementProcessor (std::unique_ptr<MidiPortDriver> driver, std::unique_ptr<ObjectStore> store)
    : juce::AudioProcessor (BusesProperties()),   // MIDI only: no audio goes through it
      midi (std::move (driver), std::move (store), library::folder()),
      presetBankFile (library::file (library::PRESET_BANK_FILE))
{
    if (ownsLibrary())
        library::removeLeftovers (library::folder());
    loadPresetBank();
    midi.createPorts();
}

ArrangementProcessor::~ArrangementProcessor()
{
    // Whether it writes is decided now: an editor may have taken the library over since it opened.
    if (ownsLibrary())
        savePresetBank();
}

void ArrangementProcessor::loadPresetBank()
{
    const auto data = library::readWhole (presetBankFile, library::ARRANGEMENTS_CAP);
    // A file that is there but is not one whole bank block (a damaged head, cut short, with
    // something after it) may still hold the player's arrangements: like one too large to
    // read, it goes aside before the first write.
    presetBankUnreadable = ! library::whyUnreadable (presetBankFile, library::ARRANGEMENTS_CAP).empty()
                           || (data.getSize() > 0 && ! arrangementstate::isWholeBankBlock (data.getData(), data.getSize()));
    setStateInformation (data.getData(), (int) data.getSize());

    // A missing, foreign or short file still leaves all 64 arrangements.
    bank.fillDefaults();
    bank.markFiled();
}

void ArrangementProcessor::presetBankChanged()
{
    if (ownsLibrary())
        savePresetBank();
}

void ArrangementProcessor::savePresetBank()
{
    // A file too large to read may still hold the player's arrangements: it goes aside, never under.
    if (presetBankUnreadable && presetBankFile.exists() && ! library::keepAside (presetBankFile))
        return;
    presetBankUnreadable = false;
    juce::MemoryBlock block;
    getStateInformation (block);
    library::writeAtomically (presetBankFile, block);
}

//==============================================================================
void ArrangementProcessor::setInstrumentMode (int mode)
{
    midi.startHoldOff();
    setAndSend (slots::PLAYING_MODE, mode);
}

void ArrangementProcessor::setAndSend (int slot, int value)
{
    midi.setValue (slot, value, true);
}

void ArrangementProcessor::sendArrangement()
{
    if (midi.getValue (slots::PLAYING_MODE) == 0)
        midi.setValue (slots::PLAYING_MODE, slots::PROGRAM_MODE, false);

    const int mode = midi.getValue (slots::PLAYING_MODE);
    if (mode == slots::PROGRAM_MODE)
        setInstrumentMode (slots::PROGRAM_MODE);
    else if (mode == slots::MULTI_MODE)
    {
        setInstrumentMode (slots::MULTI_MODE);
        setAndSend (slots::MULTI, midi.getValue (slots::MULTI));
    }

    for (int ch = 0; ch < slots::CHANNEL_COUNT; ++ch)
        setAndSend (slots::programSlot (ch), midi.getValue (slots::programSlot (ch)));

    midi.postState (state::word (state::REFRESH, 0, 0, 0));
}

float ArrangementProcessor::getParameterValue (int slot) const
{
    const auto& table = midi.getSlots();
    if (! table.exists (slot))
        return 0.0f;

    const auto& info = table.info (slot);
    const int range = info.maximum - info.minimum;
    return range != 0 ? (float) (table.get (slot) - info.minimum) / (float) range : 0.0f;
}

juce::String ArrangementProcessor::getParameterValueText (int slot) const
{
    const auto& table = midi.getSlots();
    if (! table.exists (slot))
        return {};

    // A program number shown as one value: its bank (the slot before) is the high part.
    const int code = table.info (slot).displayCode;
    const int value = code == 2102 ? table.get (slot - 1) * 128 + table.get (slot) : table.get (slot);
    return midi.formatValue (value, code);
}

//==============================================================================
void ArrangementProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, ARRANGEMENT_COUNT))
        return;

    currentArrangement = index;
    bank.applyRecord (bank.getRecord (index), midi.getSlots());
    sendArrangement();
}

void ArrangementProcessor::changeProgramName (int index, const juce::String& name)
{
    if (! juce::isPositiveAndBelow (index, ARRANGEMENT_COUNT))
        return;

    bank.setRecordName (index, name);
    currentArrangement = index;
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

void ArrangementProcessor::getStateInformation (juce::MemoryBlock& block)
{
    std::vector<ArrangementRecord> records;
    for (int i = 0; i < ARRANGEMENT_COUNT; ++i)
        records.push_back (bank.getRecord (i));
    block = arrfiles::bankBlock (records);
}

void ArrangementProcessor::setStateInformation (const void* data, int size)
{
    if (! bank.loadStateBlock (data, size))
        return;
    updateHostDisplay (ChangeDetails().withProgramChanged (true));   // a host shows the arrangements' names again
}

void ArrangementProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& block)
{
    block = arrfiles::singleBlock (bank.captureRecord (midi.getSlots(), currentArrangement, bank.getRecordName (currentArrangement)));
}

void ArrangementProcessor::setCurrentProgramStateInformation (const void* data, int size)
{
    const auto record = ArrangementBank::recordOfStateBlock (data, size);
    if (! record)
        return;
    bank.applyRecord (*record, midi.getSlots());
    sendArrangement();
}
