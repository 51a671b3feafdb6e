/*
 * Multi browser page: the shared ObjectBrowser machinery over the multi bank, plus an overview of
 * the zones of the multi being played. The constructor lays out bank buttons, keypad, EDIT and
 * FAVORITES, then listens to the zones. showMulti refreshes the zones, the grid position and the
 * LCD together. Every command word leaves through emit to the MultiBrowserListeners, and the
 * zones' OPEN_SELECTOR requests become one of these words.
 */
#include "browse/MultiBrowser.h"
#include "widgets/PageCodes.h"
#include "comms/ObjectStore.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
std::unique_ptr<BankGrid> multiGrid (const BankIndex& bank)
{
    auto grid = std::make_unique<BankGrid> (&bank);
    grid->setIds (0, 114);
    return grid;
}

constexpr int ZONES_Y = 216;
}

MultiBrowser::MultiBrowser (ArrangementProcessor& p)
    : ObjectBrowser (p, p.getMidi().getStore().multis.bank, multiGrid (p.getMidi().getStore().multis.bank), page::KIND_MULTI, Favourites::MULTI,
                     "Find a multi by name"),
      zones (p.getMidi(), false)
{
    addBankButtons ({ 380, 160 }, { 64, 0 }, { 60, 34 });
    addKeypad ({ 636, 10 }, { 830, 10, 68, 38 }, { 906, 10, 68, 38 });
    addButton (ownButtons, "EDIT", EDIT_ID, { 830, 56, 144, 38 }, 13.0f);
    addButton (ownButtons, "FAVORITES", FAVORITES_ID, { 830, 102, 144, 38 }, 13.0f);

    zones.addChangeListener (this);
    addAndMakeVisible (zones);
    setListMode (ALL, false);
}

void MultiBrowser::showMulti()
{
    // The zones are loaded first, because showCurrentInLcd reads their count.
    zones.load();
    reveal (midi.getMulti());
    showCurrentInLcd();
}

void MultiBrowser::showCurrentInLcd()
{
    const int id = midi.getMulti();
    const int zoneCount = zones.getZoneCount();
    // The zone count is shown only when there is at least one zone.
    lcd.setTexts (id, 0, 0, bank.getName (id), "Multi", zoneCount > 0 ? juce::String (zoneCount) + " zones" : juce::String(), "");
}

void MultiBrowser::emit (juce::int64 word)
{
    // The BailOutChecker stops delivery if a listener deletes this browser.
    listeners.callChecked (juce::Component::BailOutChecker (this), [word] (MultiBrowserListener& l) { l.stpSelCommand (word); });
}

void MultiBrowser::ownButtonClicked (int id)
{
    // EDIT does nothing when the multi being played is not in the bank.
    if (id == EDIT_ID && bank.exists (midi.getMulti()))
        emitCode (command::OPEN_EDITOR, midi.getMulti());
}

void MultiBrowser::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &zones)
    {
        ObjectBrowser::changeListenerCallback (source);
        return;
    }
    // All queued words are taken at once, so none is seen twice; only OPEN_SELECTOR is acted on
    // and the others are discarded.
    for (const auto word : zones.pending.takeAll())
        if (command::code (word) == command::OPEN_SELECTOR)
        {
            // currentControl is set before emitting, so it is already in place when listeners
            // handle OPEN_SELECTOR.
            currentControl = zones.getCurrentControl();
            emitCode (command::OPEN_SELECTOR, 0);
        }
}

void MultiBrowser::paint (juce::Graphics& g)
{
    panelframes::paintPanel (g, getWidth(), getHeight(), juce::Colour (palette::panelTint));
    g.setColour (juce::Colour (palette::dimText));
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    // The label sits 18 pixels above the zone overview, which resized places at ZONES_Y.
    g.drawText ("ZONES", 380, ZONES_Y - 18, 120, 16, juce::Justification::centredLeft);
}

void MultiBrowser::resized()
{
    grid->setBounds (10, 10, 360, getHeight() - 20);
    lcd.setTopLeftPosition (380, 10);
    search.setBounds (380, 126, 230, 28);
    zones.setTopLeftPosition (380, ZONES_Y);
}
