#pragma once

#include "arrange/ArrangementProcessor.h"
#include "widgets/ParameterControl.h"

/** One favourite: its program or multi number and name; pressing posts 501,
    holding it for a second also posts 504. */
class FavouriteButton : public juce::Component, private juce::Timer
{
public:
    static constexpr int HOLD_MS = 1000;
    enum Event
    {
        PRESSED = 501,
        HELD = 504
    };

    FavouriteButton (int index, CommandQueue& events, juce::ChangeBroadcaster& owner);

    void setLabel (const juce::String& number, const juce::String& category, const juce::String& name, bool empty);
    void setLit (bool shouldBeLit);
    bool isLit() const { return lit; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void timerCallback() override;
    void post (int event);

    int index;
    CommandQueue& events;
    juce::ChangeBroadcaster& owner;
    juce::String number, category, name;
    bool empty = true, lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavouriteButton)
};

/** The 32 favourites over a browser: press to recall, hold to reassign. Its
    events (501 pressed, 504 held, 17 assigned value) go to the browser. */
class FavouritesPanel : public juce::Component, public juce::ChangeBroadcaster, private juce::ChangeListener, private KitButtonListener
{
public:
    enum
    {
        CLOSE_ID = buttonid::CLOSE
    };

    FavouritesPanel (ArrangementProcessor& processor, int browserKind);

    /** Stores a favourite, shows it and writes "Favorites.dat". */
    void assignFavourite (int index, int kind, int id);
    void refreshButtons();
    /** Lights the favourite pressed last. */
    void lightOnly (int index);

    FavouriteButton& getButton (int index) { return *buttons[index]; }
    ParameterControl& getAssignControl() { return assign; }
    void setSlotBeingAssigned (int index) { slotBeingAssigned = index; }

    CommandQueue events;

    void paint (juce::Graphics& g) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (KitButton*, int id) override;

    InstrumentState& midi;
    juce::OwnedArray<FavouriteButton> buttons;
    ParameterControl assign;
    KitButton closeButton;
    int slotBeingAssigned = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavouritesPanel)
};
