#pragma once

#include "browse/ObjectBrowser.h"
#include "editors/ZoneOverview.h"

/** Told of every command word the multi browser emits. */
class MultiBrowserListener
{
public:
    virtual ~MultiBrowserListener() = default;
    virtual void stpSelCommand (juce::int64 word) = 0;
};

/** The multi browser: the multi bank in a grid, filtered by bank half and by
    a search text, with number entry, favourites and the zones of the multi
    being played. Choices leave the page as command words (7 choose, 15 edit,
    19 value selector, 24 a program favourite). */
class MultiBrowser : public ObjectBrowser
{
public:
    explicit MultiBrowser (ArrangementProcessor& processor);

    void addListener (MultiBrowserListener* listener) { listeners.add (listener); }

    /** Shows the multi being played: its number and name, its row in the grid and its zones. */
    void showMulti();
    ZoneOverview& getZones() { return zones; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void emit (juce::int64 word) override;
    void showCurrentInLcd() override;
    void ownButtonClicked (int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::ListenerList<MultiBrowserListener> listeners;
    ZoneOverview zones;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiBrowser)
};
