#pragma once

#include <array>
#include <optional>
#include <vector>

class VlmCont;

/** The undo history of an editor: per channel, the edits the player sent,
    each with the control, its old and new value. Steps of one gesture (a
    drag of one knob) merge into one. The history of a channel belongs to the
    program it was made on: asked with another program, it is empty. */
class EditHistory
{
public:
    static constexpr size_t MAX_STEPS = 256;

    struct Step
    {
        VlmCont* control = nullptr;
        int oldValue = 0, newValue = 0, gesture = 0;
    };

    void record (int channel, int program, VlmCont& control, int oldValue, int newValue, int gesture);
    /** The step to take back (apply its old value); nothing when there is none. */
    std::optional<Step> undo (int channel, int program);
    /** The step to make again (apply its new value). */
    std::optional<Step> redo (int channel, int program);

    bool canUndo (int channel, int program);
    bool canRedo (int channel, int program);
    void clear (int channel);

private:
    struct ChannelHistory
    {
        int program = 0;
        std::vector<Step> steps;
        size_t done = 0;   // steps[0, done) are in effect
    };

    /** The channel's history, emptied when it belongs to another program. */
    ChannelHistory* historyOf (int channel, int program);

    std::array<ChannelHistory, 16> channels;
};
