#pragma once

#include "widgets/CommandWord.h"
#include "widgets/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KitButton;

/** Button ids that owners look for from many pages and dialogs. */
namespace buttonid
{
/** CLOSE, or the OK or WRITE that ends a dialog: the owner closes what sent it. */
constexpr int CLOSE = 1111;
constexpr int CANCEL = 1113;
}

/** What stays usable while a panel holds the mouse (enterModalState): the window's own tools,
    so a player can always quit. A modal panel asks isReachableWhileModal for each click. */
inline void keepReachableWhileModal (juce::Component& c)
{
    c.getProperties().set ("reachableWhileModal", true);
}
inline bool isReachableWhileModal (const juce::Component* c)
{
    return c != nullptr && (bool) c->getProperties()["reachableWhileModal"];
}

class KitButtonListener
{
public:
    virtual ~KitButtonListener() = default;
    virtual void buttonClicked (KitButton* button, int id) = 0;
};

/** The text and picture button every page uses. It reports its id to its
    listeners on press (or on release inside it, when notifyOnRelease). */
class KitButton : public juce::Component
{
public:
    enum Style
    {
        STYLE_TEXT_SAME = 11,
        STYLE_DEFAULT = 12,
        STYLE_PICTURE = 6,
        STYLE_PICTURE_ALT = 7,
        STYLE_EDIT = 140
    };

    KitButton (const juce::String& text, int id, bool momentary, float fontHeight, int bodyHeight);

    void addListener (KitButtonListener* listener) { listeners.add (listener); }

    int getId() const { return id; }
    void setLit (bool shouldBeLit);
    bool isLit() const { return lit; }
    void setText (const juce::String& newText);
    const juce::String& getText() const { return text; }
    void setStyle (int newStyle);
    bool isPressed() const { return pressed; }
    /** Reports a click to the listeners, as a press does. */
    void click() { notify(); }


    /** Pages draw their buttons' shadows from their own paint. */
    static void drawButtonShadow (juce::Graphics& g, const KitButton& button, int dx, int dy, float corner);

    juce::Colour textColour { juce::Colours::white }, secondColour { juce::Colours::white };
    bool notifyOnRelease = false;
    bool hasLamp = false;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void notify();
    void paintDefault (juce::Graphics& g);
    void paintPicture (juce::Graphics& g);

    int id;
    juce::ListenerList<KitButtonListener> listeners;
    bool lit = false;
    int bodyHeight;
    juce::String text;
    int style = STYLE_DEFAULT;
    float fontHeight;
    std::unique_ptr<juce::TextEditor> editor;
    bool momentary;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KitButton)
};

/** A text label; pressing it broadcasts a change. */
class KitLabel : public juce::Component, public juce::ChangeBroadcaster
{
public:
    enum Mode
    {
        TEXT = 0,
        FILLED = 1,
        FILLED_WITH_LINE = 2
    };

    void setup (const juce::String& text, const juce::String& fontName, float fontHeight, juce::Colour textColour, int styleFlags,
                juce::Justification justification);
    void setFilled();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override { sendChangeMessage(); }

    int mode = TEXT;
    juce::Colour fillColour { juce::Colours::black }, lineColour { palette::buttonLine };

private:
    float fontHeight = 14.0f;
    juce::Colour textColour { juce::Colours::white };
    juce::String fontName { "Arial" }, text;
    juce::Justification justification { juce::Justification::centred };
    int styleFlags = 0;

    JUCE_LEAK_DETECTOR (KitLabel)
};

/** The button of a group with this id; nullptr when the group has none. */
KitButton* buttonWithId (const juce::OwnedArray<KitButton>& buttons, int id);

class MessageBox;

class MessageBoxListener
{
public:
    virtual ~MessageBoxListener() = default;
    virtual void messageConfirmed (MessageBox* box, int code) = 0;
    virtual void messageCancelled (MessageBox* box, int code) = 0;
    virtual void messageTimedOut (MessageBox* box, int code) = 0;
};

/** A question with OK and CANCEL over a darkened area; its owner may time it out. */
class MessageBox : public juce::Component, private KitButtonListener, public juce::Timer
{
public:
    MessageBox (const juce::String& text, int code, int x, int y, int width, int height);

    void addListener (MessageBoxListener* listener) { listeners.add (listener); }
    void setText (const juce::String& newText);
    int getCode() const { return code; }
    /** The box goes on as another question or wait (its listeners then hear the new code). */
    void setCode (int newCode) { code = newCode; }
    const juce::String& getText() const { return text; }
    /** Hides OK and CANCEL: the box only tells what is going on. */
    void hideButtons()
    {
        ok.setVisible (false);
        cancel.setVisible (false);
    }
    KitButton& getOkButton() { return ok; }
    KitButton& getCancelButton() { return cancel; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

private:
    void buttonClicked (KitButton* button, int id) override;

    juce::ListenerList<MessageBoxListener> listeners;
    juce::String text;
    KitButton ok, cancel;
    int code;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageBox)
};

/** A question over a darkened area with a row of answers ("WRITE…", "DISCARD", "CANCEL"):
    a click on one calls back with its index and leaves the owner to close the box. */
class Question : public juce::Component, private KitButtonListener
{
public:
    Question (const juce::String& text, const juce::StringArray& answers, std::function<void (int)> onAnswer);

    const juce::String& getText() const { return text; }
    KitButton& getAnswer (int index) { return *buttons[index]; }
    int getAnswerCount() const { return buttons.size(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (KitButton* button, int id) override;
    juce::GlyphArrangement arrangedText() const;
    /** Where the text stands, laid out as given: as many lines as it needs, the answers below. */
    juce::Rectangle<int> textArea (const juce::GlyphArrangement& glyphs) const;

    juce::String text;
    juce::OwnedArray<KitButton> buttons;
    std::function<void (int)> onAnswer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Question)
};

/** A name field with Cancel, Keyboard and OK buttons. */
class NameEditor : public juce::Component
{
public:
    enum ButtonId
    {
        OK_ID = buttonid::CLOSE,
        CANCEL_ID = buttonid::CANCEL,
        KEYBOARD_ID = 1114
    };

    NameEditor();
    void addButtonListener (KitButtonListener* listener);
    juce::TextEditor& getEditor() { return editor; }

    void resized() override;

private:
    juce::TextEditor editor;
    KitButton cancelButton, keyboardButton, okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameEditor)
};

/** A row of segments that fill with progress; full, it broadcasts a change. */
class SegmentedProgressBar : public juce::Component, public juce::ChangeBroadcaster
{
public:
    SegmentedProgressBar (int segments, int width, int height);

    void setProgress (int p);
    int getProgress() const { return progress; }
    void paint (juce::Graphics& g) override;

private:
    int progress = 0;
    int segments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedProgressBar)
};

/** A plain grey area that may hold a button. */
class PlainPanel : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (palette::popup)); }

    JUCE_LEAK_DETECTOR (PlainPanel)
};
