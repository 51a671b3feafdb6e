/*
 * Fits a component laid out at a fixed design size into any view by applying one uniform scale
 * transform, and provides a window that hosts such a view. setDesignContent wraps the content in a
 * ScaledView and sets the window's minimum size to the design size plus the border. On each
 * resize, ScaledView::resized recomputes the scale and the centring offset. The content's bounds
 * never change; only its transform does.
 */
#include "widgets/ScaledView.h"

ScaledView::ScaledView (std::unique_ptr<juce::Component> c, int w, int h)
    : content (std::move (c)),
      designWidth (w),
      designHeight (h)
{
    setOpaque (true);
    content->setBounds (0, 0, designWidth, designHeight);
    addAndMakeVisible (*content);
    setSize (designWidth, designHeight);
}

void ScaledView::resized()
{
    // The smaller ratio keeps the whole design visible: a 1600 x 900 view with a 1000 x 750 design
    // gives min(1.6, 1.2) = 1.2.
    scale = juce::jmin ((float) getWidth() / (float) designWidth, (float) getHeight() / (float) designHeight);
    // A view with no width or height gives a scale of 0, and the previous transform is kept.
    if (scale <= 0.0f)
        return;
    // Continuing the example, x = (1600 - 1200) / 2 = 200 and y = 0, so the bars fall on the left
    // and right.
    const float x = ((float) getWidth() - (float) designWidth * scale) / 2.0f;
    const float y = ((float) getHeight() - (float) designHeight * scale) / 2.0f;
    content->setTransform (juce::AffineTransform::scale (scale).translated (x, y));
}

void ScaledView::paint (juce::Graphics& g)
{
    // Fills the bars around the scaled content.
    g.fillAll (juce::Colour (0xFF0B0B0C));
}

//==============================================================================
ScaledWindow::ScaledWindow (const juce::String& title, juce::Colour background)
    : juce::DocumentWindow (title, background, 0, true)
{
    setTitleBarHeight (0);   // before the content, so the window takes the content's size
    setResizable (true, false);
}

void ScaledWindow::setDesignContent (std::unique_ptr<juce::Component> content, int designWidth, int designHeight)
{
    // Passing true makes the window follow the view's size, which starts at the design size.
    setContentOwned (new ScaledView (std::move (content), designWidth, designHeight), true);
    const auto border = getContentComponentBorder();
    // Because the minimum is the design size plus the border, the view's scale stays at 1 or
    // above.
    setResizeLimits (designWidth + border.getLeftAndRight(), designHeight + border.getTopAndBottom(), 16384, 16384);
}

juce::Component* ScaledWindow::getDesignContent() const
{
    auto* view = dynamic_cast<ScaledView*> (getContentComponent());
    // The content is returned only when the window's content is a ScaledView made by
    // setDesignContent.
    return view != nullptr ? &view->getContent() : nullptr;
}

void ScaledWindow::resized()
{
    // A window manager keeps to the size limits; a resize from elsewhere is held to them here.
    const auto* limits = getConstrainer();
    if (limits != nullptr && ! isFullScreen() && ! isMinimised() && (getWidth() < limits->getMinimumWidth() || getHeight() < limits->getMinimumHeight()))
    {
        // Only the dimension that is too small grows. The new size triggers another resized call,
        // and that call reaches DocumentWindow::resized.
        setSize (juce::jmax (getWidth(), limits->getMinimumWidth()), juce::jmax (getHeight(), limits->getMinimumHeight()));
        return;
    }
    juce::DocumentWindow::resized();
}
