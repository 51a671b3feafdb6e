#pragma once

#include "editors/ZonesArray.h"
#include "model/MultiObjects.h"
#include "model/ProgramObjects.h"
#include "widgets/Grids.h"
#include "widgets/Palette.h"

/** One layer of a stored program, shown and never edited: its number, name
    (key map 1's name when it has none), level and key range over a mini keyboard. */
class ButtonLayerSm : public juce::Component, public juce::ChangeBroadcaster
{
public:
    static constexpr int WIDTH = 554, HEIGHT = 32;

    ButtonLayerSm (MidiCntrState& state, int index);

    void load (const SubObjLayerClass& layer);
    const juce::String& getShownName() const { return name; }
    int getZoneLow() const { return zoneLow; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override { sendChangeMessage(); }

private:
    MidiCntrState& state;
    const int index;
    juce::String name, levelText;
    int zoneLow = 0, zoneHigh = 127;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLayerSm)
};

/** A stored program's layers as small strips; a click on one selects it and is broadcast. */
class LayerSumSm : public juce::Component, private juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int STRIPS = 32, PITCH = 40;

    explicit LayerSumSm (MidiCntrState& state);
    ~LayerSumSm() override;

    /** Shows the program's layers, none selected. */
    void load (ObjProgramEditClass& program);
    void scrollTo (int offset);
    int getLayerCount() const { return layerCount; }
    int getSelected() const { return noHighlight ? -1 : selected; }
    ButtonLayerSm& getStrip (int i) { return *strips[juce::jlimit (0, STRIPS - 1, i)]; }

    void paintOverChildren (juce::Graphics& g) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::OwnedArray<ButtonLayerSm> strips;
    int layerCount = 0, selected = 0, offset = 0;
    bool noHighlight = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerSumSm)
};

/** What the two copy dialogs share: a grid of the stored objects to copy
    from, the title naming the target, a status line, and CLOSE (CANCEL is
    built and never shown). A click on a layer or zone of the chosen source
    copies it at once into the edited object and the instrument's edit buffer. */
class CopyDialog : public juce::Component, protected juce::ChangeListener, protected stsbutListener, public juce::ChangeBroadcaster
{
public:
    enum ButtonId
    {
        CLOSE_ID = buttonid::CLOSE,
        CANCEL_ID = buttonid::CANCEL
    };

    void open (int width, int left);
    StsGrid& getGrid() { return grid; }
    const juce::Label& getStatus() const { return status; }
    juce::String getTitle() const;
    StsBut& getCloseButton() { return closeButton; }
    int getSourceId() const { return sourceId; }

    /** 13 close: the main component deletes the dialog and shows the editor again. */
    CommandQueue pending;

    void paint (juce::Graphics& g) override;

protected:
    CopyDialog (MidiCntrState& state, const BankIndex& bank, const juce::String& targetName, const juce::String& unitWord, int target,
                juce::Point<int> gridOffset, juce::Point<int> titlePosition);

    /** A grid choice: the object of that ID becomes the source. */
    virtual void chooseSource (int id) = 0;
    /** What was chosen: the source's name, and the layer or zone clicked with its name. */
    virtual juce::String statusText() = 0;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (StsBut* button, int id) override;
    void showSourceArea (juce::Component& area);

    MidiCntrState& state;
    StsGrid grid;
    juce::Label status;
    StsBut closeButton { "CLOSE", CLOSE_ID, false, 12.0f, 32 }, cancelButton { "CANCEL", CANCEL_ID, false, 12.0f, 32 };
    const juce::String targetName, unitWord;
    int target;
    const juce::Point<int> gridOffset, titlePosition;
    juce::Colour background { palette::page };
    int sourceId = -1;
    juce::String sourceName;
    bool openFlag = false, sourceAreaShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CopyDialog)
};

/** Copies a layer of any stored program into a layer of the program a channel plays. */
class Prg_Copy : public CopyDialog
{
public:
    Prg_Copy (MidiCntrState& state, int channel, int targetLayer);

    void chooseSource (int programId) override;
    void copyLayer (int sourceLayer);
    LayerSumSm& getLayers() { return layers; }
    LscrollClass& getScrollBar() { return scrollBar; }

    void paint (juce::Graphics& g) override;

private:
    juce::String statusText() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    const int channel;
    ObjProgramEditClass sourceProgram;
    LayerSumSm layers;
    LscrollClass scrollBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Prg_Copy)
};

/** Copies a zone of any stored multi into a zone of the multi being played. */
class Stp_Copy : public CopyDialog
{
public:
    Stp_Copy (MidiCntrState& state, int targetZone);

    void chooseSource (int multiId) override;
    void copyZone (int sourceZone);
    void chooseTarget (int zone);
    int getTargetZone() const { return target; }
    ZonesArray& getZones() { return zones; }
    StsBut& getZoneButton (int zone) { return *zoneButtons[juce::jlimit (0, 15, zone)]; }

private:
    juce::String statusText() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (StsBut* button, int id) override;

    ObjMultiClass sourceMulti;
    ZonesArray zones;
    juce::OwnedArray<StsBut> zoneButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stp_Copy)
};
