#pragma once

#include "browse/ProgramBrowser.h"

/** The compact program chooser of the parameter page: the program list,
    a category list, the bank buttons, the keypad, a search field and CLOSE. */
class ProgramChooser : public ObjectBrowser
{
public:
    explicit ProgramChooser (ArrangementProcessor& processor);

    /** Where the panel's words go (the parameter page forwards them). */
    std::function<void (juce::int64)> onCommand;

    ValueList& getCategories() { return categories; }
    void resized() override;

private:
    void emit (juce::int64 word) override
    {
        if (onCommand)
            onCommand (word);
    }
    void showCurrentInLcd() override;
    void ownButtonClicked (int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    ValueList categories;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramChooser)
};

/** Told of every command word the program parameter page emits. */
class ProgramParameterPageListener
{
public:
    virtual ~ProgramParameterPageListener() = default;
    virtual void prgSelCommand (juce::int64 word) = 0;
};

/** The program parameter page: the channel's level, pan, FX chains and sends
    (and on organ programs the drawbars and organ switches), each bound to
    its value slot, beside the compact chooser. Moving a control sets and
    sends its slot; an FX chain field asks for the chain selector (code 19). */
class ProgramParameterPage : public juce::Component, private SlotControlListener
{
public:
    explicit ProgramParameterPage (ArrangementProcessor& processor);

    void addListener (ProgramParameterPageListener* listener) { listeners.add (listener); }

    /** Shows the channel's program: header, layout kind, every control from the value table. */
    void showFor (int channel, int program);
    void hide();
    bool isOpen() const { return open; }
    int getChannel() const { return channel; }
    int getProgram() const { return program; }
    bool showsOrganLayout() const { return organLayout; }

    /** A value slot changed: a control bound to it follows. */
    void onParameterChange (int slot, int value);

    /** The control bound to a slot, or nullptr. */
    SlotControl* controlFor (int slot) const;
    ProgramChooser& getChooser() { return chooser; }
    /** Where the chooser tells the player something (the window's status line). */
    void setStatusTeller (std::function<void (const juce::String&)> tell) { chooser.onStatus = std::move (tell); }
    /** Selects the program in the chooser's list and scrolls to it, without choosing it. */
    void reveal (int programId) { chooser.reveal (programId); }
    /** A keypad key typed on the computer keyboard, for the chooser's keypad. */
    void pressKey (int value) { chooser.pressKey (value); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** A click on the page must not send the keyboard into the search field. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override { return nullptr; }

private:
    struct Binding
    {
        int slot;
        std::unique_ptr<SlotControl> control;
    };

    void valueReported (SlotControl* control, juce::int64 message) override;
    void rebuildControls();
    void addControl (int slot, const juce::String& label, juce::Rectangle<int> bounds, int style);
    void showSlot (Binding& binding, int value);
    void emit (juce::int64 word);
    void paintBackground (juce::Graphics& g);

    ArrangementProcessor& processor;
    InstrumentState& midi;
    juce::ListenerList<ProgramParameterPageListener> listeners;
    ProgramChooser chooser;
    std::vector<Binding> bindings;
    pictures::PaintCache background;
    int channel = 0, program = 1;
    bool organLayout = false;
    bool open = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramParameterPage)
};
