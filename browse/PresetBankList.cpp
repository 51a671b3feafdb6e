/*
 * Rebuilds the row names from the bank, one per arrangement slot.
 */
#include "browse/PresetBankList.h"

void PresetBankList::refresh()
{
    juce::StringArray names;
    for (int i = 0; i < ARRANGEMENT_COUNT; ++i)
        names.add (bank.getRecordName (i));
    rows.setNames (names);
}
