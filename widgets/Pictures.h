#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The program's pictures. They are drawn by code at the sizes the widgets
    expect, in one dark instrument-like look, and kept in the image cache; a
    window scaled up gets copies drawn at its scale, so they stay sharp. */
namespace pictures
{
enum class Id
{
    frameTop,
    frameBottom,
    frameLeft,
    frameRight,     // 50 x 7, 7 x 50
    frameCorner,    // 7 x 7 (one picture for all four corners)
    panelTexture,   // 1009 x 114
    panelOverlay,   // 953 x 253
    boxCorner,
    boxEdgeH,
    boxEdgeV,   // 10 x 10, 267 x 4, 4 x 425
    knobStrip,
    knobStripAlt,   // 2584 x 46: 55 frames of 46 at a 47 pitch
    knobSocket,     // 48 x 48
    faderCap,       // 36 x 13
    fieldLeft,
    fieldMiddle,
    fieldRight,   // 10 x 24
    lampOn,
    lampOff,   // 19 x 12
    bar,
    barEnd,   // 200 x 22, 14 x 22
    sliderTrack,
    sliderCap,   // 154 x 18, 41 x 19
    miniSwitchA,
    miniSwitchB,   // 34 x 11
    labelEnd,      // 12 x 26
    headerLogo,    // 564 x 62
    footerStrip,   // 10 x 68
    sidePanel,     // 16 x 798
    buttonBody,
    buttonBodyPressed,   // 200 x 40
    buttonEnd,
    buttonEndPressed,   // 10 x 40
    whiteKeyUp,
    whiteKeyDown,   // 60 x 390
    blackKeyUp,
    blackKeyDown,   // 39 x 237
    keyPad,         // 100 x 100
    drawbarBrown,
    drawbarWhite,
    drawbarBlack,     // 32 x 151
    wheelStrip,       // 35 frames of 65 x 260 at a 68 pitch
    dataWheelStrip,   // 36 positions of 120 x 120
    keyboardLarge,
    keyboardSmall,     // 505 x 34, 341 x 14
    windowTools,       // 54 x 30: normal above, highlighted below
    aboutBackground,   // 1024 x 768
    gridRow,
    gridThumb,   // 8 x 43, 22 x 40
    meterPanel,
    meterPanelLit,   // 25 x 152
    barPiece,        // 113 x 17
    panelBadge,      // 154 x 59
    layerNameBox,    // 160 x 38
    miniKeyboard     // 301 x 17: 28 pixels an octave
};

/** The picture drawn at a scale (1 is its design size), on first use; copies are kept
    in quarter steps of scale up to 4, so a scaled window shows them sharp. */
juce::Image get (Id id, float scale = 1.0f);

/** Its size, as the widgets rely on it. */
juce::Rectangle<int> sizeOf (Id id);

/** How many screen pixels one unit of the context covers: the scale its pictures are drawn at. */
float scaleOf (const juce::Graphics& g);

/** Draws a part of a picture (source, in its design pixels) into dest (the caller's
    coordinates) from the copy drawn at the context's scale. */
void draw (juce::Graphics& g, Id id, juce::Rectangle<int> dest, juce::Rectangle<int> source);
/** The whole picture at its size with its top left at x, y. */
void drawAt (juce::Graphics& g, Id id, int x, int y);
/** The whole picture stretched over dest. */
void drawInto (juce::Graphics& g, Id id, juce::Rectangle<float> dest);

/** One 212 x 103 tile of the name display's sheet (column, row as the category picks them). */
juce::Image displayTile (int column, int row, float scale = 1.0f);
void drawDisplayTile (juce::Graphics& g, int column, int row, juce::Rectangle<float> dest);
/** One 49 x 24 category icon of the program list's sheet. */
juce::Image categoryIcon (int column, int row, float scale = 1.0f);
void drawCategoryIcon (juce::Graphics& g, int column, int row, int x, int y);

/** What a component paints the same way every time, kept as an image at the scale it
    reaches the screen: painted again when that scale or the area changes, or after clear(). */
class PaintCache
{
public:
    /** Draws the kept image over the area, painting it first with painter (in the caller's coordinates) when needed. */
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& painter);
    void clear() { image = {}; }

private:
    juce::Image image;
    juce::Rectangle<int> paintedArea;
    float paintedScale = 0.0f;
};

/** The program's icon, size x size pixels: its name over a keyboard on a dark tile. */
juce::Image appIcon (int size);

/** Notes 0..127 on the keyboard pictures: 75 white keys. */
bool isBlackKey (int note);
}
