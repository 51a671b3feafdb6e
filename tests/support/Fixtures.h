#pragma once

#include "support/FakeMidi.h"
#include "arrange/ArrangementProcessor.h"
#include "library/LibraryFiles.h"
#include "comms/ObjectStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

/** A file of the given size that takes no room on the disk (the system reads its
    holes as zeros): oversized files for the readers' caps without writing gigabytes.
    Keeps what the file held before its old end. */
inline bool makeSparse (const juce::File& file, juce::int64 size)
{
    return (file.existsAsFile() || file.create()) && ::truncate (file.getFullPathName().toRawUTF8(), (off_t) size) == 0;
}

/** Starts every test with an empty documents folder in the test's HOME. */
class LibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { documents().deleteRecursively(); }
    void TearDown() override { documents().deleteRecursively(); }

    static juce::File documents() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
};

/** An arrangement state wired to fake ports (both open) and a store on the test's library
    folder; closing writes no banks, so every test starts from the factory banks. */
class ConnectedTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        processor = std::make_unique<ArrangementProcessor> (std::make_unique<FakeMidiDriver> (wire), std::make_unique<ObjectStore> (library::folder()));
        midi().setSavesBanksOnClose (false);
        midi().getPorts()->selectInput (1);
        midi().getPorts()->selectOutput (1);
        midi().takePendingStates();
        midi().takePendingParameters();
        wire->take();
    }

    void TearDown() override
    {
        processor.reset();
        LibraryTest::TearDown();
    }

    InstrumentState& midi() { return processor->getMidi(); }
    ObjectStore& store() { return midi().getStore(); }

    /** Gives a program of the bank the FX chains asked for (a program's chains are what
        choosing it brings along). */
    void setProgramChains (int id, const std::array<int, 3>& chains)
    {
        ProgramEditBuffer program;
        program.loadRecord (store().programs.bank.getRecord (id));
        program.setFxChains (chains);
        store().programs.bank.replaceRecord (id, program.getRecord());
    }

    /** A message as it arrives from the instrument, handled as the message thread would. */
    void receive (const juce::MidiMessage& m)
    {
        wire->deliver (m);
        midi().processPendingInput();
    }

    void receiveSysEx (const protocol::Bytes& bytes) { receive (juce::MidiMessage (bytes.data(), (int) bytes.size())); }

    std::shared_ptr<FakeWire> wire = std::make_shared<FakeWire>();
    std::unique_ptr<ArrangementProcessor> processor;
};

/** A data reply as the instrument sends it: the header, the selectors, D = 1, the packed data from byte 12. */
inline protocol::Bytes fromInstrument (int command, int a, int b, int c, const Bytes& data)
{
    protocol::Bytes m { 0xF0, 0x07, 0x46, 0x01, 0x00, (uint8_t) command, 0, 0, (uint8_t) a, (uint8_t) b, (uint8_t) c, 1 };
    const auto packed = protocol::pack (data);
    m.insert (m.end(), packed.begin(), packed.end());
    return m;
}

/** Global block 3 as the instrument sends it: each channel's entry (8 bytes from byte 0) holds its program at byte 2. */
inline protocol::Bytes globalBlockThree (const std::array<int, 16>& programs)
{
    Bytes part4 (200, 0);
    for (size_t ch = 0; ch < 16; ++ch)
        bytes::put16 (part4, 8 * (long) ch + 2, programs[ch]);
    return fromInstrument (4, 0, 3, 0, part4);
}

/** Bytes of a controller message on a 1-based channel. */
inline protocol::Bytes cc (int channel, int controller, int value)
{
    return { (uint8_t) (0xB0 + channel - 1), (uint8_t) controller, (uint8_t) value };
}

/** The seven controllers of a parameter-change run on a 1-based channel. */
inline std::vector<protocol::Bytes> parameterRun (int channel, protocol::ParamAddress a, int value)
{
    std::vector<protocol::Bytes> run;
    for (const auto& c : protocol::parameterChange (a, value))
        run.push_back (cc (channel, c.controller, c.value));
    return run;
}
