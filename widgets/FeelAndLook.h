#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints the framed panels every page stands on. */
namespace panelframes
{
/** A framed, textured panel of the given size, tinted. */
void paintPanel (juce::Graphics& g, int width, int height, juce::Colour tint);
/** The frame alone, filled with the frame fill of the palette. */
void paintFrame (juce::Graphics& g, int x, int y, int width, int height);
}
