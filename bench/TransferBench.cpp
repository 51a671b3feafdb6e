// The protocol codec and the transfer engine against the virtual instrument.
#include "VirtualRig.h"
#include "comms/InstrumentState.h"
#include "comms/ObjectSender.h"
#include "app/TransferPanel.h"
#include "comms/VirtualInstrument.h"
#include "comms/ObjectStore.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_Pack (benchmark::State& state)
{
    Bytes data ((size_t) state.range (0));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (uint8_t) (i * 31);
    for (auto _ : state)
        benchmark::DoNotOptimize (protocol::pack (data));
    state.SetBytesProcessed (state.iterations() * state.range (0));
}
BENCHMARK (BM_Pack)->Arg (4096)->Arg (1 << 20);

void BM_Unpack (benchmark::State& state)
{
    Bytes data ((size_t) state.range (0));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (uint8_t) (i * 31);
    const auto packed = protocol::pack (data);
    for (auto _ : state)
        benchmark::DoNotOptimize (protocol::unpack (packed));
    state.SetBytesProcessed (state.iterations() * state.range (0));
}
BENCHMARK (BM_Unpack)->Arg (4096)->Arg (1 << 20);

/** The engine's own cost: the whole factory program bank with no wire limit. */
void BM_ReceiveProgramBank (benchmark::State& state)
{
    BenchRig rig;
    for (auto _ : state)
    {
        rig.receive (1, 1136);
        benchmark::DoNotOptimize (rig.transfer().getStoredCount());
    }
    state.counters["objects/s"] = benchmark::Counter ((double) state.iterations() * 1136, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ReceiveProgramBank)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();

/** At a USB-MIDI rate: how much longer than the bare wire time the transfer takes. */
void BM_ReceiveAtUsbRate (benchmark::State& state)
{
    BenchRig rig;
    rig.instrument->setWireRate (VirtualInstrument::USB_BYTES_PER_SECOND);
    double overhead = 0, overSimulated = 0;
    for (auto _ : state)
    {
        const auto sentBefore = rig.instrument->getBytesSent();
        const auto sleptBefore = rig.instrument->getWireSeconds();
        const double seconds = rig.receive (1, 30);
        const double wireSeconds = (double) (rig.instrument->getBytesSent() - sentBefore) / VirtualInstrument::USB_BYTES_PER_SECOND;
        overhead = (seconds - wireSeconds) / wireSeconds * 100.0;
        overSimulated = (seconds - (rig.instrument->getWireSeconds() - sleptBefore)) / wireSeconds * 100.0;
    }
    state.counters["overhead_%"] = overhead;
    state.counters["over_simulated_%"] = overSimulated;
}
BENCHMARK (BM_ReceiveAtUsbRate)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();

/** Programs 1..200 over a 5-pin cable (3125 bytes a second) behind an interface that adds
    5 ms to every reply: clean (argument 0), with 2 % of replies lost and 1 % damaged (1), and
    the same read twice over (2). Every object must arrive; a clean cable must need no request
    twice, and the time stays near the bytes on the wire divided by the rate. Damage inside the
    7-bit range is only caught by the second read: "differing" counts what got through. */
void BM_ReceiveOverAFivePinCable (benchmark::State& state)
{
    BenchRig rig;
    rig.instrument->setWireRate (VirtualInstrument::DIN_BYTES_PER_SECOND);
    rig.instrument->setLatency (5);
    std::string error;
    if (state.range (0) != 0)
        rig.instrument->setFaults (*WireFaults::parse ("drop 2%, corrupt 1% seed 9", error));
    rig.transfer().setVerify (state.range (0) == 2);
    double seconds = 0, wireSeconds = 0;
    for (auto _ : state)
    {
        const auto sentBefore = rig.instrument->getBytesSent();
        seconds = rig.receive (1, 200);
        wireSeconds = (double) (rig.instrument->getBytesSent() - sentBefore) / VirtualInstrument::DIN_BYTES_PER_SECOND;
    }
    const auto& transfer = rig.transfer();
    int differing = 0;
    for (int id = 1; id <= 200; ++id)
        differing += rig.store().programs.bank.getRecord (id) != rig.instrument->getRecord (typeProgram, id) ? 1 : 0;
    state.counters["stored"] = transfer.getStoredCount();
    state.counters["empty"] = (double) transfer.getEmptyIds (typeProgram).size();
    state.counters["not_received"] = (double) transfer.getSkippedIds (typeProgram).size();
    state.counters["differing"] = differing;
    state.counters["asked_again"] = transfer.getRetryCount();
    state.counters["damaged"] = transfer.getDamagedCount();
    state.counters["wire_s"] = wireSeconds;
    state.counters["elapsed_s"] = seconds;
    state.counters["overhead_%"] = (seconds - wireSeconds) / wireSeconds * 100.0;
}
BENCHMARK (BM_ReceiveOverAFivePinCable)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kSecond)->Iterations (1)->UseRealTime();

/** Paints the transfer panel at a display's rate while a run goes on, as the screen would. */
struct PanelPainter : private juce::Timer
{
    explicit PanelPainter (TransferPanel& p)
        : panel (p)
    {
        startTimerHz (60);
    }
    ~PanelPainter() override { stopTimer(); }
    void timerCallback() override
    {
        benchmark::DoNotOptimize (panel.createComponentSnapshot (panel.getLocalBounds()));
        ++frames;
    }
    TransferPanel& panel;
    int frames = 0;
};

/** The whole factory program bank through the dialog's panel at a USB-MIDI rate, against the
    bare wire time of the instrument's replies. Argument: the last ID (1141 is the whole bank). */
void BM_ReceiveBankThroughPanelAtUsbRate (benchmark::State& state)
{
    BenchRig rig;
    rig.instrument->setWireRate (VirtualInstrument::USB_BYTES_PER_SECOND);
    rig.midi.setTransferRouting (true);
    TransferPanel panel (rig.midi);
    panel.setSize (1016, 676);
    panel.prepare (typeProgram, TransferPanel::RECEIVE);
    double seconds = 0, wireSeconds = 0, sleptSeconds = 0;
    int frames = 0;
    for (auto _ : state)
    {
        panel.getFromField().setText ("1");
        panel.getToField().setText (juce::String (state.range (0)));
        PanelPainter painter (panel);
        const auto sentBefore = rig.instrument->getBytesSent();
        const auto sleptBefore = rig.instrument->getWireSeconds();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        panel.start();
        while (panel.isRunning())
            juce::dispatchNextMessageOnSystemQueue (false);
        seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        wireSeconds = (double) (rig.instrument->getBytesSent() - sentBefore) / VirtualInstrument::USB_BYTES_PER_SECOND;
        sleptSeconds = rig.instrument->getWireSeconds() - sleptBefore;
        frames = painter.frames;
    }
    // The nominal wire time (bytes / rate) and the one the simulated wire really took.
    state.counters["wire_s"] = wireSeconds;
    state.counters["simulated_wire_s"] = sleptSeconds;
    state.counters["elapsed_s"] = seconds;
    state.counters["overhead_%"] = (seconds - wireSeconds) / wireSeconds * 100.0;
    state.counters["over_simulated_%"] = (seconds - sleptSeconds) / sleptSeconds * 100.0;
    state.counters["frames"] = frames;
}
BENCHMARK (BM_ReceiveBankThroughPanelAtUsbRate)->Arg (1141)->Unit (benchmark::kSecond)->Iterations (1)->UseRealTime();

/** A verified transmit of 100 user programs at a USB-MIDI rate: the elapsed time against the
    replies' wire time (the read-back) and the pauses the sender keeps between objects. */
void BM_VerifiedTransmitAtUsbRate (benchmark::State& state)
{
    BenchRig rig;
    auto& store = rig.store();
    for (int k = 0; k < 100; ++k)
        store.programs.bank.replaceRecord (objectid::FIRST_USER + k, store.programs.bank.getRecord (1 + k));
    rig.instrument->setWireRate (VirtualInstrument::USB_BYTES_PER_SECOND);
    ObjectSender sender (rig.midi);
    double seconds = 0, wireSeconds = 0, pauses = 0;
    int verified = 0;
    for (auto _ : state)
    {
        const auto sentBefore = rig.instrument->getBytesSent();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        sender.start (typeProgram, objectid::FIRST_USER, objectid::FIRST_USER + 99, 0);
        while (sender.isBusy())
            juce::dispatchNextMessageOnSystemQueue (false);
        seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        wireSeconds = (double) (rig.instrument->getBytesSent() - sentBefore) / VirtualInstrument::USB_BYTES_PER_SECOND;
        pauses = (99 * sender.objectPauseMs + sender.settleMs) / 1000.0;
        verified = sender.getVerifiedCount();
    }
    state.counters["verified"] = verified;
    state.counters["wire_s"] = wireSeconds;
    state.counters["pauses_s"] = pauses;
    state.counters["elapsed_s"] = seconds;
    state.counters["overhead_%"] = (seconds - wireSeconds - pauses) / wireSeconds * 100.0;
}
BENCHMARK (BM_VerifiedTransmitAtUsbRate)->Unit (benchmark::kSecond)->Iterations (1)->UseRealTime();
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
