/*
 * A search text editor that recolours itself while it has keyboard focus and hands focus back to
 * an enclosing component when the user clicks elsewhere. Focus changes drive showTyping, which
 * sets the typing flag, the fill and the frame. A desktop-wide mouse listener, added in the
 * constructor and removed in the destructor, reads that flag on every mouse-down.
 */
#include "widgets/SearchField.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour idleFill (palette::field), idleFrame (palette::outline), typingFill (0xFF1B2733), typingFrame (palette::accent);
}

SearchField::SearchField()
{
    setColour (textColourId, juce::Colour (palette::brightText));
    setColour (focusedOutlineColourId, typingFrame);
    setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    showTyping (false);
    // The desktop keeps a pointer to clickWatcher, so the destructor must remove it before the
    // field is destroyed.
    juce::Desktop::getInstance().addGlobalMouseListener (&clickWatcher);
}

SearchField::~SearchField()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (&clickWatcher);
}

void SearchField::ClickWatcher::mouseDown (const juce::MouseEvent& e)
{
    // A click on a control that takes no keys leaves them with the field (its page holds it):
    // the player means to play again.
    auto* clicked = e.originalComponent;
    // Clicks on the field itself or on any of its child components leave the keys in the field.
    if (field.hasKeys() && clicked != &field && ! field.isParentOf (clicked))
        field.handBackKeys();
}

void SearchField::showTyping (bool nowTyping)
{
    typing = nowTyping;
    setColour (backgroundColourId, typing ? typingFill : idleFill);
    setColour (outlineColourId, typing ? typingFrame : idleFrame);
    repaint();
}

void SearchField::focusGained (FocusChangeType cause)
{
    // The base class handles the focus change first; only then does the field switch to the typing
    // look.
    juce::TextEditor::focusGained (cause);
    showTyping (true);
}

void SearchField::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    showTyping (false);
}

void SearchField::handBackKeys()
{
    // The walk starts at the parent, and the nearest ancestor that wants keyboard focus takes it.
    // If no ancestor wants it, the focus is simply given away, which still reaches focusLost and
    // restores the idle look.
    for (auto* owner = getParentComponent(); owner != nullptr; owner = owner->getParentComponent())
        if (owner->getWantsKeyboardFocus())
        {
            owner->grabKeyboardFocus();
            return;
        }
    giveAwayKeyboardFocus();
}
