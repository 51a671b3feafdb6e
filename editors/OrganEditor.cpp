/*
 * Builds the organ program page: nine drawbars bound to one MIDI channel's controller slots, with
 * the name display, the program FX panel and the undo buttons around them. A drag on a drawbar
 * reaches valueReported, which shows the value, sends it through the processor and passes the old
 * and new values to onEdit, which OrganEditor feeds into its undo history. Values from the
 * instrument arrive through showSlotValue. loadFromProgram rebinds the drawbars and reads every
 * slot again whenever a program is shown.
 */
#include "editors/OrganEditor.h"
#include "widgets/PageCodes.h"
#include "model/ProgramRecord.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
// Tooltip and label text of each drawbar, in the same order as the controllers, 16' first.
const char* const footages[DrawbarPanel::COUNT] = { "16'", "5 1/3'", "8'", "4'", "2 2/3'", "2'", "1 3/5'", "1 1/3'", "1'" };
// Brown for the sub-octaves, white for the octaves, black for the other harmonics.
// clang-format off
const pictures::Id knobs[DrawbarPanel::COUNT] = {
    pictures::Id::drawbarBrown, pictures::Id::drawbarBrown, pictures::Id::drawbarWhite, pictures::Id::drawbarWhite,
    pictures::Id::drawbarBlack, pictures::Id::drawbarWhite, pictures::Id::drawbarBlack, pictures::Id::drawbarBlack,
    pictures::Id::drawbarWhite
};
// clang-format on
constexpr int PANEL_WIDTH = 944, PANEL_HEIGHT = 600, FRAMED_HEIGHT = 250;
}

DrawbarPanel::DrawbarPanel (ArrangementProcessor& p)
    : processor (p),
      midi (p.getMidi())
{
    setSize (PANEL_WIDTH, PANEL_HEIGHT);
    for (int d = 0; d < COUNT; ++d)
    {
        auto* drawbar = drawbars.add (new SlotControl());
        // Each drawbar sits 60 pixels to the right of the one before and takes the 0 to 127 range
        // of a MIDI controller value.
        drawbar->configure (0, {}, 190 + 60 * d, 24, 35, 178, 0, 127, SlotControl::DRAWBAR);
        drawbar->drawbarPicture = knobs[d];
        drawbar->setTooltip (footages[d]);
        drawbar->addListener (this);
        addAndMakeVisible (drawbar);
    }
    // Binds to channel 0 so every drawbar has a slot before any program has been loaded.
    bind (0);
}

void DrawbarPanel::bind (int newChannel)
{
    // Out-of-range channels are clamped: 17 binds to index 15 and -1 binds to index 0.
    channel = juce::jlimit (0, 15, newChannel);
    for (int d = 0; d < COUNT; ++d)
    {
        const int slot = slots::controllerSlot (channel, controllers[d]);
        drawbars[d]->setIds (slot, midi.getSlots().info (slot).kind, channel);
    }
}

void DrawbarPanel::loadFromProgram (int newChannel)
{
    // The slots hold what the instrument plays: the program's registration from the moment it was
    // chosen, then every drawbar moved since, on the page or on the instrument.
    bind (newChannel);
    for (int d = 0; d < COUNT; ++d)
    {
        const int value = midi.getValue (slots::controllerSlot (channel, controllers[d]));
        drawbars[d]->setValue (value, juce::String (value));
    }
}

void DrawbarPanel::showSlotValue (int slot, int value)
{
    // A slot that does not exist is rejected before info is asked for it, and a slot of another
    // channel leaves the panel as it is.
    if (! midi.getSlots().exists (slot) || midi.getSlots().info (slot).channel != channel)
        return;
    // Every drawbar whose computed slot matches takes the value, not only the first one.
    for (int d = 0; d < COUNT; ++d)
        if (slots::controllerSlot (channel, controllers[d]) == slot)
            drawbars[d]->setValue (value, juce::String (value));
}

void DrawbarPanel::valueReported (SlotControl*, juce::int64 message)
{
    // Only drags are handled; any other code the control reports is ignored.
    if (command::code (message) != SlotControl::DRAGGED)
        return;
    const int slot = command::arg (message), value = command::value (message);
    // The value is shown only when the message targets the channel the panel is bound to.
    if (command::targetChannel (message) == channel)
        showSlotValue (slot, value);
    // This is read before setAndSend, so onEdit receives the value the slot held before this move.
    const int before = midi.getValue (slot);
    processor.setAndSend (slot, value);   // the controller goes out on the channel
    if (onEdit)
        onEdit (slot, before, value);
}

void DrawbarPanel::paint (juce::Graphics& g)
{
    // Painted on an image of its own, at the scale it is shown, and put on the page in one go.
    background.draw (g, { 0, 0, PANEL_WIDTH, PANEL_HEIGHT },
                     [this] (juce::Graphics& ig)
                     {
                         ig.fillAll (juce::Colour (palette::page));
                         ig.setColour (juce::Colours::black);
                         ig.fillRect (0, 0, getWidth(), FRAMED_HEIGHT);
                         panelframes::paintPanel (ig, getWidth(), FRAMED_HEIGHT, juce::Colour (palette::panelTint));
                         ig.setColour (juce::Colour (palette::accent));
                         ig.setFont (juce::Font ("Arial", 13.0f * labelScale, juce::Font::plain));
                         for (int d = 0; d < COUNT; ++d)
                         {
                             const auto& bar = *drawbars[d];
                             // Centres a 200-pixel label box on the drawbar: a drawbar at x 190
                             // that is 35 wide has its centre at 207.5, so its label box starts at
                             // 108.
                             const int x = juce::roundToInt ((float) bar.getX() + (float) bar.getWidth() / 2.0f - 100.0f);
                             ig.drawText (footages[d], x, 6, 200, 12, juce::Justification::centred);
                         }
                         pictures::draw (ig, pictures::Id::frameTop, { 0, 17, getWidth(), 7 }, { 0, 0, 50, 7 });
                         ig.setColour (juce::Colour (0x77000000));
                         // A translucent dark band across the whole panel, just under the top
                         // frame strip.
                         ig.fillRect (0, 24, PANEL_WIDTH, 10);
                     });
}

//==============================================================================
OrganEditor::OrganEditor (ArrangementProcessor* p)
    : ProgramEditorBase (p, page::ORGAN_EDITOR),
      drawbars (*p)
{
    // The FX panel starts under the name display: over it, the display would hide the Insert FX chain.
    nameDisplay.setBounds (40, 2, 212, 103);
    fx.setTopLeftPosition (14, nameDisplay.getBottom() + 5);
    // This relies on fx already having its size, so that the drawbars start 16 pixels below its
    // bottom edge.
    drawbars.setTopLeftPosition (14, fx.getBottom() + 16);
    addAndMakeVisible (drawbars);

    addButton ("CLOSE", CLOSE_ID, { 910, 610, 60, 36 });
    addButton ("INFO", INFO_ID, { 355, 14, 80, 36 });
    addButton ("ARP", ARP_ID, { 450, 14, 80, 36 });
    addButton ("WRITE", WRITE_ID, { 545, 14, 80, 36 });
    addButton ("COMPARE", COMPARE_ID, { 640, 14, 96, 36 });
    addUndoButtons ({ 751, 14, 70, 36 }, { 826, 14, 70, 36 });
    fx.setEditRecorder (undo.recorder());
    // Drawbar moves and FX edits go into the same undo history.
    drawbars.onEdit = [this] (int slot, int oldValue, int newValue) { undo.recordSlot (slot, oldValue, newValue); };

    // Added last so it lies in front of the components that were added before it.
    addAndMakeVisible (nameDisplay);
}

void OrganEditor::showPanels (const ProgramEditBuffer&)
{
    // The drawbar values are read from the channel's slots, not from the program passed in.
    drawbars.loadFromProgram (channel);
    undo.updateButtons();
}
