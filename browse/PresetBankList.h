/*
 * Declares a component that shows the bank's record names as rows, with the rows filling its whole
 * bounds.
 */
#pragma once

#include "arrange/ArrangementBank.h"
#include "browse/LibraryWidgets.h"

/** The PRESET BANK list: the 64 slots of the bank by name. */
class PresetBankList : public juce::Component
{
public:
    explicit PresetBankList (ArrangementBank& arrangements)
        : bank (arrangements)
    {
        addAndMakeVisible (rows);
        /* The rows hold the names from construction on; later bank edits show only after another
           refresh call. */
        refresh();
    }
    void refresh();
    ArrangementRows& getRows() { return rows; }
    void resized() override { rows.setBounds (getLocalBounds()); }

private:
    ArrangementBank& bank;
    ArrangementRows rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBankList)
};
