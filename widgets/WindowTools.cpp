/*
 * Draws a strip of window tools (minimise, full screen, quit, or quit alone) and turns mouse
 * positions into tool codes through toolAt. Moving the mouse highlights the tool under the
 * pointer, and paint draws that highlight. A press stores the tool's code, and a release tells the
 * listeners only if the pointer is still inside the strip and over that same tool. The static
 * resizeWindow helper carries out minimise and full screen, and leaves the other codes to the
 * caller.
 */
#include "widgets/WindowTools.h"
#include "widgets/Palette.h"
#include "widgets/Pictures.h"

WindowTools::WindowTools (bool onlyClose)
    : closeOnly (onlyClose)
{
    setSize (onlyClose ? 17 : 54, 22);
    keepReachableWhileModal (*this);
}

int WindowTools::toolAt (int x) const
{
    if (closeOnly)
        return QUIT;
    // Bands are x below 20, 20 to 37, then the rest; for example, x = 25 gives FULL_SCREEN.
    return x < 20 ? MINIMISE : x <= 37 ? FULL_SCREEN : QUIT;
}

void WindowTools::mouseMove (const juce::MouseEvent& e)
{
    const int tool = toolAt (e.x);
    if (tool != highlighted)
    {
        highlighted = tool;
        repaint();
    }
}

void WindowTools::mouseExit (const juce::MouseEvent&)
{
    // Zero matches no tool code, so paint draws no highlight.
    highlighted = 0;
    repaint();
}

void WindowTools::mouseDown (const juce::MouseEvent& e)
{
    pressedCode = toolAt (e.x);
}

void WindowTools::mouseUp (const juce::MouseEvent& e)
{
    // The position is made local to this component, so a release after dragging off the strip
    // fails the bounds test.
    const auto p = e.getEventRelativeTo (this).getPosition();
    if (getLocalBounds().contains (p) && toolAt (p.x) == pressedCode)
    {
        const int code = pressedCode;
        // The checker stops the calls if a listener deletes this component, and the lambda holds
        // its own copy of the code.
        listeners.callChecked (juce::Component::BailOutChecker (this), [code] (WindowToolsListener& l) { l.winToolCommand (code); });
    }
    // toolAt never returns 0, so a release without a new press can never match.
    pressedCode = 0;
}

void WindowTools::paint (juce::Graphics& g)
{
    // The sheet's upper half is the strip, its lower half the highlighted tools.
    using pictures::Id;
    if (closeOnly)
    {
        pictures::draw (g, Id::windowTools, { 0, 0, 17, 15 }, { 37, highlighted == QUIT ? 15 : 0, 17, 15 });
        return;
    }
    pictures::draw (g, Id::windowTools, { 0, 0, 54, 15 }, { 0, 0, 54, 15 });
    struct Tool
    {
        int code, x, width;
    };
    for (const auto& t : { Tool { MINIMISE, 0, 20 }, Tool { FULL_SCREEN, 20, 15 }, Tool { QUIT, 37, 17 } })
        if (t.code == highlighted)
            pictures::draw (g, Id::windowTools, { t.x, 0, t.width, 15 }, { t.x, 15, t.width, 15 });
}

bool WindowTools::resizeWindow (juce::DocumentWindow* window, int code)
{
    // QUIT and MOVE return false so the caller handles them; a null window still counts as
    // handled.
    if (code != MINIMISE && code != FULL_SCREEN)
        return false;
    if (window == nullptr)
        return true;
    if (code == MINIMISE)
        window->setMinimised (true);
    else
        window->setFullScreen (! window->isFullScreen());
    return true;
}
