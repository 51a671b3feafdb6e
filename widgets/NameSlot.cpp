/*
 * Shows which program a channel plays as a small tile and turns a click on it into a channel
 * choice. setTexts splits the name into two lines with breakName and keeps the whole trimmed name
 * as the tooltip. paint draws either the category and both name lines (FULL) or only the bank text
 * (SMALL). Pressing only sinks the tile; releasing queues a CHANNEL_CHOSEN word aimed at this
 * tile's index and sends a change message, so a listener reads pending after that message.
 */
#include "widgets/NameSlot.h"
#include "comms/ValueSlots.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour slotTextColour (0xFFD3ECF0);
}

NameSlot::NameSlot (int m, int i)
    : index (i),
      mode (m)
{
    // Until setTexts is called the tile shows this name, which breakName splits into "Standard"
    // and "Grand". A FULL tile is 44 high for its three lines; a SMALL one is 18 high for its
    // single bank text.
    std::tie (line1, line2) = breakName ("Standard Grand");
    setSize (58, mode == FULL ? 44 : 18);
}

std::pair<juce::String, juce::String> NameSlot::breakName (const juce::String& paddedName)
{
    // Bank names are padded with spaces to their full length; the padding is no word break.
    const auto name = paddedName.trimEnd();
    const int n = name.length();
    const int e = name.indexOfChar (' ');
    // Names of nine characters or fewer, and names with no space, stay on one line.
    if (n <= 9 || e < 0)
        return { name, {} };

    int split = e;
    // A first word of four characters or fewer stays with the next word. "Old Upright Piano" has
    // its first space at 3, so the break moves to the space at 11, giving "Old Upright" and
    // "Piano".
    if (e <= 4)
    {
        const int f = name.indexOfChar (e + 1, ' ');
        if (f >= 0)
            split = f;
    }
    return { name.substring (0, split), name.substring (split + 1) };
}

void NameSlot::setBankText (const juce::String& text)
{
    bankText = text;
    repaint();
}

void NameSlot::setTexts (const juce::String& category, const juce::String& name)
{
    categoryText = category;
    std::tie (line1, line2) = breakName (name);
    setTooltip (name.trimEnd());
    repaint();
}

void NameSlot::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void NameSlot::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    repaint();
    // Queued on every release, wherever the pointer ends up.
    pending.push (command::make (command::CHANNEL_CHOSEN, 0, command::channelTarget (slots::PROGRAM, index), 0));
    sendChangeMessage();
}

void NameSlot::setEdited (bool shouldShowEdited)
{
    // Skips the repaint when the mark is already as asked.
    if (edited == shouldShowEdited)
        return;
    edited = shouldShowEdited;
    repaint();
}

void NameSlot::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF22262B), 0, 0, juce::Colour (0xFF121416), 0, area.getHeight(), false));
    g.fillRoundedRectangle (area, 3.0f);
    if (edited)
    {
        g.setColour (juce::Colour (palette::editedMark));
        g.fillEllipse (area.getRight() - 9.0f, 3.0f, 6.0f, 6.0f);
    }

    if (mode == SMALL)
    {
        g.setColour (slotTextColour);
        g.setFont (juce::Font ("Arial", 10.0f, juce::Font::plain));
        g.drawFittedText (bankText, getLocalBounds().reduced (2, 1), juce::Justification::centred, 1, MIN_TEXT_SCALE);
        return;
    }
    if (pressed)
    {
        // A pressed tile gets a sunken edge: dark on the top and left, lighter on the bottom and
        // right.
        g.setColour (juce::Colours::black);
        g.drawHorizontalLine (0, 0.0f, area.getWidth());
        g.drawVerticalLine (0, 0.0f, area.getHeight());
        g.setColour (juce::Colour (0xFF777777));
        g.drawHorizontalLine (getHeight() - 1, 0.0f, area.getWidth());
        g.drawVerticalLine (getWidth() - 1, 0.0f, area.getHeight());
    }
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 10.0f, juce::Font::plain));
    drawLine (g, categoryText, 1, 14);
    g.setColour (slotTextColour);
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    drawLine (g, line1, 16, 13);
    drawLine (g, line2, 27, 13);
}

void NameSlot::drawLine (juce::Graphics& g, const juce::String& text, int y, int height) const
{
    constexpr int margin = 6;
    g.drawFittedText (text, margin, y, getWidth() - 2 * margin, height, juce::Justification::centredLeft, 1, MIN_TEXT_SCALE);
}
