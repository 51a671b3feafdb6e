/*
 * Sets up a selector page over the store's FX chain bank, with an ALL button, one button per FX
 * category, a keypad, and SELECT NONE, EDIT and CLOSE. Listing by category asks the store's
 * fxChains for chains whose effects fit the category; every other mode goes to the bank index.
 * Selection words update currentId and the LCD before the word is queued and a change is
 * broadcast. showFor picks whether the header names the insert slot or one of the two aux slots.
 */
#include "browse/FxChainSelector.h"
#include "widgets/PageCodes.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"

namespace
{
const BankIndex& chainBankOf (ArrangementProcessor& p)
{
    return p.getMidi().getStore().bankOrEmpty (typeFxChain);
}

std::unique_ptr<BankGrid> chainGrid (const BankIndex& bank)
{
    auto grid = std::make_unique<BankGrid> (&bank);
    grid->setIds (0, typeFxChain);
    return grid;
}
}

FxChainSelector::FxChainSelector (ArrangementProcessor& p)
    : SelectorPage (p, chainBankOf (p), chainGrid (chainBankOf (p)), page::KIND_INSERT_CHAIN, Favourites::PROGRAM, "Find an FX chain by name")
{
    addButton (bankButtons, "ALL", BANK_BASE + ALL, { 400, 288, 86, 34 }, 11.0f);
    for (int category = 1; category <= FX_CATEGORY_COUNT; ++category)
    {
        const int cell = category;   // ALL takes the first cell
        // Six cells per row, with ALL in cell 0; for example, category 7 sits in cell 7 at x =
        // 492, y = 332.
        addButton (categoryButtons, fxCategoryName (category), CATEGORY_BASE + category, { 400 + 92 * (cell % 6), 288 + 44 * (cell / 6), 86, 34 }, 11.0f);
    }
    addKeypad ({ 660, 20 }, { 860, 66, 56, 38 }, { 860, 112, 56, 38 });

    const std::pair<const char*, int> bottom[] = { { "SELECT NONE", SELECT_NONE_ID }, { "EDIT", EDIT_ID }, { "CLOSE", CLOSE_ID } };
    for (int i = 0; i < 3; ++i)
        addButton (ownButtons, bottom[i].first, bottom[i].second, { 400 + 118 * i + (i == 2 ? 154 : 0), 540, 110, 38 }, 13.0f);

    setSize (950, 598);
    setListMode (ALL, false);
}

std::vector<int> FxChainSelector::listIdsOf (int mode, int arg) const
{
    // A chain's category is what its effects make it, not a stored byte.
    if (mode == BankIndex::LIST_CATEGORY)
        return midi.getStore().fxChains.getChainsInCategory (fxCategoryName (arg));
    return bank.listIds (mode, arg);
}

void FxChainSelector::showFor (int forChannel, int slot, int id)
{
    // Any slot kind other than the two aux kinds is treated as the insert chain.
    kind = slot == page::KIND_AUX1_CHAIN || slot == page::KIND_AUX2_CHAIN ? slot : page::KIND_INSERT_CHAIN;
    currentId = id;
    // Each opening resets the list to ALL before the current id is revealed and shown.
    setListMode (ALL, false);
    ObjectBrowser::showFor (forChannel);
    reveal (id);
    showCurrentInLcd();
}

juce::String FxChainSelector::headerText() const
{
    // For example, channel index 2 in the AUX 1 slot reads "Ch. 3   AUX 1".
    const char* slotName = kind == page::KIND_AUX1_CHAIN ? "   AUX 1" : kind == page::KIND_AUX2_CHAIN ? "   AUX 2" : "   Insert";
    return "Ch. " + juce::String (getChannel() + 1) + slotName;
}

void FxChainSelector::showCurrentInLcd()
{
    // An id the bank does not have shows as "None".
    const juce::String name (bank.exists (currentId) ? bank.getName (currentId) : std::string ("None"));
    lcd.setTexts (currentId, 0, 0, name, headerText(), "FX Chain", "");
}

void FxChainSelector::emit (juce::int64 word)
{
    // Only the two selection codes change currentId; every other word passes through unchanged.
    if (command::code (word) == command::SELECTED || command::code (word) == command::SELECTED_BY_PROGRAM)
    {
        currentId = command::value (word);
        showCurrentInLcd();
    }
    pending.push (word);
    sendChangeMessage();
}

void FxChainSelector::ownButtonClicked (int id)
{
    switch (id)
    {
        case SELECT_NONE_ID: emitCode (command::SELECTED, 0); break;   // no chain in the slot
        // EDIT opens the editor on the chain currently shown in the LCD.
        case EDIT_ID: emitCode (command::OPEN_EDITOR, currentId); break;
        case CLOSE_ID: emitCode (command::CLOSE, 0); break;
        default: break;
    }
}
