#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A side panel of the main window. */
class SidePanel : public juce::Component
{
public:
    explicit SidePanel (bool rightSide)
        : right (rightSide)
    {}
    void paint (juce::Graphics& g) override;

private:
    bool right;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidePanel)
};
