#pragma once

#include "browse/LibPage.h"
#include "browse/Plugin_File.h"

/** The PRESET BANK page: recall, store, rename the 64 slots and exchange them with VST files. */
class Plugin_Bank : public LibPage
{
public:
    explicit Plugin_Bank (DaduRAAudioProcessor& processor);
    Plugin_File& getList() { return file; }

private:
    void libButClicked (juce::Component* source, int id) override;
    void textMessageAnswered (int buttonId, int purpose) override;
    juce::Component& list() override { return file; }
    void showSelected();
    void slotAction (int id, int slot);
    void loadBank();
    /** False when no file was chosen or it could not be written. */
    bool saveBank();
    void loadPreset (int slot);
    void savePreset (int slot);
    int selected() { return file.getRows().getSelectedRow(); }

    Plugin_File file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};
