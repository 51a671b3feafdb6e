/*
 * Building blocks of the library manager: a push button that passes KitButton clicks on to
 * LibraryButtonListeners, text wrapped to a width with the height it needs, a question dialog, a
 * scrolling list of numbered names, and a 16-channel arrangement preview. WrappedText measures
 * both the page's status line and the dialog's message, so each grows with its text. The dialog
 * reports its button id and purpose to a TextDialogListener. The rows report SELECTION_CHANGED
 * through libButClicked, the same call the buttons use. The preview looks up names and categories
 * in a BankIndex held by reference, so that bank must outlive it.
 */
#include "browse/LibraryWidgets.h"
#include "model/ObjectType.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Grids.h"
#include "widgets/Palette.h"

LibraryButton::LibraryButton (const juce::String& label, int buttonId)
    : KitButton (label, buttonId, true, 13.0f, 26)
{
    // The button listens to itself as a KitButton and forwards each click under its own id.
    KitButton::addListener (this);
}

void LibraryButton::buttonClicked (KitButton*, int buttonId)
{
    // The BailOutChecker stops the remaining callbacks if a listener deletes this button, as
    // happens when a page closes the dialog that owns it.
    libListeners.callChecked (juce::Component::BailOutChecker (this), [this, buttonId] (LibraryButtonListener& l) { l.libButClicked (this, buttonId); });
}

//==============================================================================
WrappedText::WrappedText (const juce::String& text, const juce::Font& font, int width)
{
    // The first baseline sits at the font's ascent so the top of the text is at y 0. The width is
    // at least 1, so a collapsed area still lays out.
    glyphs.addJustifiedText (font, text, 0.0f, font.getAscent(), (float) juce::jmax (1, width), juce::Justification::left);
}

int WrappedText::getHeight() const
{
    // Takes the bottom of the whole arrangement, whitespace included, rounded up: a bottom at 33.2
    // gives 34.
    return glyphs.getNumGlyphs() == 0 ? 0 : (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getBottom());
}

void WrappedText::draw (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> area) const
{
    g.setColour (colour);
    // Spare height is split evenly above and below: text 30 high in an area 40 high starts 5
    // lower.
    const float spare = (float) juce::jmax (0, area.getHeight() - getHeight());
    glyphs.draw (g, juce::AffineTransform::translation ((float) area.getX(), (float) area.getY() + spare / 2.0f));
}

//==============================================================================
void styleLibraryField (juce::TextEditor& field)
{
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (palette::field));
    field.setColour (juce::TextEditor::textColourId, juce::Colour (palette::brightText));
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (palette::outline));
}

TextDialog::TextDialog (int p, const juce::String& m, bool withField, const juce::String& preset, Buttons kind, TextDialogListener& l)
    : purpose (p),
      message (m),
      wrappedMessage (m, juce::Font ("Arial", 15.0f, juce::Font::plain), WIDTH - 2 * MARGIN),
      listener (l)
{
    using Answers = std::vector<std::pair<juce::String, int>>;
    // YES and WRITE… both answer OK, and NO and DISCARD both answer NO, so listeners check ids,
    // never labels.
    const Answers ids = kind == OK_CANCEL       ? Answers { { "OK", OK }, { "CANCEL", CANCEL } }
                        : kind == YES_NO_CANCEL ? Answers { { "YES", OK }, { "NO", NO }, { "CANCEL", CANCEL } }
                                                : Answers { { juce::String::fromUTF8 ("WRITE\xe2\x80\xa6"), OK }, { "DISCARD", NO }, { "CANCEL", CANCEL } };
    for (const auto& [text, id] : ids)
    {
        auto* button = buttons.add (new LibraryButton (text, id));
        button->addListener (this);
        addAndMakeVisible (button);
    }
    // Font and colours before the text: a text editor gives them to text typed or set after.
    field.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    styleLibraryField (field);
    field.setText (preset, false);
    field.addListener (this);
    field.setVisible (withField);
    // The field is always a child, only hidden when not asked for, so getField and getText work
    // either way; without a field, getText returns the preset.
    addChildComponent (field);
    // Below the message: the field (8 + 30) and the buttons (72), or the buttons alone (70).
    setSize (WIDTH, getMessageArea().getBottom() + (withField ? 110 : 70));
}

juce::Rectangle<int> TextDialog::getMessageArea() const
{
    // The message area is at least 28 high, so its bottom is never above y 40 and a dialog without
    // a field is at least 110 high.
    const int height = juce::jmax (MIN_MESSAGE_HEIGHT, wrappedMessage.getHeight());
    return { MARGIN, MESSAGE_TOP, WIDTH - 2 * MARGIN, height };
}

void TextDialog::libButClicked (juce::Component*, int id)
{
    // Nothing may follow this call, because the dialog can already be destroyed when it returns.
    listener.textMessageAnswered (id, purpose);   // the page deletes the dialog
}

void TextDialog::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xF0202226));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
    g.setColour (juce::Colour (palette::title));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 8.0f, 1.0f);
    wrappedMessage.draw (g, juce::Colour (palette::libraryText), getMessageArea());
}

void TextDialog::resized()
{
    field.setBounds (MARGIN, getMessageArea().getBottom() + 8, getWidth() - 2 * MARGIN, 30);
    // Buttons 90 wide with gaps of 10 are centred as a row. Three give a total of 290, so on a
    // 340-wide dialog they start at x 25, 125 and 225, 46 pixels above the bottom.
    const int width = 90, gap = 10, total = buttons.size() * width + (buttons.size() - 1) * gap;
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds ((getWidth() - total) / 2 + i * (width + gap), getHeight() - 46, width, 32);
}

//==============================================================================
void ArrangementRows::setNames (const juce::StringArray& newNames)
{
    names = newNames;
    // A shorter list pulls the selection onto its last row; an empty list sets it to -1, which
    // means no selection.
    if (selected >= names.size())
        selected = names.size() - 1;
    // Re-clamps the top row to the new length.
    scrollTo (topRow);
    repaint();
}

void ArrangementRows::selectRow (int row, bool notify)
{
    // Rows outside the list are ignored, and this also covers clicks below the last name.
    if (! juce::isPositiveAndBelow (row, names.size()))
        return;
    selected = row;
    // Only a row that is off screen scrolls; it then lands about mid-view, and scrollTo clamps it
    // near either end.
    if (row < topRow || row >= topRow + visibleRows())
        scrollTo (row - visibleRows() / 2);
    repaint();
    // mouseDown passes true; a caller passing false selects the row without telling the listeners.
    if (notify)
        listeners.callChecked (juce::Component::BailOutChecker (this), [this] (LibraryButtonListener& l) { l.libButClicked (this, SELECTION_CHANGED); });
}

void ArrangementRows::scrollTo (int row)
{
    // The top row stays between 0 and the start of the last full view: 100 names with 10 visible
    // rows allow 0 to 90, and a list shorter than the view keeps 0.
    topRow = juce::jlimit (0, juce::jmax (0, names.size() - visibleRows()), row);
    repaint();
}

void ArrangementRows::mouseDown (const juce::MouseEvent& e)
{
    // A click left of the strip picks the row under it. A click in the strip maps its height onto
    // the whole list: with 100 names, 240 high (10 rows), a click at y 120 gives 50 - 5 = 45 as
    // the top row.
    if (e.x < getWidth() - SCROLL_STRIP)
        selectRow (topRow + e.y / ROW_HEIGHT, true);
    else
        scrollTo (names.size() * e.y / juce::jmax (1, getHeight()) - visibleRows() / 2);   // the strip jumps
}

void ArrangementRows::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    scrollTo (topRow + wheelRows (wheel));
}

void ArrangementRows::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF2A2A30));
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    const int width = getWidth() - SCROLL_STRIP;
    // Drawing stops at the end of the view or of the list, whichever comes first; the numbers
    // shown start at 1.
    for (int i = 0; i < visibleRows() && topRow + i < names.size(); ++i)
    {
        const int row = topRow + i;
        g.setColour (juce::Colour (row == selected ? 0xFF7B7F95 : 0xFF3B3B43));
        g.fillRect (0, i * ROW_HEIGHT, width, ROW_HEIGHT - 1);
        g.setColour (juce::Colour (palette::libraryText));
        g.drawText (juce::String (row + 1), 6, i * ROW_HEIGHT, 34, ROW_HEIGHT, juce::Justification::centredRight);
        g.drawText (names[row], 50, i * ROW_HEIGHT, width - 56, ROW_HEIGHT, juce::Justification::centredLeft, true);
    }
    // The scroll strip: where the shown rows lie in the whole list.
    g.setColour (juce::Colour (0xFF1B1B20));
    g.fillRect (width, 0, SCROLL_STRIP, getHeight());
    if (names.size() > visibleRows())
    {
        // The thumb is the shown share of the strip, at least 20 high, and its top moves in
        // proportion to topRow. For 10 of 100 rows in 240 pixels the thumb is 24, and topRow 45 of
        // 90 puts it at (240 - 24) * 45 / 90 = 108.
        const int thumb = juce::jmax (20, getHeight() * visibleRows() / names.size());
        const int y = (getHeight() - thumb) * topRow / juce::jmax (1, names.size() - visibleRows());
        g.setColour (juce::Colour (0xFF5B5F70));
        g.fillRoundedRectangle ((float) width + 8, (float) y, (float) SCROLL_STRIP - 16, (float) thumb, 4.0f);
    }
}

//==============================================================================
void ArrangementPreview::show (const juce::String& newName, const ArrangementRecord& record)
{
    name = newName;
    for (int channel = 0; channel < 16; ++channel)
        channelPrograms[(size_t) channel] = record.getProgram (channel);
    shown = true;
    repaint();
}

void ArrangementPreview::clear()
{
    shown = false;
    name.clear();
    repaint();
}

juce::String ArrangementPreview::programText (int channel) const
{
    // A channel outside 0 to 15 is clamped, not rejected. The number is padded to four digits (119
    // gives "0119"), and trailing spaces are cut from the bank's name.
    const int program = channelPrograms[(size_t) juce::jlimit (0, 15, channel)];
    return juce::String (program).paddedLeft ('0', 4) + " " + juce::String (programs.getName (program)).trimEnd();
}

juce::String ArrangementPreview::categoryText (int channel) const
{
    const int program = channelPrograms[(size_t) juce::jlimit (0, 15, channel)];
    // A program the bank lacks shows no category; when the sub-category name is empty, only the
    // category name appears.
    if (! programs.exists (program))
        return {};
    const int category = programs.getListCategory (program);
    const auto sub = subCategoryName (category, programs.getListSubCategory (program));
    return juce::String (categoryName (category)) + (sub.empty() ? juce::String() : ": " + juce::String (sub));
}

void ArrangementPreview::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::strip));
    // Before show is called, or after clear, only the background is drawn.
    if (! shown)
        return;
    g.setColour (juce::Colour (palette::title));
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::bold));
    g.drawText (name, 10, 6, getWidth() - 20, 20, juce::Justification::centredLeft, true);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    // The channels share the height below the 30-pixel title band: 226 high gives (226 - 34) / 16
    // = 12 per channel. The category column starts at half the width plus 20.
    const int pitch = (getHeight() - 34) / 16;
    for (int channel = 0; channel < 16; ++channel)
    {
        g.setColour (juce::Colour (palette::dimText));
        g.drawText ("Ch " + juce::String (channel + 1), 10, 30 + channel * pitch, 40, pitch, juce::Justification::centredLeft);
        g.setColour (juce::Colour (palette::libraryText));
        const int y = 30 + channel * pitch, categoryX = getWidth() / 2 + 20;
        g.drawText (programText (channel), 52, y, categoryX - 60, pitch, juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (palette::amber));
        g.drawText (categoryText (channel), categoryX, y, getWidth() - categoryX - 8, pitch, juce::Justification::centredLeft, true);
    }
}
