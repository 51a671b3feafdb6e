#pragma once

#include "editors/ZoneOverview.h"
#include "model/MultiObjects.h"
#include "model/ProgramObjects.h"
#include "widgets/Grids.h"
#include "widgets/Palette.h"

/** One layer of a stored program, shown and never edited: its number, name
    (key map 1's name when it has none), level and key range over a mini keyboard. */
class StoredLayerStrip : public juce::Component, public juce::ChangeBroadcaster
{
public:
    static constexpr int WIDTH = 554, HEIGHT = 32;

    StoredLayerStrip (InstrumentState& state, int index);

    void load (const ProgramLayer& layer);
    const juce::String& getShownName() const { return name; }
    int getZoneLow() const { return zoneLow; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override { sendChangeMessage(); }

private:
    InstrumentState& state;
    const int index;
    juce::String name, levelText;
    int zoneLow = 0, zoneHigh = 127;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StoredLayerStrip)
};

/** A stored program's layers as small strips; a click on one selects it and is broadcast. */
class StoredLayerList : public juce::Component, private juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int STRIPS = 32, PITCH = 40;

    explicit StoredLayerList (InstrumentState& state);
    ~StoredLayerList() override;

    /** Shows the program's layers, none selected. */
    void load (ProgramEditBuffer& program);
    void scrollTo (int offset);
    int getLayerCount() const { return layerCount; }
    int getSelected() const { return noHighlight ? -1 : selected; }
    StoredLayerStrip& getStrip (int i) { return *strips[juce::jlimit (0, STRIPS - 1, i)]; }

    void paintOverChildren (juce::Graphics& g) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::OwnedArray<StoredLayerStrip> strips;
    int layerCount = 0, selected = 0, offset = 0;
    bool noHighlight = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StoredLayerList)
};

/** What the two copy dialogs share: a grid of the stored objects to copy
    from, the title naming the target, a status line, and CLOSE (CANCEL is
    built and never shown). A click on a layer or zone of the chosen source
    copies it at once into the edited object and the instrument's edit buffer. */
class CopyDialog : public juce::Component, protected juce::ChangeListener, protected KitButtonListener, public juce::ChangeBroadcaster
{
public:
    enum ButtonId
    {
        CLOSE_ID = buttonid::CLOSE,
        CANCEL_ID = buttonid::CANCEL
    };

    void open (int width, int left);
    BankGrid& getGrid() { return grid; }
    const juce::Label& getStatus() const { return status; }
    juce::String getTitle() const;
    KitButton& getCloseButton() { return closeButton; }
    int getSourceId() const { return sourceId; }

    /** 13 close: the main component deletes the dialog and shows the editor again. */
    CommandQueue pending;

    void paint (juce::Graphics& g) override;

protected:
    CopyDialog (InstrumentState& state, const BankIndex& bank, const juce::String& targetName, const juce::String& unitWord, int target,
                juce::Point<int> gridOffset, juce::Point<int> titlePosition);

    /** A grid choice: the object of that ID becomes the source. */
    virtual void chooseSource (int id) = 0;
    /** What was chosen: the source's name, and the layer or zone clicked with its name. */
    virtual juce::String statusText() = 0;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (KitButton* button, int id) override;
    void showSourceArea (juce::Component& area);

    InstrumentState& state;
    BankGrid grid;
    juce::Label status;
    KitButton closeButton { "CLOSE", CLOSE_ID, false, 12.0f, 32 }, cancelButton { "CANCEL", CANCEL_ID, false, 12.0f, 32 };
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
class ProgramCopyDialog : public CopyDialog
{
public:
    ProgramCopyDialog (InstrumentState& state, int channel, int targetLayer);

    void chooseSource (int programId) override;
    void copyLayer (int sourceLayer);
    StoredLayerList& getLayers() { return layers; }
    KitScrollBar& getScrollBar() { return scrollBar; }

    void paint (juce::Graphics& g) override;

private:
    juce::String statusText() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    const int channel;
    ProgramEditBuffer sourceProgram;
    StoredLayerList layers;
    KitScrollBar scrollBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramCopyDialog)
};

/** Copies a zone of any stored multi into a zone of the multi being played. */
class MultiCopyDialog : public CopyDialog
{
public:
    MultiCopyDialog (InstrumentState& state, int targetZone);

    void chooseSource (int multiId) override;
    void copyZone (int sourceZone);
    void chooseTarget (int zone);
    int getTargetZone() const { return target; }
    ZoneOverview& getZones() { return zones; }
    KitButton& getZoneButton (int zone) { return *zoneButtons[juce::jlimit (0, 15, zone)]; }

private:
    juce::String statusText() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (KitButton* button, int id) override;

    MultiEditBuffer sourceMulti;
    ZoneOverview zones;
    juce::OwnedArray<KitButton> zoneButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiCopyDialog)
};
