// The copy dialog opened and a 32-layer source program loaded into it. The
// multi editor: switching to each page (the old page deleted, the new one
// built, loaded for the zone and painted once), the mix page of a
// sixteen-zone multi built, loaded and painted, and a sixteen-zone multi
// asked for again from the virtual instrument with no wire limit until its
// last zone has arrived in the multi object.
#include "library/LibraryFiles.h"
#include "comms/VirtualInstrument.h"
#include "arrange/ArrangementProcessor.h"
#include "comms/ObjectStore.h"
#include "editors/CopyDialogs.h"
#include "editors/MultiEditor.h"
#include "model/ProgramRecord.h"

#include "bench/BenchMain.h"

namespace
{
/** An arrangement state on the virtual instrument whose current multi has sixteen zones. */
struct Rig : private juce::ChangeListener
{
    Rig()
    {
        auto driver = std::make_unique<MidiDriverWithVirtualInstrument> (nullptr);
        processor = std::make_unique<ArrangementProcessor> (std::move (driver), std::make_unique<ObjectStore> (library::folder()));
        midi().getPorts()->selectInput (1);
        midi().getPorts()->selectOutput (1);
        store().multiEdit.addChangeListener (this);
        midi().setMulti (1, true);
        for (int zone = 4; zone < 16; ++zone)
            midi().sendZoneCommand (protocol::ZONE_DUPLICATE, 0);
        reload();
    }

    ~Rig() override { store().multiEdit.removeChangeListener (this); }

    InstrumentState& midi() { return processor->getMidi(); }
    ObjectStore& store() { return midi().getStore(); }

    /** Asks for the whole multi and waits until its last zone is in the multi object. */
    void reload()
    {
        arrived = -1;
        store().requestMultiBlock (0, 0);
        store().requestMultiBlock (1, 0);
        for (int zone = 0; zone < 16; ++zone)
            store().requestMultiBlock (2, zone);
        while (arrived != 15)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { arrived = store().multiEdit.changeStatus; }

    std::unique_ptr<ArrangementProcessor> processor;
    int arrived = -1;
};

/** From the zone page to another page (its argument) and its first paint; the way back is not timed. */
void BM_SwitchPage (benchmark::State& state)
{
    Rig rig;
    MultiEditor editor (rig.midi());
    editor.open ({ 0, 0, 992, 684 });
    juce::Image canvas (juce::Image::ARGB, 992, 684, true);
    const int target = (int) state.range (0);
    for (auto _ : state)
    {
        editor.showEditorPage (3, target);
        juce::Graphics g (canvas);
        editor.getPage()->paintEntireComponent (g, false);
        state.PauseTiming();
        editor.showEditorPage (3, target == MultiPage::ZONE ? MultiPage::MIX : MultiPage::ZONE);
        state.ResumeTiming();
    }
}
BENCHMARK (BM_SwitchPage)
    ->Unit (benchmark::kMillisecond)
    ->ArgName ("page")
    ->Arg (0)
    ->Arg (15)
    ->Arg (1)
    ->Arg (6)
    ->Arg (2)
    ->Arg (8)
    ->Arg (13)
    ->Arg (14)
    ->Arg (4)
    ->Arg (3)
    ->Arg (17)
    ->Arg (12)
    ->Arg (5)
    ->Arg (9);

void BM_OpenCopyDialogWith32Layers (benchmark::State& state)
{
    Rig rig;
    // A stored program of 32 layers to copy from.
    auto& programs = rig.store().programs.bank;
    const auto factory = programs.getRecord (1);
    Bytes record = bytes::slice (factory, 0, program::LAYERS_START);
    for (int k = 0; k < program::MAX_LAYERS; ++k)
    {
        const auto layer = bytes::slice (factory, program::layerOffset (0), program::LAYER_SIZE);
        record.insert (record.end(), layer.begin(), layer.end());
    }
    record[program::LAYER_COUNT] = program::MAX_LAYERS;
    programs.replaceRecord (4600, record);
    juce::Image canvas (juce::Image::ARGB, 992, 684, true);
    for (auto _ : state)
    {
        ProgramCopyDialog dialog (rig.midi(), 0, 0);
        dialog.setBounds (0, 0, 992, 684);
        dialog.open (992, 0);
        dialog.chooseSource (4600);
        juce::Graphics g (canvas);
        dialog.paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_OpenCopyDialogWith32Layers)->Unit (benchmark::kMillisecond);

void BM_MixPageSixteenZones (benchmark::State& state)
{
    Rig rig;
    juce::Image canvas (juce::Image::ARGB, 874, 466, true);
    int columns = 0;
    for (auto _ : state)
    {
        MultiMixPage mix (rig.midi());
        mix.setBounds (0, 0, 874, 466);
        mix.showZone (0);
        juce::Graphics g (canvas);
        mix.paintEntireComponent (g, false);
        columns = mix.getShownColumns();
    }
    state.counters["columns"] = columns;
}
BENCHMARK (BM_MixPageSixteenZones)->Unit (benchmark::kMillisecond);

void BM_ReloadSixteenZoneMulti (benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.reload();
    state.counters["zones"] = rig.store().multiEdit.getEditedZoneCount();
}
BENCHMARK (BM_ReloadSixteenZoneMulti)->Unit (benchmark::kMillisecond);
}

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
