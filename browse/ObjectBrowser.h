#pragma once

#include "arrange/ArrangementProcessor.h"
#include "browse/FavouritesPanel.h"
#include "widgets/Displays.h"
#include "widgets/Grids.h"
#include "widgets/SearchField.h"

/** What the program and the multi browser share: a grid over one bank,
    filtered by bank half and by a search text, number entry on a keypad,
    the favourites, and the command words by which choices leave the page.
    The browser of each kind adds its own buttons and lays itself out. */
class ObjectBrowser : public juce::Component,
                      protected KitButtonListener,
                      protected juce::ChangeListener,
                      private juce::TextEditor::Listener,
                      public juce::ChangeBroadcaster
{
public:
    enum Value
    {
        ALL = 200,
        FACTORY = 0,
        USER = 1,
        CLEAR = keypad::CLEAR,
        ENTER = keypad::ENTER,
        STEP_BACK = 200,
        STEP_FORWARD = 201
    };
    enum ButtonId
    {
        BANK_BASE = 1000,
        CATEGORY_BASE = 2000,
        KEY_BASE = 3000,
        EDIT_ID = 4001,
        INFO_ID = 4002,
        CLOSE_ID = 4003,
        FAVORITES_ID = 4004,
        PARAMETERS_ID = 4005
    };

    /** kind: the object kind the words carry (11 programs, 114 multis); favouriteKind: the favourites' own kind. */
    ObjectBrowser (ArrangementProcessor& processor, const BankIndex& bank, std::unique_ptr<BankGrid> grid, int kind, int favouriteKind,
                   const juce::String& searchHint);
    ~ObjectBrowser() override;

    void showFor (int channel);
    void hide();
    bool isOpen() const { return open; }
    int getChannel() const { return channel; }

    /** Bank value 200 (all: every bank and category), 0 (factory), 1 (user), or a category
        (isCategory; -1 for none). A bank and a category combine. */
    void setListMode (int value, bool isCategory);
    static constexpr int NO_CATEGORY = -1;
    /** Why the list is empty ("No user programs yet", "No programs match 'warm' in ORGAN"); empty when it is not. */
    juce::String emptyListText() const;
    void paintOverChildren (juce::Graphics& g) override;
    /** Only objects whose names contain the text (case-insensitive), within the bank or category. */
    void setSearchText (const juce::String& text);
    /** A keypad key: digits build a number, Enter chooses that ID when it holds an object
        and says in the status line when it does not ("No program 9999"). */
    void pressKey (int value);
    /** Where the browser tells the player something (the window's status line). */
    std::function<void (const juce::String&)> onStatus;
    /** The bank was taken up anew (written by another editor): the list and the display follow it. */
    void bankChanged();
    /** Selects the ID in the grid and scrolls to it, without choosing it. */
    void reveal (int id);

    /** Opens the favourites over the page (created on first use). */
    void showFavourites();
    FavouritesPanel* getFavourites() const { return favourites.get(); }
    /** Whether the control belongs to the favourites (their assign drawer). */
    bool isInFavourites (const juce::Component& control) const { return favourites != nullptr && favourites->isParentOf (&control); }
    /** The control whose value selector the last code 19 asked for. */
    ParameterControl* getCurrentControl() const { return currentControl; }

    BankGrid& getGrid() { return *grid; }
    /** A bank, category, keypad or own button by its id; nullptr for none. */
    KitButton* getButton (int id) const;
    const juce::String& getTypedNumber() const { return typed; }
    NameDisplay& getLcd() { return lcd; }
    SearchField& getSearchField() { return search; }

    /** A click elsewhere on the page must not send the keyboard into the search field. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override { return nullptr; }

protected:
    /** Hands a command word to the browser's listeners. */
    virtual void emit (juce::int64 word) = 0;
    /** Shows the object the channel plays in the LCD when nothing is typed. */
    virtual void showCurrentInLcd() = 0;
    /** The browser's own buttons; bank buttons, keys and FAVORITES are handled here. */
    virtual void ownButtonClicked (int id) = 0;

    void emitCode (int code, int value);
    void addBankButtons (juce::Point<int> origin, juce::Point<int> pitch, juce::Point<int> size);
    /** The ten digits, Clear and Enter from origin; the step keys where the page wants them. */
    void addKeypad (juce::Point<int> origin, juce::Rectangle<int> stepBack, juce::Rectangle<int> stepForward);
    KitButton* addButton (juce::OwnedArray<KitButton>& group, const juce::String& text, int id, juce::Rectangle<int> bounds, float font = 12.0f);
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    ArrangementProcessor& processor;
    InstrumentState& midi;
    const BankIndex& bank;
    std::unique_ptr<BankGrid> grid;
    NameDisplay lcd { 0, 230, 110 };
    SearchField search;
    juce::OwnedArray<KitButton> bankButtons, categoryButtons, keys, ownButtons;
    ParameterControl* currentControl = nullptr;
    int kind;

    /** The IDs a list mode shows; a selector whose categories are computed lists them itself. */
    virtual std::vector<int> listIdsOf (int mode, int arg) const { return bank.listIds (mode, arg); }

private:
    void buttonClicked (KitButton* button, int id) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void relist();
    juce::String singularNoun() const;
    void stepSelection (int delta);
    void favouriteEvent (juce::int64 word);
    void gridWord (juce::int64 word);

    const int favouriteKind;
    std::unique_ptr<FavouritesPanel> favourites;
    int channel = 0;
    bool open = false;
    int bankFilter = ALL, categoryFilter = NO_CATEGORY;
    juce::String searchText;
    juce::String typed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjectBrowser)
};

/** The selectors' page: the list at the left, the display, the search field and the keypad at the right. */
class SelectorPage : public ObjectBrowser
{
public:
    using ObjectBrowser::ObjectBrowser;

    void paint (juce::Graphics& g) override;
    void resized() override;

    JUCE_LEAK_DETECTOR (SelectorPage)
};
