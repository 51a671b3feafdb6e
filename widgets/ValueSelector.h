#pragma once

#include "widgets/Buttons.h"
#include "widgets/Grids.h"
#include "widgets/ParameterControl.h"

/** The value selector: every value of a control in a list, a keypad and a slider. */
class ValueSelector : public juce::Component, private juce::ChangeListener, private KitButtonListener, public juce::ChangeBroadcaster
{
public:
    ValueSelector();

    void open (ParameterControl& control);
    void close();
    bool isOpen() const { return openFlag; }
    ValueList& getList() { return list; }
    const juce::String& getTypedNumber() const { return typed; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** The keypad's ids: digits 1..9 and 0, -1 minus, 99 clear, 100 enter, 200 down, 201 up. */
    void pressKey (int id);
    /** Keys typed while it is open: digits, minus, Return and Backspace work the keypad, Escape closes it. */
    bool handleKey (const juce::KeyPress& key);
    static constexpr int CLOSE_ID = 301;
    KitButton& getCloseButton() { return closeButton; }
    const juce::Label& getValueText() const { return valueText; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (KitButton* button, int id) override;
    void takeListSelection (bool closeAfter);
    void showValue();

    bool openFlag = false;
    ParameterControl* control = nullptr;
    ValueList list;
    KitScrollBar slider;
    PlainPanel container;
    juce::Label labelText, valueText, typedText;
    juce::OwnedArray<KitButton> keys;
    KitButton modeButton, closeButton;
    juce::String typed;
    int maxDigits = 1;
    bool sliderShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueSelector)
};
