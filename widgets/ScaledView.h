#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows a component laid out at its design size scaled uniformly to fill as
    much of this view as its proportions allow, centred, with dark bars beside
    it. The component keeps its own coordinates, so every mouse position and
    every layout inside it stays what it was at the design size; text and the
    pictures are drawn at the scale they reach the screen. */
class ScaledView : public juce::Component
{
public:
    ScaledView (std::unique_ptr<juce::Component> content, int designWidth, int designHeight);

    juce::Component& getContent() { return *content; }
    float getScale() const { return scale; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::Component> content;
    const int designWidth, designHeight;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledView)
};

/** A window with no title bar of its own whose content is laid out at its
    design size and scales with the window, which never gets smaller than it. */
class ScaledWindow : public juce::DocumentWindow
{
public:
    ScaledWindow (const juce::String& title, juce::Colour background);

    /** The content, shown at its design size at first. */
    void setDesignContent (std::unique_ptr<juce::Component> content, int designWidth, int designHeight);
    /** The content as it was given; nullptr before it is set. */
    juce::Component* getDesignContent() const;

    void resized() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledWindow)
};
