/*
 * Keeps one undo list per owner (channels 0..15 and the multi), each tied to the program or multi
 * it was made on and replaced by an empty one when asked with another. record truncates anything
 * undone, then either merges the edit into the step it continues or appends a new step, dropping
 * the oldest past MAX_STEPS. undo and redo move the done mark and hand back whole groups: an
 * ordinary step together with the PUSHED_ALONG steps that follow it.
 */
#include "editors/EditHistory.h"
#include "widgets/ParameterControl.h"

// Targets match only when slot, channel, bit role and every address field agree; record merges an
// edit into a step only on such a match.
bool EditHistory::Target::operator== (const Target& o) const
{
    const auto& a = address;
    const auto& b = o.address;
    return slot == o.slot && channel == o.channel && bitRole == o.bitRole && a.level == b.level && a.unit == b.unit && a.block == b.block && a.sub == b.sub
           && a.param == b.param;
}

EditHistory::Target EditHistory::targetOf (const ParameterControl& control)
{
    // Slot -1 makes apply send this as a parameter edit, not a value-slot write.
    return { control.getAddress(), control.getChannel(), control.bitRole, -1 };
}

void EditHistory::apply (InstrumentState& midi, const Target& target, int value)
{
    if (target.slot >= 0)
        midi.setValue (target.slot, value, true);
    else
        midi.sendParameterEdit (target.bitRole, target.address, target.channel, value);
}

EditHistory::OwnerHistory* EditHistory::historyOf (int owner, int object)
{
    if (owner < 0 || owner >= (int) owners.size())
        return nullptr;
    auto& history = owners[(size_t) owner];
    // For example, channel 3's history made on program 5, asked with program 7, becomes an empty
    // history for 7; going back to 5 finds nothing either.
    if (history.object != object)
        history = OwnerHistory { object, {}, 0 };
    return &history;
}

void EditHistory::record (int owner, int object, const Target& target, int oldValue, int newValue, int gesture)
{
    auto* history = historyOf (owner, object);
    if (history == nullptr)
        return;
    auto& steps = history->steps;
    steps.resize (history->done);   // a new edit ends what could be redone

    // A drag goes on under the other end it pushed along: the step it continues may lie below that.
    auto* last = steps.empty() ? nullptr : &steps.back();
    // Trace: steps are [drag of A (gesture 4), B pushed along]; the next drag event on A skips B
    // and merges into steps[0], while a further push of B merges into B itself.
    if (last != nullptr && last->gesture == PUSHED_ALONG && gesture != PUSHED_ALONG && steps.size() >= 2)
        last = &steps[steps.size() - 2];
    if (last != nullptr && last->target == target && last->gesture == gesture)
        last->newValue = newValue;
    else
        steps.push_back ({ target, oldValue, newValue, gesture });

    // The 257th step drops the oldest one, and done becomes 256 again.
    if (steps.size() > MAX_STEPS)
        steps.erase (steps.begin());
    history->done = steps.size();
}

std::vector<EditHistory::Step> EditHistory::undo (int owner, int object)
{
    auto* history = historyOf (owner, object);
    std::vector<Step> changes;
    // What was pushed along goes back first, then the edit that pushed it.
    while (history != nullptr && history->done > 0)
    {
        // Steps [A, B pushed, C pushed] with done = 3 give C, B, A and leave done at 0.
        changes.push_back (history->steps[--history->done]);
        if (changes.back().gesture != PUSHED_ALONG)
            break;
    }
    return changes;
}

std::vector<EditHistory::Step> EditHistory::redo (int owner, int object)
{
    auto* history = historyOf (owner, object);
    std::vector<Step> changes;
    if (history == nullptr || history->done >= history->steps.size())
        return changes;
    // From done = 0, the same steps come back as A, B, C and leave done at 3.
    changes.push_back (history->steps[history->done++]);
    while (history->done < history->steps.size() && history->steps[history->done].gesture == PUSHED_ALONG)
        changes.push_back (history->steps[history->done++]);
    return changes;
}

bool EditHistory::canUndo (int owner, int object)
{
    auto* history = historyOf (owner, object);
    return history != nullptr && history->done > 0;
}

bool EditHistory::canRedo (int owner, int object)
{
    auto* history = historyOf (owner, object);
    return history != nullptr && history->done < history->steps.size();
}

static_assert (EditHistory::PUSHED_ALONG == ParameterControl::PUSHED_ALONG, "a pushed value reaches the history as such");
