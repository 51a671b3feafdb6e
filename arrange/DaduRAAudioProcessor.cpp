#include "arrange/DaduRAAudioProcessor.h"
#include "arrange/ArrangementFiles.h"
#include "comms/LibraryFiles.h"
#include "comms/ZK5Class.h"

DaduRAAudioProcessor::DaduRAAudioProcessor (std::unique_ptr<MidiPortDriver> driver, std::unique_ptr<ZK5Class> store)
    : juce::AudioProcessor (BusesProperties()),   // MIDI only: no audio goes through it
      midi (std::move (driver), std::move (store), library::folder()),
      presetBankFile (library::file (library::PRESET_BANK_FILE))
{
    if (ownsLibrary())
        library::removeLeftovers (library::folder());
    loadPresetBank();
    midi.createPorts();
}

DaduRAAudioProcessor::~DaduRAAudioProcessor()
{
    // Whether it writes is decided now: an editor may have taken the library over since it opened.
    if (ownsLibrary())
        savePresetBank();
}

void DaduRAAudioProcessor::loadPresetBank()
{
    const auto data = library::readWhole (presetBankFile, library::ARRANGEMENTS_CAP);
    // A file that is there but does not open as a preset bank may be one with a damaged
    // head: like one too large to read, it goes aside before the first write.
    presetBankUnreadable = ! library::whyUnreadable (presetBankFile, library::ARRANGEMENTS_CAP).empty()
                           || (data.getSize() > 0 && ! arrstate::startsWith (data.getData(), (int) data.getSize(), arrstate::BANK_TAG));
    setStateInformation (data.getData(), (int) data.getSize());

    // A missing, foreign or short file still leaves all 64 arrangements.
    bank.fillDefaults();
    bank.markFiled();
}

void DaduRAAudioProcessor::presetBankChanged()
{
    if (ownsLibrary())
        savePresetBank();
}

void DaduRAAudioProcessor::savePresetBank()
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
void DaduRAAudioProcessor::setInstrumentMode (int mode)
{
    midi.startHoldOff();
    setAndSend (slots::PLAYING_MODE, mode);
}

void DaduRAAudioProcessor::setAndSend (int slot, int value)
{
    midi.setValue (slot, value, true);
}

void DaduRAAudioProcessor::sendArrangement()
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

float DaduRAAudioProcessor::getParameterValue (int slot) const
{
    const auto& table = midi.getSlots();
    if (! table.exists (slot))
        return 0.0f;

    const auto& info = table.info (slot);
    const int range = info.maximum - info.minimum;
    return range != 0 ? (float) (table.get (slot) - info.minimum) / (float) range : 0.0f;
}

juce::String DaduRAAudioProcessor::getParameterValueText (int slot) const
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
void DaduRAAudioProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, ARRANGEMENT_COUNT))
        return;

    currentArrangement = index;
    bank.applyRecord (bank.getRecord (index), midi.getSlots());
    sendArrangement();
}

void DaduRAAudioProcessor::changeProgramName (int index, const juce::String& name)
{
    if (! juce::isPositiveAndBelow (index, ARRANGEMENT_COUNT))
        return;

    bank.setRecordName (index, name);
    currentArrangement = index;
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

void DaduRAAudioProcessor::getStateInformation (juce::MemoryBlock& block)
{
    std::vector<ArrangementRecord> records;
    for (int i = 0; i < ARRANGEMENT_COUNT; ++i)
        records.push_back (bank.getRecord (i));
    block = arrfiles::bankBlock (records);
}

void DaduRAAudioProcessor::setStateInformation (const void* data, int size)
{
    if (! bank.loadStateBlock (data, size))
        return;
    updateHostDisplay (ChangeDetails().withProgramChanged (true));   // a host shows the arrangements' names again
}

void DaduRAAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& block)
{
    block = arrfiles::singleBlock (bank.captureRecord (midi.getSlots(), currentArrangement, bank.getRecordName (currentArrangement)));
}

void DaduRAAudioProcessor::setCurrentProgramStateInformation (const void* data, int size)
{
    const auto record = PlugBank::recordOfStateBlock (data, size);
    if (! record)
        return;
    bank.applyRecord (*record, midi.getSlots());
    sendArrangement();
}
