#include "editors/EditHistory.h"

EditHistory::ChannelHistory* EditHistory::historyOf (int channel, int program)
{
    if (channel < 0 || channel >= (int) channels.size())
        return nullptr;
    auto& history = channels[(size_t) channel];
    if (history.program != program)
        history = ChannelHistory { program, {}, 0 };
    return &history;
}

void EditHistory::record (int channel, int program, VlmCont& control, int oldValue, int newValue, int gesture)
{
    auto* history = historyOf (channel, program);
    if (history == nullptr)
        return;
    auto& steps = history->steps;
    steps.resize (history->done);   // a new edit ends what could be redone

    if (! steps.empty() && steps.back().control == &control && steps.back().gesture == gesture)
        steps.back().newValue = newValue;
    else
        steps.push_back ({ &control, oldValue, newValue, gesture });

    if (steps.size() > MAX_STEPS)
        steps.erase (steps.begin());
    history->done = steps.size();
}

std::optional<EditHistory::Step> EditHistory::undo (int channel, int program)
{
    auto* history = historyOf (channel, program);
    if (history == nullptr || history->done == 0)
        return std::nullopt;
    return history->steps[--history->done];
}

std::optional<EditHistory::Step> EditHistory::redo (int channel, int program)
{
    auto* history = historyOf (channel, program);
    if (history == nullptr || history->done >= history->steps.size())
        return std::nullopt;
    return history->steps[history->done++];
}

bool EditHistory::canUndo (int channel, int program)
{
    auto* history = historyOf (channel, program);
    return history != nullptr && history->done > 0;
}

bool EditHistory::canRedo (int channel, int program)
{
    auto* history = historyOf (channel, program);
    return history != nullptr && history->done < history->steps.size();
}

void EditHistory::clear (int channel)
{
    if (channel >= 0 && channel < (int) channels.size())
        channels[(size_t) channel] = {};
}
