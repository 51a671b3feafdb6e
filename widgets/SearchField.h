#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A search box that shows plainly when it has the keys: a bright frame and a
    lighter fill while typing goes into it, the quiet look otherwise. Escape
    (through its owner) hands the keys back to the key player. */
class SearchField : public juce::TextEditor
{
public:
    SearchField();

    /** Whether typing goes into the field now. */
    bool hasKeys() const { return typing; }
    /** The keys go to the nearest enclosing component that takes them (the main component). */
    void handBackKeys();

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    void showTyping (bool nowTyping);

    bool typing = false;
};
