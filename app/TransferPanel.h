#pragma once

#include "comms/TransferEngine.h"
#include "comms/ObjectSender.h"
#include "model/HistoryFile.h"
#include "widgets/Buttons.h"
#include "widgets/CommandWord.h"

/** The transfer panel: the ID range, START and CANCEL, the status line and a
    progress bar for one type (or all types in turn). Receiving runs the
    transfer engine; transmitting (programs and multis) sends the library's
    user objects after a confirmation and verifies them. When a run ends the
    panel reports a click of its own CANCEL button, so its owner closes it as
    for CANCEL. */
class TransferPanel : public juce::Component, private juce::ChangeListener, private KitButtonListener, private MessageBoxListener
{
public:
    enum ButtonId
    {
        START_ID = 1,
        CANCEL_ID = 2,
        VERIFY_ID = 3
    };
    enum Direction
    {
        RECEIVE = 2012,
        TRANSMIT = 2013
    };
    static constexpr int ALL_OBJECTS = 999;
    static constexpr int BAR_WIDTH = 440, BAR_HEIGHT = 24;

    explicit TransferPanel (InstrumentState& midi);
    ~TransferPanel() override;

    /** Sets the type (999: every type in turn, from programs) and the direction, with the type's default range. */
    void prepare (int typeCode, int direction);
    /** The range a type starts with: user IDs for programs, multis, keymaps and FX chains, all IDs for the others. */
    static std::pair<int, int> defaultRange (int typeCode);

    /** Receives one program or multi (the write dialog's read-back) and ends as a run does. */
    void follow (int typeCode, int id, history::Reason reason);
    /** START: a receive begins at once; a transmit asks first. */
    void start();
    /** Receives exactly what a run did not receive (RETRY FAILED). */
    void retry (std::vector<TransferEngine::Job> jobs);
    /** Stops what runs; what arrived or was stored stays. */
    void stop();
    /** A quit while a run goes on asks "Stop the receive and quit?" here, in front of the run;
        OK stops it (what arrived is saved), leaves the panel's modal state and quits. */
    void askToStopAndQuit (std::function<void()> quit);
    bool isRunning() const;

    KitButton& getCancelButton() { return cancelButton; }
    KitButton& getStartButton() { return startButton; }
    /** Lit: a receive reads every object twice and keeps it only when both reads agree. */
    KitButton& getVerifyButton() { return verifyButton; }
    juce::TextEditor& getFromField() { return fromField; }
    juce::TextEditor& getToField() { return toField; }
    const juce::String& getTitle() const { return title; }
    const juce::String& getStatus() const { return status; }
    /** The progress bar's filled width, 1..BAR_WIDTH. */
    int getBarWidth() const { return barWidth; }
    /** One line on what the last run did; empty before a run. */
    const juce::String& getResult() const { return result; }
    /** The transmit's confirmation while it is asked; nullptr otherwise. */
    MessageBox* getConfirmation() const { return confirmation.get(); }
    ObjectSender& getSender() { return sender; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (KitButton* button, int id) override;
    void messageConfirmed (MessageBox*, int) override;
    void messageCancelled (MessageBox*, int) override;
    void messageTimedOut (MessageBox*, int) override {}
    /** The window's tools (quit among them) still work while the panel holds the mouse. */
    bool canModalEventBeSentToComponent (const juce::Component* target) override;
    void startReceive();
    void startTransmit();
    /** The fields as numbers, clamped as a receive clamps them, and written back; nothing, with
        a line saying why, when they ask for IDs past the type's last. */
    std::optional<std::pair<int, int>> readRange();
    void run (const std::function<void (TransferEngine&)>& begin);
    void showProgress (const juce::String& text, double progress);
    juce::String receiveResult() const;
    void finish (const juce::String& resultLine);

    InstrumentState& midi;
    TransferEngine& transfer;
    ObjectSender sender;
    int type = 0, direction = RECEIVE;
    bool allObjects = false, running = false;
    juce::TextEditor fromField, toField;
    KitButton startButton, cancelButton, verifyButton;
    juce::String title, status, result;
    int barWidth = 1;
    std::unique_ptr<MessageBox> confirmation;
    std::function<void()> quitAfterStop;   // set while the quit question is asked

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransferPanel)
};
