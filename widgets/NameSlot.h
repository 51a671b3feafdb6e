#pragma once

#include "widgets/CommandWord.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The tile that shows which program a channel plays: category word, bank
    text and the name on two lines, each squeezed to the tile's width, and the
    whole name as its tooltip. A click queues code 12 for its channel. */
class NameSlot : public juce::Component, public juce::SettableTooltipClient, public juce::ChangeBroadcaster
{
public:
    enum Mode
    {
        FULL = 0,
        SMALL = 1
    };

    NameSlot (int mode, int index);

    void setBankText (const juce::String& text);
    void setTexts (const juce::String& category, const juce::String& name);
    /** Marks the program as edited and not yet written (an amber dot in the corner). */
    void setEdited (bool edited);
    bool isMarkedEdited() const { return edited; }
    const juce::String& getLine1() const { return line1; }
    const juce::String& getLine2() const { return line2; }

    /** Breaks a name at its first space after the fourth character (or the next one). */
    static std::pair<juce::String, juce::String> breakName (const juce::String& name);

    /** Text narrower than this share of its width is cut short rather than squeezed further. */
    static constexpr float MIN_TEXT_SCALE = 0.6f;

    CommandQueue pending;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    /** One line of text across the tile, between its side margins. */
    void drawLine (juce::Graphics& g, const juce::String& text, int y, int height) const;

    int index, mode;
    juce::String bankText { "BS1:0001" }, categoryText { "Piano" }, line1, line2;
    bool pressed = false;
    bool edited = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameSlot)
};
