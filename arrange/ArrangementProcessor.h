#pragma once

#include "arrange/ArrangementBank.h"
#include "library/LibraryFiles.h"
#include "comms/InstrumentState.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The arrangement state: the controller state and the bank of 64
    arrangements, whose "programs" are the arrangements. Its two state blocks
    are exactly the payloads of the arrangement files. Message thread only. */
class ArrangementProcessor : public juce::AudioProcessor, public juce::ChangeBroadcaster
{
public:
    static constexpr const char* BANK_TAG = arrangementstate::BANK_TAG;
    static constexpr const char* SINGLE_TAG = arrangementstate::SINGLE_TAG;
    static constexpr const char* VERSION_TAG = arrangementstate::VERSION_TAG;
    static constexpr int BANK_HEADER_SIZE = arrangementstate::BANK_HEADER_SIZE;
    static constexpr int SINGLE_HEADER_SIZE = arrangementstate::SINGLE_HEADER_SIZE;
    static constexpr int BANK_BLOCK_SIZE = arrangementstate::BANK_BLOCK_SIZE;
    static constexpr int SINGLE_BLOCK_SIZE = arrangementstate::SINGLE_BLOCK_SIZE;

    /** Builds the controller state, reads the preset bank file (or the
        defaults) and opens the remembered MIDI ports. */
    ArrangementProcessor (std::unique_ptr<MidiPortDriver> driver, std::unique_ptr<ObjectStore> store);
    /** Writes the preset bank file. */
    ~ArrangementProcessor() override;

    InstrumentState& getMidi() { return midi; }
    /** False for a second editor on the same library: it reads the arrangement files and writes
        none of them back (the banks and the history it writes object by object, as every editor does). */
    bool ownsLibrary() const { return ownership.ownsLibrary(); }
    /** The 64 arrangements changed: the preset bank file follows at once, when this editor writes the library. */
    void presetBankChanged();
    ArrangementBank& getBank() { return bank; }
    const juce::File& getPresetBankFile() const { return presetBankFile; }

    /** The mode the instrument plays, 1 program or 2 multi: the playing-mode slot, set here or by the instrument. */
    int getInstrumentMode() const { return midi.getValue (slots::PLAYING_MODE); }
    void setInstrumentMode (int mode);
    /** Sends the live mode, multi and sixteen programs to the instrument. */
    void sendArrangement();
    void setAndSend (int slot, int value);

    /** Host parameter access: the slot's value scaled to 0..1. */
    float getParameterValue (int slot) const;
    /** Host parameter access: the slot's value as its display code shows it. */
    juce::String getParameterValueText (int slot) const;

    //==============================================================================
    const juce::String getName() const override { return "Velmoran VST"; }
    int getNumPrograms() override { return ARRANGEMENT_COUNT; }
    int getCurrentProgram() override { return currentArrangement; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override { return bank.getRecordName (index); }
    void changeProgramName (int index, const juce::String& name) override;

    void getStateInformation (juce::MemoryBlock& block) override;
    void setStateInformation (const void* data, int size) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& block) override;
    void setCurrentProgramStateInformation (const void* data, int size) override;

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

private:
    void loadPresetBank();
    void savePresetBank();

    /** Only the instance that owns the library writes its banks and the preset bank back. */
    library::ArrangementFilesOwnership ownership { library::folder() };
    InstrumentState midi;
    ArrangementBank bank;
    int currentArrangement = 0;
    juce::File presetBankFile;
    bool presetBankUnreadable = false;   // the file goes aside before the first save

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementProcessor)
};
