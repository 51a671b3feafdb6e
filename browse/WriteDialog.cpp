/*
 * NameKeyboard turns two text tables into a grid of KitButtons and reports each press by storing
 * it in lastKey and sending a synchronous change message. WriteDialog listens to that keypad, to
 * its BankGrid and to its own buttons. The show method picks the mode and proposes a destination,
 * and setName normalises each name to 16 characters. When the destination already holds an object,
 * write asks a replace question; sendStore then sends the SysEx and starts a timer, and
 * timerCallback opens a TransferPanel that reads the object back. Results leave the dialog only as
 * command words pushed to pending, followed by a change message, and showStored turns a ReadBack
 * outcome into the status line.
 */
#include "browse/WriteDialog.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"
#include "model/ProgramParams.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour pageColour (palette::page), textColour (palette::text);
// KEY is a key's edge in pixels and STEP is the pitch between key origins, which is KEY plus a
// 4-pixel gap.
constexpr int KEY = 44, STEP = 48;

/** The keypad's rows, then its number block; "Space" stands for the space bar. */
// clang-format off
const std::vector<std::vector<const char*>> letterRows = {
    { "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "\\", "Back" },
    { "A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'", ":", "\"", "Enter" },
    { "Z", "X", "C", "V", "B", "N", "M", ",", ".", "<", ">", "?", "/", "{", "}", "|" },
    { "Caps", "!", "@", "#", "$", "%", "^", "&", "*", "(", ")", "-", "+", "_", "=" },
    { "Space", "Cancel" } };
// clang-format on
const std::vector<std::vector<const char*>> numberRows = { { "7", "8", "9" }, { "4", "5", "6" }, { "1", "2", "3" }, { "0", "~" } };

// Labels longer than one character (Back, Enter, Caps, Space, Cancel) get wider keys and a smaller
// font; "~" counts as a sign.
bool isWordKey (const juce::String& text)
{
    return text.length() > 1;
}
}

//==============================================================================
NameKeyboard::NameKeyboard()
{
    // A key's id is its index in keys. The space bar gets empty text, so getKey and buttonClicked
    // recognise it by that emptiness.
    auto add = [this] (const juce::String& text, juce::Rectangle<int> bounds)
    {
        auto* key = keys.add (
            new KitButton (text == "Space" ? juce::String() : text, keys.size(), true, isWordKey (text) ? 12.0f : 16.0f, bounds.getHeight() - 4));
        key->setBounds (bounds);
        key->addListener (this);
        addAndMakeVisible (key);
    };
    for (size_t row = 0; row < letterRows.size(); ++row)
    {
        // Each row starts 12 px further right than the one above, so the rows are staggered.
        int x = (int) row * 12;
        for (const juce::String text : letterRows[row])
        {
            // The space bar is 10 * 48 - 4 = 476 px wide, word keys are 2 * 48 - 4 = 92 px, and
            // all other keys are 44 px. In row 0, for example, the 13 single keys end before x =
            // 624, where Back starts.
            const int width = text == "Space" ? 10 * STEP - 4 : isWordKey (text) ? 2 * STEP - 4 : KEY;
            add (text, { x, (int) row * STEP, width, KEY });
            x += width + 4;
        }
    }
    // The widest letter row is row 3: it starts at 36, and Caps (96 px including its gap) plus 14
    // keys of 48 px take it to 804, so its last key ends at 800. The number block at 816 clears
    // it.
    const int numbersX = 17 * STEP;
    for (size_t row = 0; row < numberRows.size(); ++row)
        for (size_t column = 0; column < numberRows[row].size(); ++column)
            add (numberRows[row][column], { numbersX + (int) column * STEP, (int) row * STEP, KEY, KEY });
    // The width is 816 + 3 * 48 = 960 and the height is 5 rows of 48 = 240; the number block's 4
    // rows fit inside that.
    setSize (numbersX + 3 * STEP, 5 * STEP);
}

// Returns the first key whose text matches. A search for " " finds the space bar through its empty
// text.
KitButton* NameKeyboard::getKey (const juce::String& text) const
{
    for (auto* key : keys)
        if (key->getText() == text || (text == " " && key->getText().isEmpty()))
            return key;
    return nullptr;
}

// Caps only toggles and lights itself, with no change message, so listeners never receive "Caps".
// Letters come out lower case unless Caps is lit, the space bar comes out as " ", and signs and
// word keys come out as their label.
void NameKeyboard::buttonClicked (KitButton* key, int)
{
    const auto text = key->getText();
    if (text == "Caps")
    {
        caps = ! caps;
        key->setLit (caps);
        return;
    }
    if (text.isEmpty())
        lastKey = " ";
    else if (! isWordKey (text) && juce::CharacterFunctions::isLetter (text[0]))
        lastKey = caps ? text : text.toLowerCase();
    else
        lastKey = text;
    sendSynchronousChangeMessage();   // every key counts: quick presses must not merge into one
}

void NameKeyboard::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::fieldOverPicture));
}

//==============================================================================
WriteDialog::WriteDialog (ArrangementProcessor& p, int objectKind, int editChannel)
    : midi (p.getMidi()),
      kind (objectKind),
      channel (editChannel & 15),
      grid (nullptr)
{
    grid.setBank (bank());
    grid.rowHeight = 30;
    grid.addChangeListener (this);
    addAndMakeVisible (grid);
    addAndMakeVisible (display);

    // clang-format off
    const std::pair<const char*, int> entries[] = { { "WRITE", WRITE_ID }, { "CANCEL", CANCEL_ID }, { "RENAME", RENAME_ID },
                                                    { "Main  Category", MAIN_CATEGORY_ID }, { "Sub  Category", SUB_CATEGORY_ID },
                                                    { "ALL USER", ALL_USER_ID }, { "USER", USER_ID }, { "FACTORY", FACTORY_ID } };
    // clang-format on
    for (const auto& [text, id] : entries)
    {
        auto* b = buttons.add (new KitButton (text, id, false, id == WRITE_ID || id == CANCEL_ID ? 16.0f : 12.0f, 36));
        b->addListener (this);
        addAndMakeVisible (b);
    }
    // Categories belong to programs.
    for (const int id : { (int) MAIN_CATEGORY_ID, (int) SUB_CATEGORY_ID })
        getButton (id)->setVisible (kind == PROGRAM);

    // The name editor and the keypad start hidden; openNameEditor shows them.
    addChildComponent (nameEditor);
    nameEditor.addButtonListener (this);
    // This limits typing on the computer keyboard to NAME_LENGTH characters, matching the limit
    // keyPadKey applies to the keypad.
    nameEditor.getEditor().setInputRestrictions (NAME_LENGTH);
    nameEditor.getEditor().addListener (this);
    addChildComponent (keypad);
    keypad.addChangeListener (this);

    // The edit buffer's name and categories seed the dialog. When programEdit returns nullptr, the
    // name stays empty and both categories stay 0.
    if (kind == PROGRAM)
    {
        if (const auto* edit = midi.getStore().programEdit (channel))
        {
            setName (edit->getName());
            category = edit->getCategory();
            subCategory = edit->getSubCategory();
        }
    }
    else
        setName (midi.getStore().multiEdit.getName());
}

// The timer is stopped before the read-back panel is released, so no pending timer callback can
// build a new panel during destruction.
WriteDialog::~WriteDialog()
{
    stopTimer();
    readBack.reset();
}

// Every kind other than MULTI maps to the program type.
int WriteDialog::typeCode() const
{
    return kind == MULTI ? typeMulti : typeProgram;
}

const BankIndex* WriteDialog::bank() const
{
    return midi.getStore().bankOf (typeCode());
}

KitButton* WriteDialog::getButton (int id) const
{
    return buttonWithId (buttons, id);
}

// Scans from FIRST_USER up to the type's highest ID and returns the first ID the bank lacks. When
// every ID is taken it falls back to FIRST_USER, which is occupied, so a write there asks the
// replace question.
int WriteDialog::firstFreeUserId (const BankIndex& bank)
{
    for (int id = objectid::FIRST_USER; id <= TransferEngine::highestId (bank.getTypeCode()); ++id)
        if (! bank.exists (id))
            return id;
    return objectid::FIRST_USER;
}

// RENAME is kept only for programs; a multi, or any other mode value, becomes WRITE.
void WriteDialog::show (int x, int width, int newMode)
{
    mode = newMode == RENAME && kind == PROGRAM ? RENAME : WRITE;
    setBounds (x, 0, width, HEIGHT);
    showBank (ALL_USER_ID);
    // A rename names the program the channel plays; a write proposes the first free place.
    if (mode == RENAME)
        setDestination (midi.getChannelProgram (channel));
    else if (const auto* b = bank())
        setDestination (firstFreeUserId (*b));
    status = mode == RENAME ? "Give the stored program a new name." : "Choose where to store it, name it, then WRITE.";
    setVisible (true);
}

void WriteDialog::showStored (int id, ReadBack outcome)
{
    // IDs below FIRST_USER switch the grid to the factory list and all others to the all-user
    // list, so the object just read back is in view.
    showBank (id < objectid::FIRST_USER ? FACTORY_ID : ALL_USER_ID);
    setDestination (id);   // WRITE again stores the next version in the same place
    const auto* b = bank();
    const juce::String there = b != nullptr ? juce::String (b->getName (id)).trimEnd() : juce::String();
    if (outcome == STORED)
    {
        // On success the name shown is the one the library now holds at that ID, not the one
        // typed.
        setName (there);
        status = "Stored as ID# " + juce::String (id) + " " + name.trimEnd() + ".";
        getButton (CANCEL_ID)->setText ("DONE");   // nothing is left to cancel: it closes the dialog
    }
    else if (outcome == NOT_STORED)
        status = "ID# " + juce::String (id) + " came back as \"" + there + "\": the instrument did not store " + name.trimEnd() + ".";
    else
        status = "The instrument did not send ID# " + juce::String (id) + " back: the library keeps what it had there.";
    repaint();
}

// Returns false when there is no bank or the destination is absent. Otherwise it compares the
// first 16 characters of the stored name with the padded name that was sent.
bool WriteDialog::readBackCarriesName() const
{
    const auto* b = bank();
    if (b == nullptr || ! b->exists (destination))
        return false;
    return b->getName (destination).substr (0, NAME_LENGTH) == name.toStdString();   // name is always the 16 characters sent
}

void WriteDialog::showBank (int buttonId)
{
    // The button is mapped to the loadIds argument: FACTORY gives 0, USER gives 1 and ALL USER
    // gives 100. The current destination is then reselected in the new list, and only the chosen
    // button stays lit.
    const int arg = buttonId == FACTORY_ID ? 0 : buttonId == USER_ID ? 1 : 100;
    grid.loadIds (BankIndex::LIST_HALF, arg);
    grid.selectId (destination, false);
    for (const int id : { (int) ALL_USER_ID, (int) USER_ID, (int) FACTORY_ID })
        getButton (id)->setLit (id == buttonId);
}

void WriteDialog::setDestination (int id)
{
    // The ID is clamped into 1..objectid::LAST, so setDestination (0) gives 1. The grid is
    // reselected only when its selection differs.
    destination = juce::jlimit (1, objectid::LAST, id);
    if (grid.getSelectedId() != destination)
        grid.selectId (destination, false);
    updateDisplay();
}

void WriteDialog::setName (const juce::String& newName)
{
    // Shown as the instrument will hold it, before WRITE: plain letters only.
    const juce::String plain (protocol::instrumentText (newName.toStdString()));
    // The name is always exactly NAME_LENGTH characters: "Evening Bass" gains 4 trailing spaces,
    // and a 20-character name loses its last 4. Callers use trimEnd to show it.
    name = plain.substring (0, NAME_LENGTH).paddedRight (' ', NAME_LENGTH);
    updateDisplay();
}

void WriteDialog::updateDisplay()
{
    // The display label reads "Multi", or "Ch. 3" for channel index 2.
    const juce::String what = kind == MULTI ? "Multi" : "Ch. " + juce::String (channel + 1);
    display.setTexts (destination, category, subCategory, name, "Destination: " + juce::String (destination),
                      kind == PROGRAM ? NameDisplay::categoryLine (category, subCategory) : juce::String(), what);
    repaint();
}

//==============================================================================
void WriteDialog::openNameEditor()
{
    // The editor gets the trimmed name, so typing continues after the visible text rather than
    // after the padding.
    nameEditor.getEditor().setText (name.trimEnd(), false);
    nameEditor.setVisible (true);
    keypad.setVisible (true);
    keypad.toFront (false);
    // The editor is raised last so it sits above the keypad, and focus lets the computer keyboard
    // type into it.
    nameEditor.toFront (false);
    nameEditor.getEditor().grabKeyboardFocus();
}

void WriteDialog::escape()
{
    // Escape handles the innermost layer first: an open replace question is cancelled, then an
    // open name editor, and only then is the dialog closed with the mode as its argument.
    if (replaceQuestion != nullptr)
        replaceQuestion->getCancelButton().click();
    else if (isEditingName())
        keyPadKey ("Cancel");
    else
        post (command::CLOSE, mode, 0);
}

void WriteDialog::closeNameEditor()
{
    nameEditor.setVisible (false);
    keypad.setVisible (false);
}

void WriteDialog::keyPadKey (const juce::String& key)
{
    auto& editor = nameEditor.getEditor();
    // Enter commits through setName, which normalises the text, and Cancel restores the last
    // committed name.
    if (key == "Enter")
    {
        setName (editor.getText());
        closeNameEditor();
    }
    else if (key == "Cancel")
    {
        editor.setText (name.trimEnd(), false);
        closeNameEditor();
    }
    else if (key == "Back")
    {
        // Back selects the character before the caret and replaces it with nothing. At caret 0 it
        // does nothing.
        const int caret = editor.getCaretPosition();
        if (caret > 0)
        {
            editor.setHighlightedRegion ({ caret - 1, caret });
            editor.insertTextAtCaret ({});
        }
    }
    else if (editor.getText().length() + key.length() <= NAME_LENGTH)
        editor.insertTextAtCaret (key);
}

void WriteDialog::chooseCategory (int newCategory)
{
    category = newCategory;
    // The category goes to the instrument's edit buffer at once, not at WRITE, so it is part of
    // what the store later saves.
    midi.sendParameterEdit (0, program::param::CATEGORY, channel, category);
    updateDisplay();
}

void WriteDialog::chooseSubCategory (int sub)
{
    subCategory = sub;
    midi.sendParameterEdit (0, program::param::SUB_CATEGORY, channel, subCategory);
    updateDisplay();
}

void WriteDialog::showCategoryMenu (bool main)
{
    juce::PopupMenu menu;
    // The main menu lists values 0..14 and the sub menu 0..15. In the sub menu, value 0 uses the
    // main category name for 0. Names that come back empty are left out, and the current value is
    // ticked.
    for (int value = 0; value <= (main ? 14 : 15); ++value)
    {
        const auto text = main ? categoryName (value) : value == 0 ? categoryName (0) : subCategoryName (category, value);
        if (! text.empty())
            menu.addItem (value + 1, text, true, value == (main ? category : subCategory));
    }
    // The SafePointer lets the asynchronous callback see whether the dialog was deleted before the
    // menu returned.
    juce::Component::SafePointer<WriteDialog> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (getButton (main ? MAIN_CATEGORY_ID : SUB_CATEGORY_ID)),
                        [self, main] (int item)
                        {
                            if (self == nullptr || item == 0)
                                return;
                            if (main)
                                self->chooseCategory (item - 1);
                            else
                                self->chooseSubCategory (item - 1);
                        });
}

//==============================================================================
juce::String WriteDialog::replaceQuestionText() const
{
    const auto* b = bank();
    // Returns empty for a rename, for a missing bank, or for a free destination, and in those
    // cases write stores without asking.
    if (mode == RENAME || b == nullptr || ! b->exists (destination))
        return {};
    const juce::String noun = kind == MULTI ? "multi" : "program";
    const juce::String question = "Replace " + juce::String (destination) + " " + juce::String (b->getName (destination)).trimEnd() + "?";
    // Destinations below FIRST_USER get an added warning that they are factory objects.
    if (destination >= objectid::FIRST_USER)
        return question;
    return question + " It is a factory " + noun + ": only a reset of the instrument brings it back.";
}

void WriteDialog::write()
{
    // Presses are ignored while the store delay runs, while a read-back panel exists, or while the
    // question is open, so a double press cannot send twice.
    if (isTimerRunning() || readBack != nullptr || replaceQuestion != nullptr)
        return;
    if (isEditingName())
        keyPadKey ("Enter");   // the name as typed so far is the one stored
    const auto question = replaceQuestionText();
    // With nothing to ask, the store goes out immediately.
    if (question.isEmpty())
        return sendStore();
    replaceQuestion = std::make_unique<MessageBox> (question, 1, 0, 0, getWidth(), getHeight());
    replaceQuestion->addListener (this);
    addAndMakeVisible (*replaceQuestion);
}

void WriteDialog::messageConfirmed (MessageBox*, int)
{
    // The question is destroyed before the store is sent, which lets write accept a later press
    // once the read-back is over.
    replaceQuestion.reset();
    sendStore();
}

void WriteDialog::messageCancelled (MessageBox*, int)
{
    replaceQuestion.reset();
    status = "Nothing was written.";
    repaint();
}

void WriteDialog::sendStore()
{
    const bool isProgram = kind == PROGRAM;
    const int command = isProgram ? protocol::CMD_PROGRAM : protocol::CMD_MULTI;
    const auto text = name.toStdString();
    // The instrument stores its edit buffer, which keeps no drawbar: the registration the player
    // hears goes into the program first.
    if (isProgram && mode == WRITE)
        midi.carryDrawbars (channel);
    // A rename sends only the destination and the name. A write also carries the channel for a
    // program, and 0 for a multi.
    midi.sendSysEx (mode == RENAME ? protocol::renameStored (command, destination, text)
                                   : protocol::storeWithName (command, destination, isProgram ? channel : 0, text));
    status = "Storing ID# " + juce::String (destination) + "...";
    repaint();
    // The timer gives the instrument STORE_DELAY_MS to store before the read-back starts.
    startTimer (STORE_DELAY_MS);
}

void WriteDialog::timerCallback()
{
    // Stopping the timer first makes the callback run once per store.
    stopTimer();
    // The instrument had its moment to store: read the object back into the library.
    readBack = std::make_unique<TransferPanel> (midi);
    readBack->getCancelButton().addListener (this);
    // The panel covers everything below the 64-px title area.
    readBack->setBounds (getLocalBounds().withTrimmedTop (64));
    addAndMakeVisible (*readBack);
    readBack->follow (typeCode(), destination, mode == RENAME ? history::Reason::renamed : history::Reason::written);
}

void WriteDialog::post (int code, int arg, int value)
{
    // Every command is addressed to the channel as a program target, whatever the dialog's kind.
    pending.push (command::make (code, arg, command::channelTarget (PROGRAM, channel), value));
    sendChangeMessage();
}

void WriteDialog::buttonClicked (KitButton* button, int id)
{
    // The read-back panel's cancel button is checked first. Exactly one object stored counts as
    // arrived, and the outcome then depends on whether it carries the name that was sent.
    if (readBack != nullptr && button == &readBack->getCancelButton())
    {
        readBack->stop();
        const bool arrived = midi.getStore().transfer.getStoredCount() == 1;
        post (CODE_READ_BACK, ! arrived ? NOT_BACK : readBackCarriesName() ? STORED : NOT_STORED, destination);
        return;
    }
    switch (id)
    {
        case WRITE_ID: write(); break;
        case CANCEL_ID: post (command::CLOSE, mode, 0); break;
        case RENAME_ID: openNameEditor(); break;
        case MAIN_CATEGORY_ID: showCategoryMenu (true); break;
        case SUB_CATEGORY_ID: showCategoryMenu (false); break;
        case ALL_USER_ID:
        case USER_ID:
        case FACTORY_ID: showBank (id); break;
        // The editor's keyboard button shows or hides the keypad without closing the editor.
        case NameEditor::KEYBOARD_ID: keypad.setVisible (! keypad.isVisible()); break;
        default: break;
    }
    // The name editor's OK and Cancel are the keypad's Enter and Cancel.
    if (button != nullptr && button->getParentComponent() == &nameEditor)
    {
        if (id == NameEditor::OK_ID)
            keyPadKey ("Enter");
        else if (id == NameEditor::CANCEL_ID)
            keyPadKey ("Cancel");
    }
}

void WriteDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A keypad press is passed on as its last key.
    if (source == &keypad)
        keyPadKey (keypad.getLastKey());
    else if (source == &grid)
        for (const auto word : grid.pending.takeAll())
        {
            // Words of selections made since (ours among them) are stale: only the grid's selection counts.
            const int code = command::code (word), id = command::value (word);
            // The id != destination test skips words echoing a selection this dialog made itself
            // through setDestination.
            if ((code == command::SELECTED || code == command::SELECTED_BY_PROGRAM) && id == grid.getSelectedId() && id != destination)
                setDestination (id);
        }
}

void WriteDialog::paint (juce::Graphics& g)
{
    g.fillAll (pageColour);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 22.0f, juce::Font::bold));
    const juce::String what = kind == MULTI ? "MULTI" : "PROGRAM";
    // The title reads "WRITE PROGRAM", "RENAME PROGRAM", "WRITE MULTI" and so on, built from the
    // mode and the kind.
    g.drawText ((mode == RENAME ? "RENAME " : "WRITE ") + what, 40, 18, 400, 30, juce::Justification::centredLeft);
    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    g.drawText ("Destination:", grid.getX(), grid.getY() - 24, 200, 20, juce::Justification::centredLeft);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    // The status is clipped to the width minus 300 px, with an ellipsis when it is too long.
    g.drawText (status, 40, getHeight() - 56, getWidth() - 300, 24, juce::Justification::centredLeft, true);
}

void WriteDialog::resized()
{
    display.setBounds (40, 60, 212, 103);
    nameEditor.setBounds (40, 172, 216, 44);
    // The keypad is centred horizontally, and its left edge is held at 0 when the dialog is
    // narrower than the keypad.
    keypad.setTopLeftPosition (juce::jmax (0, (getWidth() - keypad.getWidth()) / 2), 240);
    int y = 64;
    for (const int id : { (int) RENAME_ID, (int) MAIN_CATEGORY_ID, (int) SUB_CATEGORY_ID })
    {
        getButton (id)->setBounds (290, y, 160, 36);
        y += 44;
    }
    grid.setBounds (40, 250, 560, 420);
    y = 250;
    for (const int id : { (int) ALL_USER_ID, (int) USER_ID, (int) FACTORY_ID })
    {
        getButton (id)->setBounds (620, y, 120, 36);
        y += 44;
    }
    getButton (WRITE_ID)->setBounds (getWidth() - 250, getHeight() - 70, 100, 44);
    getButton (CANCEL_ID)->setBounds (getWidth() - 140, getHeight() - 70, 100, 44);
    // The read-back panel and the question, when present, are resized so they keep covering the
    // same areas.
    if (readBack != nullptr)
        readBack->setBounds (getLocalBounds().withTrimmedTop (64));
    if (replaceQuestion != nullptr)
        replaceQuestion->setBounds (getLocalBounds());
}
