#pragma once

#include "comms/MidiCntrState.h"
#include "widgets/Buttons.h"

class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;
    virtual void midiSetupCommand (int code, int value) = 0;
};

/** The MIDI setup panel: input and output port boxes with their lamps, the
    status line, OK, POLL, RECEIVE DATA and TRANSMIT DATA. It only reports
    (300/302 port chosen, 201 poll, 203 OK, 2012/2013 receive/transmit, 2014
    the virtual instrument back to its factory content, once confirmed, 2015
    the MIDI monitor); its owner acts. */
class MIDI_Setup : public juce::Component, private stsbutListener, private MSGBListener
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

    explicit MIDI_Setup (MidiCntrState& state);

    void addListener (MIDI_SetupListener* listener) { listeners.add (listener); }
    /** Reads the port lists, the open ports and their lamps again. */
    void refresh();
    void setStatus (const juce::String& text);
    const juce::String& getStatus() const { return status; }
    const juce::StringArray& getInputNames() const { return inputs; }
    int getSelectedInput() const { return selectedInput; }

    /** Reports a command as the panel's menus and buttons do. */
    void report (int code, int value);
    /** The question before the virtual instrument forgets what was stored in it; nullptr when not asked. */
    Message_Box* getResetQuestion() const { return resetQuestion.get(); }
    StsBut& getResetButton() { return resetButton; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void buttonClicked (StsBut* button, int id) override;
    void messageConfirmed (Message_Box*, int code) override;
    void messageCancelled (Message_Box*, int) override { resetQuestion.reset(); }
    void messageTimedOut (Message_Box*, int) override {}
    void chooseFrom (const juce::StringArray& names, int code, juce::Rectangle<int> box);

    MidiCntrState& midi;
    juce::ListenerList<MIDI_SetupListener> listeners;
    juce::String status { "------" };
    juce::StringArray inputs, outputs;
    int selectedInput = 0, selectedOutput = 0;
    bool inputOpen = false, outputOpen = false;
    StsBut okButton, pollButton, receiveButton, transmitButton, resetButton, monitorButton;
    std::unique_ptr<Message_Box> resetQuestion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};
