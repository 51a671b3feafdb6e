#pragma once

#include "browse/ObjectBrowser.h"

/** The FX chain selector: the chains of the FX chain bank, filtered by the
    effect category their units put them in, for one effect slot (0 insert,
    3 aux 1, 6 aux 2) of one channel. It changes nothing itself: its choices
    (7), CLOSE (13) and EDIT (15) are queued for the main component. */
class FxChainSelector : public SelectorPage
{
public:
    enum OwnId
    {
        SELECT_NONE_ID = 4101
    };

    explicit FxChainSelector (ArrangementProcessor& processor);

    void showFor (int channel, int slot, int currentId);
    int getSlot() const { return kind; }
    /** Set by the main component when a program editor opened the selector. */
    bool openedByEditor = false;

    /** "Ch. 1   Insert": the channel and the slot being chosen for. */
    juce::String headerText() const;

    CommandQueue pending;

private:
    void emit (juce::int64 word) override;
    void showCurrentInLcd() override;
    void ownButtonClicked (int id) override;
    std::vector<int> listIdsOf (int mode, int arg) const override;

    int currentId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxChainSelector)
};
