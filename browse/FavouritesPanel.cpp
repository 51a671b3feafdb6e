/*
 * Draws a grid of favourite buttons and a hidden assignment field, and turns presses, holds and
 * assigned values into command words on the panel's own events queue. Each button pushes its word
 * carrying its index and then makes the panel broadcast a change, so listeners can read the queue
 * after every push. refreshButtons rebuilds the labels from the favourites file and the store's
 * program or multi bank, and it runs after every assignment. Values chosen in the assignment field
 * are posted with slotBeingAssigned as their index, which the owner sets through
 * setSlotBeingAssigned.
 */
#include "browse/FavouritesPanel.h"
#include "comms/ObjectStore.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

FavouriteButton::FavouriteButton (int i, CommandQueue& queue, juce::ChangeBroadcaster& o)
    : index (i),
      events (queue),
      owner (o)
{}

void FavouriteButton::setLabel (const juce::String& newNumber, const juce::String& newCategory, const juce::String& newName, bool isEmpty)
{
    number = newNumber;
    category = newCategory;
    name = newName;
    empty = isEmpty;
    repaint();
}

void FavouriteButton::setLit (bool shouldBeLit)
{
    if (lit != shouldBeLit)
    {
        lit = shouldBeLit;
        repaint();
    }
}

void FavouriteButton::post (int event)
{
    // The button's index goes into the word; the other two fields are zero.
    events.push (command::make (event, index, 0, 0));
    owner.sendChangeMessage();
}

void FavouriteButton::mouseDown (const juce::MouseEvent&)
{
    // PRESSED is posted at once. If the button is still down after HOLD_MS, HELD follows, so a
    // hold yields PRESSED then HELD. Releasing earlier stops the timer and only PRESSED is sent.
    startTimer (HOLD_MS);
    post (PRESSED);
}

void FavouriteButton::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void FavouriteButton::timerCallback()
{
    // Stopping the timer first means HELD is posted once per press, even while the button stays
    // down.
    stopTimer();
    post (HELD);
}

void FavouriteButton::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    // Empty slots get a darker fill, and a lit slot's frame is drawn twice as thick.
    g.setColour (juce::Colour (empty ? 0xFF141517 : 0xFF1F2226));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (juce::Colour (lit ? palette::litFrame : palette::frame));
    g.drawRoundedRectangle (area, 5.0f, lit ? 2.0f : 1.0f);
    if (empty)
    {
        g.setColour (juce::Colour (palette::thumb));
        g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
        g.drawText ("- empty -", getLocalBounds(), juce::Justification::centred);
        return;
    }
    g.setColour (juce::Colour (palette::amber));
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    // The final true makes drawText shorten long text with an ellipsis instead of overflowing the
    // button.
    g.drawText (number + "  " + category, 10, 6, getWidth() - 20, 14, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (palette::brightText));
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::bold));
    g.drawText (name, 10, 24, getWidth() - 20, 22, juce::Justification::centredLeft, true);
}

//==============================================================================
FavouritesPanel::FavouritesPanel (ArrangementProcessor& processor, int kind)
    : midi (processor.getMidi()),
      assign (&midi),
      closeButton ("CLOSE", CLOSE_ID, false, 14.0f, 30)
{
    for (int i = 0; i < Favourites::COUNT; ++i)
    {
        // Four columns of eight, rows 64 pixels apart, so that all 32 fit on the browser's page.
        auto* button = buttons.add (new FavouriteButton (i, events, *this));
        // For example, i = 5 lands in column 1, row 1, at x = 236, y = 104.
        button->setBounds (12 + 224 * (i % 4), 40 + 64 * (i / 4), 212, 58);
        addAndMakeVisible (button);
    }
    const bool programs = kind == Favourites::PROGRAM;
    // The field's range is 0 to 8191, and only its label differs between programs and multis.
    assign.setup (1, programs ? "Program Assign" : "Multi Assign", 0, 8191, programs ? 2100 : 2800);
    assign.setKindAndBounds (ParameterControl::LONG_FIELD, 0, 0, 200, 40);
    assign.setVisible (false);
    assign.reportsUnchanged = true;   // choosing the value it shows still assigns the favourite
    assign.addChangeListener (this);
    addChildComponent (assign);

    closeButton.setBounds (916 - 60, 560, 90, 34);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);
    setSize (950, 598);
    refreshButtons();
}

void FavouritesPanel::refreshButtons()
{
    midi.loadFavourites();   // the file's content, whoever wrote it last
    const auto& store = midi.getStore();
    for (int i = 0; i < Favourites::COUNT; ++i)
    {
        const int id = midi.favourites.idOf (i);
        if (midi.favourites.isEmpty (i))
        {
            // Empty slots get blank labels and the dimmed "- empty -" look.
            buttons[i]->setLabel ({}, {}, {}, true);
            continue;
        }
        const bool program = midi.favourites.kindOf (i) == Favourites::PROGRAM;
        const auto& bank = program ? store.programs.bank : store.multis.bank;
        // The id is padded to four digits, so program 42 reads "P 0042". Multis show "MULTI" in
        // place of a category, and names lose trailing whitespace.
        buttons[i]->setLabel ((program ? "P " : "M ") + juce::String (id).paddedLeft ('0', 4),
                              program ? juce::String (bank.getCategoryName (id)) : juce::String ("MULTI"), juce::String (bank.getName (id)).trimEnd(), false);
    }
}

void FavouritesPanel::assignFavourite (int index, int kind, int id)
{
    midi.assignFavourite (index, kind, id);
    // Refreshing re-reads the file, so the button shows what was actually stored.
    refreshButtons();
}

void FavouritesPanel::lightOnly (int index)
{
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setLit (i == index);
}

void FavouritesPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &assign)
        return;
    // Drains every word the field queued. Only VALUE_CHANGED words are posted again, tagged with
    // the slot being assigned and carrying the field's current value; the rest are dropped. The
    // change message goes out even when nothing was pushed.
    for (const auto word : assign.pending.takeAll())
        if (command::code (word) == command::VALUE_CHANGED)
            events.push (command::make (command::VALUE_CHANGED, slotBeingAssigned, 0, assign.getValue()));
    sendChangeMessage();
}

void FavouritesPanel::buttonClicked (KitButton*, int id)
{
    // Closing only hides the panel; it is not destroyed.
    if (id == CLOSE_ID)
        setVisible (false);
}

void FavouritesPanel::paint (juce::Graphics& g)
{
    panelframes::paintPanel (g, getWidth(), getHeight(), juce::Colour (0x33000000));
    g.setColour (juce::Colour (palette::valueText));
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::bold));
    g.drawText ("Favorites", 28, 10, 140, 22, juce::Justification::centredLeft);
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    g.setColour (juce::Colour (palette::dimText));
    g.drawText ("To reassign, press and hold", 180, 10, 300, 22, juce::Justification::centredLeft);
}
