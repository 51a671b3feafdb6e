#pragma once

#include "browse/LibraryManagerPage.h"
#include "browse/PresetBankList.h"

/** The PRESET BANK page: recall, store, rename the 64 slots and exchange them with VST files. */
class PresetBankPage : public LibraryManagerPage
{
public:
    explicit PresetBankPage (ArrangementProcessor& processor);
    PresetBankList& getList() { return file; }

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

    PresetBankList file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBankPage)
};
