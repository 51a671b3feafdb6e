/*
 * Edits a program's layers, one strip per layer, in a scrolling column. LayerStrip binds five
 * controls (two key maps, level, key zone low and high) to the layer's fields through a fixed
 * binding table. It loads their values from the channel's program edit and paints a name box and a
 * mini keyboard that dims the keys outside the zone. LayerList owns 32 strips, shows the first
 * layer-count of them, moves them in whole-strip steps from a scroll bar or the mouse wheel, and
 * forwards strip changes to its own listeners. The same binding table is handed out through
 * fieldbindings::programLayer.
 */
#include "editors/LayerList.h"
#include "editors/FieldBindings.h"
#include "editors/ProgramPanels.h"
#include "widgets/Palette.h"
#include "widgets/Pictures.h"

namespace layerstrip
{
int keyX (int key)
{
    // Pixel offset of each of the 12 keys within a 28-pixel octave, from C. For example, keyX (13)
    // = 28 * 1 + offsets[1] = 31.
    static const int offsets[12] = { 0, 3, 4, 7, 8, 12, 15, 16, 19, 20, 23, 24 };
    // Negative keys clamp to 0, so the remainder below can never index the table with a negative
    // number.
    key = juce::jmax (0, key);
    return 28 * (key / 12) + offsets[key % 12];
}

juce::String shownName (const juce::String& ownName, const juce::String& keymapName)
{
    // A layer named program::layer::UNNAMED, or one whose name is only whitespace, takes key map
    // 1's text. A name of three spaces therefore shows the key map name.
    if (ownName == program::layer::UNNAMED || ownName.trim().isEmpty())
        return keymapName;
    return ownName;
}
}

namespace
{
// Label, field, range, display code, group code, address (level/block/sub/param), bit role, kind, bounds.
// clang-format off
const EditPanel::Binding layerBindings[LayerStrip::COUNT] = {
    { "Key Map 1", 0, 0, 8191, 2700, 355, 2, 10, 0, 10, 0, ParameterControl::NAME_FIELD, 246, 0, 150, 20 },
    { "Key Map 2", 1, 0, 8191, 2700, 355, 2, 10, 0, 7, 0, ParameterControl::NAME_FIELD, 246, 16, 150, 20 },
    { "Level", 76, -96, 24, 784, 367, 2, 11, 0, 1, 0, ParameterControl::FIELD, 422, 16, 50, 20 },
    { "Key Zone Low", 106, 0, 127, 777, 367, 2, 1, 0, 3, 0, ParameterControl::SMALL_BOX, 499, 16, 40, 20 },
    { "Key Zone High", 107, 1, 127, 777, 367, 2, 1, 0, 4, 0, ParameterControl::SMALL_BOX, 850, 16, 40, 20 },
};
// clang-format on

const juce::Rectangle<int> keyboardArea (544, 20, 301, 14);
}

LayerStrip::LayerStrip (InstrumentState& s, int i)
    : EditPanel (s),
      index (i)
{
    setSize (WIDTH, HEIGHT);
    // The table rows run in the order of the Index enum, so controls[KEYMAP1] through
    // controls[ZONE_HIGH] index them directly.
    for (const auto& binding : layerBindings)
        addControl (binding).ownerDrawsLabel = true;   // the strip writes its labels
    // The key map values are drawn in black because paint puts light boxes behind them.
    for (const int k : { KEYMAP1, KEYMAP2 })
        controls[k]->valueColour = juce::Colours::black;
}

void LayerStrip::loadFromProgram (int newChannel, int layer)
{
    // The controls are readdressed before the lookup. With no program edit for the channel, they
    // keep whatever values they held before.
    setChannelOfControls (newChannel, layer);
    auto* edit = programEditOf (state, channel);
    if (edit == nullptr)
        return;
    const auto& data = edit->getLayer (layer);
    controls[ZONE_LOW]->setValueSilently (data.getZoneLow());
    controls[ZONE_HIGH]->setValueSilently (data.getZoneHigh());
    controls[KEYMAP1]->setValueSilently (data.getKeymap1());
    controls[KEYMAP2]->setValueSilently (data.getKeymap2());
    // Key map 2 shows only for a layer that uses a second key map, and paint checks this
    // visibility before drawing the second light box.
    controls[KEYMAP2]->setVisible (data.usesSecondKeymap());
    controls[LEVEL]->setValueSilently (data.getLevel());

    // The layer's own name is read as up to 20 printable bytes at program::layer::NAME in its
    // block.
    const auto own = bytes::printable (data.getBlock(), program::layer::NAME, 20);
    // The fallback uses key map 1's value text, so KEYMAP1 has to be loaded before this line.
    name = layerstrip::shownName (juce::String (own), controls[KEYMAP1]->valueText());
    repaint();
}

void LayerStrip::valueChanged (ParameterControl& control)
{
    // Low and high are handed to coupleRange together on every change. Only the keyboard area is
    // repainted, since that is where the zone is drawn.
    coupleRange (control, *controls[ZONE_LOW], *controls[ZONE_HIGH]);
    repaint (keyboardArea);
}

void LayerStrip::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colour (0xFF0E1013));
    g.fillRect (getLocalBounds().reduced (1));
    g.setColour (juce::Colour (palette::dialogFrame));
    g.drawRect (getLocalBounds());

    pictures::draw (g, pictures::Id::layerNameBox, nameBox(), { 0, 0, 160, 38 });
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    g.drawText (name, nameBox().withTrimmedLeft (6).withTrimmedRight (6), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (palette::text));
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::bold));
    g.drawText ("Layer " + juce::String (index + 1), 10, 6, 100, 12, juce::Justification::centredLeft);

    // Light boxes behind the key map names, which are written in black.
    g.setColour (juce::Colour (0xFFB9BEC6));
    g.fillRoundedRectangle (242.0f, 3.0f, 156.0f, 15.0f, 3.0f);
    if (controls[KEYMAP2]->isVisible())
        g.fillRoundedRectangle (242.0f, 19.0f, 156.0f, 15.0f, 3.0f);

    g.setColour (juce::Colour (0xFF9A9A9A));
    g.setFont (juce::Font ("Arial", 10.0f, juce::Font::plain));
    g.drawText ("Level", 422, 3, 50, 12, juce::Justification::centred);
    g.drawText ("Low", 499, 3, 40, 12, juce::Justification::centred);
    g.drawText ("High", 850, 3, 40, 12, juce::Justification::centred);
    g.drawText ("Key Range", keyboardArea.getX(), 5, keyboardArea.getWidth(), 12, juce::Justification::centred);

    pictures::drawInto (g, pictures::Id::miniKeyboard, keyboardArea.toFloat());
    const int low = controls[ZONE_LOW]->getValue(), high = controls[ZONE_HIGH]->getValue();
    g.setColour (juce::Colour (palette::dimmer));
    // Dims from the keyboard's left edge up to the low key. For example, low 36 gives keyX = 28 *
    // 3 = 84 dimmed pixels.
    g.fillRect (keyboardArea.getX(), keyboardArea.getY(), layerstrip::keyX (low), keyboardArea.getHeight());
    // Dims from the key after high onwards. For example, high 60 starts at keyX (61) = 28 * 5 + 3
    // = 143.
    g.fillRect (keyboardArea.getX() + layerstrip::keyX (high + 1), keyboardArea.getY(), keyboardArea.getWidth(), keyboardArea.getHeight());
    // A bar under the keys the layer plays, so the range reads at a glance.
    const int left = keyboardArea.getX() + layerstrip::keyX (low), right = keyboardArea.getX() + layerstrip::keyX (high + 1);
    g.setColour (juce::Colour (palette::lit));
    // The bar is at least 2 pixels wide, so even a one-key or empty span leaves a mark.
    g.fillRect (left, keyboardArea.getBottom() + 1, juce::jmax (2, right - left), 3);
}

void LayerStrip::mouseUp (const juce::MouseEvent& e)
{
    // Both the press and the release must fall inside the name box, so a drag into it or out of it
    // asks for nothing.
    if (onNameClicked && nameBox().contains (e.getPosition()) && nameBox().contains (e.getMouseDownPosition()))
        onNameClicked (index);
}

//==============================================================================
LayerList::LayerList (InstrumentState& s)
    : EditPanel (s)
{
    // The list is seven strips of 50 pixels high, 350 in all; strips beyond that are reached by
    // scrolling.
    setSize (1000, SHOWN * PITCH);
    for (int i = 0; i < STRIPS; ++i)
    {
        auto* strip = strips.add (new LayerStrip (s, i));
        strip->addChangeListener (this);
        strip->setTopLeftPosition (0, PITCH * i);
        // Added hidden; setLayerCount decides which strips show.
        addChildComponent (strip);
    }
    scrollBar.configure (false, 910, 20, 50, 300, KitScrollBar::SCROLL_BAR);
    scrollBar.step = 20;
    // Only a starting value; setLayerCount sets the maximum from the layer count.
    scrollBar.maximum = 1300;
    scrollBar.addChangeListener (this);
    addChildComponent (scrollBar);
}

void LayerList::setLayerEditRecorder (const std::function<void (ParameterControl&, int, int, int)>& recorder)
{
    for (auto* strip : strips)
        strip->setEditRecorder (recorder);
}

void LayerList::setNameClickHandler (const std::function<void (int layer)>& handler)
{
    for (auto* strip : strips)
        strip->onNameClicked = handler;
}

void LayerList::loadFromProgram (int newChannel)
{
    // The channel is clamped to 0..15 before it is used for the lookup or passed to the strips.
    channel = juce::jlimit (0, 15, newChannel);
    const auto* edit = programEditOf (state, channel);
    // A missing program edit gives a count of 0, which hides every strip; larger counts are capped
    // at 32.
    const int count = edit != nullptr ? juce::jlimit (0, STRIPS, edit->getLayerCount()) : 0;
    for (int k = 0; k < count; ++k)
        strips[k]->loadFromProgram (channel, k);
    setLayerCount (count);
}

void LayerList::setLayerCount (int count)
{
    layerCount = juce::jlimit (0, STRIPS, count);
    for (int k = 0; k < STRIPS; ++k)
        strips[k]->setVisible (k < layerCount);
    // For example, 10 layers give (10 - 7) * 50 = 150. Seven or fewer give 0, and the bar is
    // hidden.
    scrollBar.maximum = juce::jmax (0, (layerCount - SHOWN) * PITCH);
    // A new layer count always starts the list at its top.
    scrollBar.setValue (0);
    scrollBar.setVisible (layerCount > SHOWN);
    placeStrips();
}

void LayerList::placeStrips()
{
    // The list moves by whole strips; a position more than half-way to the next strip snaps to it.
    const int position = scrollBar.getValue();
    // For example, position 80 gives 80 / 50 = 1 with a remainder of 30, which is more than 25, so
    // the offset is 100. Position 70 has a remainder of 20, so the offset is 50.
    const int offset = PITCH * (position / PITCH + (position % PITCH > PITCH / 2 ? 1 : 0));
    for (int k = 0; k < STRIPS; ++k)
        strips[k]->setTopLeftPosition (0, PITCH * k - offset);
}

void LayerList::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (scrollBar.isVisible() && wheel.deltaY != 0.0f)
    {
        // Each wheel event moves the list by exactly one strip: up when deltaY is positive, down
        // otherwise.
        scrollBar.scrollBy (wheel.deltaY > 0 ? -PITCH : PITCH);
        placeStrips();   // at once, not when the scroll bar's message arrives
    }
}

void LayerList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &scrollBar)
    {
        placeStrips();
        return;
    }
    // Any other source is one of the strips, and its change is passed on to this list's listeners.
    for (auto* strip : strips)
        if (source == strip)
            forwardFrom (*strip);
}

//==============================================================================
fieldbindings::Table fieldbindings::programLayer()
{
    // Copies the table the strips themselves bind to, so a field's label and display are defined
    // in one place.
    return { std::begin (layerBindings), std::end (layerBindings) };
}
