#pragma once

#include "widgets/PageCodes.h"
#include "arrange/ArrangementProcessor.h"
#include "app/TransferPanel.h"
#include "widgets/Displays.h"
#include "widgets/Grids.h"

class ObjectStore;

/** An on-screen keyboard for names: letters (lower case unless Caps is lit),
    signs, a number block, a space bar, Back, Enter and Cancel. A key press
    is held as text and announced with a change message; Caps only toggles. */
class NameKeyboard : public juce::Component, public juce::ChangeBroadcaster, private KitButtonListener
{
public:
    NameKeyboard();

    /** The text of the last key: a character, " ", "Back", "Enter" or "Cancel". */
    const juce::String& getLastKey() const { return lastKey; }
    /** The key showing this text; nullptr for none. */
    KitButton* getKey (const juce::String& text) const;

    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (KitButton* button, int id) override;

    juce::OwnedArray<KitButton> keys;
    juce::String lastKey;
    bool caps = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameKeyboard)
};

/** The write dialog: stores the channel's program (or the multi) edit buffer
    in the instrument under an ID and a name, or renames a stored program,
    then reads the object back into the library. The name is typed on the
    NameKeyboard or the computer keyboard; programs also get their categories here.
    Posts 13 (CANCEL) and 26 (written and read back: show me again; arg 1 when the object
    arrived, 0 when it did not). */
class WriteDialog : public juce::Component,
                    public juce::ChangeBroadcaster,
                    private juce::ChangeListener,
                    private KitButtonListener,
                    private MessageBoxListener,
                    private juce::TextEditor::Listener,
                    private juce::Timer
{
public:
    enum Mode
    {
        WRITE = 20,
        RENAME = 21
    };
    enum Kind
    {
        PROGRAM = page::KIND_PROGRAM,
        MULTI = page::KIND_MULTI
    };
    enum ButtonId
    {
        WRITE_ID = buttonid::CLOSE,
        CANCEL_ID = buttonid::CANCEL,
        RENAME_ID = 502,
        MAIN_CATEGORY_ID = 503,
        SUB_CATEGORY_ID = 505,
        ALL_USER_ID = 600,
        USER_ID = 601,
        FACTORY_ID = 602
    };
    static constexpr int HEIGHT = 768, NAME_LENGTH = 16, STORE_DELAY_MS = 200;
    static constexpr int CODE_READ_BACK = 26;
    /** What the read-back found (the argument of CODE_READ_BACK). */
    enum ReadBack
    {
        NOT_BACK = 0,    // the instrument did not send the object
        STORED = 1,      // it came back under the name sent
        NOT_STORED = 2   // it came back under another name: the store did not take
    };

    WriteDialog (ArrangementProcessor& processor, int kind, int channel);
    ~WriteDialog() override;

    /** Places the dialog (768 high), keeps the mode and proposes the destination. */
    void show (int x, int width, int mode);
    /** After a read-back: the grid and display show the object at the ID and the status
        says whether it was stored, came back unstored, or did not come back. */
    void showStored (int id, ReadBack outcome);

    /** The first free user ID of the bank (4096..8191), or 4096 when all are used. */
    static int firstFreeUserId (const BankIndex& bank);

    void setDestination (int id);
    int getDestination() const { return destination; }
    /** Cut to 16 characters or padded with spaces to 16. */
    void setName (const juce::String& newName);
    const juce::String& getName() const { return name; }
    int getMode() const { return mode; }
    int getKind() const { return kind; }
    int getChannel() const { return channel; }
    const juce::String& getStatus() const { return status; }

    /** RENAME: the name editor over the display and the keypad under it. */
    void openNameEditor();
    bool isEditingName() const { return keypad.isVisible(); }
    juce::TextEditor& getNameEditor() { return nameEditor.getEditor(); }
    NameKeyboard& getKeyPad() { return keypad; }
    /** A key of the keypad, as if pressed. */
    void keyPadKey (const juce::String& key);
    /** Escape: closes the name editor when it is open, otherwise the dialog, as CANCEL does. */
    void escape();

    /** Sets the edit buffer's category (main) or sub-category byte on the instrument. */
    void chooseCategory (int category);
    void chooseSubCategory (int sub);
    /** WRITE: stores (or renames), then reads the object back after 200 ms. A write over an
        ID that holds an object asks first ("Replace 4096 Evening Bass?"). */
    void write();
    /** The question WRITE asked before replacing a stored object; nullptr when none is open. */
    MessageBox* getReplaceQuestion() const { return replaceQuestion.get(); }
    /** The question asked before storing over the destination's object; empty when it holds none. */
    juce::String replaceQuestionText() const;

    KitButton* getButton (int id) const;
    BankGrid& getGrid() { return grid; }
    TransferPanel* getReadBack() const { return readBack.get(); }
    CommandQueue pending;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (KitButton* button, int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override { keyPadKey ("Enter"); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { keyPadKey ("Cancel"); }
    void timerCallback() override;
    void messageConfirmed (MessageBox*, int) override;
    void messageCancelled (MessageBox*, int) override;
    void messageTimedOut (MessageBox*, int) override {}
    void sendStore();
    bool readBackCarriesName() const;
    void closeNameEditor();
    void showCategoryMenu (bool main);
    void showBank (int buttonId);
    void updateDisplay();
    void post (int code, int arg, int value);
    int typeCode() const;
    const BankIndex* bank() const;

    InstrumentState& midi;
    int kind, channel, mode = WRITE;
    int destination = 4096;
    int category = 0, subCategory = 0;
    juce::String name, status;
    NameDisplay display { 0, 212, 103 };
    BankGrid grid;
    juce::OwnedArray<KitButton> buttons;
    NameEditor nameEditor;
    NameKeyboard keypad;
    std::unique_ptr<TransferPanel> readBack;
    std::unique_ptr<MessageBox> replaceQuestion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteDialog)
};
