#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A search box that shows plainly when it has the keys: a bright frame and a
    lighter fill while typing goes into it, the quiet look otherwise. Escape
    (through its owner) or a click anywhere else hands the keys back to the key player. */
class SearchField : public juce::TextEditor
{
public:
    SearchField();
    ~SearchField() override;

    /** Whether typing goes into the field now. */
    bool hasKeys() const { return typing; }
    /** The keys go to the nearest enclosing component that takes them (the main component). */
    void handBackKeys();

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    /** Sees every click on the desktop: one outside the field ends the typing. */
    struct ClickWatcher : juce::MouseListener
    {
        explicit ClickWatcher (SearchField& f)
            : field (f)
        {}
        void mouseDown (const juce::MouseEvent& e) override;
        SearchField& field;
    };

    void showTyping (bool nowTyping);

    bool typing = false;
    ClickWatcher clickWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchField)
};
