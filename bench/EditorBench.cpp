// The program editor: loading a channel with 32 layers, painting the whole
// page, and one knob-drag step from the mouse to the MIDI output port. The
// arpeggiator panel loaded with 48 steps and painted; one drawbar-drag step
// of the organ editor from the mouse to the controller at the port. The
// virtual parameter table of the largest factory program built and painted.
#include "library/LibraryFiles.h"
#include "comms/VirtualInstrument.h"
#include "comms/ObjectStore.h"
#include "editors/ProgramEditor.h"
#include "editors/OrganEditor.h"
#include "editors/VirtualParamPage.h"

#include "bench/BenchMain.h"

namespace
{
/** An arrangement state on the virtual instrument, channel 1 holding a 32-layer program. */
struct Rig
{
    Rig()
    {
        auto driver = std::make_unique<MidiDriverWithVirtualInstrument> (nullptr);
        processor = std::make_unique<ArrangementProcessor> (std::move (driver), std::make_unique<ObjectStore> (library::folder()));
        auto& midi = processor->getMidi();
        midi.getPorts()->selectInput (1);
        midi.getPorts()->selectOutput (1);
        auto& store = midi.getStore();
        const auto factory = store.programs.bank.getRecord (1);
        Bytes record = bytes::slice (factory, 0, program::LAYERS_START);
        for (int k = 0; k < program::MAX_LAYERS; ++k)
        {
            const auto layer = bytes::slice (factory, program::layerOffset (0), program::LAYER_SIZE);
            record.insert (record.end(), layer.begin(), layer.end());
        }
        record[program::LAYER_COUNT] = program::MAX_LAYERS;
        store.programEdits[0]->loadRecord (record);
        editor = std::make_unique<ProgramEditor> (processor.get());
        editor->openForChannel (0, { 0, 0, 1000, 700 });
    }

    std::unique_ptr<ArrangementProcessor> processor;
    std::unique_ptr<ProgramEditor> editor;
};

juce::MouseEvent dragEvent (juce::Component& c, float y)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 30.0f, y }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &c, &c, juce::Time::getCurrentTime(), { 30.0f, 40.0f }, juce::Time::getCurrentTime(), 1, false);
}

void BM_LoadChannel32Layers (benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.editor->loadChannel (0);
    state.counters["layers"] = rig.editor->getLayers().getLayerCount();
}
BENCHMARK (BM_LoadChannel32Layers)->Unit (benchmark::kMicrosecond);

void BM_PaintEditorPage (benchmark::State& state)
{
    Rig rig;
    juce::Image canvas (juce::Image::ARGB, 1000, 700, true);
    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        rig.editor->paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_PaintEditorPage)->Unit (benchmark::kMillisecond);

/** One drag step of Out Gain: the control's value, the mirror and the parameter run handed to the port. */
void BM_KnobDragToPort (benchmark::State& state)
{
    Rig rig;
    auto& knob = *rig.editor->getCommon().getControl (ProgramCommonPanel::OUT_GAIN);
    knob.mouseDown (dragEvent (knob, 40.0f));
    float y = 40.0f, step = -1.0f;
    for (auto _ : state)
    {
        if (y <= -60.0f || y >= 140.0f)
            step = -step;   // back and forth over the whole range, so every step changes the value
        knob.mouseDrag (dragEvent (knob, y += step));
    }
    knob.mouseUp (dragEvent (knob, y));
}
BENCHMARK (BM_KnobDragToPort)->Unit (benchmark::kMicrosecond);

/** Loading a 48-step sequence into the arpeggiator panel and painting the panel with it. */
void BM_LoadAndPaintArp48Steps (benchmark::State& state)
{
    Rig rig;
    ArpPanel panel (rig.processor->getMidi(), { InstrumentState::ARP_PROGRAM, 0 });
    panel.setSize (964, 622);
    auto data = arp::withSteps (Bytes (52, 0), arp::MAX_STEPS);
    arp::applyParameter (data, arp::MODE, 0, 1);
    for (int step = 0; step < arp::MAX_STEPS; ++step)
        arp::applyParameter (data, arp::NOTE_LANE, step, step % 25 - 12);
    juce::Image canvas (juce::Image::ARGB, 964, 622, true);
    for (auto _ : state)
    {
        panel.load (data);
        juce::Graphics g (canvas);
        panel.paintEntireComponent (g, false);
    }
    state.counters["steps"] = panel.getSequencer().getSteps();
}
BENCHMARK (BM_LoadAndPaintArp48Steps)->Unit (benchmark::kMillisecond);

/** One drag step of the 8' drawbar: the drawbar, the controller slot and the controller handed to the port. */
void BM_DrawbarDragToPort (benchmark::State& state)
{
    Rig rig;
    rig.processor->getMidi().setChannelProgram (0, 119, false);
    OrganEditor organ (rig.processor.get());
    organ.openForChannel (0, { 0, 0, 984, 682 });
    auto& drawbar = organ.getDrawbars().getDrawbar (2);
    drawbar.mouseDown (dragEvent (drawbar, 40.0f));
    float y = 40.0f, step = 1.0f;
    for (auto _ : state)
    {
        if (y <= 24.0f || y >= 178.0f)
            step = -step;   // in and out over the whole travel, so every step changes the value
        drawbar.mouseDrag (dragEvent (drawbar, y += step));
    }
    drawbar.mouseUp (dragEvent (drawbar, y));
}
BENCHMARK (BM_DrawbarDragToPort)->Unit (benchmark::kMicrosecond);

/** The factory program with the longest controller lists. */
int largestTableProgram (ObjectStore& store)
{
    int best = 1;
    size_t bestSize = 0;
    for (const int id : store.programs.bank.listIds (BankIndex::LIST_EXISTING, 0))
    {
        const auto size = store.programs.getControllerNames (id).size() + store.programs.getControllerAssignments (id).size();
        if (size > bestSize)
            std::tie (best, bestSize) = std::pair { id, size };
    }
    return best;
}

/** The program chosen on a channel (its record, its table from its lists and its chains'), then the table's page painted. */
void BM_VirtualParameterTableOfLargestProgram (benchmark::State& state)
{
    Rig rig;
    auto& store = rig.processor->getMidi().getStore();
    const int id = largestTableProgram (store);
    VirtualParamPage page (rig.processor->getMidi());
    page.open (0, { 0, 0, 992, 684 });
    juce::Image canvas (juce::Image::ARGB, 992, 684, true);
    for (auto _ : state)
    {
        store.loadChannelProgram (0, id);
        juce::Graphics g (canvas);
        page.paintEntireComponent (g, false);
    }
    const auto& model = store.programEdits[0]->getControllerModel();
    state.counters["rows"] = model.getRowCount();
    state.counters["names"] = model.getNames (VirtualParamModel::PROGRAM_NAMES).count + model.getNames (1).count + model.getNames (2).count
                              + model.getNames (3).count;
}
BENCHMARK (BM_VirtualParameterTableOfLargestProgram)->Unit (benchmark::kMillisecond);
}

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
