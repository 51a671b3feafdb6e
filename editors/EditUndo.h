#pragma once

#include "editors/EditHistory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class KitButton;

/** While a page plays the stored object, only the children that still answer take clicks: the
    rest are greyed, and deaf to the mouse too (knobs and boxes take clicks even when disabled). */
void muteWhileComparing (juce::Component& page, bool comparing, const std::function<bool (juce::Component&)>& stillAnswers);
/** How a muted part of the page is drawn. */
constexpr float MUTED_ALPHA = 0.6f;
/** How an editor's button is drawn while it has nothing to do (UNDO with nothing to take back). */
constexpr float GREYED_ALPHA = 0.35f;

/** One editor's undo: records the edits its panels report (and the value slots it
    changes), replays a step through the controller state as the edit was sent,
    then lets the editor show what changed. Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y, or the
    editor's UNDO / REDO buttons. */
class EditUndo
{
public:
    struct Owner
    {
        /** Whose history (a channel, or EditHistory::MULTI) and of which object (its program or multi). */
        std::function<std::pair<int, int>()> historyOf;
        /** Shows what a replayed step changed. */
        std::function<void()> showChanges;
        /** While true nothing is taken back or made again (comparing with the stored object). */
        std::function<bool()> blocked = [] { return false; };
    };

    EditUndo (InstrumentState& midi, Owner owner);

    /** What the editor's panels report their user edits to. */
    std::function<void (ParameterControl&, int, int, int)> recorder();
    /** A value slot changed from the editor; the steps of one drag merge. */
    void recordSlot (int slot, int oldValue, int newValue, int gesture = EditHistory::CONTINUED);

    void undo();
    void redo();
    bool canUndo();
    bool canRedo();
    /** Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; false for every other key. */
    bool handleKey (const juce::KeyPress& key);
    /** The editor's buttons; they are greyed when there is nothing to take back or make again. */
    void setButtons (KitButton* undoButton, KitButton* redoButton);
    /** The buttons follow the history (after another object or the end of a comparison). */
    void updateButtons();

private:
    void replay (const std::vector<EditHistory::Step>& changes, bool back);

    InstrumentState& midi;
    Owner owner;
    EditHistory history;
    bool replaying = false;
    KitButton* undoButton = nullptr;
    KitButton* redoButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditUndo)
};
