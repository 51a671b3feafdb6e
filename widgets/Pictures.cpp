/*
 * Draws every picture of the interface in code rather than loading image files. Each Id has one
 * row in a table holding its design size and the painter that draws it. get() paints a picture
 * once per quarter-step scale into an image kept in JUCE's ImageCache, and draw, drawAt and
 * drawInto copy a source part of that image into a destination, reusing cached stretched copies on
 * unscaled screens. Display tiles and category icons take the same cached path under their own
 * keys. PaintCache holds one image of a caller's painter and repaints it only when the area or the
 * scale changes.
 */
#include "widgets/Pictures.h"

#include <functional>
#include <iterator>

namespace pictures
{
namespace
{
using juce::Colour;

// The metal colours are shared by the frame pieces and the app icon; accent colours the alternate
// knob pointer, the lit lamp, the logo's second word, the meter, the data wheel dot and the icon
// text.
const Colour metalLight (0xFF3A3D42), metalDark (0xFF141517), edgeLight (0xFF5A5F66), accent (0xFF39A4FF);

// The last argument clears the image, so anything a painter leaves untouched stays transparent
// when the picture is later blitted over a background.
juce::Image blank (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true);
}

// A straight vertical gradient: the top colour at the rectangle's top edge and the bottom colour
// at its bottom edge, so it follows r's own height rather than the whole picture's.
void verticalMetal (juce::Graphics& g, juce::Rectangle<float> r, Colour top, Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, r.getTopLeft(), bottom, r.getBottomLeft(), false));
    g.fillRect (r);
}

/** A rotary knob at one of 55 positions: a dark cap with a light pointer over a 300 degree travel. */
void drawKnob (juce::Graphics& g, juce::Rectangle<float> r, int frame, Colour pointer)
{
    const auto centre = r.getCentre();
    // Two pixels of margin, the same as the r.reduced (2.0f) ellipse below, so the cap and the
    // pointer's reach agree.
    const float radius = r.getWidth() * 0.5f - 2.0f;
    g.setGradientFill (juce::ColourGradient (Colour (0xFF55595F), centre.translated (-radius * 0.5f, -radius * 0.6f), Colour (0xFF0B0C0D),
                                             centre.translated (radius * 0.6f, radius * 0.8f), true));
    g.fillEllipse (r.reduced (2.0f));
    g.setColour (Colour (0xFF000000));
    g.drawEllipse (r.reduced (2.0f), 1.5f);
    g.setColour (Colour (0x40FFFFFF));
    g.drawEllipse (r.reduced (5.0f), 1.0f);

    // Frame 0 points at -150 degrees, frame 54 at +150, and frame 27 straight up. Angles run
    // clockwise from up, which is why x uses sin and y uses minus cos: screen y grows downwards.
    const float angle = juce::degreesToRadians (-150.0f + 300.0f * (float) frame / 54.0f);
    // The tip stops 4 pixels inside the rim and the base starts a quarter radius out, so the
    // pointer is a short bar that never reaches the centre.
    const juce::Point<float> tip (centre.x + std::sin (angle) * (radius - 4.0f), centre.y - std::cos (angle) * (radius - 4.0f));
    const juce::Point<float> base (centre.x + std::sin (angle) * radius * 0.25f, centre.y - std::cos (angle) * radius * 0.25f);
    g.setColour (pointer);
    g.drawLine ({ base, tip }, 3.0f);
}

/** 128 keys at the strip's scale: white keys 4 pixels apart, black keys between them, shorter. */
void drawMiniKeyboard (juce::Graphics& g, int h)
{
    // Offsets within one 28-pixel octave: seven white keys every 4 pixels, and five black keys
    // between them, none between the third and fourth whites.
    static const int whiteOffsets[7] = { 0, 4, 8, 12, 16, 20, 24 };
    static const int blackOffsets[5] = { 3, 7, 15, 19, 23 };
    g.fillAll (Colour (0xFF000000));
    // Eleven octaves of 28 pixels are drawn. Anything past the image's width is clipped by the
    // image's own bounds.
    for (int octave = 0; octave < 11; ++octave)
    {
        for (const int x : whiteOffsets)
        {
            g.setColour (Colour (0xFFD8DBDF));
            g.fillRect (28 * octave + x, 0, 3, h);
        }
        for (const int x : blackOffsets)
        {
            g.setColour (Colour (0xFF1A1C1F));
            // Each black key is 3 pixels wide, centred on its offset, and 3/5 of the height: for h
            // = 17 that is 10 pixels.
            g.fillRect (28 * octave + x - 1, 0, 3, h * 3 / 5);
        }
    }
}

void drawLamp (juce::Graphics& g, int w, int h, bool on)
{
    // Inset by 1.5 pixels so the 1-pixel outline drawn last stays wholly inside the image.
    const auto r = juce::Rectangle<float> (0, 0, (float) w, (float) h).reduced (1.5f);
    g.setColour (on ? accent : Colour (0xFF20262C));
    g.fillRoundedRectangle (r, 3.0f);
    if (on)
    {
        // A radial highlight centred 3 pixels above the middle, fading to a transparent accent 4
        // pixels below it, over the lit colour only.
        g.setGradientFill (
            juce::ColourGradient (Colour (0xCCFFFFFF), r.getCentre().translated (0, -3), Colour (0x0039A4FF), r.getCentre().translated (0, 4), true));
        g.fillRoundedRectangle (r, 3.0f);
    }
    g.setColour (Colour (0xFF000000));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
}

void drawField (juce::Graphics& g, int w, int h, int part)
{
    // One continuous sunken field drawn three times wider, so the slices join seamlessly.
    const float totalWidth = (float) w * 3.0f;
    // Part 0 starts at 0, part 1 is shifted left by w and part 2 by 2w, so each slice shows its
    // own third. For w = 10 the field is 30 wide and the middle slice shows field x 10 to 20.
    const float x = part == 0 ? 0.0f : part == 1 ? -(float) w : -(float) w * 2.0f;
    const juce::Rectangle<float> r (x, 0.0f, totalWidth, (float) h);
    verticalMetal (g, r, Colour (0xFF101214), Colour (0xFF24272B));
    g.setColour (Colour (0xFF000000));
    g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (Colour (0x30FFFFFF));
    // The bottom highlight is inset 3 pixels from the whole field's ends, so only the left and
    // right slices show where it stops.
    g.drawLine (x + 3.0f, (float) h - 1.0f, x + totalWidth - 3.0f, (float) h - 1.0f, 1.0f);
}

void drawKey (juce::Graphics& g, juce::Rectangle<float> r, bool white, bool down)
{
    // The pressed state tints both the white and the black key colours; the gradient runs from 0
    // to the key's height.
    const auto top = white ? Colour (down ? 0xFFC9D8E6 : 0xFFF4F4F2) : Colour (down ? 0xFF3A4A5A : 0xFF202124);
    const auto bottom = white ? Colour (down ? 0xFFAFC2D4 : 0xFFD8D8D4) : Colour (down ? 0xFF1E2A36 : 0xFF050506);
    g.setGradientFill (juce::ColourGradient (top, 0, 0, bottom, 0, r.getHeight(), false));
    // withTrimmedTop with a negative amount extends the shape 6 pixels above the picture, so the
    // top corners fall outside and only the bottom corners show rounded.
    g.fillRoundedRectangle (r.reduced (1.0f, 0.0f).withTrimmedTop (-6.0f), 5.0f);
    g.setColour (Colour (0xFF000000));
    g.drawRoundedRectangle (r.reduced (1.0f, 0.0f).withTrimmedTop (-6.0f), 5.0f, 1.0f);
    if (! white)
    {
        g.setColour (Colour (0x30FFFFFF));
        // A faint shine on black keys only, inset 5 pixels from each side and stopping 12 pixels
        // short of the bottom.
        g.fillRoundedRectangle (r.reduced (5.0f, 0.0f).withTrimmedBottom (12.0f), 3.0f);
    }
}

void drawDrawbar (juce::Graphics& g, int w, int h, Colour knob)
{
    // The shaft marked 8 down to 1, and the knob at its end.
    g.setColour (Colour (0xFFE8E2D0));
    // The shaft is 12 pixels wide, centred, and leaves the lowest 24 pixels for the knob.
    g.fillRect (w / 2 - 6, 0, 12, h - 24);
    g.setColour (Colour (0xFF3A3530));
    g.setFont (juce::Font ("Arial", 9.0f, juce::Font::bold));
    // Marks run from 8 at the top down to 1, each in a row (h - 28) / 8 high. For h = 151 the rows
    // are 15 pixels, with 8 at y 0 and 1 at y 105.
    for (int mark = 8; mark >= 1; --mark)
        g.drawText (juce::String (mark), w / 2 - 6, (8 - mark) * (h - 28) / 8, 12, (h - 28) / 8, juce::Justification::centred);
    g.setColour (knob);
    g.fillRoundedRectangle (2.0f, (float) h - 24.0f, (float) w - 4.0f, 22.0f, 4.0f);
    g.setColour (knob.darker (0.5f));
    g.drawRoundedRectangle (2.0f, (float) h - 24.0f, (float) w - 4.0f, 22.0f, 4.0f, 1.0f);
}

void drawKeyboard (juce::Graphics& g, int w, int h)
{
    g.fillAll (Colour (0xFF232528));
    // 75 white keys span the width: ten octaves of 7 plus the 5 whites from C to G that finish 128
    // notes.
    const float whiteWidth = (float) w / 75.0f;
    g.setColour (Colour (0xFFD8D8D8));
    for (int key = 0; key < 75; ++key)
        g.fillRect ((float) key * whiteWidth + 0.5f, 0.0f, whiteWidth - 1.0f, (float) h);
    // The white key to the left of, or under, each note of an octave. A black key is drawn from
    // 0.65 of that white's width and is 0.7 wide, straddling its boundary with the next white: C
    // sharp spans 0.65 to 1.35 white widths.
    static const int whiteIndex[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    g.setColour (Colour (0xFF111111));
    for (int note = 0; note < 128; ++note)
        if (isBlackKey (note))
            g.fillRect ((float) ((note / 12) * 7 + whiteIndex[note % 12]) * whiteWidth + whiteWidth * 0.65f, 0.0f, whiteWidth * 0.7f, (float) h * 0.6f);
}

// Each painter draws its picture in design coordinates over size (the context may be
// scaled); pictures that differ only in a detail share one and ask which they are.
void paintFramePiece (juce::Graphics& g, Id id, juce::Rectangle<int> size)
{
    const int w = size.getWidth(), h = size.getHeight();
    // Top and bottom pieces get a gradient running downwards and side pieces one running across,
    // so the shading follows the frame's direction.
    const bool horizontal = id == Id::frameTop || id == Id::frameBottom;
    g.setGradientFill (juce::ColourGradient (metalLight, 0, 0, metalDark, horizontal ? 0.0f : (float) w, horizontal ? (float) h : 0.0f, false));
    g.fillAll();
    g.setColour (edgeLight.withAlpha (0.6f));
    // A light line on the outer edge of each piece; the corner gets none.
    if (horizontal)
        g.drawHorizontalLine (id == Id::frameTop ? 0 : h - 1, 0, (float) w);
    else if (id != Id::frameCorner)
        g.drawVerticalLine (id == Id::frameLeft ? 0 : w - 1, 0, (float) h);
}

void paintPanelTexture (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const int w = size.getWidth(), h = size.getHeight();
    g.fillAll (Colour (0xFF1B1C1E));
    // A fixed seed gives the same streaks every time the image is rebuilt, for example after a
    // scale change or after the cache has dropped it.
    juce::Random random (7);
    for (int y = 0; y < h; ++y)
    {
        // Every row gets its own faint white line, with alpha between 0.012 and 0.032.
        g.setColour (Colour (0xFFFFFFFF).withAlpha (0.012f + 0.02f * random.nextFloat()));
        g.drawHorizontalLine (y, 0, (float) w);
    }
}

void paintPanelOverlay (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const int h = size.getHeight();
    // A sheen fading out by 45% of the height, then a shade from 60% down to the bottom. Both are
    // mostly transparent so the overlay only tints what lies under it.
    g.setGradientFill (juce::ColourGradient (Colour (0x22FFFFFF), 0, 0, Colour (0x00000000), 0, (float) h * 0.45f, false));
    g.fillAll();
    g.setGradientFill (juce::ColourGradient (Colour (0x00000000), 0, (float) h * 0.6f, Colour (0x44000000), 0, (float) h, false));
    g.fillAll();
}

void paintBoxPiece (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    // The corner and both edge pieces share this painter and differ only in the size the table
    // gives them.
    g.fillAll (Colour (0xFF2B3A44));
    g.setColour (Colour (0xFF457089));
    g.drawRect (size, 1);
}

void paintKnobStrip (juce::Graphics& g, Id id, juce::Rectangle<int>)
{
    // 55 frames 47 pixels apart, each 46 wide, so the last ends at 54 * 47 + 46 = 2584, the
    // strip's width in the table. Only the pointer colour differs between the two strips.
    for (int frame = 0; frame < 55; ++frame)
        drawKnob (g, { 47.0f * (float) frame, 0.0f, 46.0f, 46.0f }, frame, id == Id::knobStrip ? Colour (0xFFE8E8E8) : accent);
}

void paintKnobSocket (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const auto all = size.toFloat();
    g.setColour (Colour (0xFF050505));
    g.fillEllipse (all.reduced (1.0f));
    g.setColour (Colour (0xFF3A3D42));
    g.drawEllipse (all.reduced (1.0f), 1.0f);
    for (int tick = 0; tick <= 10; ++tick)
    {
        // Eleven ticks 30 degrees apart from -150 to +150, matching the knob's travel, drawn
        // between radii 21 and 23.5 around the centre.
        const float a = juce::degreesToRadians (-150.0f + 30.0f * (float) tick);
        const auto c = all.getCentre();
        g.setColour (Colour (0x66FFFFFF));
        g.drawLine (c.x + std::sin (a) * 21.0f, c.y - std::cos (a) * 21.0f, c.x + std::sin (a) * 23.5f, c.y - std::cos (a) * 23.5f, 1.0f);
    }
}

void paintFaderCap (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const auto all = size.toFloat();
    verticalMetal (g, all, Colour (0xFF6A6E74), Colour (0xFF1E2023));
    g.setColour (Colour (0xFF000000));
    g.drawRect (all, 1.0f);
    g.setColour (Colour (0xFFE0E0E0));
    // The centre line marks where the cap's value sits on the fader.
    g.drawHorizontalLine (size.getHeight() / 2, 3.0f, (float) size.getWidth() - 3.0f);
}

void paintFieldPart (juce::Graphics& g, Id id, juce::Rectangle<int> size)
{
    // fieldLeft draws slice 0 and fieldMiddle slice 1; any other Id, which here means fieldRight,
    // draws slice 2.
    drawField (g, size.getWidth(), size.getHeight(), id == Id::fieldLeft ? 0 : id == Id::fieldMiddle ? 1 : 2);
}

void paintLamp (juce::Graphics& g, Id id, juce::Rectangle<int> size)
{
    drawLamp (g, size.getWidth(), size.getHeight(), id == Id::lampOn);
}

void paintBar (juce::Graphics& g, Id id, juce::Rectangle<int> size)
{
    const auto all = size.toFloat();
    verticalMetal (g, all, Colour (0xFF2D3035), Colour (0xFF141517));
    g.setColour (Colour (0xFF000000));
    g.drawRect (all, 1.0f);
    // Only barEnd adds the small pointing-down triangle; bar itself is the plain body.
    if (id == Id::barEnd)
    {
        g.setColour (Colour (0xFFAAAAAA));
        juce::Path arrow;
        arrow.addTriangle (3.0f, 8.0f, 11.0f, 8.0f, 7.0f, 14.0f);
        g.fillPath (arrow);
    }
}

void paintSliderTrack (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const auto all = size.toFloat();
    g.setColour (Colour (0xFF050505));
    // The vertical inset of 6 pixels makes a thin groove in the middle of the 18-pixel picture.
    g.fillRoundedRectangle (all.reduced (1.0f, 6.0f), 3.0f);
    g.setColour (Colour (0xFF3A3D42));
    g.drawRoundedRectangle (all.reduced (1.0f, 6.0f), 3.0f, 1.0f);
}

void paintSliderCap (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    verticalMetal (g, size.toFloat().reduced (1.0f), Colour (0xFF6A6E74), Colour (0xFF1E2023));
    g.setColour (Colour (0xFFE0E0E0));
    g.drawVerticalLine (size.getWidth() / 2, 3.0f, (float) size.getHeight() - 3.0f);
}

void paintMiniSwitch (juce::Graphics& g, Id id, juce::Rectangle<int> size)
{
    const auto all = size.toFloat();
    const int w = size.getWidth();
    g.setColour (Colour (0xFF101214));
    g.fillRoundedRectangle (all, 3.0f);
    // Both pictures share the dark body. A fills its left half and B its right half, each in its
    // own colour, showing which side is chosen.
    g.setColour (id == Id::miniSwitchA ? Colour (0xFF3A3D42) : Colour (0xFF1F4F7A));
    g.fillRoundedRectangle (all.withWidth ((float) w / 2).withX (id == Id::miniSwitchA ? 0.0f : (float) w / 2), 3.0f);
}

void paintLabelEnd (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    g.setColour (Colour (0xFFA8A8A8));
    // The 6-pixel vertical inset with 6-pixel corners rounds the piece into a cap for the end of a
    // label.
    g.fillRoundedRectangle (size.toFloat().reduced (0.0f, 6.0f), 6.0f);
}

void paintHeaderLogo (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const int w = size.getWidth();
    const juce::Font font ("Arial", 46.0f, juce::Font::bold);
    const juce::String maker ("VELMORAN "), model ("ZK7");
    const int makerWidth = juce::roundToInt (font.getStringWidthFloat (maker));
    // The two words are centred as one string: start is half of what is left of w after both
    // widths, and the second word is drawn directly after the first in the accent colour.
    const int start = (w - makerWidth - juce::roundToInt (font.getStringWidthFloat (model))) / 2;
    g.setFont (font);
    g.setColour (Colour (0xFFE6E6E6));
    g.drawText (maker, start, 4, makerWidth, 54, juce::Justification::centredLeft);
    g.setColour (accent);
    g.drawText (model, start + makerWidth, 4, w - start - makerWidth, 54, juce::Justification::centredLeft);
}

void paintFooterStrip (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    verticalMetal (g, size.toFloat(), Colour (0xFF232528), Colour (0xFF0C0D0E));
    g.setColour (Colour (0xFF3A3D42));
    g.drawHorizontalLine (48, 0, (float) size.getWidth());
}

void paintSidePanel (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const int w = size.getWidth(), h = size.getHeight();
    // Dark on the left to lighter on the right, with a black line closing the right edge.
    g.setGradientFill (juce::ColourGradient (Colour (0xFF0E0F10), 0, 0, Colour (0xFF26282B), (float) w, 0, false));
    g.fillAll();
    g.setColour (Colour (0xFF000000));
    g.drawVerticalLine (w - 1, 0, (float) h);
}

void paintButtonPart (juce::Graphics& g, Id id, juce::Rectangle<int> size)
{
    const bool pressed = id == Id::buttonBodyPressed || id == Id::buttonEndPressed;
    const bool end = id == Id::buttonEnd || id == Id::buttonEndPressed;
    // Drawn as one wide button, so body and end meet without a seam.
    const juce::Rectangle<float> whole (end ? -200.0f : 0.0f, 0.0f, 210.0f, (float) size.getHeight());
    verticalMetal (g, whole.reduced (0, 2), pressed ? Colour (0xFF141517) : Colour (0xFF3A3D42), pressed ? Colour (0xFF2A2D31) : Colour (0xFF17181A));
    g.setColour (Colour (0xFF000000));
    g.drawRoundedRectangle (whole.reduced (1, 2), 6.0f, 2.0f);
}

void paintKey (juce::Graphics& g, Id id, juce::Rectangle<int> size)
{
    // The first flag picks a white key for either white Id; the second marks either Down Id as
    // pressed.
    drawKey (g, size.toFloat(), id == Id::whiteKeyUp || id == Id::whiteKeyDown, id == Id::whiteKeyDown || id == Id::blackKeyDown);
}

void paintKeyPad (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const auto all = size.toFloat();
    g.setColour (Colour (0xFF2A2D31));
    g.fillRoundedRectangle (all.reduced (2.0f), 6.0f);
    g.setColour (Colour (0xFF4A4E55));
    g.drawRoundedRectangle (all.reduced (2.0f), 6.0f, 1.5f);
}

void paintDrawbar (juce::Graphics& g, Id id, juce::Rectangle<int> size)
{
    // Only the knob colour differs: drawbarBrown, drawbarWhite, and anything else is drawn black.
    const auto knob = id == Id::drawbarBrown ? Colour (0xFF8A5A2B) : id == Id::drawbarWhite ? Colour (0xFFEDE8DA) : Colour (0xFF1A1A1A);
    drawDrawbar (g, size.getWidth(), size.getHeight(), knob);
}

void paintWheelStrip (juce::Graphics& g, Id, juce::Rectangle<int>)
{
    // 35 frames 68 pixels apart; each body starts 5 pixels into its frame.
    for (int frame = 0; frame < 35; ++frame)
    {
        const juce::Rectangle<float> body (68.0f * (float) frame + 1.0f + 4.0f, 4.0f, 57.0f, 252.0f);
        g.setGradientFill (juce::ColourGradient (Colour (0xFF101112), body.getX(), 0, Colour (0xFF3A3D42), body.getCentreX(), 0, true));
        g.fillRoundedRectangle (body, 10.0f);
        g.setColour (Colour (0x33FFFFFF));
        for (int ridge = 0; ridge < 22; ++ridge)
            g.drawHorizontalLine ((int) body.getY() + 6 + (ridge * 11 + frame * 5) % 240, body.getX() + 3, body.getRight() - 3);
        // The mark climbs as the frame grows: frame 0 puts it at y 246 and frame 34 at y 14, 10
        // pixels inside each end of the body.
        const float markY = body.getBottom() - 10.0f - (body.getHeight() - 20.0f) * (float) frame / 34.0f;
        g.setColour (Colour (0xFFE0E0E0));
        g.fillRect (body.getX() + 3, markY - 2.0f, body.getWidth() - 6, 4.0f);
    }
}

void paintDataWheelStrip (juce::Graphics& g, Id, juce::Rectangle<int>)
{
    for (int position = 0; position < 36; ++position)
    {
        const juce::Rectangle<float> wheel (120.0f * (float) position + 4.0f, 4.0f, 96.0f, 96.0f);
        g.setGradientFill (juce::ColourGradient (Colour (0xFF4A4E55), wheel.getTopLeft(), Colour (0xFF0B0C0D), wheel.getBottomRight(), false));
        g.fillEllipse (wheel);
        g.setColour (Colour (0xFF000000));
        g.drawEllipse (wheel, 2.0f);
        // 36 positions 10 degrees apart make one full turn; the dot sits 34 pixels from the
        // wheel's centre.
        const float a = juce::degreesToRadians ((float) position * 10.0f);
        const auto c = wheel.getCentre();
        g.setColour (accent);
        g.fillEllipse (c.x + std::sin (a) * 34.0f - 5.0f, c.y - std::cos (a) * 34.0f - 5.0f, 10.0f, 10.0f);
    }
}

void paintKeyboard (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    drawKeyboard (g, size.getWidth(), size.getHeight());
}

void paintWindowTools (juce::Graphics& g, Id, juce::Rectangle<int>)
{
    // Two rows of three tools; row 0 is dark and row 1 coloured, with the tool at x 37 in its own
    // colour.
    for (int row = 0; row < 2; ++row)
    {
        struct Tool
        {
            int x, width;
        };
        for (const auto& t : { Tool { 0, 20 }, Tool { 20, 17 }, Tool { 37, 17 } })
        {
            const juce::Rectangle<float> area ((float) t.x + 1.0f, (float) row * 15.0f + 1.0f, (float) t.width - 2.0f, 13.0f);
            g.setColour (row == 0 ? Colour (0xFF232528) : t.x == 37 ? Colour (0xFFB8322A) : Colour (0xFF3A6EA5));
            g.fillRoundedRectangle (area, 3.0f);
            g.setColour (Colour (0xFFDADADA));
            const auto c = area.getCentre();
            // The tool's x chooses its glyph: a bar, a square, or a cross drawn as two lines.
            if (t.x == 0)
                g.drawLine (c.x - 4, c.y + 3, c.x + 4, c.y + 3, 1.5f);
            else if (t.x == 20)
                g.drawRect (juce::Rectangle<float> (c.x - 3.5f, c.y - 3.5f, 7, 7), 1.2f);
            else
            {
                g.drawLine (c.x - 3, c.y - 3, c.x + 3, c.y + 3, 1.5f);
                g.drawLine (c.x - 3, c.y + 3, c.x + 3, c.y - 3, 1.5f);
            }
        }
    }
}

void paintAboutBackground (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const int w = size.getWidth(), h = size.getHeight();
    g.setGradientFill (juce::ColourGradient (Colour (0xFF1A1D21), 0, 0, Colour (0xFF08090A), 0, (float) h, false));
    g.fillAll();
    g.setColour (Colour (0x0CFFFFFF));
    // Forty faint lines, each from 420 + 9i on the left to 380 + 10i on the right, so they climb
    // and spread slightly.
    for (int line = 0; line < 40; ++line)
        g.drawLine (0.0f, 420.0f + (float) line * 9.0f, (float) w, 380.0f + (float) line * 10.0f, 1.0f);
}

void paintGridRow (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    verticalMetal (g, size.toFloat(), Colour (0xFF1D1F22), Colour (0xFF141517));
}

void paintGridThumb (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const int w = size.getWidth(), h = size.getHeight();
    g.setColour (Colour (0xFF4A4E55));
    g.fillRoundedRectangle (size.toFloat().reduced (1.0f), 4.0f);
    g.setColour (Colour (0x40FFFFFF));
    for (int line = 0; line < 3; ++line)
        g.drawHorizontalLine (h / 2 - 4 + line * 4, 6.0f, (float) w - 6.0f);
}

void paintMeterPanel (juce::Graphics& g, Id id, juce::Rectangle<int> size)
{
    const int w = size.getWidth(), h = size.getHeight();
    g.setColour (Colour (0xFF050505));
    g.fillRoundedRectangle (size.toFloat(), 3.0f);
    for (int segment = 0; segment < 16; ++segment)
    {
        // Sixteen segments counted from the bottom: 0 to 10 in the accent, 11 to 13 and 14 to 15
        // in two further colours.
        const auto colour = segment >= 14 ? Colour (0xFFE04A3A) : segment >= 11 ? Colour (0xFFE0B43A) : accent;
        g.setColour (id == Id::meterPanelLit ? colour : colour.withAlpha (0.12f));
        // Segments are 9.4 pixels apart and 7.4 high, leaving 2-pixel gaps. 16 of them fill 150.4
        // of the 152 pixels. The unlit panel draws the same segments at 12% alpha.
        g.fillRect (3.0f, (float) h - (float) (segment + 1) * 9.4f + 1.0f, (float) w - 6.0f, 7.4f);
    }
}

void paintBarPiece (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const auto all = size.toFloat();
    verticalMetal (g, all, Colour (0xFF2D3035), Colour (0xFF141517));
    g.setColour (Colour (0xFF000000));
    g.drawRect (all, 1.0f);
}

void paintPanelBadge (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const auto all = size.toFloat();
    g.setColour (Colour (0xFF101214));
    // A framed badge with centred bold text, drawn inside a 1-pixel inset so its 2-pixel outline
    // stays in the picture.
    g.fillRoundedRectangle (all.reduced (1.0f), 6.0f);
    g.setColour (Colour (0xFF457089));
    g.drawRoundedRectangle (all.reduced (1.0f), 6.0f, 2.0f);
    g.setColour (Colour (0xFFDADADA));
    g.setFont (juce::Font ("Arial", 20.0f, juce::Font::bold));
    g.drawText ("ZK7", all, juce::Justification::centred);
}

void paintLayerNameBox (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    const auto all = size.toFloat();
    verticalMetal (g, all.reduced (1.0f), Colour (0xFF2A3440), Colour (0xFF11161C));
    g.setColour (Colour (0xFF457089));
    g.drawRoundedRectangle (all.reduced (1.0f), 5.0f, 1.5f);
    g.setColour (Colour (0x18FFFFFF));
    g.drawHorizontalLine (3, 4.0f, (float) size.getWidth() - 4.0f);
}

void paintMiniKeyboard (juce::Graphics& g, Id, juce::Rectangle<int> size)
{
    drawMiniKeyboard (g, size.getHeight());
}

/** A picture: its design size and what paints it. */
struct Picture
{
    // A row of the table; the painter receives the Id so one painter can serve several pictures.
    Id id;
    int width, height;
    void (*paint) (juce::Graphics&, Id, juce::Rectangle<int>);
};

/** Every picture, in the order of Id, so a picture's row is found by its number. */
// clang-format off
constexpr Picture table[] = {
    { Id::frameTop, 50, 7, paintFramePiece },
    { Id::frameBottom, 50, 7, paintFramePiece },
    { Id::frameLeft, 7, 50, paintFramePiece },
    { Id::frameRight, 7, 50, paintFramePiece },
    { Id::frameCorner, 7, 7, paintFramePiece },
    { Id::panelTexture, 1009, 114, paintPanelTexture },
    { Id::panelOverlay, 953, 253, paintPanelOverlay },
    { Id::boxCorner, 10, 10, paintBoxPiece },
    { Id::boxEdgeH, 267, 4, paintBoxPiece },
    { Id::boxEdgeV, 4, 425, paintBoxPiece },
    { Id::knobStrip, 2584, 46, paintKnobStrip },
    { Id::knobStripAlt, 2584, 46, paintKnobStrip },
    { Id::knobSocket, 48, 48, paintKnobSocket },
    { Id::faderCap, 36, 13, paintFaderCap },
    { Id::fieldLeft, 10, 24, paintFieldPart },
    { Id::fieldMiddle, 10, 24, paintFieldPart },
    { Id::fieldRight, 10, 24, paintFieldPart },
    { Id::lampOn, 19, 12, paintLamp },
    { Id::lampOff, 19, 12, paintLamp },
    { Id::bar, 200, 22, paintBar },
    { Id::barEnd, 14, 22, paintBar },
    { Id::sliderTrack, 154, 18, paintSliderTrack },
    { Id::sliderCap, 41, 19, paintSliderCap },
    { Id::miniSwitchA, 34, 11, paintMiniSwitch },
    { Id::miniSwitchB, 34, 11, paintMiniSwitch },
    { Id::labelEnd, 12, 26, paintLabelEnd },
    { Id::headerLogo, 564, 62, paintHeaderLogo },
    { Id::footerStrip, 10, 68, paintFooterStrip },
    { Id::sidePanel, 16, 798, paintSidePanel },
    { Id::buttonBody, 200, 40, paintButtonPart },
    { Id::buttonBodyPressed, 200, 40, paintButtonPart },
    { Id::buttonEnd, 10, 40, paintButtonPart },
    { Id::buttonEndPressed, 10, 40, paintButtonPart },
    { Id::whiteKeyUp, 60, 390, paintKey },
    { Id::whiteKeyDown, 60, 390, paintKey },
    { Id::blackKeyUp, 39, 237, paintKey },
    { Id::blackKeyDown, 39, 237, paintKey },
    { Id::keyPad, 100, 100, paintKeyPad },
    { Id::drawbarBrown, 32, 151, paintDrawbar },
    { Id::drawbarWhite, 32, 151, paintDrawbar },
    { Id::drawbarBlack, 32, 151, paintDrawbar },
    { Id::wheelStrip, 68 * 35, 260, paintWheelStrip },
    { Id::dataWheelStrip, 120 * 36, 120, paintDataWheelStrip },
    { Id::keyboardLarge, 505, 34, paintKeyboard },
    { Id::keyboardSmall, 341, 14, paintKeyboard },
    { Id::windowTools, 54, 30, paintWindowTools },
    { Id::aboutBackground, 1024, 768, paintAboutBackground },
    { Id::gridRow, 8, 43, paintGridRow },
    { Id::gridThumb, 22, 40, paintGridThumb },
    { Id::meterPanel, 25, 152, paintMeterPanel },
    { Id::meterPanelLit, 25, 152, paintMeterPanel },
    { Id::barPiece, 113, 17, paintBarPiece },
    { Id::panelBadge, 154, 59, paintPanelBadge },
    { Id::layerNameBox, 160, 38, paintLayerNameBox },
    { Id::miniKeyboard, 301, 17, paintMiniKeyboard },
};
// clang-format on

constexpr bool everyPictureInItsPlace()
{
    // Each row's Id must equal its index, and the row count must equal miniKeyboard's number plus
    // one. As a static_assert, a row out of order stops the build rather than pairing an Id with
    // another picture.
    for (size_t i = 0; i < std::size (table); ++i)
        if ((size_t) table[i].id != i)
            return false;
    return std::size (table) == (size_t) Id::miniKeyboard + 1;
}
static_assert (everyPictureInItsPlace(), "the table has one row for each Id, in the order of Id");

/** The row of a picture; nullptr for a number that names none. */
const Picture* pictureOf (Id id)
{
    // A number past the table gives nullptr, so paint does nothing and sizeOf returns an empty
    // size.
    const auto index = (size_t) id;
    return index < std::size (table) ? &table[index] : nullptr;
}

/** Paints a picture in its design coordinates; the context may be scaled. */
void paint (Id id, juce::Graphics& g)
{
    // Each painter is given its own design size, never the size of the image or context it is
    // drawn into.
    if (const auto* picture = pictureOf (id))
        picture->paint (g, id, { picture->width, picture->height });
}
}

juce::Rectangle<int> sizeOf (Id id)
{
    if (const auto* picture = pictureOf (id))
        return { picture->width, picture->height };
    // An unknown Id has an empty size.
    return {};
}

bool isBlackKey (int note)
{
    static const bool black[12] = { false, true, false, true, false, false, true, false, true, false, true, false };
    // The double modulo keeps negative notes in range: -1 gives -1 % 12 = -1, then 11, which is B
    // and so not black.
    return black[((note % 12) + 12) % 12];
}

namespace
{
/** The scales pictures are drawn at: the design size up to the screen's scale, in quarter steps, at most 4. */
int scaleSteps (float scale)
{
    // Quarter steps rounded up and clamped to 4..16, that is 1x to 4x. Scale 1.0 gives 4, 1.3
    // gives 6 (1.5x), and 0.5 is raised to 4. Subtracting 0.01 stops an exact quarter from
    // rounding up to the next step through float error.
    return juce::jlimit (4, 16, (int) std::ceil (scale * 4.0f - 0.01f));
}

/** A picture of a design size painted at a scale, kept in the image cache under its hash and scale. */
juce::Image cached (juce::int64 hash, juce::Rectangle<int> size, float scale, const std::function<void (juce::Graphics&)>& painter)
{
    const int steps = scaleSteps (scale);
    // The step is at most 16, below 32, so each scale gets its own key under a hash and never
    // reaches the next hash's keys.
    const auto key = hash * 32 + steps;
    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isNull())
    {
        // The picture is drawn at steps / 4 times its design size: 6 steps turn the 48-pixel knob
        // socket into 72 pixels.
        const float s = (float) steps / 4.0f;
        image = blank (juce::roundToInt ((float) size.getWidth() * s), juce::roundToInt ((float) size.getHeight() * s));
        juce::Graphics g (image);
        // The transform uses the rounded image size over the design size, so the painter draws in
        // design coordinates and fills the image exactly.
        g.addTransform (
            juce::AffineTransform::scale ((float) image.getWidth() / (float) size.getWidth(), (float) image.getHeight() / (float) size.getHeight()));
        painter (g);
        // Stored under the key, so later calls for the same picture and step skip painting. If the
        // cache has let the image go, the next call paints it again.
        juce::ImageCache::addImageToCache (image, key);
    }
    return image;
}

/** A part of a picture stretched to a size, kept in the image cache: widgets
    stretch the same parts to the same sizes on every paint, and a stretch is a
    filtered resample of every pixel while a copy of the result is a plain blit. */
juce::Image stretched (const juce::Image& picture, juce::int64 pictureKey, juce::Rectangle<int> part, int width, int height)
{
    // Scrambles all 64 bits so inputs that differ by little give keys far apart.
    auto mix = [] (juce::uint64 h)
    {
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        return h ^ (h >> 31);
    };
    auto h = (juce::uint64) pictureKey;
    // The picture's pixel size, the source part and the target size are all folded in, so each
    // scale step, part and size gets its own entry.
    for (const int v : { picture.getWidth(), picture.getHeight(), part.getX(), part.getY(), part.getWidth(), part.getHeight(), width, height })
        h = mix (h ^ (juce::uint32) v);
    // The top bit set keeps these keys apart from the pictures' own, which are small.
    const auto key = (juce::int64) (h | (1ull << 63));

    auto image = juce::ImageCache::getFromHashCode (key);
    if (image.isNull())
    {
        image = blank (width, height);
        juce::Graphics g (image);
        // The one filtered resample, done once per key; later paints only copy the result.
        g.drawImage (picture, 0, 0, width, height, part.getX(), part.getY(), part.getWidth(), part.getHeight());
        juce::ImageCache::addImageToCache (image, key);
    }
    return image;
}

/** Draws a part of a picture (in design pixels) into a rectangle of the caller's coordinates. */
void drawPart (juce::Graphics& g, const juce::Image& picture, juce::int64 pictureKey, juce::Rectangle<int> designSize, juce::Rectangle<float> dest,
               juce::Rectangle<int> source)
{
    if (picture.isNull() || dest.isEmpty() || source.isEmpty())
        return;
    // Image pixels per design pixel. At 1.5x a design source x of 10 becomes image x 15.
    const float kx = (float) picture.getWidth() / (float) designSize.getWidth();
    const float ky = (float) picture.getHeight() / (float) designSize.getHeight();
    // Rounded to whole image pixels so the source never takes part of a pixel.
    const auto part = juce::Rectangle<float> ((float) source.getX() * kx, (float) source.getY() * ky, (float) source.getWidth() * kx,
                                              (float) source.getHeight() * ky)
                          .toNearestInt();
    // A very small source can round to nothing at low scales; nothing is drawn then.
    if (part.isEmpty())
        return;
    // Holds when every edge of dest lies on a whole pixel of the caller.
    if (dest == dest.toNearestInt().toFloat())
    {
        // Whole pixels of the caller (every widget's case): the plain copy, or on an
        // unscaled screen the stretched part kept from an earlier paint.
        const auto d = dest.toNearestInt();
        // Only on a scale-1 screen with a size change is the cached stretch used. Equal sizes are
        // a plain copy, and on scaled screens the context maps the image to its own physical
        // pixels.
        if (scaleOf (g) == 1.0f && (d.getWidth() != part.getWidth() || d.getHeight() != part.getHeight()))
            g.drawImageAt (stretched (picture, pictureKey, part, d.getWidth(), d.getHeight()), d.getX(), d.getY());
        else
            g.drawImage (picture, d.getX(), d.getY(), d.getWidth(), d.getHeight(), part.getX(), part.getY(), part.getWidth(), part.getHeight());
        return;
    }
    // Fractional destinations scale the clipped part to dest's size first and then move it to
    // dest's corner, so the offset is not scaled.
    g.drawImageTransformed (picture.getClippedImage (part),
                            juce::AffineTransform::scale (dest.getWidth() / (float) part.getWidth(), dest.getHeight() / (float) part.getHeight())
                                .translated (dest.getX(), dest.getY()));
}

void paintDisplayTile (juce::Graphics& g, int column, int row)
{
    // Each tile tints the display glass: hue by column, brightness by row.
    const auto glass = juce::Colour::fromHSV ((float) column / 21.0f, 0.35f, 0.16f + 0.03f * (float) row, 1.0f);
    g.setGradientFill (juce::ColourGradient (glass.brighter (0.4f), 0, 0, glass.darker (0.6f), 0, 103, false));
    g.fillRoundedRectangle (0.0f, 0.0f, 212.0f, 103.0f, 6.0f);
    g.setColour (Colour (0x14FFFFFF));
    // A faint sheen over the tile's top 40 pixels.
    g.fillRoundedRectangle (4.0f, 4.0f, 204.0f, 40.0f, 5.0f);
}

void paintCategoryIcon (juce::Graphics& g, int column, int row)
{
    // The same hue per column as the tiles, but brighter and more saturated.
    g.setColour (juce::Colour::fromHSV ((float) column / 21.0f, 0.45f, 0.35f + 0.05f * (float) row, 1.0f));
    g.fillRoundedRectangle (0.0f, 0.0f, 49.0f, 24.0f, 4.0f);
}

/** Each picture's key in the image cache: its copies and its stretched parts are kept under it. */
constexpr juce::int64 pictureHash (Id id)
{
    // Each kind of picture has its own base, and cached multiplies the key by 32 for the scale
    // step.
    return 0x5A4B370000 + (juce::int64) id;
}
constexpr juce::int64 tileHash (int column, int row)
{
    // column * 16 + row keeps pairs apart for rows 0 to 15: column 2, row 3 gives base + 35.
    return 0x5A4B380000 + column * 16 + row;
}
constexpr juce::int64 iconHash (int column, int row)
{
    return 0x5A4B390000 + column * 16 + row;
}
// The design sizes of tiles and icons, matching the areas their painters fill.
const juce::Rectangle<int> tileSize { 212, 103 }, iconSize { 49, 24 };
}

float scaleOf (const juce::Graphics& g)
{
    // The context's physical pixels per unit of the caller, including any scaling applied to it,
    // for example 2 on a double-density display.
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}

juce::Image appIcon (int size)
{
    // Not cached: painted afresh at the asked size on every call, with every length a fraction of
    // that size.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const float s = (float) size, corner = s * 0.18f;
    const juce::Rectangle<float> tile (0.0f, 0.0f, s, s);
    g.setGradientFill (juce::ColourGradient (metalLight, 0.0f, 0.0f, metalDark, 0.0f, s, false));
    g.fillRoundedRectangle (tile, corner);
    g.setColour (edgeLight);
    // The outline grows with the icon at s / 64 but is never thinner than one pixel.
    g.drawRoundedRectangle (tile.reduced (0.5f), corner, juce::jmax (1.0f, s / 64.0f));

    // Five white keys with three black ones across the lower half.
    const auto keys = tile.reduced (s * 0.14f).withTrimmedTop (s * 0.36f);
    const float white = keys.getWidth() / 5.0f;
    for (int k = 0; k < 5; ++k)
    {
        g.setColour (Colour (0xFFF4F4F2));
        // Each white key is offset by s / 96 and narrowed by s / 48, leaving an s / 48 gap between
        // keys.
        g.fillRect (keys.getX() + white * (float) k + s / 96.0f, keys.getY(), white - s / 48.0f, keys.getHeight());
    }
    g.setColour (Colour (0xFF050506));
    // Black keys centred on the boundaries after whites 1, 2 and 4 (counting from 0), 0.6 of a
    // white wide and 60% of the keys' height.
    for (const int k : { 1, 2, 4 })
        g.fillRect (keys.getX() + white * (float) k - white * 0.3f, keys.getY(), white * 0.6f, keys.getHeight() * 0.6f);

    g.setColour (accent);
    g.setFont (juce::Font ("Arial", s * 0.3f, juce::Font::bold));
    // The text fills the top 46% of the tile, inset 6% at the sides, above the keys.
    g.drawText ("ZK7", tile.withHeight (s * 0.46f).reduced (s * 0.06f, 0.0f), juce::Justification::centred);
    return image;
}

juce::Image get (Id id, float scale)
{
    // The lambda runs only on a cache miss; a hit returns the stored image unpainted.
    return cached (pictureHash (id), sizeOf (id), scale, [id] (juce::Graphics& g) { paint (id, g); });
}

juce::Image displayTile (int column, int row, float scale)
{
    return cached (tileHash (column, row), tileSize, scale, [column, row] (juce::Graphics& g) { paintDisplayTile (g, column, row); });
}

juce::Image categoryIcon (int column, int row, float scale)
{
    return cached (iconHash (column, row), iconSize, scale, [column, row] (juce::Graphics& g) { paintCategoryIcon (g, column, row); });
}

void draw (juce::Graphics& g, Id id, juce::Rectangle<int> dest, juce::Rectangle<int> source)
{
    // dest and source are in design pixels: for example the left 10 pixels of a bar into a 10 by
    // 22 rectangle.
    drawPart (g, get (id, scaleOf (g)), pictureHash (id), sizeOf (id), dest.toFloat(), source);
}

void drawAt (juce::Graphics& g, Id id, int x, int y)
{
    const auto size = sizeOf (id);
    // The whole picture at its design size, placed at x, y.
    draw (g, id, size.withPosition (x, y), size);
}

void drawInto (juce::Graphics& g, Id id, juce::Rectangle<float> dest)
{
    // The whole picture scaled into a rectangle that may have fractional edges, taking drawPart's
    // transformed path.
    drawPart (g, get (id, scaleOf (g)), pictureHash (id), sizeOf (id), dest, sizeOf (id));
}

void drawDisplayTile (juce::Graphics& g, int column, int row, juce::Rectangle<float> dest)
{
    drawPart (g, displayTile (column, row, scaleOf (g)), tileHash (column, row), tileSize, dest, tileSize);
}

void drawCategoryIcon (juce::Graphics& g, int column, int row, int x, int y)
{
    // Icons are always drawn at their design size, placed at x, y.
    drawPart (g, categoryIcon (column, row, scaleOf (g)), iconHash (column, row), iconSize, iconSize.withPosition (x, y).toFloat(), iconSize);
}

void PaintCache::draw (juce::Graphics& g, juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& painter)
{
    if (area.isEmpty())
        return;
    // Never below 1, so the image has at least one pixel per unit of area even on a context that
    // shrinks.
    const float scale = juce::jmax (1.0f, scaleOf (g));
    // Repaints when there is no image, the area moved or resized, or the scale changed by more
    // than 0.01. Since the area's origin is baked into the transform, a move alone also repaints.
    if (image.isNull() || area != paintedArea || std::abs (scale - paintedScale) > 0.01f)
    {
        image = blank (juce::roundToInt ((float) area.getWidth() * scale), juce::roundToInt ((float) area.getHeight() * scale));
        juce::Graphics p (image);
        // Translates by the area's origin first and then scales, so the painter draws in the
        // caller's coordinates and the area's top left lands at the image's origin.
        p.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                            .scaled ((float) image.getWidth() / (float) area.getWidth(), (float) image.getHeight() / (float) area.getHeight()));
        painter (p);
        paintedArea = area;
        paintedScale = scale;
    }
    // Drawn back into the same area; at the cached scale this is a copy of pixels that were
    // already painted.
    g.drawImage (image, area.toFloat());
}
}
