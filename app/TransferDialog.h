#pragma once

#include "app/TransferPanel.h"
#include "widgets/Buttons.h"
#include "widgets/CommandWord.h"

/** The receive / transmit dialog: a type button each ("All Objects",
    "Programs", "Multi", "FX Chains", "Key Maps") and CLOSE. A type opens the
    transfer panel over the dialog; while it is up every instrument message
    goes to the transfer engine. CANCEL (or the end of a run) removes the
    panel 200 ms later, so late replies still reach the engine. */
class TransferDialog : public juce::Component, private KitButtonListener, public juce::ChangeBroadcaster, private juce::Timer
{
public:
    enum
    {
        CLOSE_ID = buttonid::CLOSE,
        RETRY_ID = 1112,
        CLOSE_DELAY_MS = 200
    };

    explicit TransferDialog (InstrumentState& midi);
    ~TransferDialog() override;

    /** Direction 2012 receive or 2013 transmit; covers (0, 64, width, height). */
    void setMode (int direction, int width, int height);
    /** CLOSE (13) once CLOSE was pressed, for the owner, which closes the dialog. */
    CommandQueue pending;
    TransferPanel* getPanel() const { return panel.get(); }
    /** While a transfer runs: asks whether to stop it and quit (quit is called after the answer) and
        returns true; false when none runs. */
    bool askToStopAndQuit (std::function<void()> quit);
    KitButton* getButton (int id) const;
    /** What the last run did, shown under the type buttons. */
    const juce::String& getResult() const { return result; }
    /** Shown after a receive that left IDs not received. */
    KitButton& getRetryButton() { return retryButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (KitButton* button, int id) override;
    void timerCallback() override;
    void openPanel (int typeCode);
    void panelCancelled();

    InstrumentState& midi;
    juce::OwnedArray<KitButton> buttons;
    KitButton retryButton;
    std::unique_ptr<TransferPanel> panel;
    std::vector<TransferEngine::Job> failed;
    int direction = TransferPanel::RECEIVE;
    juce::String result;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransferDialog)
};
