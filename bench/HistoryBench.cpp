// The library's history: what keeping a replaced object costs, alone and in a whole-bank receive.
#include "VirtualRig.h"
#include "comms/InstrumentState.h"
#include "comms/VirtualInstrument.h"
#include "comms/ObjectStore.h"
#include "resources/FactoryBanks.h"

#include <benchmark/benchmark.h>

namespace
{
/** Factory program records, as the library holds them. */
std::vector<Bytes> factoryPrograms (int count)
{
    const auto bank = factoryBank (typeProgram);
    BankIndex index;
    index.build (typeProgram, Bytes (bank.data, bank.data + bank.size), objectTypeInfo (typeProgram)->maxId);
    std::vector<Bytes> records;
    for (int id = 1; id <= count; ++id)
        records.push_back (index.getRecord (id));
    return records;
}

/** One version kept, with every object's file already at its bound of versions (the
    steady state: read, prepend, drop the oldest, write atomically). */
void BM_KeepOneVersion (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("zk7bench-history");
    const auto records = factoryPrograms (40);
    HistoryStore store (folder);
    constexpr int OBJECTS = 40;
    for (int k = 0; k < 20; ++k)
        for (int id = 1; id <= OBJECTS; ++id)
            store.keep (typeProgram, id, records[(size_t) ((id + k) % OBJECTS)], history::Reason::received);
    int round = 0;
    for (auto _ : state)
    {
        const int id = 1 + round % OBJECTS;
        auto record = records[(size_t) (round % OBJECTS)];
        record[30] = (uint8_t) round;   // never equal to the newest
        benchmark::DoNotOptimize (store.keep (typeProgram, id, record, history::Reason::received));
        ++round;
    }
    state.counters["file_bytes"] = (double) store.fileOf (typeProgram, 1).getSize();
    folder.deleteRecursively();
}
BENCHMARK (BM_KeepOneVersion)->Unit (benchmark::kMicrosecond);

/** Every library record of 1..last made to differ from the instrument's, so each received one replaces it. */
void changeLibrary (BenchRig& rig, int last)
{
    auto& bank = rig.store().programs.bank;
    for (int id = 1; id <= last; ++id)
    {
        auto record = bank.getRecord (id);
        if (record.size() > 30)
            record[30] ^= 0x40;
        bank.replaceRecord (id, record);
    }
}

/** A receive of programs 1..range(1) in which every object changed, with the history
    off (0) or on (1); range(2) is the wire rate in bytes per second (0: none, the
    engine's own cost). */
void BM_ReceiveEveryObjectChanged (benchmark::State& state)
{
    BenchRig rig;
    const bool keep = state.range (0) != 0;
    const int last = (int) state.range (1);
    rig.store().setKeepsHistory (keep);
    if (state.range (2) > 0)
        rig.instrument->setWireRate ((int) state.range (2));
    double seconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        changeLibrary (rig, last);
        state.ResumeTiming();
        seconds = rig.receive (1, last);
    }
    state.counters["received"] = rig.store().transfer.getStoredCount();
    state.counters["elapsed_s"] = seconds;
    state.counters["kept"] = (double) rig.store().history.versionsOf (typeProgram, 1).size();
}
BENCHMARK (BM_ReceiveEveryObjectChanged)->Args ({ 0, 1136, 0 })->Args ({ 1, 1136, 0 })->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
// The whole factory bank as a player receives it: about two minutes each.
BENCHMARK (BM_ReceiveEveryObjectChanged)
    ->Args ({ 0, 1136, VirtualInstrument::USB_BYTES_PER_SECOND })
    ->Args ({ 1, 1136, VirtualInstrument::USB_BYTES_PER_SECOND })
    ->Unit (benchmark::kSecond)
    ->Iterations (1)
    ->UseRealTime();

/** A backup of a bank that has not changed: every record compared, none kept. */
void BM_ReceiveUnchangedBank (benchmark::State& state)
{
    BenchRig rig;
    const bool keep = state.range (0) != 0;
    rig.store().setKeepsHistory (keep);
    for (auto _ : state)
        benchmark::DoNotOptimize (rig.receive (1, 1136));
}
BENCHMARK (BM_ReceiveUnchangedBank)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
