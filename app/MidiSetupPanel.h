#pragma once

#include "comms/InstrumentState.h"
#include "widgets/Buttons.h"

class MidiSetupPanelListener
{
public:
    virtual ~MidiSetupPanelListener() = default;
    virtual void midiSetupCommand (int code, int value) = 0;
};

/** The MIDI setup panel: input and output port boxes with their lamps, the
    status line, OK, POLL, RECEIVE DATA and TRANSMIT DATA. It only reports
    (300/302 port chosen, 201 poll, 203 OK, 2012/2013 receive/transmit, 2014
    the virtual instrument back to its factory content, once confirmed, 2015
    the MIDI monitor); its owner acts. */
class MidiSetupPanel : public juce::Component, private KitButtonListener, private MessageBoxListener
{
public:
    enum Code
    {
        INPUT_CHOSEN = 300,
        INPUT_BAND_CHOSEN = 301,
        OUTPUT_CHOSEN = 302,
        POLL = 201,
        OK = 203,
        RECEIVE = 2012,
        TRANSMIT = 2013,
        RESET_VIRTUAL = 2014,
        MONITOR = 2015
    };

    explicit MidiSetupPanel (InstrumentState& state);

    void addListener (MidiSetupPanelListener* listener) { listeners.add (listener); }
    /** Reads the port lists, the open ports and their lamps again. */
    void refresh();
    void setStatus (const juce::String& text);
    const juce::String& getStatus() const { return status; }
    const juce::StringArray& getInputNames() const { return inputs; }
    int getSelectedInput() const { return selectedInput; }

    /** Reports a command as the panel's menus and buttons do. */
    void report (int code, int value);
    /** The question before the virtual instrument forgets what was stored in it; nullptr when not asked. */
    MessageBox* getResetQuestion() const { return resetQuestion.get(); }
    KitButton& getResetButton() { return resetButton; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void buttonClicked (KitButton* button, int id) override;
    void messageConfirmed (MessageBox*, int code) override;
    void messageCancelled (MessageBox*, int) override { resetQuestion.reset(); }
    void messageTimedOut (MessageBox*, int) override {}
    void chooseFrom (const juce::StringArray& names, int code, juce::Rectangle<int> box);

    InstrumentState& midi;
    juce::ListenerList<MidiSetupPanelListener> listeners;
    juce::String status { "------" };
    juce::StringArray inputs, outputs;
    int selectedInput = 0, selectedOutput = 0;
    bool inputOpen = false, outputOpen = false;
    KitButton okButton, pollButton, receiveButton, transmitButton, resetButton, monitorButton;
    std::unique_ptr<MessageBox> resetQuestion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSetupPanel)
};
