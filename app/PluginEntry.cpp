// The editor as a plug-in (LV2, VST3): the arrangement state is the plug-in's
// processor, its programs the 64 arrangements, its state the arrangement bank
// block, and its editor the same main component as in the standalone program.
#include "app/MainComponent.h"
#include "library/LibraryFiles.h"
#include "comms/VirtualInstrument.h"
#include "comms/ObjectStore.h"

namespace
{
/** One value slot as a host parameter ("slot<n>", named by the slot's label): the slot's value
    scaled to 0..1 and as its display shows it. The host reads it; the instrument, not the host,
    changes it. */
class SlotParameter : public juce::AudioProcessorParameterWithID
{
public:
    SlotParameter (ArrangementProcessor& p, int s)
        : juce::AudioProcessorParameterWithID (juce::ParameterID { "slot" + juce::String (s), 1 }, juce::String (p.getMidi().getSlots().label (s, true))),
          processor (p),
          slot (s)
    {}

    float getValue() const override { return processor.getParameterValue (slot); }
    void setValue (float) override {}
    float getDefaultValue() const override { return 0.0f; }
    juce::String getText (float, int) const override { return processor.getParameterValueText (slot); }
    float getValueForText (const juce::String&) const override { return getValue(); }
    bool isAutomatable() const override { return false; }

private:
    ArrangementProcessor& processor;
    const int slot;
};

class ZK7Plugin : public ArrangementProcessor
{
public:
    ZK7Plugin()
        : ArrangementProcessor (std::make_unique<MidiDriverWithVirtualInstrument> (createSystemMidiDriver(),
                                                                                   library::folder().getChildFile (VirtualInstrument::MEMORY_FOLDER)),
                                std::make_unique<ObjectStore> (library::folder()))
    {
        for (int slot = 0; slot < getMidi().getSlots().size(); ++slot)
            addParameter (new SlotParameter (*this, slot));
    }

    juce::AudioProcessorEditor* createEditor() override { return new MainComponent (this); }
    bool hasEditor() const override { return true; }
};
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZK7Plugin();
}
