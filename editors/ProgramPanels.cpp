/*
 * Builds the two program edit panels of a channel: the Common panel (bend ranges, output gain and
 * pan, voice flags, drum remap) and the FX panel (insert chain, two aux sends with their chains,
 * types, modulation and outputs). Each panel makes its controls from a constant binding table, in
 * the order of its Index enum, so controls[i] is always the control of enum value i.
 * loadFromProgram reads every control's value from the channel's program edit buffer. The Common
 * panel then shows or hides the mono-only flags, and the FX panel re-ranges its send knobs from
 * the aux types. The same tables are handed out through fieldbindings, so labels and addresses
 * also name the fields in version diffs.
 */
#include "editors/ProgramPanels.h"
#include "comms/ObjectStore.h"
#include "editors/FieldBindings.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

using F = program::Field;

ProgramEditBuffer* programEditOf (InstrumentState& state, int channel)
{
    // Returns whatever the store holds for the channel; every caller here checks for nullptr
    // before reading.
    return state.getStore().programEdit (channel);
}

namespace
{
const juce::Colour titleColour (palette::title), labelColour (palette::caption);

// Draws the panel's rounded field and frame, then its bold title at a fixed y of 12 in a 120-pixel
// box; only the title's x varies per panel.
void paintPanelFrame (juce::Graphics& g, int w, int h, const juce::String& title, int titleX)
{
    g.setColour (juce::Colour (palette::field));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 6.0f);
    g.setColour (juce::Colour (palette::frame));
    // The outline is inset half a pixel so the one-pixel stroke falls on whole pixels inside the
    // filled shape.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 6.0f, 1.0f);
    g.setColour (titleColour);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    g.drawText (title, titleX, 12, 120, 16, juce::Justification::centredLeft);
}

// Draws a caption in up to two lines; a minimum horizontal scale of 1.0 means text that does not
// fit is cut or wrapped, not squeezed.
void label (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h, juce::Justification j)
{
    g.setColour (labelColour);
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    g.drawFittedText (text, x, y, w, h, j, 2, 1.0f);
}

// The bend ranges are whole semitones; the cents display (offset 7200) would show them as about -7200 ct.
constexpr int SEMITONES = 207;

// Label, field, range, display code, group code, address (level/block/sub/param), bit role, kind, bounds.
// clang-format off
const EditPanel::Binding commonBindings[ProgramCommonPanel::COUNT] = {
    { "Pitch Bend Range Up", 37, -123, 123, SEMITONES, 122, 1, 1, 0, 3, 0, ParameterControl::FIELD, 810, 27, 60, 20 },
    { "Pitch Bend Range Dn", 53, -123, 123, SEMITONES, 122, 1, 1, 0, 19, 6, ParameterControl::FIELD, 810, 72, 60, 20 },
    { "Rate", 38, 0, 127, 103, 110, 1, 1, 0, 4, 0, ParameterControl::FIELD, 664, 55, 90, 20 },
    { "Out Gain", 55, -96, 24, 784, 122, 1, 1, 0, 20, 0, ParameterControl::KNOB, 310, 10, 60, 80 },
    { "Out Pan Mode", 57, 0, 1, 106, 122, 1, 1, 0, 21, 0, ParameterControl::FIELD, 470, 27, 60, 20 },
    { "Out Pan", 58, -64, 64, 107, 122, 1, 1, 0, 22, 0, ParameterControl::KNOB, 390, 10, 60, 80 },
    { "Globals", 100, 0, 1, 778, 100, 1, 1, 0, 2, 3, ParameterControl::PICTURE_TOGGLE, -230, 41, 70, 34 },
    { "Monophonic", 102, 0, 1, 778, 110, 1, 1, 0, 24, 1, ParameterControl::SWITCH, 564, 7, 100, 20 },
    { "Legato Play", 103, 0, 1, 778, 110, 1, 1, 0, 27, 5, ParameterControl::SWITCH, 664, 7, 100, 20 },
    { "Portamento", 104, 0, 1, 778, 110, 1, 1, 0, 25, 2, ParameterControl::SWITCH, 564, 55, 100, 20 },
    { "Attack", 105, 0, 1, 778, 110, 1, 1, 0, 26, 4, ParameterControl::SWITCH, 564, 76, 63, 20 },
    { "Drum Remap", 40, 0, 2, 109, 110, 1, 1, 0, 6, 0, ParameterControl::FIELD, 470, 72, 60, 20 },
    { "Song", 8, 1, 8191, 2300, 122, 1, 0, 0, 2, 0, ParameterControl::SELECTOR_FIELD, 570, 10, 170, 38 },
    { "Mono Sample Xfade", 103, 0, 1, 778, 110, 1, 1, 0, 28, 5, ParameterControl::SWITCH, 564, 31, 140, 20 },
};
// clang-format on

bool ownerLabelled (int index)
{
    using C = ProgramCommonPanel;
    // These are the five controls whose captions the panel paints itself: four in paintBackground
    // and Rate in paint. Adding an index here without painting its caption leaves that control
    // unlabelled.
    return index == C::PB_UP || index == C::PB_DOWN || index == C::RATE || index == C::OUT_PAN_MODE || index == C::DRUM_REMAP;
}

// clang-format off
const EditPanel::Binding fxBindings[ProgramFxPanel::COUNT] = {
    { "Insert FX", 84, 0, 8192, 2200, 122, 1, 5, 0, 1, 0, ParameterControl::SELECTOR_FIELD, 60, 30, 160, 38 },
    { "Insert Output Main/Sec.", 83, 0, 1, 121, 122, 1, 5, 0, 0, 0, ParameterControl::MINI_AB, 230, 50, 34, 11 },
    { "Send", 86, 0, 120, 119, 122, 1, 5, 0, 2, 1, ParameterControl::KNOB, 310, 10, 60, 80 },
    { "Aux 1", 96, 0, 8192, 2200, 122, 1, 5, 1, 1, 0, ParameterControl::SELECTOR_FIELD, 375, 10, 160, 38 },
    { "Type", 176, 0, 1, 126, 122, 1, 5, 0, 0, 2, ParameterControl::SMALL_BOX, 375, 50, 40, 38 },
    { "Mod:", 90, 0, 1000, 381, 122, 1, 5, 0, 6, 0, ParameterControl::FIELD, 425, 50, 110, 38 },
    { "Aux 1 Output Main/Sec.", 95, 0, 1, 121, 122, 1, 5, 1, 0, 0, ParameterControl::MINI_AB, 545, 30, 34, 11 },
    { "Aux 1 Output Pre/Post", 186, 0, 1, 120, 122, 1, 5, 0, 2, 2, ParameterControl::MINI_PRE_POST, 545, 50, 34, 11 },
    { "Send", 87, 0, 120, 118, 122, 1, 5, 0, 3, 1, ParameterControl::KNOB, 620, 10, 60, 80 },
    // Aux 2's chain and modulation have no instrument address of their own: they never send.
    { "Aux 2", 108, 0, 8192, 2200, 122, 0, 0, 0, 0, 0, ParameterControl::SELECTOR_FIELD, 685, 10, 160, 38 },
    { "Type", 177, 0, 1, 126, 122, 1, 5, 0, 0, 3, ParameterControl::SMALL_BOX, 685, 50, 40, 38 },
    { "Mod:", 91, 0, 1000, 381, 122, 0, 0, 0, 0, 0, ParameterControl::FIELD, 735, 50, 110, 38 },
    { "Aux 2 Output Main/Sec.", 107, 0, 1, 121, 122, 1, 5, 2, 0, 0, ParameterControl::MINI_AB, 855, 30, 34, 11 },
    { "Aux 2 Output Pre/Post", 187, 0, 1, 120, 122, 1, 5, 0, 3, 2, ParameterControl::MINI_PRE_POST, 855, 50, 34, 11 },
};
// clang-format on

/** What a control shows of the channel's program: the value at its address, the way it sends it.
    Aux 2's chain and modulation never send; they show their fields. */
int programValue (const ProgramEditBuffer& edit, const ParameterControl& control)
{
    // A value found at the control's address and bit role wins. Only when the buffer has none does
    // the field-id fallback below apply.
    if (const auto value = edit.readAddress (control.getAddress(), control.bitRole))
        return *value;
    switch (control.getFieldId())
    {
        // Aux 2's chain (108) and modulation (91) have level 0 in fxBindings, so they are read
        // from the buffer's own fields; any other control with no address shows 0.
        case 108: return edit.getField (F::aux2Chain);
        case 91: return edit.getField (F::aux2Mod);
        default: return 0;
    }
}

bool drawsOwnLabel (int kind)
{
    // Knobs, selector fields, small boxes and fields carry their own captions. The FX panel draws
    // the captions of the other kinds, the mini A/B and pre/post switches, itself.
    return kind == ParameterControl::KNOB || kind == ParameterControl::SELECTOR_FIELD || kind == ParameterControl::SMALL_BOX || kind == ParameterControl::FIELD;
}
}

//==============================================================================
ProgramCommonPanel::ProgramCommonPanel (InstrumentState& s)
    : EditPanel (s)
{
    setSize (944, 106);
    for (int i = 0; i < COUNT; ++i)
    {
        // addControl runs in table order, so controls[i] matches Index i only while commonBindings
        // keeps the enum's order.
        auto& control = addControl (commonBindings[i]);
        // Switches write their label beside the lamp; the panel writes the small fields' labels.
        control.ownerDrawsLabel = ownerLabelled (i) || control.getKind() == ParameterControl::SWITCH;
    }
    // The Song selector is built like the others so its index exists, but it is hidden from the
    // start and nothing here shows it.
    controls[SONG]->setSelectorLook();
    controls[SONG]->setVisible (false);
    // The cached background is refreshed after ownerDrawsLabel is set, because which captions the
    // panel paints depends on it.
    refreshBackground();
}

void ProgramCommonPanel::paintBackground (juce::Graphics& g)
{
    // The title stands right of the name display, which covers the panel's left part.
    paintPanelFrame (g, getWidth(), getHeight(), "Common", 262);
    label (g, "Pitch Bend\nRange Up", 752, 23, 54, 28, juce::Justification::centredRight);
    label (g, "Pitch Bend\nRange Dn", 752, 68, 54, 28, juce::Justification::centredRight);
    label (g, "Out Pan Mode", 460, 13, 80, 14, juce::Justification::centred);
    label (g, "Drum Remap", 460, 58, 80, 14, juce::Justification::centred);
}

void ProgramCommonPanel::paint (juce::Graphics& g)
{
    EditPanel::paint (g);
    // Rate's caption is painted here, not in the cached background, so that it hides and shows
    // with the Rate field whenever applyVisibility repaints.
    if (controls[RATE]->isVisible())   // the rate's label goes with it
        label (g, "Rate", 704, 41, 50, 14, juce::Justification::centredRight);
}

void ProgramCommonPanel::loadFromProgram (int newChannel)
{
    // The channel is set first; the lookup below reads the member channel, not newChannel.
    setChannelOfControls (newChannel);
    if (const auto* edit = programEditOf (state, channel))
        for (auto* control : controls)
            control->setValueSilently (programValue (*edit, *control));
    // This runs even when the channel has no edit buffer, so visibility then follows whatever
    // values the controls already hold.
    applyVisibility();
}

void ProgramCommonPanel::applyVisibility()
{
    // Example: Monophonic 1 and Portamento 0 show Portamento, Legato and Mono Xfade but hide Rate
    // and Attack. With Monophonic 0, all five are hidden whatever Portamento holds.
    const bool mono = controls[MONOPHONIC]->getValue() != 0;
    const bool glide = mono && controls[PORTAMENTO]->getValue() != 0;
    for (const int i : { PORTAMENTO, LEGATO, MONO_XFADE })
        controls[i]->setVisible (mono);
    for (const int i : { RATE, ATTACK })
        controls[i]->setVisible (glide);
    // Repainting the whole panel redraws the Rate caption drawn in paint along with the controls.
    repaint();
}

void ProgramCommonPanel::valueChanged (ParameterControl& control)
{
    // Only these two flags enter the visibility rule; changes to any other control leave
    // visibility alone.
    if (&control == controls[MONOPHONIC] || &control == controls[PORTAMENTO])
        applyVisibility();
}

//==============================================================================
ProgramFxPanel::ProgramFxPanel (InstrumentState& s)
    : EditPanel (s)
{
    setSize (944, 106);
    for (const auto& binding : fxBindings)
    {
        auto& control = addControl (binding);
        // The mini switches get their OUT and SEND captions from paintBackground instead.
        control.ownerDrawsLabel = ! drawsOwnLabel (control.getKind());
    }
    // The three chain pickers take the selector look; their field ids are the header's
    // INSERT_FIELD, AUX1_FIELD and AUX2_FIELD.
    for (const int i : { INSERT_FX, AUX1_FX, AUX2_FX })
        controls[i]->setSelectorLook();
    refreshBackground();
}

void ProgramFxPanel::paintBackground (juce::Graphics& g)
{
    paintPanelFrame (g, getWidth(), getHeight(), "Program FX", 42);
    // The mini switches are too small to carry their labels.
    label (g, "OUT", 266, 47, 40, 16, juce::Justification::centredLeft);
    // Each x sits two pixels right of an aux's mini switches (545 + 34, 855 + 34), with OUT at the
    // output row and SEND at the pre/post row.
    for (const int x : { 581, 891 })
    {
        label (g, "OUT", x, 27, 36, 16, juce::Justification::centredLeft);
        label (g, "SEND", x, 47, 36, 16, juce::Justification::centredLeft);
    }
}

void ProgramFxPanel::rangeSend (int sendIndex, int type, int value)
{
    auto& send = *controls[sendIndex];
    // Field ids 86 and 87 are the same ones the two Send rows of fxBindings carry.
    const int field = sendIndex == AUX1_SEND ? 86 : 87;
    // Re-ranged from the aux type as aux 1's is, for either send.
    const int displayCode = program::auxSendDisplayCode (type);
    send.setup (field, "Send", 0, type == 1 ? 100 : 120, displayCode);   // setup also forgets the shown value
    send.setRange (0, type == 1 ? 100 : 120);
    // The value is put back after setup and setRange because setup clears what the knob shows.
    send.setValueSilently (value);
    send.repaint();
}

void ProgramFxPanel::loadFromProgram (int newChannel)
{
    setChannelOfControls (newChannel);
    const auto* edit = programEditOf (state, channel);
    // Unlike the Common panel, nothing is touched when there is no edit buffer, so the controls
    // keep the previous channel's values.
    if (edit == nullptr)
        return;
    // The sends are skipped here and set last. The type controls are loaded in this loop, so the
    // rangeSend calls below see the new program's aux types.
    for (int i = 0; i < COUNT; ++i)
        if (i != AUX1_SEND && i != AUX2_SEND)
            controls[i]->setValueSilently (programValue (*edit, *controls[i]));
    rangeSend (AUX1_SEND, controls[AUX1_TYPE]->getValue(), programValue (*edit, *controls[AUX1_SEND]));
    rangeSend (AUX2_SEND, controls[AUX2_TYPE]->getValue(), programValue (*edit, *controls[AUX2_SEND]));
}

void ProgramFxPanel::valueChanged (ParameterControl& control)
{
    // With no edit buffer, a type change leaves its send's range as it was.
    const auto* edit = programEditOf (state, channel);
    if (edit == nullptr)
        return;
    if (&control == controls[AUX1_TYPE])
        rangeSend (AUX1_SEND, control.getValue(), programValue (*edit, *controls[AUX1_SEND]));
    else if (&control == controls[AUX2_TYPE])
        rangeSend (AUX2_SEND, control.getValue(), programValue (*edit, *controls[AUX2_SEND]));
}

//==============================================================================
fieldbindings::Table fieldbindings::programCommon()
{
    // A copy of the panel's table, in Index order, for code outside this file such as the version
    // diff.
    return { std::begin (commonBindings), std::end (commonBindings) };
}
fieldbindings::Table fieldbindings::programFx()
{
    return { std::begin (fxBindings), std::end (fxBindings) };
}
