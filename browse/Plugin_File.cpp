/*
 * Rebuilds the list's row names from the bank, one per arrangement slot.
 */
#include "browse/Plugin_File.h"

void Plugin_File::refresh()
{
    juce::StringArray names;
    for (int i = 0; i < ARRANGEMENT_COUNT; ++i)
        names.add (bank.getRecordName (i));
    rows.setNames (names);
}
