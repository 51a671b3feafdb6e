#pragma once

#include "arrange/DaduRAAudioProcessor.h"
#include "editors/EditHistory.h"
#include "editors/LayerList.h"
#include "editors/ProgramPanels.h"
#include "widgets/Displays.h"

/** The page on which a player edits the program one channel plays: the name
    display, the common and FX panels and the layer list. Every change goes
    to the instrument at once; what the page shows comes from the channel's
    program object, which the instrument's replies keep current. The buttons
    only queue command words for the main component. Edits can be taken back
    and made again (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y, or the UNDO / REDO buttons). */
class ProgramEdit : public juce::Component,
                    private stsbutListener,
                    private juce::ChangeListener,
                    public juce::ChangeBroadcaster
{
public:
    enum ButtonId { CLOSE_ID = 1111, INFO_ID = 78, WRITE_ID = 969, IMPORT_LAYER_ID = 968, SECOND_COPY_ID = 970,
                    ARP_ID = 971, UNDO_ID = 9001, REDO_ID = 9002 };

    explicit ProgramEdit (DaduRAAudioProcessor* processor);
    ~ProgramEdit() override;

    /** Opens the page for a channel; an organ program is not edited here (returns false). */
    bool openForChannel (int channel, juce::Rectangle<int> bounds);
    void closeEditor();
    /** Shows the channel (when it is the one edited) and asks the instrument for its edit buffer. */
    void loadChannel (int channel);

    bool isOpen() const { return open; }
    int getChannel() const { return channel; }
    void postCommand (int code, int arg);
    CommandQueue pending;
    /** The control whose selector request went up last. */
    VlmCont* getCurrentControl() const { return currentControl; }

    /** IMPORT LAYER's menu item k (1-based) was chosen; 0 for none. */
    void importLayerChosen (int item);
    juce::PopupMenu importLayerMenu() const;

    void undo();
    void redo();
    bool canUndo();
    bool canRedo();
    /** Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; false for every other key. */
    bool handleUndoKey (const juce::KeyPress& key);

    ProgComm_CommonCont& getCommon() { return common; }
    ProgComm_FXCont& getFx() { return fx; }
    LayerSumCont& getLayers() { return layers; }
    LCD_Comp& getNameDisplay() { return nameDisplay; }
    StsBut* getButton (int id) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (StsBut* button, int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** Everything the page shows, from the program object; nothing is asked of the instrument. */
    void showChannel();
    void forward (EditPanel& panel);
    void recordEdit (VlmCont& control, int oldValue, int newValue, int gesture);
    void replay (const std::optional<EditHistory::Step>& step, bool back);
    void updateUndoButtons();
    int currentProgram() const;

    DaduRAAudioProcessor& processor;
    MidiCntrState& midi;
    int channel = 0;
    bool open = false;
    juce::Rectangle<int> savedBounds;

    LayerSumCont layers;
    ProgComm_FXCont fx;
    ProgComm_CommonCont common;
    LCD_Comp nameDisplay { 0, 212, 103 };
    juce::OwnedArray<StsBut> buttons;
    VlmCont* currentControl = nullptr;

    EditHistory history;
    bool replaying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramEdit)
};

/** The small page the FX chain selector's EDIT opens: the chain's name and CLOSE. */
class FxEditClass : public juce::Component,
                    private stsbutListener,
                    public juce::ChangeBroadcaster
{
public:
    explicit FxEditClass (MidiCntrState& state);

    void openFor (int slot, int channel, int chain, juce::Rectangle<int> bounds);
    void closePage();
    bool isOpen() const { return open; }
    int getSlot() const { return slot; }
    int getChannel() const { return channel; }
    int getChain() const { return chain; }

    CommandQueue pending;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (StsBut* button, int id) override;

    MidiCntrState& midi;
    int slot = 0, channel = 0, chain = 0;
    bool open = false;
    LCD_Comp nameDisplay { 0, 212, 103 };
    StsBut closeButton { "CLOSE", 1111, false, 12.0f, 32 };
};
