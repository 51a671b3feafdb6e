/*
 * Draws and drives a set of small custom controls: a clickable button with several looks, a text
 * label, a two-button message box, a question box with any number of answers, a three-button name
 * editor and a segmented progress bar. Buttons report clicks to their listeners by id. The message
 * box and question box listen to their own buttons and pass the choice on, either with the box's
 * code or through a callback. Listener rounds are checked against the sender's deletion, so a
 * listener may destroy the component that called it.
 */
#include "widgets/Buttons.h"
#include "widgets/Palette.h"
#include "widgets/Pictures.h"

KitButton::KitButton (const juce::String& t, int buttonId, bool isMomentary, float height, int body)
    : id (buttonId),
      bodyHeight (body),
      text (t),
      fontHeight (height),
      momentary (isMomentary)
{}

void KitButton::setLit (bool shouldBeLit)
{
    // Repaints only on a real change, so setting the same value again costs nothing.
    if (lit != shouldBeLit)
    {
        lit = shouldBeLit;
        repaint();
    }
}

void KitButton::setText (const juce::String& newText)
{
    text = newText;
    if (editor != nullptr)
        editor->setText (newText, false);
    repaint();
}

void KitButton::setStyle (int newStyle)
{
    style = newStyle;
    // The text editor is made only on the first switch to the edit style, and it starts with the
    // current caption.
    if (style == STYLE_EDIT && editor == nullptr)
    {
        editor = std::make_unique<juce::TextEditor>();
        editor->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (palette::editorField));
        editor->setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        editor->setText (text, false);
        // The button also receives the editor's mouse events, so clicks in the editor reach
        // mouseDown and mouseUp here.
        editor->addMouseListener (this, false);
        addAndMakeVisible (*editor);
        // Called directly so the new editor gets its bounds at once, even when the button's size
        // does not change.
        resized();
    }
    repaint();
}

void KitButton::resized()
{
    if (editor != nullptr)
        editor->setBounds (0, -5, getWidth(), getHeight() + 3);
}

void KitButton::notify()
{
    // A listener may close the popup the button sits in: the round ends with the button.
    listeners.callChecked (juce::Component::BailOutChecker (this), [this] (KitButtonListener& l) { l.buttonClicked (this, id); });
}

void KitButton::mouseDown (const juce::MouseEvent&)
{
    // A momentary button never shows the pressed look; without notifyOnRelease the click is
    // reported on the press itself.
    if (! momentary)
        pressed = true;
    if (! notifyOnRelease)
    {
        repaint();
        notify();
    }
}

void KitButton::mouseUp (const juce::MouseEvent& e)
{
    // The event may come from the editor child, so the position is taken relative to this button.
    const auto p = e.getEventRelativeTo (this).getPosition();
    // The pressed look ends with every release, also for buttons that report on release.
    pressed = false;
    repaint();
    // The release counts only inside the button, with one extra pixel allowed on the left and top:
    // for a width of 80, x runs from -1 to 79.
    if (notifyOnRelease && p.x > -2 && p.x < getWidth() && p.y > -2 && p.y < getHeight())
        notify();
}

void KitButton::paint (juce::Graphics& g)
{
    if (style == STYLE_PICTURE || style == STYLE_PICTURE_ALT)
        paintPicture (g);
    else if (style != STYLE_EDIT)
        paintDefault (g);
}

void KitButton::paintDefault (juce::Graphics& g)
{
    // The body keeps 2 px free on each side and is centred vertically: a height of 30 with
    // bodyHeight 26 puts its top at y 2.
    const auto body = juce::Rectangle<float> (2.0f, (float) (getHeight() - bodyHeight) / 2.0f, (float) getWidth() - 4.0f, (float) bodyHeight);
    const bool defaultColours = style == STYLE_DEFAULT || style == STYLE_TEXT_SAME;

    if (defaultColours)
    {
        g.setColour (juce::Colour (pressed ? 0xFF1E1E1E : 0xFF292929));
        g.fillRoundedRectangle (body, 2.0f);
        // Lit and pressed gives a brighter blue frame, lit alone gives litFrame, and unlit gives
        // mutedControl.
        g.setColour (juce::Colour (lit ? (pressed ? 0xFF0096D7 : palette::litFrame) : palette::mutedControl));
        g.drawRoundedRectangle (body, 2.0f, 2.0f);
        if (pressed)
        {
            g.setColour (juce::Colour (0xFF363636));
            g.drawRoundedRectangle (body.reduced (2.0f), 2.0f, 1.0f);
        }
    }
    else
    {
        // Styles other than the two default ones draw only an outline in secondColour, with no
        // fill.
        g.setColour (secondColour);
        g.drawRoundedRectangle (body, 2.0f, 1.0f);
    }

    if (text.isNotEmpty())
    {
        g.setColour (defaultColours ? juce::Colour (lit ? palette::litText : 0xFFC8C8C8) : textColour);
        g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        // A caption wider than the body is narrowed a little rather than cut.
        g.drawFittedText (text, body.toNearestInt(), juce::Justification::centred, 1, 0.75f);
    }
}

void KitButton::paintPicture (juce::Graphics& g)
{
    using pictures::Id;
    // The body fills all but the last 5 px, and the end cap takes those 5 px. Both are 20 px tall
    // whatever the component's height.
    pictures::draw (g, pressed ? Id::buttonBodyPressed : Id::buttonBody, { 0, 0, getWidth() - 5, 20 }, { 0, 0, 200, 40 });
    pictures::draw (g, pressed ? Id::buttonEndPressed : Id::buttonEnd, { getWidth() - 5, 0, 5, 20 }, { 0, 0, 10, 40 });
    if (text.isNotEmpty())
    {
        g.setColour (textColour);
        g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        // With a lamp, the text is centred in the width minus 20 px, which leaves the right end
        // for the lamp.
        g.drawText (text, juce::Rectangle<int> (0, 0, getWidth() - (hasLamp ? 20 : 0), 20), juce::Justification::centred, true);
    }
    if (hasLamp)
    {
        // A lit lamp is drawn larger at full opacity, an unlit one smaller at 40%. The opacity is
        // reset afterwards so later drawing is not faded.
        g.setOpacity (lit ? 1.0f : 0.4f);
        if (lit)
            pictures::draw (g, Id::lampOn, { getWidth() - 19, 6, 12, 8 }, { 0, 0, 19, 12 });
        else
            pictures::draw (g, Id::lampOff, { getWidth() - 17, 7, 9, 6 }, { 0, 0, 19, 12 });
        g.setOpacity (1.0f);
    }
}

void KitButton::drawButtonShadow (juce::Graphics& g, const KitButton& button, int dx, int dy, float corner)
{
    if (! button.isVisible())
        return;
    // The bounds are in the parent's coordinates, so g must belong to the parent; a hidden button
    // casts no shadow.
    auto area = button.getBounds().toFloat();
    if (button.style == STYLE_DEFAULT)
        area = area.withSizeKeepingCentre (area.getWidth() - 2.0f, (float) button.bodyHeight + 2.0f);
    else if (button.style == STYLE_PICTURE_ALT)
        area = area.withHeight (20.0f);
    g.setColour (juce::Colour (0x6C000000));
    // The shadow is grown by 1 px on every side, then offset by dx and dy.
    g.fillRoundedRectangle (area.expanded (1.0f).translated ((float) dx, (float) dy), corner);
}

//==============================================================================
void KitLabel::setup (const juce::String& newText, const juce::String& font, float height, juce::Colour colour, int newStyleFlags, juce::Justification just)
{
    text = newText;
    fontName = font;
    fontHeight = height;
    textColour = colour;
    styleFlags = newStyleFlags;
    justification = just;
    repaint();
}

void KitLabel::setFilled()
{
    mode = FILLED_WITH_LINE;
    fillColour = juce::Colours::black;
    lineColour = juce::Colour (palette::buttonLine);
    repaint();
}

void KitLabel::paint (juce::Graphics& g)
{
    // FILLED_WITH_LINE also fills, then adds the line along the bottom pixel row.
    if (mode == FILLED || mode == FILLED_WITH_LINE)
        g.fillAll (fillColour);
    if (mode == FILLED_WITH_LINE)
    {
        g.setColour (lineColour);
        g.drawHorizontalLine (getHeight() - 1, 0.0f, (float) getWidth());
    }
    g.setColour (textColour);
    g.setFont (juce::Font (fontName, fontHeight, styleFlags));
    // The text is inset 2 px on the left and right.
    g.drawText (text, getLocalBounds().reduced (2, 0), justification, true);
}

//==============================================================================
KitButton* buttonWithId (const juce::OwnedArray<KitButton>& buttons, int id)
{
    // Returns the first match in array order, so with duplicate ids the later buttons are never
    // found; returns null when no button matches.
    for (auto* b : buttons)
        if (b->getId() == id)
            return b;
    return nullptr;
}

//==============================================================================
MessageBox::MessageBox (const juce::String& t, int c, int x, int y, int width, int height)
    : text (t),
      ok ("OK", 1, false, 12.0f, 26),
      cancel ("CANCEL", 2, false, 12.0f, 26),
      code (c)
{
    // Both buttons share the same text colour and report to the box itself.
    for (auto* b : { &ok, &cancel })
    {
        b->textColour = juce::Colour (palette::softWhite);
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    setBounds (x, y, width, height);
}

void MessageBox::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void MessageBox::resized()
{
    // For a box 400x200, buttonsY is 85 + 46 = 131. The two 80-px buttons with a 20-px gap span
    // 180 px: OK at x 110, CANCEL at x 210.
    const int buttonsY = (getHeight() - 30) / 2 + 46;
    ok.setBounds ((getWidth() - 180) / 2, buttonsY, 80, 30);
    cancel.setBounds ((getWidth() - 180) / 2 + 100, buttonsY, 80, 30);
}

void MessageBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::popupShade));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 18.0f, juce::Font::plain));
    // The text gets a 60-px band of at most two lines. In a 200-high box that band starts at y 70,
    // just above the buttons.
    g.drawFittedText (text, 40, (getHeight() - 30) / 2 - 15, getWidth() - 80, 60, juce::Justification::centred, 2);
}

void MessageBox::buttonClicked (KitButton* button, int)
{
    // Any button other than OK counts as a cancel; both answers carry the box's code.
    if (button == &ok)
        listeners.callChecked (juce::Component::BailOutChecker (this), [this] (MessageBoxListener& l) { l.messageConfirmed (this, code); });
    else
        listeners.callChecked (juce::Component::BailOutChecker (this), [this] (MessageBoxListener& l) { l.messageCancelled (this, code); });
}

void MessageBox::timerCallback()
{
    // Stopped first, so a time-out is reported only once per start.
    stopTimer();
    listeners.callChecked (juce::Component::BailOutChecker (this), [this] (MessageBoxListener& l) { l.messageTimedOut (this, code); });
}

//==============================================================================
Question::Question (const juce::String& t, const juce::StringArray& answers, std::function<void (int)> callback)
    : text (t),
      onAnswer (std::move (callback))
{
    for (int i = 0; i < answers.size(); ++i)
    {
        // Each answer's button id is its index in answers, which is what onAnswer receives.
        auto* b = buttons.add (new KitButton (answers[i], i, false, 12.0f, 26));
        b->textColour = juce::Colour (palette::softWhite);
        b->addListener (this);
        addAndMakeVisible (b);
    }
}

namespace
{
juce::Font questionFont()
{
    return { "Arial", 18.0f, juce::Font::plain };
}
constexpr int QUESTION_MARGIN = 40, ANSWERS_GAP = 30, ANSWER_HEIGHT = 30;
}

juce::GlyphArrangement Question::arrangedText() const
{
    // A list of unsaved edits or a damaged file's account runs to several lines: the text
    // takes the lines it needs, and the answers stand under it.
    juce::GlyphArrangement glyphs;
    // The wrap width is at least 1 px, so a very narrow box still gets a positive width.
    glyphs.addJustifiedText (questionFont(), text, 0.0f, 0.0f, (float) juce::jmax (1, getWidth() - 2 * QUESTION_MARGIN), juce::Justification::centred);
    return glyphs;
}

juce::Rectangle<int> Question::textArea (const juce::GlyphArrangement& glyphs) const
{
    const int needed = (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getHeight()) + 4;
    // The text height is the glyph height plus 4, limited to between 24 and the room left after
    // the margins, gap and answer row. In a 200-high box that room is 60: a need of 40 stays 40,
    // and a need of 100 becomes 60, with the rest clipped.
    const int height = juce::jlimit (24, juce::jmax (24, getHeight() - 2 * QUESTION_MARGIN - ANSWERS_GAP - ANSWER_HEIGHT), needed);
    return { QUESTION_MARGIN, (getHeight() - height - ANSWERS_GAP - ANSWER_HEIGHT) / 2, getWidth() - 2 * QUESTION_MARGIN, height };
}

void Question::resized()
{
    // Three answers or fewer stand where they always stood, below the middle; four need wider room.
    const int width = buttons.size() > 3 ? 120 : 100, gap = 20;
    const int total = buttons.size() * width + (buttons.size() - 1) * gap;
    // The answers sit at least 40 px below the middle, and lower when the text ends lower: for
    // height 200 and a text bottom of 120, max(140, 150) gives 150.
    const int top = juce::jmax (getHeight() / 2 + 40, textArea (arrangedText()).getBottom() + ANSWERS_GAP);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds ((getWidth() - total) / 2 + i * (width + gap), top, width, ANSWER_HEIGHT);
}

void Question::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::popupShade));
    g.setColour (juce::Colours::white);
    const auto glyphs = arrangedText();
    const auto area = textArea (glyphs);
    juce::Graphics::ScopedSaveState clip (g);
    // Clipping to the text area keeps overlong text off the answer buttons; the saved state is
    // restored when paint returns.
    g.reduceClipRegion (area);
    // The arrangement's first baseline lies at 0: its top is above it.
    const auto top = glyphs.getBoundingBox (0, -1, true).getY();
    // The glyphs are shifted so that their top lands 2 px below the top of the area.
    glyphs.draw (g, juce::AffineTransform::translation ((float) area.getX(), (float) area.getY() + 2.0f - top));
}

void Question::buttonClicked (KitButton*, int id)
{
    // Without a callback, a click is ignored.
    if (onAnswer)
        onAnswer (id);
}

//==============================================================================
NameEditor::NameEditor()
    : cancelButton ("Cancel", CANCEL_ID, false, 12.0f, 18),
      keyboardButton ("Keyboard", KEYBOARD_ID, false, 12.0f, 18),
      okButton ("OK", OK_ID, false, 12.0f, 18)
{
    editor.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    addAndMakeVisible (editor);
    for (auto* b : { &cancelButton, &keyboardButton, &okButton })
        addAndMakeVisible (*b);
}

void NameEditor::addButtonListener (KitButtonListener* listener)
{
    // All three buttons report to the same listener, which tells them apart by CANCEL_ID,
    // KEYBOARD_ID and OK_ID.
    for (auto* b : { &cancelButton, &keyboardButton, &okButton })
        b->addListener (listener);
}

void NameEditor::resized()
{
    // The layout is fixed: the editor is 22 tall, and the button row sits at y 26 with 2-px gaps,
    // spanning x 0 to 216.
    editor.setBounds (0, 0, getWidth(), 22);
    cancelButton.setBounds (0, 26, 50, 18);
    keyboardButton.setBounds (52, 26, 112, 18);
    okButton.setBounds (166, 26, 50, 18);
}

//==============================================================================
SegmentedProgressBar::SegmentedProgressBar (int segmentCount, int width, int height)
    : segments (segmentCount)
{
    setSize (width, height);
}

void SegmentedProgressBar::setProgress (int p)
{
    progress = p;
    // Reaching exactly the segment count sends a change message instead of repainting, so the last
    // step is left to the change listeners. A value above the count only repaints.
    if (p == segments)
        sendChangeMessage();
    else
        repaint();
}

void SegmentedProgressBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xBC000000));
    // Segments are 24 px wide on a 30-px pitch, and the row is centred: 5 segments in a width of
    // 200 start at x 25.
    const int x0 = (getWidth() - 30 * segments) / 2, y0 = (getHeight() - 12) / 2;
    for (int i = 0; i < segments; ++i)
    {
        const juce::Rectangle<int> segment (x0 + 30 * i, y0, 24, 12);
        // Segments below progress are filled and get a lighter edge; the rest get only a darker
        // outline.
        if (i < progress)
        {
            g.setColour (juce::Colour (palette::lit));
            g.fillRect (segment);
            g.setColour (juce::Colour (0xFFAAE4FB));
        }
        else
            g.setColour (juce::Colour (0xFF204D5E));
        g.drawRect (segment, 1);
    }
}
