#pragma once

#include "arrange/ArrangementBank.h"
#include "model/BankIndex.h"
#include "widgets/Buttons.h"

class LibraryButton;

class LibraryButtonListener
{
public:
    virtual ~LibraryButtonListener() = default;
    /** A button, or a list with id 1213, reports its id. */
    virtual void libButClicked (juce::Component* source, int id) = 0;
};

/** The library manager's push button. */
class LibraryButton : public KitButton, private KitButtonListener
{
public:
    LibraryButton (const juce::String& label, int buttonId);
    void addListener (LibraryButtonListener* listener) { libListeners.add (listener); }

private:
    void buttonClicked (KitButton*, int buttonId) override;
    juce::ListenerList<LibraryButtonListener> libListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryButton)
};

/** Text wrapped to a width, all of it: by words, and a word wider than the width (a path)
    where it must break. Nothing is cut short; the height is the room it needs. */
class WrappedText
{
public:
    WrappedText (const juce::String& text, const juce::Font& font, int width);
    /** 0 for no text. */
    int getHeight() const;
    /** Draws it in a colour, centred vertically in an area at least as high. */
    void draw (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> area) const;

private:
    juce::GlyphArrangement glyphs;
};

/** The library's text fields: light text on near black, framed in the selection blue. */
void styleLibraryField (juce::TextEditor& field);

class TextDialogListener
{
public:
    virtual ~TextDialogListener() = default;
    /** buttonId: 1201 OK / YES, 1200 NO, 1202 Cancel; purpose: what the page asked for. */
    virtual void textMessageAnswered (int buttonId, int purpose) = 0;
};

/** A small dialog over the page: a message, perhaps a text field, and its buttons.
    It grows as high as its message needs. */
class TextDialog : public juce::Component, private LibraryButtonListener, private juce::TextEditor::Listener, public juce::ChangeBroadcaster
{
public:
    enum ButtonId
    {
        NO = 1200,
        OK = 1201,
        CANCEL = 1202
    };
    /** WRITE_DISCARD_CANCEL answers with OK for WRITE… and NO for DISCARD. */
    enum Buttons
    {
        OK_CANCEL,
        YES_NO_CANCEL,
        WRITE_DISCARD_CANCEL
    };

    /** withField: show a text field holding preset. */
    TextDialog (int purpose, const juce::String& message, bool withField, const juce::String& preset, Buttons buttons, TextDialogListener& listener);

    juce::String getText() const { return field.getText(); }
    const juce::String& getMessage() const { return message; }
    juce::TextEditor& getField() { return field; }
    /** Where the message is drawn, wrapped. */
    juce::Rectangle<int> getMessageArea() const;
    /** Presses a button as the player would. */
    void press (int buttonId) { libButClicked (nullptr, buttonId); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void libButClicked (juce::Component*, int id) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override { press (OK); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { press (CANCEL); }

    static constexpr int WIDTH = 340, MARGIN = 16, MESSAGE_TOP = 12, MIN_MESSAGE_HEIGHT = 28;

    const int purpose;
    const juce::String message;
    const WrappedText wrappedMessage;
    TextDialogListener& listener;
    juce::TextEditor field;
    juce::OwnedArray<LibraryButton> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextDialog)
};

/** Rows of names with their numbers, one selected; a click selects and reports 1213. */
class ArrangementRows : public juce::Component
{
public:
    static constexpr int ROW_HEIGHT = 24, SCROLL_STRIP = 30, SELECTION_CHANGED = 1213;

    void addListener (LibraryButtonListener* listener) { listeners.add (listener); }
    void setNames (const juce::StringArray& newNames);
    const juce::StringArray& getNames() const { return names; }
    int getSelectedRow() const { return selected; }
    int getTopRow() const { return topRow; }
    void selectRow (int row, bool notify);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    int visibleRows() const { return juce::jmax (1, getHeight() / ROW_HEIGHT); }
    void scrollTo (int row);

    juce::StringArray names;
    int selected = -1, topRow = 0;
    juce::ListenerList<LibraryButtonListener> listeners;

    JUCE_LEAK_DETECTOR (ArrangementRows)
};

/** One arrangement at a glance: its name and the program of each of the 16 channels. */
class ArrangementPreview : public juce::Component
{
public:
    explicit ArrangementPreview (const BankIndex& programBank)
        : programs (programBank)
    {}
    void show (const juce::String& name, const ArrangementRecord& record);
    void clear();
    /** The program of a channel as shown: "0119 Full Combo". */
    juce::String programText (int channel) const;
    /** Its category and sub-category: "ORGAN: B3"; empty for a missing program. */
    juce::String categoryText (int channel) const;
    const juce::String& getName() const { return name; }

    void paint (juce::Graphics& g) override;

private:
    const BankIndex& programs;
    juce::String name;
    std::array<int, 16> channelPrograms {};
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangementPreview)
};
