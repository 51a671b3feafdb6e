#pragma once

#include "editors/EditPanel.h"
#include "widgets/Grids.h"

namespace layerstrip
{
/** x of a key on the 301-pixel mini keyboard: 28 pixels an octave. */
int keyX (int key);
/** The name a strip shows: the layer's own, or key map 1's when it has none. */
juce::String shownName (const juce::String& ownName, const juce::String& keymapName);
}

/** One layer of the program: its name, key maps, level and key range over a mini keyboard. */
class LayerStrip : public EditPanel
{
public:
    enum Index
    {
        KEYMAP1,
        KEYMAP2,
        LEVEL,
        ZONE_LOW,
        ZONE_HIGH,
        COUNT
    };
    static constexpr int WIDTH = 898, HEIGHT = 46;

    LayerStrip (InstrumentState& state, int index);

    void loadFromProgram (int channel, int layer);
    const juce::String& getShownName() const { return name; }

    /** Where the layer's name is shown; a click there asks for the name entry. */
    static juce::Rectangle<int> nameBox() { return { 66, 10, 170, 26 }; }
    /** Told of a click on the name box, with the layer's index. */
    std::function<void (int layer)> onNameClicked;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void valueChanged (ParameterControl& control) override;

    const int index;
    juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerStrip)
};

/** The program's layers: 32 strips of which the first layer-count are shown,
    and a scroll bar once more than seven are. The list is seven strips high, so
    that it ends above the page's footer. */
class LayerList : public EditPanel
{
public:
    static constexpr int STRIPS = 32, PITCH = 50, SHOWN = 7;

    explicit LayerList (InstrumentState& state);

    void loadFromProgram (int channel);
    /** Shows the first count strips and sets the scroll bar for them. */
    void setLayerCount (int count);
    int getLayerCount() const { return layerCount; }

    LayerStrip& getStrip (int i) { return *strips[juce::jlimit (0, STRIPS - 1, i)]; }
    KitScrollBar& getScrollBar() { return scrollBar; }
    /** Reports every strip control's user edits. */
    void setLayerEditRecorder (const std::function<void (ParameterControl&, int, int, int)>& recorder);
    /** Told when a strip's name box is clicked, with the layer's index. */
    void setNameClickHandler (const std::function<void (int layer)>& handler);

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void placeStrips();

    juce::OwnedArray<LayerStrip> strips;
    KitScrollBar scrollBar;
    int layerCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerList)
};
