/*
 * Builds the one-type selector on SelectorPage: the type's bank in a grid with 34 px rows, bank
 * buttons, the keypad and OK. showFor resets the filters and marks the control's current ID. Every
 * word from the browser is queued in pending and announced with a change message, and a selection
 * also updates currentId and the LCD. makeObjectSelector maps a type code to its class, or to
 * nullptr.
 */
#include "browse/ObjectSelector.h"
#include "comms/ObjectStore.h"

namespace
{
const BankIndex& bankOfType (ArrangementProcessor& p, int typeCode)
{
    return p.getMidi().getStore().bankOrEmpty (typeCode);
}

std::unique_ptr<BankGrid> gridOf (const BankIndex& bank)
{
    auto grid = std::make_unique<BankGrid> (&bank);
    grid->rowHeight = 34;
    return grid;
}
}

// The type code doubles as the kind stamped on every word, and the favourites kind is 0.
ObjectSelector::ObjectSelector (ArrangementProcessor& p, int type, const juce::String& pageTitle)
    : SelectorPage (p, bankOfType (p, type), gridOf (bankOfType (p, type)), type, 0, "Find by name"),
      typeCode (type),
      title (pageTitle)
{
    addBankButtons ({ 400, 288 }, { 92, 0 }, { 86, 34 });
    addKeypad ({ 660, 20 }, { 860, 66, 56, 38 }, { 860, 112, 56, 38 });
    addButton (ownButtons, "OK", OK_ID, { 830, 540, 110, 38 }, 13.0f);
    setSize (950, 598);
    // Lights ALL and fills the list before the page is first shown.
    setListMode (ALL, false);
}

int ObjectSelector::typeOfDisplayCode (int displayCode)
{
    const int type = objectTypeOfDisplayCode (displayCode);
    // A display code that maps to arps gives 0, as does any code that maps to 0 itself.
    return type == typeArp ? 0 : type;   // no list for arps: their controls take the parameter selector
}

void ObjectSelector::showFor (int id)
{
    // The filters are reset before reveal, so the current ID is in the list whenever it exists;
    // reveal does not choose, so currentId is not overwritten.
    currentId = id;
    setListMode (ALL, false);
    setSearchText ({});
    ObjectBrowser::showFor (0);
    reveal (id);
    showCurrentInLcd();
}

void ObjectSelector::showCurrentInLcd()
{
    // An ID with no object, 0 included, shows "None" along with the page title.
    const juce::String name (bank.exists (currentId) ? bank.getName (currentId) : std::string ("None"));
    lcd.setTexts (currentId, 0, 0, name, title, {}, {});
}

void ObjectSelector::emit (juce::int64 word)
{
    const int code = command::code (word);
    if (code == command::SELECTED || code == command::SELECTED_BY_PROGRAM)
    {
        // Only selections change the shown ID; other words, such as right-clicks, are just queued.
        currentId = command::value (word);
        showCurrentInLcd();
    }
    pending.push (word);
    sendChangeMessage();
}

void ObjectSelector::ownButtonClicked (int id)
{
    // OK sends CLOSE with value 0: the chosen ID was already sent with the selection.
    if (id == OK_ID)
        emitCode (command::CLOSE, 0);
}

std::unique_ptr<ObjectSelector> makeObjectSelector (ArrangementProcessor& p, int typeCode)
{
    switch (typeCode)
    {
        case typeKeymap: return std::make_unique<KeymapSelector> (p);
        case typeIntonation: return std::make_unique<IntonationSelector> (p);
        case typeShiftPattern: return std::make_unique<ShiftPatternSelector> (p);
        case typeVelocityPattern: return std::make_unique<VelocityPatternSelector> (p);
        case typeSong: return std::make_unique<SongSelector> (p);
        case typeAlg: return std::make_unique<AlgorithmSelector> (p);
        case typeProgram: return std::make_unique<ObjectSelector> (p, typeProgram, "Program");
        case typeFxChain: return std::make_unique<ObjectSelector> (p, typeFxChain, "FX Chain");
        case typeMulti: return std::make_unique<ObjectSelector> (p, typeMulti, "Multi");
        default: return nullptr;
    }
}
