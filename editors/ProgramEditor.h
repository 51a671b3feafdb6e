#pragma once

#include "browse/LibraryWidgets.h"
#include "editors/LayerList.h"
#include "editors/ProgramEditorBase.h"

/** The page on which a player edits the program one channel plays (every
    program but the organ ones): the name display, the common and FX panels and
    the layer list. */
class ProgramEditor : public ProgramEditorBase, private TextDialogListener
{
public:
    explicit ProgramEditor (ArrangementProcessor* processor);

    /** IMPORT LAYER's menu item k (1-based) was chosen; 0 for none. */
    void importLayerChosen (int item);
    juce::PopupMenu importLayerMenu() const;

    ProgramCommonPanel& getCommon() { return common; }
    LayerList& getLayers() { return layers; }

    /** The name entry over the page for a layer's name (its name box was clicked). */
    void openLayerNameEntry (int layer);
    /** The open name entry; nullptr when none is. */
    TextDialog* getLayerNameEntry() const { return layerNameEntry.get(); }

    void resized() override;

private:
    bool accepts (const ProgramEditBuffer& program) const override { return ! program.isOrganProgram(); }
    void showPanels (const ProgramEditBuffer& program) override;
    void programChanged (const ProgramEditBuffer& program, int status) override;
    bool panelChanged (juce::ChangeBroadcaster* source) override;
    void buttonClicked (KitButton* button, int id) override;
    /** OK or CANCEL of the name entry; the purpose is the layer's index. */
    void textMessageAnswered (int buttonId, int layer) override;
    /** Gives a layer a new name, in the instrument's edit buffer and on the page; an empty one shows its key map's. */
    void renameLayer (int layer, const juce::String& name);

    LayerList layers;
    ProgramCommonPanel common;

    std::unique_ptr<TextDialog> layerNameEntry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramEditor)
};
