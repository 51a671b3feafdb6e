/*
 * Builds regular and bold typefaces from embedded font data and sets the dark colours for menus,
 * text editors and labels. Font lookups that ask for "Arial" or the default sans name get one of
 * these two faces. Every other name goes to LookAndFeel_V4.
 */
#include "widgets/ZK7LookAndFeel.h"
#include "resources/Fonts.h"
#include "widgets/Palette.h"

ZK7LookAndFeel::ZK7LookAndFeel()
{
    const auto r = embeddedSansRegular(), b = embeddedSansBold();
    // Each face is made once here; getTypefaceForFont only hands out these two pointers.
    regular = juce::Typeface::createSystemTypefaceFor (r.data, r.size);
    bold = juce::Typeface::createSystemTypefaceFor (b.data, b.size);

    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::black);
    setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    setColour (juce::PopupMenu::headerTextColourId, juce::Colours::white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF808080));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (palette::editorField));
    setColour (juce::TextEditor::textColourId, juce::Colours::black);
    setColour (juce::Label::textColourId, juce::Colour (palette::valueText));
}

juce::Typeface::Ptr ZK7LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto& name = font.getTypefaceName();
    if (name == "Arial" || name == juce::Font::getDefaultSansSerifFontName())
        return font.isBold() ? bold : regular;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
