// The program editor: loading a channel with 32 layers, painting the whole
// page, and one knob-drag step from the mouse to the MIDI output port.
#include "comms/LibraryFiles.h"
#include "comms/VirtualInstrument.h"
#include "comms/ZK5Class.h"
#include "editors/ProgramEdit.h"

#include "bench/BenchMain.h"

namespace
{
/** An arrangement state on the virtual instrument, channel 1 holding a 32-layer program. */
struct Rig
{
    Rig()
    {
        auto driver = std::make_unique<MidiDriverWithVirtualInstrument> (nullptr);
        processor = std::make_unique<DaduRAAudioProcessor> (std::move (driver), std::make_unique<ZK5Class> (library::folder()));
        auto& midi = processor->getMidi();
        midi.getPorts()->selectInput (1);
        midi.getPorts()->selectOutput (1);
        auto& store = dynamic_cast<ZK5Class&> (*midi.getObjectStore());
        const auto factory = store.programs.bank.getRecord (1);
        Bytes record = bytes::slice (factory, 0, program::LAYERS_START);
        for (int k = 0; k < program::MAX_LAYERS; ++k)
        {
            const auto layer = bytes::slice (factory, program::layerOffset (0), program::LAYER_SIZE);
            record.insert (record.end(), layer.begin(), layer.end());
        }
        record[program::LAYER_COUNT] = program::MAX_LAYERS;
        store.programEdits[0]->loadRecord (record);
        editor = std::make_unique<ProgramEdit> (processor.get());
        editor->openForChannel (0, { 0, 0, 1000, 700 });
    }

    std::unique_ptr<DaduRAAudioProcessor> processor;
    std::unique_ptr<ProgramEdit> editor;
};

juce::MouseEvent dragEvent (juce::Component& c, float y)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 30.0f, y }, juce::ModifierKeys::leftButtonModifier,
                             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), { 30.0f, 40.0f },
                             juce::Time::getCurrentTime(), 1, false);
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
    auto& knob = *rig.editor->getCommon().getControl (ProgComm_CommonCont::OUT_GAIN);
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
}

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
