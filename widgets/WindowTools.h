#pragma once

#include "widgets/Buttons.h"

/** Told when a window tool is used: 120 minimise, 121 full screen, 122 quit, 123 move. */
class WindowToolsListener
{
public:
    virtual ~WindowToolsListener() = default;
    virtual void winToolCommand (int code) = 0;
};

/** Minimise, full screen and quit, drawn as one strip (or quit alone). */
class WindowTools : public juce::Component
{
public:
    enum Code
    {
        MINIMISE = 120,
        FULL_SCREEN = 121,
        QUIT = 122,
        MOVE = 123
    };

    explicit WindowTools (bool closeOnly = false);
    /** Minimises the window or toggles its full screen for those two codes; false for any other. */
    static bool resizeWindow (juce::DocumentWindow* window, int code);
    void addListener (WindowToolsListener* listener) { listeners.add (listener); }
    int toolAt (int x) const;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    juce::ListenerList<WindowToolsListener> listeners;
    bool closeOnly;
    int highlighted = 0;
    int pressedCode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowTools)
};
