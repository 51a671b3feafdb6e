#pragma once

#include "arrange/ArrangementProcessor.h"
#include "browse/LibraryWidgets.h"

/** The page of the manager both pages share: a list, a column of buttons, the preview, a status line and the dialog. */
class ObjectStore;

class LibraryManagerPage : public juce::Component, protected LibraryButtonListener, protected TextDialogListener
{
public:
    enum Id
    {
        RENAME = 1203,
        DELETE = 1204,
        CLEAR_ALL = 1205,
        APPLY = 1206,
        ADD_CURRENT = 1207,
        SAVE = 1209,
        LOAD = 1211,
        LIST = 1213,
        SET_CURRENT = 1216,
        SAVE_PRESET = 1220,
        LOAD_PRESET = 1222
    };

    explicit LibraryManagerPage (ArrangementProcessor& processor);

    TextDialog* getDialog() const { return dialog.get(); }
    ArrangementPreview& getPreview() { return preview; }
    const juce::String& getStatus() const { return status; }
    /** Where the status line is drawn: as many lines as it needs, at the foot of the page. */
    juce::Rectangle<int> getStatusArea() const;
    /** Presses a page button as the player would. */
    void press (int id) { libButClicked (nullptr, id); }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    void addButtons (std::initializer_list<std::pair<const char*, int>> buttons);
    void ask (int purpose, const juce::String& message, bool withField, const juce::String& preset, TextDialog::Buttons buttons = TextDialog::OK_CANCEL);
    /** Asks about one row or slot: the answer acts on that one (askedAbout), whatever is selected by then. */
    void askAbout (int row, int purpose, const juce::String& message, bool withField, const juce::String& preset);
    /** The dialog's text, then the dialog is gone. */
    juce::String closeDialog();
    /** Recalls an arrangement, after asking when a program or the multi has unsaved edits. */
    void recallAfterAsking (std::function<void()> recall);
    /** Takes the answer to that question; false for any other dialog. */
    bool answeredRecall (int buttonId, int purpose);
    /** One line on the page when a chosen file was not of its form (form: "an arrangement bank", ...); cleared otherwise. */
    void reportRead (const juce::File& chosen, bool read, const juce::String& form);
    /** One line on the page when a chosen file could not be written; cleared otherwise. */
    void reportWrite (const juce::File& chosen, bool written);
    /** Says something at the foot of the page; the page makes room for it. With nothing to say,
        a page whose changes only the library's owner writes says when this editor is not it. */
    void setStatus (const juce::String& text);
    /** For the pages whose changes reach their files only from the editor that owns the library. */
    void writtenOnlyByTheOwner();
    /** The area under the list, down to the status line: the preview's. */
    juce::Rectangle<int> belowList() const;
    /** Lays out the list the page shows. */
    virtual juce::Component& list() = 0;

    ArrangementProcessor& processor;
    int askedAbout = -1;
    bool ownerWrites = false;
    ObjectStore& store;
    ArrangementPreview preview;
    /** Where the column of buttons begins. */
    int buttonsTop = 10;

private:
    static constexpr int RECALL_QUESTION = 1250;

    WrappedText wrappedStatus() const;

    juce::OwnedArray<LibraryButton> buttons;
    std::unique_ptr<TextDialog> dialog;
    void holdWhileAsking (bool asking);
    std::function<void()> pendingRecall;
    int pendingWrite = 0;   // whose edits the recall question is about
    juce::String status;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryManagerPage)
};
