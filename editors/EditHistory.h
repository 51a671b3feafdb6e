#pragma once

#include "comms/MidiProtocol.h"

#include <array>
#include <optional>
#include <vector>

class InstrumentState;
class ParameterControl;

/** The undo history of the editors: per channel (and one for the multi),
    the edits the player sent, each with what it changed, its old and its new
    value. Steps of one gesture (a drag of one knob) merge into one. A
    history belongs to the object it was made on: asked with another program
    or multi, it is empty. A step names what it changed by its address or
    value slot, never by a control, so it outlives the popup or page that
    made it. */
class EditHistory
{
public:
    static constexpr size_t MAX_STEPS = 256;
    /** The owner of the multi's history; channels are 0..15. */
    static constexpr int MULTI = 16;
    /** A gesture that merges with the step before it when that changed the same thing (a drawbar's drag). */
    static constexpr int CONTINUED = -1;
    /** A change pushed along by the step before it (a range's other end): undone and redone with it. */
    static constexpr int PUSHED_ALONG = -2;

    /** What a step changed: a parameter on its address (sent with the control's bit role), or a value slot. */
    struct Target
    {
        protocol::ParamAddress address {};
        int channel = 0, bitRole = 0;
        int slot = -1;   // a value slot when 0 or more; then the address is not used

        bool operator== (const Target& o) const;
    };

    struct Step
    {
        Target target;
        int oldValue = 0, newValue = 0, gesture = 0;
    };

    /** The target of a control's edits. */
    static Target targetOf (const ParameterControl& control);
    static Target slotTarget (int slot) { return { {}, 0, 0, slot }; }
    /** Sends a value to what a step changed, as the edit itself was sent. */
    static void apply (InstrumentState& midi, const Target& target, int value);

    void record (int owner, int object, const Target& target, int oldValue, int newValue, int gesture);
    /** The changes of the step to take back (apply their old values, in this order); empty when there is none. */
    std::vector<Step> undo (int owner, int object);
    /** The changes of the step to make again (apply their new values, in this order). */
    std::vector<Step> redo (int owner, int object);

    bool canUndo (int owner, int object);
    bool canRedo (int owner, int object);

private:
    struct OwnerHistory
    {
        int object = 0;
        std::vector<Step> steps;
        size_t done = 0;   // steps[0, done) are in effect
    };

    /** The owner's history, emptied when it belongs to another object. */
    OwnerHistory* historyOf (int owner, int object);

    std::array<OwnerHistory, MULTI + 1> owners;
};
