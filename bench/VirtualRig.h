#pragma once

#include "comms/InstrumentState.h"
#include "comms/VirtualInstrument.h"
#include "comms/ObjectStore.h"

// The editor's own message loop blocks until the next event; runDispatchLoopUntil
// sleeps a millisecond when idle, which would be measured as engine latency.
// This is the function JUCE's main loop calls for each message.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** A controller state with its store over the virtual instrument, in a temporary library folder. */
struct BenchRig
{
    BenchRig()
        : folder (juce::File::createTempFile ("zk7bench")),
          midi (makeDriver(), std::make_unique<ObjectStore> (folder), folder)
    {
        midi.createPorts();
        midi.getPorts()->selectInput (1);
        midi.getPorts()->selectOutput (1);
    }

    ~BenchRig() { folder.deleteRecursively(); }

    std::unique_ptr<MidiPortDriver> makeDriver()
    {
        auto driver = std::make_unique<MidiDriverWithVirtualInstrument> (nullptr);
        instrument = &driver->getVirtualInstrument();
        return driver;
    }

    ObjectStore& store() { return midi.getStore(); }
    TransferEngine& transfer() { return store().transfer; }

    /** Receives a range of programs and returns the seconds it took. */
    double receive (int first, int last)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        transfer().startRange (typeProgram, first, last, false);
        while (transfer().isBusy())
            juce::dispatchNextMessageOnSystemQueue (false);
        return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }

    juce::File folder;
    VirtualInstrument* instrument = nullptr;
    InstrumentState midi;
};
