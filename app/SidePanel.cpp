#include "app/SidePanel.h"
#include "widgets/Pictures.h"

void SidePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // The left panel is the right one mirrored.
    if (! right)
        g.addTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated ((float) getWidth(), 0.0f));
    pictures::drawInto (g, pictures::Id::sidePanel, getLocalBounds().toFloat());
}
