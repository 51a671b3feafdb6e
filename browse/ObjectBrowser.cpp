/*
 * Implements the shared browser behaviour: a BankGrid over one bank, narrowed by bank half,
 * category and search text, plus a numeric keypad and a favourites panel that is created on first
 * use. The grid and the favourites report through change messages. changeListenerCallback drains
 * their queues and turns each word into a command word stamped with the browser's kind and
 * channel, which the subclass's emit passes on. Every filter change goes through setListMode or
 * setSearchText, and both rebuild the list in relist. Typed digits collect in typed; the LCD shows
 * that number or, when it is empty, whatever the subclass's showCurrentInLcd puts there.
 */
#include "browse/ObjectBrowser.h"
#include "widgets/FeelAndLook.h"
#include "model/ObjectType.h"
#include "widgets/Palette.h"

// The grid is owned here, and the browser listens to it so that the words it queues reach
// gridWord.
ObjectBrowser::ObjectBrowser (ArrangementProcessor& p, const BankIndex& b, std::unique_ptr<BankGrid> g, int k, int favKind, const juce::String& searchHint)
    : processor (p),
      midi (p.getMidi()),
      bank (b),
      grid (std::move (g)),
      kind (k),
      favouriteKind (favKind)
{
    grid->addChangeListener (this);
    addAndMakeVisible (*grid);
    addAndMakeVisible (lcd);

    search.setTextToShowWhenEmpty (searchHint, juce::Colour (palette::dimText));
    search.addListener (this);
    addAndMakeVisible (search);
}

// Unregisters before the members are destroyed, so the grid keeps no pointer to a browser being
// torn down.
ObjectBrowser::~ObjectBrowser()
{
    grid->removeChangeListener (this);
}

// The button is owned by the group array and reports to buttonClicked, which decodes its id by
// range; its height argument is the bounds' height minus 4.
KitButton* ObjectBrowser::addButton (juce::OwnedArray<KitButton>& group, const juce::String& text, int id, juce::Rectangle<int> bounds, float font)
{
    auto* button = group.add (new KitButton (text, id, false, font, bounds.getHeight() - 4));
    button->setBounds (bounds);
    button->addListener (this);
    addAndMakeVisible (button);
    return button;
}

// Button i sits at origin + pitch * i, e.g. origin (400, 288) with pitch (92, 0) gives x 400, 492
// and 584. The ids are BANK_BASE + value: 1200 for ALL, 1000 for FACTORY, 1001 for USER. All of
// them stay below CATEGORY_BASE, so buttonClicked reads them as bank buttons.
void ObjectBrowser::addBankButtons (juce::Point<int> origin, juce::Point<int> pitch, juce::Point<int> size)
{
    const std::pair<const char*, int> banks[] = { { "ALL", ALL }, { "FACTORY", FACTORY }, { "USER", USER } };
    for (int i = 0; i < 3; ++i)
        addButton (bankButtons, banks[i].first, BANK_BASE + banks[i].second, { origin.x + pitch.x * i, origin.y + pitch.y * i, size.x, size.y });
}

void ObjectBrowser::addKeypad (juce::Point<int> origin, juce::Rectangle<int> stepBack, juce::Rectangle<int> stepForward)
{
    struct Key
    {
        const char* text;
        int value;
    };
    // Three columns 62 px apart and rows 46 px apart: key i goes to column i % 3 and row i / 3, so
    // "0" (i = 10) lands at origin + (62, 138).
    const Key pad[] = { { "1", 1 }, { "2", 2 }, { "3", 3 }, { "4", 4 },         { "5", 5 }, { "6", 6 },
                        { "7", 7 }, { "8", 8 }, { "9", 9 }, { "Clear", CLEAR }, { "0", 0 }, { "Enter", ENTER } };
    for (int i = 0; i < 12; ++i)
        addButton (keys, pad[i].text, KEY_BASE + pad[i].value, { origin.x + 62 * (i % 3), origin.y + 46 * (i / 3), 56, 38 }, 13.0f);
    // The step keys get ids 3200 and 3201 (KEY_BASE + 200 / 201), still below EDIT_ID, so they are
    // routed to pressKey like the digits.
    addButton (keys, "<", KEY_BASE + STEP_BACK, stepBack, 15.0f);
    addButton (keys, ">", KEY_BASE + STEP_FORWARD, stepForward, 15.0f);
}

//==============================================================================
void ObjectBrowser::showFor (int newChannel)
{
    // Out-of-range channels are clamped rather than refused, e.g. 20 becomes 15.
    channel = juce::jlimit (0, 15, newChannel);
    open = true;
    setVisible (true);
    toFront (false);
}

void ObjectBrowser::hide()
{
    open = false;
    setVisible (false);
}

void ObjectBrowser::setListMode (int value, bool isCategory)
{
    // The bank and the category combine; ALL shows everything again.
    if (isCategory)
        categoryFilter = value;
    else
    {
        // FACTORY or USER keeps any chosen category, while ALL drops it as well.
        bankFilter = value;
        if (value == ALL)
            categoryFilter = NO_CATEGORY;
    }

    for (auto* b : bankButtons)
        b->setLit (b->getId() == BANK_BASE + bankFilter);
    for (auto* b : categoryButtons)
        b->setLit (b->getId() == CATEGORY_BASE + categoryFilter);
    relist();
}

void ObjectBrowser::setSearchText (const juce::String& text)
{
    // The filter uses the trimmed text. The editor is rewritten only when its text differs, so a
    // call coming from the editor itself leaves what was typed and the caret alone; the false
    // argument keeps the editor from notifying again.
    searchText = text.trim();
    if (search.getText() != text)
        search.setText (text, false);
    relist();
}

void ObjectBrowser::bankChanged()
{
    relist();
    // A number being typed keeps the display; only an idle display is redrawn.
    if (typed.isEmpty())
        showCurrentInLcd();
}

void ObjectBrowser::relist()
{
    // With a category set, the bank's category list for that category is used; otherwise it is the
    // list of existing IDs, with argument 0.
    const bool byCategory = categoryFilter != NO_CATEGORY;
    juce::Array<int> ids;
    for (const int id : listIdsOf (byCategory ? BankIndex::LIST_CATEGORY : BankIndex::LIST_EXISTING, byCategory ? categoryFilter : 0))
    {
        // The category lists also hold empty IDs (their category byte reads 0): keep real objects only.
        if (! bank.exists (id))
            continue;
        // The half test compares "is a user ID" with "the filter is USER". For example, with USER
        // and an ID below FIRST_USER, false != true, so the ID is skipped; with FACTORY, only IDs
        // below FIRST_USER pass.
        if (bankFilter != ALL && (id >= objectid::FIRST_USER) != (bankFilter == USER))
            continue;
        if (searchText.isNotEmpty() && ! juce::String (bank.getName (id)).containsIgnoreCase (searchText))
            continue;
        ids.add (id);
    }
    grid->setIdList (ids);
    repaint();
}

juce::String ObjectBrowser::singularNoun() const
{
    // FX chains are named here directly. Other types use their CLI name minus its last character,
    // and "object" is used when the type has no info.
    if (bank.getTypeCode() == typeFxChain)
        return "FX chain";
    const auto* info = objectTypeInfo (bank.getTypeCode());
    return info != nullptr ? juce::String (info->cliName).dropLastCharacters (1) : "object";
}

juce::String ObjectBrowser::emptyListText() const
{
    // An empty result means the list has rows, and paintOverChildren then draws nothing.
    if (grid->getRowCount() > 0)
        return {};
    const auto* info = objectTypeInfo (bank.getTypeCode());
    const juce::String noun = bank.getTypeCode() == typeFxChain ? "FX chains" : info != nullptr ? juce::String (info->cliName) : "objects";
    const juce::String owner = bankFilter == USER ? "user " : bankFilter == FACTORY ? "factory " : "";
    juce::String where;
    // The category's wording is taken from the text of the button whose id matches the active
    // category.
    for (auto* b : categoryButtons)
        if (b->getId() == CATEGORY_BASE + categoryFilter)
            where = " in " + b->getText();
    // Order of cases: a search text wins; then USER without a category says "yet"; otherwise the
    // owner, the noun and either the category or " here".
    if (searchText.isNotEmpty())
        return "No " + owner + noun + " match '" + searchText + "'" + where;
    if (bankFilter == USER && where.isEmpty())
        return "No user " + noun + " yet";
    return "No " + owner + noun + (where.isEmpty() ? " here" : where);
}

void ObjectBrowser::paintOverChildren (juce::Graphics& g)
{
    const auto text = emptyListText();
    if (text.isEmpty())
        return;
    g.setColour (juce::Colour (palette::selectedIdText));
    g.setFont (juce::Font ("Arial", 16.0f, juce::Font::plain));
    // Drawn over the top of the grid, 16 px inside its edges, in a 60 px strip of at most two
    // lines.
    g.drawFittedText (text, grid->getBounds().reduced (16).withHeight (60), juce::Justification::centred, 2);
}

void ObjectBrowser::textEditorTextChanged (juce::TextEditor& editor)
{
    setSearchText (editor.getText());
}
void ObjectBrowser::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Escape empties the filter, which shows the full list again.
    setSearchText ({});
    search.handBackKeys();   // letters play again
}

//==============================================================================
void ObjectBrowser::pressKey (int value)
{
    switch (value)
    {
        case ENTER:
        {
            // The number is used up either way: the next one typed starts afresh, even when the
            // choice waits for an answer about unsaved edits.
            const int wanted = typed.getIntValue();
            // An empty or non-numeric entry reads as 0 through getIntValue.
            typed.clear();
            if (bank.exists (wanted))
            {
                // Switching to ALL also clears the category before the ID is selected with
                // notification, so the grid queues it as a choice.
                setListMode (ALL, false);
                grid->selectId (wanted, true);
            }
            else if (onStatus)
                onStatus ("No " + singularNoun() + " " + juce::String (wanted));
            break;
        }
        case CLEAR: typed.clear(); break;
        case STEP_BACK:
        case STEP_FORWARD: stepSelection (value == STEP_BACK ? -1 : 1); break;
        default:
            if (value >= 0 && value <= 9)
            {
                if (typed.isEmpty() && value == 0)
                    break;   // a leading 0 is ignored
                // At most four digits are kept: typing 1, 2, 3, 4 and 5 leaves 1234.
                if (typed.length() < 4)
                    typed << value;
            }
            break;
    }
    // -1 tells the display that nothing is typed, and the current object is then shown over it.
    lcd.showEditedNumber (typed.isEmpty() ? -1 : typed.getIntValue());
    if (typed.isEmpty())
        showCurrentInLcd();
}

void ObjectBrowser::stepSelection (int delta)
{
    const int selected = grid->getSelectedRow();
    // With no selected row the step keys do nothing.
    if (selected < 0)
        return;
    // The target row is clamped to the list. For example, with 10 rows, row 9 selected and delta
    // +1, the row stays 9, so the same ID is sent again as SELECTED.
    const int row = juce::jlimit (0, grid->getRowCount() - 1, selected + delta);
    if (row != selected)
        grid->stepSelection (row - selected);
    else
        emitCode (command::SELECTED, grid->getSelectedId());   // at either end the same object is chosen again
}

void ObjectBrowser::reveal (int id)
{
    // A program the list does not hold (filtered out) leaves nothing marked, not the one before.
    if (! grid->getIds().contains (id))
        return grid->clearSelection();
    grid->selectId (id, false);
    // Drains whatever the grid queued for this selection, so gridWord never forwards it as a
    // choice.
    grid->pending.takeAll();   // revealing is not a choice
}

//==============================================================================
void ObjectBrowser::emitCode (int code, int value)
{
    // One word carries the code, the browser's kind, the kind's target for the current channel,
    // and the value.
    emit (command::make (code, kind, command::channelTarget (kind, channel), value));
}

void ObjectBrowser::showFavourites()
{
    if (favourites == nullptr)
    {
        // Added hidden through addChildComponent; each opening refreshes the buttons and covers
        // the whole page.
        favourites = std::make_unique<FavouritesPanel> (processor, favouriteKind);
        favourites->addChangeListener (this);
        addChildComponent (*favourites);
    }
    favourites->refreshButtons();
    favourites->setBounds (getLocalBounds());
    favourites->setVisible (true);
    favourites->toFront (false);
}

void ObjectBrowser::favouriteEvent (juce::int64 word)
{
    // The word's argument is the favourite slot index for every event handled here.
    const int index = command::arg (word);
    switch (command::code (word))
    {
        case FavouriteButton::PRESSED:
        {
            favourites->lightOnly (index);
            const auto& table = midi.favourites;
            // An empty slot stays lit but chooses nothing.
            if (table.isEmpty (index))
                break;
            if (table.kindOf (index) == favouriteKind)
            {
                setListMode (ALL, false);
                grid->selectId (table.idOf (index), true);
            }
            else
                emitCode (command::OTHER_KIND_FAVOURITE, table.idOf (index));   // the other kind switches the mode
            break;
        }
        case FavouriteButton::HELD:
            // The assign control becomes currentControl, which is what getCurrentControl reports
            // to whoever opens the selector for code OPEN_SELECTOR.
            favourites->setSlotBeingAssigned (index);
            currentControl = &favourites->getAssignControl();
            emitCode (command::OPEN_SELECTOR, 0);
            break;
        case command::VALUE_CHANGED:
        {
            const int id = command::value (word);
            favourites->assignFavourite (index, favouriteKind, id);
            // Assigning ID 0 or less only stores it; a positive ID is revealed in the list without
            // being chosen.
            if (id > 0)
            {
                setListMode (ALL, false);
                reveal (id);
            }
            break;
        }
        default: break;
    }
}

void ObjectBrowser::gridWord (juce::int64 word)
{
    // The grid knows no channel: the browser's words carry its kind and channel.
    switch (command::code (word))
    {
        case command::SELECTED:
        case command::SELECTED_BY_PROGRAM:
        case command::RIGHT_CLICK:
        // These four pass through with their code and value unchanged; any other grid word is
        // dropped.
        case command::RIGHT_CLICK_THIRD_COLUMN: emitCode (command::code (word), command::value (word)); break;
        case command::CLOSE:   // a double-click opens the editor
            emitCode (command::OPEN_EDITOR, command::value (word));
            break;
        default: break;
    }
}

void ObjectBrowser::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // favourites may still be null because it is created lazily. takeAll empties each queue, so
    // every word is handled once.
    if (favourites != nullptr && source == favourites.get())
    {
        for (const auto word : favourites->events.takeAll())
            favouriteEvent (word);
    }
    else if (source == grid.get())
    {
        for (const auto word : grid->pending.takeAll())
            gridWord (word);
    }
}

KitButton* ObjectBrowser::getButton (int id) const
{
    // The groups are searched in this order and the first match wins.
    for (const auto* group : { &bankButtons, &categoryButtons, &keys, &ownButtons })
        if (auto* b = buttonWithId (*group, id))
            return b;
    return nullptr;
}

void ObjectBrowser::buttonClicked (KitButton*, int id)
{
    // Ids are decoded by range. For example, CATEGORY_BASE + 3 while category 3 is active sets
    // NO_CATEGORY. Ids from EDIT_ID up, other than FAVORITES_ID (e.g. OK at 4201), go to the
    // subclass.
    if (id >= BANK_BASE && id < CATEGORY_BASE)
        setListMode (id - BANK_BASE, false);
    else if (id >= CATEGORY_BASE && id < KEY_BASE)
        setListMode (id - CATEGORY_BASE == categoryFilter ? NO_CATEGORY : id - CATEGORY_BASE, true);   // pressed again: off
    else if (id >= KEY_BASE && id < EDIT_ID)
        pressKey (id - KEY_BASE);
    else if (id == FAVORITES_ID)
        showFavourites();
    else
        ownButtonClicked (id);
}

//==============================================================================
void SelectorPage::resized()
{
    // Fixed layout: the grid is 380 px wide with 10 px margins, and the display and search field
    // sit from x = 400.
    grid->setBounds (10, 10, 380, getHeight() - 20);
    lcd.setTopLeftPosition (400, 10);
    search.setBounds (400, 236, 540, 30);
}

void SelectorPage::paint (juce::Graphics& g)
{
    panelframes::paintPanel (g, getWidth(), getHeight(), juce::Colour (palette::panelTint));
}
