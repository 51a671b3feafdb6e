/*
 * An overlay for picking a ParameterControl's value from a list, a slider or a keypad. open fills
 * the list with the control's values and selects the current one. Change messages from the list
 * lead to takeListSelection, which writes the value back to the control. Slider moves are passed
 * to the list as an index. Typed digits build up in a string until Enter selects the matching
 * value in the list. close hides the overlay and moves it off-screen; isOpen and paint follow
 * openFlag.
 */
#include "widgets/ValueSelector.h"
#include "widgets/Palette.h"

ValueSelector::ValueSelector()
    : modeButton ("SLIDER", 300, false, 13.0f, 30),
      closeButton ("CLOSE", CLOSE_ID, false, 13.0f, 30)
{
    addAndMakeVisible (container);
    addAndMakeVisible (list);
    list.addChangeListener (this);
    slider.configure (false, 760, 60, 30, 470, KitScrollBar::SCROLL_BAR);
    slider.addChangeListener (this);
    // The slider starts hidden; the mode button swaps it with the list.
    addChildComponent (slider);

    for (auto* l : { &labelText, &valueText, &typedText })
    {
        l->setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
        l->setColour (juce::Label::textColourId, juce::Colour (palette::valueText));
        addAndMakeVisible (*l);
    }

    struct Key
    {
        const char* text;
        int id;
        int x, y, width;
        float font;
    };
    // clang-format off
    const Key layout[] = { { "1", 1, 774, 550, 40, 12 }, { "2", 2, 822, 550, 40, 12 }, { "3", 3, 870, 550, 40, 12 },
                           { "4", 4, 774, 598, 40, 12 }, { "5", 5, 822, 598, 40, 12 }, { "6", 6, 870, 598, 40, 12 },
                           { "7", 7, 774, 646, 40, 12 }, { "8", 8, 822, 646, 40, 12 }, { "9", 9, 870, 646, 40, 12 },
                           { "-", -1, 774, 694, 40, 12 }, { "0", 0, 822, 694, 40, 12 }, { "C", 99, 870, 694, 40, 12 },
                           { "INC", 201, 938, 598, 50, 15 }, { "DEC", 200, 938, 646, 50, 15 }, { "ENTER", 100, 928, 694, 60, 12 } };
    // clang-format on
    for (const auto& k : layout)
    {
        auto* key = keys.add (new KitButton (k.text, k.id, false, k.font, 36));
        // Keys sit on a 48-pixel pitch: each is 40 wide or tall with an 8-pixel gap.
        key->setBounds (k.x, k.y, k.width, 40);
        key->addListener (this);
        addAndMakeVisible (key);
    }
    modeButton.setBounds (928, 550, 60, 40);
    closeButton.setBounds (928, 500, 60, 40);
    for (auto* b : { &modeButton, &closeButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    setVisible (false);
}

void ValueSelector::resized()
{
    container.setBounds (752, 14, 248, 730);
    list.setBounds (754, 60, 244, 430);
    labelText.setBounds (754, 15, 240, 20);
    valueText.setBounds (754, 35, 240, 20);
    // typedText overlaps the start of valueText; showValue empties valueText while a number is
    // being typed.
    typedText.setBounds (746, 35, 50, 20);
}

void ValueSelector::open (ParameterControl& c)
{
    control = &c;
    openFlag = true;
    setVisible (true);

    juce::StringArray texts;
    juce::Array<int> values;
    control->listValues (texts, values);
    list.setItems (texts, values);
    maxDigits = 1;
    // maxDigits is the length of the widest absolute value: for values -64..63 it is 2.
    for (const int v : values)
        maxDigits = juce::jmax (maxDigits, juce::String (std::abs (v)).length());
    // The slider's maximum is the last list index, and at least 1: 128 values give 127.
    slider.maximum = juce::jmax (1, values.size() - 1);

    // The index is -1 when the control's current value is not in the list.
    const int index = values.indexOf (control->getValue());
    list.select (index, false);
    labelText.setText (control->getLabel(), juce::dontSendNotification);
    showValue();
    // Passing true also takes keyboard focus.
    toFront (true);
}

void ValueSelector::close()
{
    openFlag = false;
    setBounds (-500, -500, 50, 50);
    setVisible (false);
}

void ValueSelector::showValue()
{
    // While a number is typed it stands alone, not in front of the chosen value's name.
    valueText.setText (control != nullptr && typed.isEmpty() ? control->valueText() : juce::String(), juce::dontSendNotification);
    typedText.setText (typed, juce::dontSendNotification);
}

void ValueSelector::paint (juce::Graphics& g)
{
    if (! openFlag)
        return;
    // Dims the whole area around the panel; a click on the dimmed part left of x 744 closes the
    // selector in mouseDown.
    g.fillAll (juce::Colour (palette::dimmer));
    const juce::Rectangle<float> panel (744, 10, 280, 750);
    g.setColour (juce::Colour (palette::popup));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (palette::dialogOutline));
    g.drawRoundedRectangle (panel, 10.0f, 3.0f);
}

void ValueSelector::mouseDown (const juce::MouseEvent& e)
{
    if (e.x < 744)
        close();
}

void ValueSelector::takeListSelection (bool closeAfter)
{
    if (control == nullptr || list.getSelectedIndex() < 0)
        return;
    // Only the low 16 bits are kept, and results from 32770 up are read as negative: 65524 - 65536
    // = -12.
    int v = list.getSelectedValue() & 0xFFFF;
    if (v >= 32770)
        v -= 65536;
    control->setValue (v, true, true);
    showValue();
    if (closeAfter)
        close();
}

void ValueSelector::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &slider)
    {
        list.select (slider.getValue(), true);
        return;
    }
    bool doubleClicked = false;
    // Every queued word is drained. A double-click anywhere in the batch closes the selector after
    // the value is taken.
    for (const auto word : list.pending.takeAll())
        doubleClicked = doubleClicked || command::code (word) == ValueList::DOUBLE_CLICK;
    takeListSelection (doubleClicked);
}

void ValueSelector::pressKey (int id)
{
    if (id >= 0 && id <= 9)
    {
        // The minus sign does not count toward the limit: with maxDigits 2, "-12" fits but "123"
        // does not.
        const int limit = maxDigits + (typed.startsWith ("-") ? 1 : 0);
        if (typed.length() < limit)
            typed << id;
    }
    else if (id == -1)
        typed = typed.startsWith ("-") ? typed.substring (1) : "-" + typed;
    else if (id == keypad::CLEAR)
        typed.clear();
    else if (id == keypad::ENTER && typed.isNotEmpty())   // with nothing typed, Enter keeps the chosen value
    {
        // A negative number counts as 0 only where the control's range holds none (a level of -12 dB is -12).
        const int number = typed.getIntValue();
        // For a control whose minimum is 0 or more, a typed "-5" selects 0.
        list.selectValue (control != nullptr && control->getMin() < 0 ? number : juce::jmax (0, number));
        typed.clear();
    }
    else if (id == 201)
        list.moveSelection (1);
    else if (id == 200)
        list.moveSelection (-1);
    // The display is refreshed after every key, including keys that change nothing.
    showValue();
}

bool ValueSelector::handleKey (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
        close();
    else if (key.getTextCharacter() == '-')
        pressKey (-1);
    else if (const auto value = keypad::valueOf (key))
        pressKey (*value);
    else
        return false;
    // Returning true tells the caller the key was used; unknown keys return false so others can
    // handle them.
    return true;
}

void ValueSelector::buttonClicked (KitButton* button, int id)
{
    if (button == &closeButton)
    {
        close();
        return;
    }
    if (button == &modeButton)
    {
        sliderShown = ! sliderShown;
        // The button's label names the mode it will switch to next.
        modeButton.setText (sliderShown ? "LIST" : "SLIDER");
        list.setVisible (! sliderShown);
        slider.setVisible (sliderShown);
        // The slider starts at the list's selection, or at 0 when nothing is selected.
        slider.setValue (juce::jmax (0, list.getSelectedIndex()));
        return;
    }
    // Any other button is a keypad key and is passed on by its id.
    pressKey (id);
}
