#pragma once

#include "arrange/PlugBank.h"
#include "browse/LibWidgets.h"

/** The PRESET BANK list: the 64 slots of the bank by name. */
class Plugin_File : public juce::Component
{
public:
    explicit Plugin_File (PlugBank& arrangements)
        : bank (arrangements)
    {
        addAndMakeVisible (rows);
        refresh();
    }
    void refresh();
    ArrangementRows& getRows() { return rows; }
    void resized() override { rows.setBounds (getLocalBounds()); }

private:
    PlugBank& bank;
    ArrangementRows rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_File)
};
