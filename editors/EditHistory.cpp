#include "editors/EditHistory.h"
#include "widgets/ParameterControl.h"

bool EditHistory::Target::operator== (const Target& o) const
{
    const auto& a = address;
    const auto& b = o.address;
    return slot == o.slot && channel == o.channel && bitRole == o.bitRole && a.level == b.level && a.unit == b.unit && a.block == b.block && a.sub == b.sub
           && a.param == b.param;
}

EditHistory::Target EditHistory::targetOf (const ParameterControl& control)
{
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

    if (! steps.empty() && steps.back().target == target && steps.back().gesture == gesture)
        steps.back().newValue = newValue;
    else
        steps.push_back ({ target, oldValue, newValue, gesture });

    if (steps.size() > MAX_STEPS)
        steps.erase (steps.begin());
    history->done = steps.size();
}

std::optional<EditHistory::Step> EditHistory::undo (int owner, int object)
{
    auto* history = historyOf (owner, object);
    if (history == nullptr || history->done == 0)
        return std::nullopt;
    return history->steps[--history->done];
}

std::optional<EditHistory::Step> EditHistory::redo (int owner, int object)
{
    auto* history = historyOf (owner, object);
    if (history == nullptr || history->done >= history->steps.size())
        return std::nullopt;
    return history->steps[history->done++];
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
