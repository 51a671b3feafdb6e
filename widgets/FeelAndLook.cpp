/*
 * Paints the textured, framed panels and the plain frames the pages stand on, from the picture
 * set. paintEdges stretches the four edge strips along the sides and puts the corner picture at
 * each corner. Both paintPanel and paintFrame use it. paintPanel builds the panel on an image of
 * its own at the drawing scale, then draws that image over the whole area in one call.
 */
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"
#include "widgets/Pictures.h"

namespace panelframes
{
using pictures::Id;

namespace
{
// The 50-pixel edge strips are stretched over each 7-pixel-thick side. The corners are drawn after
// the strips, at the same places where the strips end.
void paintEdges (juce::Graphics& g, int x, int y, int w, int h)
{
    pictures::draw (g, Id::frameTop, { x, y, w, 7 }, { 0, 0, 50, 7 });
    pictures::draw (g, Id::frameBottom, { x, y + h - 7, w, 7 }, { 0, 0, 50, 7 });
    pictures::draw (g, Id::frameLeft, { x, y, 7, h }, { 0, 0, 7, 50 });
    pictures::draw (g, Id::frameRight, { x + w - 7, y, 7, h }, { 0, 0, 7, 50 });
    for (const auto& p : { juce::Point<int> (x, y), { x + w - 7, y }, { x, y + h - 7 }, { x + w - 7, y + h - 7 } })
        pictures::drawAt (g, Id::frameCorner, p.x, p.y);
}
}

void paintPanel (juce::Graphics& g, int width, int height, juce::Colour tint)
{
    if (width <= 0 || height <= 0)
        return;

    // Put together on an image of its own (the tint darkens the panel only), at the scale it is shown.
    const float scale = pictures::scaleOf (g);
    // The image is sized in device pixels, and the transform below lets everything after it be
    // drawn in the panel's own units.
    juce::Image panel (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    {
        juce::Graphics p (panel);
        p.addTransform (juce::AffineTransform::scale ((float) panel.getWidth() / (float) width, (float) panel.getHeight() / (float) height));
        paintEdges (p, 0, 0, width, height);

        // The texture in bands of 114 pixels, the last one cut to end 5 pixels above the bottom.
        const int bandWidth = juce::jmin (width - 10, 1009);
        // Example: a height of 300 gives bands at y 5, 119 and 233; the last one is 62 high (300 -
        // 5 - 233) and ends at 295. There are at most ten bands, and each one takes the texture's
        // top rows without stretching them.
        if (height <= 113)
            pictures::draw (p, Id::panelTexture, { 5, 5, bandWidth, height - 10 }, { 0, 0, bandWidth, height - 10 });
        else
            for (int band = 0, y = 5; band < 10 && y < height - 5; ++band, y += 114)
            {
                const int bandHeight = juce::jmin (114, height - 5 - y);
                pictures::draw (p, Id::panelTexture, { 5, y, bandWidth, bandHeight }, { 0, 0, bandWidth, bandHeight });
            }

        p.fillAll (tint);
        pictures::drawInto (p, Id::panelOverlay, { 0.0f, 0.0f, (float) width, (float) height });
    }
    g.drawImage (panel, { 0.0f, 0.0f, (float) width, (float) height });
}

void paintFrame (juce::Graphics& g, int x, int y, int width, int height)
{
    g.setColour (juce::Colour (palette::frameFill));
    g.fillRect (x, y, width, height);
    paintEdges (g, x, y, width, height);
}
}
