#pragma once

#include "browse/LibWidgets.h"
#include "editors/LayerList.h"
#include "editors/ProgramPage.h"

/** The page on which a player edits the program one channel plays (every
    program but the organ ones): the name display, the common and FX panels and
    the layer list. */
class ProgramEdit : public ProgramPage, private textmsgListener
{
public:
    explicit ProgramEdit (DaduRAAudioProcessor* processor);

    /** IMPORT LAYER's menu item k (1-based) was chosen; 0 for none. */
    void importLayerChosen (int item);
    juce::PopupMenu importLayerMenu() const;

    ProgComm_CommonCont& getCommon() { return common; }
    LayerSumCont& getLayers() { return layers; }

    /** The name entry over the page for a layer's name (its name box was clicked). */
    void openLayerNameEntry (int layer);
    /** The open name entry; nullptr when none is. */
    TextInputCont* getLayerNameEntry() const { return layerNameEntry.get(); }

    void resized() override;

private:
    bool accepts (const ObjProgramEditClass& program) const override { return ! program.isOrganProgram(); }
    void showPanels (const ObjProgramEditClass& program) override;
    void programChanged (const ObjProgramEditClass& program, int status) override;
    bool panelChanged (juce::ChangeBroadcaster* source) override;
    void buttonClicked (StsBut* button, int id) override;
    /** OK or CANCEL of the name entry; the purpose is the layer's index. */
    void textMessageAnswered (int buttonId, int layer) override;
    /** Gives a layer a new name, in the instrument's edit buffer and on the page; an empty one shows its key map's. */
    void renameLayer (int layer, const juce::String& name);

    LayerSumCont layers;
    ProgComm_CommonCont common;

    std::unique_ptr<TextInputCont> layerNameEntry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramEdit)
};
