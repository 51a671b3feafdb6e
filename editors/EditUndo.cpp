/*
 * Joins an editor's panels to an EditHistory. Panels report user edits through the lambda from
 * recorder, and the editor reports slot changes through recordSlot; both file the edit under the
 * history and object that Owner::historyOf names at that moment. undo and redo replay a step's
 * values through the controller state, then call showChanges and update the buttons. The lambda
 * holds this, so the EditUndo must outlive the controls given it.
 */
#include "editors/EditUndo.h"
#include "widgets/Buttons.h"
#include "widgets/ParameterControl.h"

EditUndo::EditUndo (InstrumentState& state, Owner o)
    : midi (state),
      owner (std::move (o))
{}

std::function<void (ParameterControl&, int, int, int)> EditUndo::recorder()
{
    return [this] (ParameterControl& control, int oldValue, int newValue, int gesture)
    {
        // While a step is being replayed, reported edits are ignored, so the replayed values are
        // not recorded as new steps.
        if (replaying)
            return;
        const auto [who, object] = owner.historyOf();
        history.record (who, object, EditHistory::targetOf (control), oldValue, newValue, gesture);
        updateButtons();
    };
}

void EditUndo::recordSlot (int slot, int oldValue, int newValue, int gesture)
{
    // Unlike control edits, a slot write that leaves the value unchanged is not recorded.
    if (replaying || oldValue == newValue)
        return;
    const auto [who, object] = owner.historyOf();
    history.record (who, object, EditHistory::slotTarget (slot), oldValue, newValue, gesture);
    updateButtons();
}

void EditUndo::replay (const std::vector<EditHistory::Step>& changes, bool back)
{
    if (changes.empty())
        return;
    {
        // The guard ends before showChanges runs; replaying is back to false when the editor shows
        // the result.
        const juce::ScopedValueSetter<bool> guard (replaying, true);
        for (const auto& step : changes)
            EditHistory::apply (midi, step.target, back ? step.oldValue : step.newValue);
    }
    owner.showChanges();
    updateButtons();
}

void EditUndo::undo()
{
    // While blocked, nothing is popped, so the history is kept for after the comparison.
    if (! owner.blocked())
    {
        const auto [who, object] = owner.historyOf();
        replay (history.undo (who, object), true);
    }
}

void EditUndo::redo()
{
    if (! owner.blocked())
    {
        const auto [who, object] = owner.historyOf();
        replay (history.redo (who, object), false);
    }
}

bool EditUndo::canUndo()
{
    const auto [who, object] = owner.historyOf();
    return ! owner.blocked() && history.canUndo (who, object);
}

bool EditUndo::canRedo()
{
    const auto [who, object] = owner.historyOf();
    return ! owner.blocked() && history.canRedo (who, object);
}

bool EditUndo::handleKey (const juce::KeyPress& key)
{
    const auto ctrl = juce::ModifierKeys::commandModifier;
    if (owner.blocked())
        return key.getModifiers().isCommandDown() && (key.getKeyCode() == 'z' || key.getKeyCode() == 'y');   // taken, and nothing done
    if (key == juce::KeyPress ('z', ctrl, 0))
        undo();
    else if (key == juce::KeyPress ('z', ctrl | juce::ModifierKeys::shiftModifier, 0) || key == juce::KeyPress ('y', ctrl, 0))
        redo();
    else
        return false;
    return true;
}

void EditUndo::setButtons (KitButton* forUndo, KitButton* forRedo)
{
    undoButton = forUndo;
    redoButton = forRedo;
    updateButtons();
}

void EditUndo::updateButtons()
{
    // A null button is skipped; a button with nothing to do is disabled and drawn at GREYED_ALPHA
    // (0.35).
    for (const auto& [button, available] : { std::pair { undoButton, canUndo() }, std::pair { redoButton, canRedo() } })
        if (button != nullptr)
        {
            button->setEnabled (available);
            button->setAlpha (available ? 1.0f : GREYED_ALPHA);
        }
}

void muteWhileComparing (juce::Component& page, bool comparing, const std::function<bool (juce::Component&)>& stillAnswers)
{
    for (auto* child : page.getChildren())
        if (! stillAnswers (*child) && (comparing || ! child->isEnabled()))
        {
            child->setEnabled (! comparing);
            child->setInterceptsMouseClicks (! comparing, ! comparing);
            child->setAlpha (comparing ? MUTED_ALPHA : 1.0f);   // seen to take no clicks, still readable
        }
}
