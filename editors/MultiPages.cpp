/*
 * Builds the multi editor's pages from tables of control bindings, and keeps each page's controls
 * loaded from the instrument's multi data and shown according to its rules. MultiPage holds a
 * page's controls, its pairs of low/high fields, the zone shown and the title. showZone loads the
 * controls for a zone, then applyRules decides what is visible, and valueChanged couples the
 * ranges and runs the rules again after each edit. The zone, common, mix, FX, riff and drum-pad
 * pages are grids of bindings. The controller pages instead hold one row per controller, which
 * scrolls when the rows overflow. makeMultiPage turns a page id into a new page, and the
 * fieldbindings functions hand the zone, common and riff tables to other code.
 */
#include "editors/MultiPages.h"
#include "editors/FieldBindings.h"
#include "comms/ObjectStore.h"
#include "model/MultiParams.h"
#include "model/ValueFormat.h"
#include "widgets/Palette.h"

namespace
{
using B = EditPanel::Binding;
// The control kinds, named apart from the page ids.
constexpr int F = ParameterControl::FIELD, KNOB_KIND = ParameterControl::KNOB, FADER_KIND = ParameterControl::FADER, SWITCH_KIND = ParameterControl::SWITCH,
              BOX = ParameterControl::SMALL_BOX, SELECTOR = ParameterControl::SELECTOR_FIELD;
// Z is the address unit of most bindings below. The page-wide Mutes, AUX FX Channel and TW3
// Channel entries use GLOBAL instead, and the clock source and drum pads use 0.
constexpr int Z = multi::param::ZONE;
// These are the page fill, its frame, and the title and caption colours shared by every page's
// painting.
const juce::Colour pageColour (0xFF15171A), frameColour (0xFF34383D), titleColour (palette::title), textColour (palette::caption);

// Label, field, range, display code, group code, address (level/block/sub/param), bit role, kind, bounds.
// clang-format off
const B zoneBindings[MultiZonePage::COUNT] = {
    { "Status", 2, 1, 2, 327, 43, Z, 0, 0, 0, 0, F, 16, 36, 86, 40 },
    { "Channel", 3, 1, 16, 323, 43, Z, 0, 0, 1, 0, F, 110, 36, 60, 40 },
    { "Destination", 4, 1, 3, 328, 43, Z, 0, 0, 2, 0, F, 178, 36, 170, 40 },
    { "MIDI Bank", 11, 0, 127, 325, 43, Z, 0, 0, 8, 0, F, 356, 36, 70, 40 },
    { "MIDI Program", 12, 0, 127, 326, 43, Z, 0, 0, 9, 0, F, 434, 36, 80, 40 },
    { "Entry Prog Change", 13, 0, 1, 778, 43, Z, 0, 0, 10, 0, F, 522, 36, 110, 40 },
    { "Bank Mode", 14, 0, 4, 329, 43, Z, 0, 0, 11, 0, F, 640, 36, 90, 40 },
    { "Key Zone Low", 17, 0, 127, 777, 43, Z, 0, 0, 15, 0, BOX, 16, 168, 80, 40 },
    { "Key Zone High", 18, 0, 127, 777, 43, Z, 0, 0, 16, 0, BOX, 616, 168, 80, 40 },
    { "Note Map", 19, 0, 12, 332, 43, Z, 0, 0, 17, 0, F, 290, 92, 120, 40 },
    { "Transpose", 21, -128, 127, 331, 43, Z, 0, 0, 18, 0, F, 418, 92, 70, 40 },
    { "Volume", 26, -1, 127, 330, 43, Z, 0, 0, 23, 0, FADER_KIND, 770, 40, 60, 189 },
    { "Pan", 28, -1, 127, valueformat::ZONE_PAN, 43, Z, 0, 0, 25, 0, KNOB_KIND, 770, 262, 60, 80 },
    { "Program Assign", 93, 0, 8191, 2100, 43, Z, 0, 0, 14, 0, SELECTOR, 16, 92, 260, 38 },
    { "Pitch Bend Up", 5, -1, 127, 352, 43, Z, 0, 0, 3, 0, F, 496, 92, 86, 40 },
    { "Pitch Bend Down", 95, -1, 127, 352, 43, Z, 0, 0, 34, 0, F, 590, 92, 96, 40 },
    { "Velocity Mode", 37, 0, 1, 385, 43, Z, 1, 0, 5, 0, F, 16, 250, 120, 40 },
    { "Fixed Velocity", 38, 0, 127, 99, 43, Z, 1, 0, 6, 0, F, 146, 250, 96, 40 },
    { "Scale", 31, -300, 300, 333, 43, Z, 1, 0, 0, 0, F, 146, 250, 70, 40 },
    { "Offset", 33, -128, 127, 99, 43, Z, 1, 0, 1, 0, F, 224, 250, 70, 40 },
    { "Velocity Curve", 36, 1, 9, 336, 43, Z, 1, 0, 4, 0, F, 302, 250, 120, 40 },
    { "Low", 34, 0, 126, 99, 43, Z, 1, 0, 2, 0, BOX, 16, 312, 80, 40 },
    { "Velocity High", 35, 1, 127, 99, 43, Z, 1, 0, 3, 0, BOX, 616, 312, 80, 40 },
    { "Arp Off / On", 22, 0, 1, 778, 43, Z, 0, 0, 19, 0, F, 694, 92, 70, 40 },
};
// clang-format on

// clang-format off
const B commonBindings[MultiCommonPage::COUNT] = {
    { "Mutes", 16, 0, 1, 320, 3, multi::param::GLOBAL, 0, 0, 3, 0, BOX, 16, 36, 100, 40 },
    { "AUX FX Channel", 22, 0, 15, 324, 3, multi::param::GLOBAL, 0, 0, 9, 0, F, 130, 36, 120, 40 },
    { "TW3 Channel", 24, 0, 15, 324, 3, multi::param::GLOBAL, 0, 0, 10, 0, F, 260, 36, 120, 40 },
    { "Tempo", 100, 20, 400, 359, 4, Z, 5, 0, 24, 0, KNOB_KIND, 150, 116, 60, 80 },
    // The clock source is the tempo's parameter, not one of its own: the page sends it (level 0 here).
    { "Clock Source", 101, 0, 1, 368, 4, 0, 5, 0, 24, 0, F, 16, 120, 120, 40 },
    { "Fraction", 102, 0, 99, 99, 4, Z, 5, 0, 25, 0, F, 224, 120, 70, 40 },
};
// clang-format on

// clang-format off
const B riffBindings[] = {
    { "Active", 257, 0, 1, 778, 35, Z, 6, 0, 0, 0, SWITCH_KIND, 16, 40, 120, 20 },
    { "Rec Channel", 263, 0, 1, 778, 35, Z, 6, 0, 3, 0, SWITCH_KIND, 16, 68, 120, 20 },
    { "Transpose", 264, 0, 1, 778, 35, Z, 6, 0, 4, 0, SWITCH_KIND, 16, 96, 120, 20 },
    { "Cond Rel", 270, 0, 1, 778, 35, Z, 6, 0, 10, 0, SWITCH_KIND, 16, 124, 120, 20 },
    { "Local", 271, 0, 1, 778, 35, Z, 6, 0, 11, 0, SWITCH_KIND, 16, 152, 120, 20 },
    { "Song", 260, 1, 8191, 2300, 35, Z, 6, 0, 1, 0, SELECTOR, 150, 34, 220, 38 },
    { "Loop", 262, 1, 2, 321, 35, Z, 6, 0, 2, 0, F, 380, 32, 80, 40 },
    { "Root Note", 265, 0, 127, 777, 35, Z, 6, 0, 5, 0, BOX, 470, 32, 70, 40 },
    { "Trigger Low", 266, 0, 127, 777, 35, Z, 6, 0, 6, 0, BOX, 150, 100, 80, 40 },
    { "Trigger High", 267, 0, 127, 777, 35, Z, 6, 0, 7, 0, BOX, 240, 100, 80, 40 },
    { "Release Low", 268, 0, 127, 777, 35, Z, 6, 0, 8, 0, BOX, 330, 100, 80, 40 },
    { "Release High", 269, 0, 127, 777, 35, Z, 6, 0, 9, 0, BOX, 420, 100, 80, 40 },
    { "Sync Zone", 272, 0, 35, 355, 35, Z, 6, 0, 12, 0, F, 150, 168, 110, 40 },
    { "Sync Type", 273, 0, 10, 357, 35, Z, 6, 0, 13, 0, F, 270, 168, 110, 40 },
    { "Rel Sync Zone", 274, 0, 35, 355, 35, Z, 6, 0, 24, 0, F, 390, 168, 110, 40 },
    { "Rel Sync Type", 275, 0, 10, 357, 35, Z, 6, 0, 25, 0, F, 510, 168, 110, 40 },
    { "Tempo Source", 276, -2, 1, 380, 35, Z, 6, 0, 14, 0, F, 150, 236, 110, 40 },
    { "Tempo", 292, 20, 400, 359, 35, Z, 6, 0, 14, 0, KNOB_KIND, 660, 40, 60, 80 },
    { "Src Track", 278, -1, 127, 358, 35, Z, 6, 0, 16, 0, F, 270, 236, 90, 40 },
    { "Velocity", 288, 0, 255, 782, 35, Z, 6, 0, 21, 0, F, 370, 236, 80, 40 },
    { "Duration", 290, 1, 1000, 782, 35, Z, 6, 0, 22, 0, F, 460, 236, 80, 40 },
    { "Tick Offset", 291, -16000, 16000, 99, 35, Z, 6, 0, 23, 0, F, 550, 236, 90, 40 },
};
// clang-format on

void paintPanel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title)
{
    // Fills the page as a rounded rectangle of radius 6. It then strokes the frame half a pixel
    // inside the edge, so the whole one-pixel line stays within the area.
    g.setColour (pageColour);
    g.fillRoundedRectangle (area.toFloat(), 6.0f);
    g.setColour (frameColour);
    g.drawRoundedRectangle (area.toFloat().reduced (0.5f), 6.0f, 1.0f);
    g.setColour (titleColour);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    // The title sits 14 px in and 6 px down in a box 400 px wide. An empty title, as the mix page
    // passes, draws nothing.
    g.drawText (title, area.getX() + 14, area.getY() + 6, 400, 18, juce::Justification::centredLeft);
}
}

//==============================================================================
MultiPage::MultiPage (InstrumentState& s, int id, bool follows, const juce::String& pageTitle)
    : EditPanel (s),
      pageId (id),
      followsZone (follows),
      title (pageTitle)
{}

// Adds each binding as a control in table order. The pages below index their controls by the same
// positions as their tables (STATUS, TEMPO and the like), so the order of table rows matters.
void MultiPage::addControls (const Binding* bindings, int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto& control = addControl (bindings[i]);
        // A switch writes its label beside its lamp; knobs and faders have theirs painted above them.
        control.ownerDrawsLabel = bindings[i].kind == SWITCH_KIND || bindings[i].kind == KNOB_KIND || bindings[i].kind == FADER_KIND;
        // Every control added through this method gets 11 px label text, the same size
        // paintOverChildren uses for knob and fader names.
        control.labelFontHeight = 11.0f;
    }
}

void MultiPage::addRange (int lowFieldId, int highFieldId)
{
    // Records a low/high pair for valueChanged to couple. Both field ids must belong to controls
    // already added: controlForField returns nullptr for an unknown id, and valueChanged
    // dereferences both ends.
    ranges.emplace_back (controlForField (lowFieldId), controlForField (highFieldId));
}

ParameterControl* MultiPage::controlForField (int fieldId) const
{
    // Searches linearly in control order, so with duplicate field ids the first control wins. On
    // the mix and FX pages field ids repeat from column to column.
    for (auto* control : controls)
        if (control->getFieldId() == fieldId)
            return control;
    return nullptr;
}

int MultiPage::zoneCount() const
{
    // Reads the edited zone count from the store's multi edit object and clamps it into
    // 0..MAX_ZONES. A count outside that range therefore can't ask the mix page for more columns
    // than it built.
    auto* multiObject = &state.getStore().multiEdit;
    return multiObject != nullptr ? juce::jlimit (0, multi::MAX_ZONES, multiObject->getEditedZoneCount()) : 0;
}

void MultiPage::showZone (int newZone)
{
    // Out-of-range zones are clamped, not refused: -1 shows zone 0, and anything at or past
    // MAX_ZONES shows the last zone.
    zone = juce::jlimit (0, multi::MAX_ZONES - 1, newZone);
    // Only pages built with followsZone pass the zone to their controls. The common, mix and FX
    // pages keep the addresses their bindings give.
    if (followsZone)
        setChannelOfControls (0, zone);
    // Values are loaded before the rules run, because applyRules decides visibility from the
    // loaded values, such as the zone's status or the clock source.
    loadControls();
    applyRules();
    repaint();
}

void MultiPage::loadControls()
{
    // Each control reads using the unit of its own address, so controls on one page can read
    // different units (zone and GLOBAL on the common page).
    for (auto* control : controls)
        control->readFromMulti (control->getAddress().unit);
}

void MultiPage::valueChanged (ParameterControl& control)
{
    // Every low/high pair on the page is handed the changed control, whichever control it was,
    // together with both of its ends.
    for (const auto& [low, high] : ranges)
        coupleRange (control, *low, *high);
    // The rules run after every edit, so a zone going inactive or a clock source switch shows or
    // hides controls at once.
    applyRules();
    repaint();   // the names of the controls shown
}

void MultiPage::paintBackground (juce::Graphics& g)
{
    paintPanel (g, getLocalBounds(), title);
}

void MultiPage::paintOverChildren (juce::Graphics& g)
{
    // Knobs and faders are named above them, and only while they are shown.
    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    // A name is centred in a box 20 px wider than its control and 16 px above it. Hidden controls
    // are skipped, so the names of controls hidden by the rules don't linger.
    for (auto* control : controls)
        if (control->isVisible() && (control->getKind() == KNOB_KIND || control->getKind() == FADER_KIND) && control->getLabel().isNotEmpty())
            g.drawText (control->getLabel(), control->getX() - 10, control->getY() - 16, control->getWidth() + 20, 16, juce::Justification::centred);
}

//==============================================================================
MultiZonePage::MultiZonePage (InstrumentState& s)
    : MultiPage (s, ZONE, true, "Zone")
{
    // The table order must match the page's index constants, because applyRules, showBars and
    // changeListenerCallback read controls by them.
    addControls (zoneBindings, COUNT);
    // Two ranges are coupled: key zone low/high and velocity low/high. Both ends take part on an
    // edit of either field.
    addRange (zoneBindings[KEY_LOW].fieldId, zoneBindings[KEY_HIGH].fieldId);
    addRange (zoneBindings[VELOCITY_LOW].fieldId, zoneBindings[VELOCITY_HIGH].fieldId);
    // The key bar sits between the two key boxes at x 16 and x 616, and it can be dragged. Its
    // change messages reach changeListenerCallback.
    keyBar.setTopLeftPosition (100, 184);
    keyBar.draggable = true;
    keyBar.addChangeListener (this);
    addAndMakeVisible (keyBar);
    // The velocity bar is a range bar 505 px wide, placed at y 328 between the two velocity boxes
    // at row 312.
    velocityBar.configure (true, 100, 328, 505, 14, KitScrollBar::RANGE_BAR);
    velocityBar.setInterceptsMouseClicks (false, false);   // it shows the range; the two fields set it
    addAndMakeVisible (velocityBar);
}

void MultiZonePage::applyRules()
{
    // Only STATUS stays visible on an inactive zone; every other control and both bars are hidden.
    active = controls[STATUS]->getValue() == STATUS_ACTIVE;
    for (int i = 0; i < COUNT; ++i)
        controls[i]->setVisible (i == STATUS || active);
    // Velocity mode 0 scales the played velocity; any other mode plays one fixed velocity.
    const bool scaled = controls[VELOCITY_MODE]->getValue() == 0;
    // Fixed Velocity and Scale share the same bounds, so only one of the two sets is shown. These
    // lines must come after the loop above, which would otherwise leave both showing on an active
    // zone.
    controls[FIXED_VELOCITY]->setVisible (active && ! scaled);
    for (const int i : { SCALE, OFFSET, VELOCITY_CURVE })
        controls[i]->setVisible (active && scaled);
    keyBar.setVisible (active);
    velocityBar.setVisible (active);
    // The bars are set from the fields even while hidden, so they are right as soon as the zone is
    // made active.
    showBars();
}

void MultiZonePage::showBars()
{
    // Both bars take their ends straight from the low/high fields. For example, a key zone of
    // 36..84 gives the key bar the range 36 to 84.
    keyBar.setRange (controls[KEY_LOW]->getValue(), controls[KEY_HIGH]->getValue());
    velocityBar.setRange (controls[VELOCITY_LOW]->getValue(), controls[VELOCITY_HIGH]->getValue());
}

void MultiZonePage::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Every other broadcaster goes to MultiPage's own handling.
    if (source != &keyBar)
        return MultiPage::changeListenerCallback (source);
    // Dragging the bar moves both ends of the key range, and both are sent.
    for (const auto& [index, note] : { std::pair { (int) KEY_LOW, keyBar.getLow() }, std::pair { (int) KEY_HIGH, keyBar.getHigh() } })
        controls[index]->setValue (note, false, true);
}

void MultiZonePage::paintOverChildren (juce::Graphics& g)
{
    MultiPage::paintOverChildren (g);
    if (! active)
        return;   // the bars are hidden with the zone's other controls
    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    // Each caption sits 18 px above its bar: the key bar is at y 184 and the velocity bar at y
    // 328.
    g.drawText ("Key Range", 100, 166, 200, 16, juce::Justification::centredLeft);
    g.drawText ("Velocity Range", 100, 310, 200, 16, juce::Justification::centredLeft);
}

//==============================================================================
MultiMixPage::MultiMixPage (InstrumentState& s)
    : MultiPage (s, MIX, false, {})
{
    // One column is built for every possible zone up front. loadControls later hides the columns
    // past the multi's zone count.
    for (int zoneIndex = 0; zoneIndex < multi::MAX_ZONES; ++zoneIndex)
    {
        // Columns are COLUMN_PITCH apart from a 6 px margin. paintOverChildren centres each head
        // on the same pitch.
        const float x = 6.0f + (float) (COLUMN_PITCH * zoneIndex);
        // clang-format off
        const B column[ROWS] = {
            { "Status", 2, 1, 2, 327, 43, Z, 0, 0, 0, 0, F, x, 26, 50, 40 },
            { "Volume", 26, -1, 127, 330, 43, Z, 0, 0, 23, 0, FADER_KIND, x, 86, 50, 189 },
            { "Pan", 28, -1, 127, valueformat::ZONE_PAN, 43, Z, 0, 0, 25, 0, KNOB_KIND, x, 292, 50, 80 },
            { "Program", 93, 0, 8191, 2100, 43, Z, 0, 0, 14, 0, SELECTOR, x, 376, 50, 38 },
            { "Transpose", 21, -128, 127, 331, 43, Z, 0, 0, 18, 0, F, x, 416, 50, 40 },
        };
        // clang-format on
        addControls (column, ROWS);
    }
    // Each column edits its own zone.
    for (int i = 0; i < controls.size(); ++i)
    {
        // Control i belongs to column i / ROWS, because whole columns were added in order. Its
        // address keeps level, block, sub and param but takes the column as its zone. The first
        // ROWS controls edit zone 0, the next ROWS zone 1, and so on.
        const auto a = controls[i]->getAddress();
        controls[i]->setAddress (a.level, controls[i]->getGroupCode(), 0, i / ROWS, a.block, a.sub, a.param);
    }
}

void MultiMixPage::loadControls()
{
    // The count is read afresh on every load, so a changed zone count changes the number of
    // columns shown the next time the page loads.
    shownColumns = zoneCount();
    for (int i = 0; i < controls.size(); ++i)
    {
        // Columns past the count are hidden and not read. For example, with 6 zones, controls 0 to
        // 6*ROWS-1 show, and each reads from zone i / ROWS.
        controls[i]->setVisible (i / ROWS < shownColumns);
        if (i / ROWS < shownColumns)
            controls[i]->readFromMulti (i / ROWS);
    }
}

void MultiMixPage::paintBackground (juce::Graphics& g)
{
    // There is no title; the column heads use the top strip instead.
    paintPanel (g, getLocalBounds(), {});
}

void MultiMixPage::paintOverChildren (juce::Graphics& g)
{
    MultiPage::paintOverChildren (g);
    // Column heads are drawn over the cached background, as the column count changes with the multi.
    g.setColour (titleColour);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::bold));
    // Heads are drawn only over shown columns, numbered from 1.
    for (int zoneIndex = 0; zoneIndex < shownColumns; ++zoneIndex)
        g.drawText ("Zone " + juce::String (zoneIndex + 1), 4 + COLUMN_PITCH * zoneIndex, 4, COLUMN_PITCH - 2, 18, juce::Justification::centred);
}

//==============================================================================
MultiCommonPage::MultiCommonPage (InstrumentState& s)
    : MultiPage (s, COMMON, false, "Common")
{
    // The positions CLOCK_SOURCE, TEMPO and FRACTION index the controls this adds, in table order.
    addControls (commonBindings, COUNT);
}

void MultiCommonPage::loadControls()
{
    // The base load comes first, so the clock source is known before the tempo shown is replaced.
    // On an outside clock the knob then holds DEFAULT_TEMPO, set without the normal change path.
    MultiPage::loadControls();
    // A multi on an outside clock keeps no tempo: back on its own clock it plays the default one.
    if (controls[CLOCK_SOURCE]->getValue() != 0)
        controls[TEMPO]->setValueSilently (InstrumentState::DEFAULT_TEMPO);
}

void MultiCommonPage::valueChanged (ParameterControl& control)
{
    if (&control == controls[CLOCK_SOURCE])
    {
        // The instrument holds one parameter for both: the tempo shown while the multi keeps its own
        // clock, 0 while it follows an outside one.
        const auto& tempo = *controls[TEMPO];
        // A clock source edit also sends to the tempo's address: the tempo knob's value while the
        // source is 0, otherwise 0. For example, switching to an outside clock sends 0, and
        // switching back sends the tempo shown, which after a load on an outside clock is
        // DEFAULT_TEMPO.
        state.sendParameterEdit (0, tempo.getAddress(), tempo.getChannel(), control.getValue() == 0 ? tempo.getValue() : 0);
    }
    // The base call then couples ranges and runs applyRules, which shows or hides the tempo and
    // fraction.
    MultiPage::valueChanged (control);
}

void MultiCommonPage::applyRules()
{
    // The tempo only counts while the multi keeps its own clock.
    const bool internalClock = controls[CLOCK_SOURCE]->getValue() == 0;
    // Fraction follows the tempo and is hidden with it on an outside clock.
    controls[TEMPO]->setVisible (internalClock);
    controls[FRACTION]->setVisible (internalClock);
}

//==============================================================================
MultiFxPage::MultiFxPage (InstrumentState& s)
    : MultiPage (s, MULTI_FX, false, "Allocate FX per Channel:")
{
    constexpr int FX = multi::param::MULTI_FX;
    // Builds sixteen channel columns 47 px apart from x 110, so channel 0 sits at 110 and channel
    // 15 at 815. The five rows of a column all use the channel as field id: FX, AUX 1 send, AUX 1
    // route, AUX 2 send, AUX 2 route.
    for (int midiChannel = 0; midiChannel < 16; ++midiChannel)
    {
        const float x = 110.0f + 47.0f * (float) midiChannel;
        const char* label = "";   // the rows are named at the page's left
        // clang-format off
        const B column[CHANNEL_ROWS] = {
            { label, midiChannel, 0, 2, 315, 13, FX, 1, midiChannel, 0, 0, F, x, 46, 45, 24 },
            { label, midiChannel, -1, 100, 364, 17, FX, 1, midiChannel, 2, 0, KNOB_KIND, x - 1, 74, 48, 84 },
            { label, midiChannel, 0, 2, 375, 19, FX, 1, midiChannel, 4, 0, F, x, 160, 45, 24 },
            { label, midiChannel, -1, 100, 364, 23, FX, 1, midiChannel, 3, 0, KNOB_KIND, x - 1, 188, 48, 84 },
            { label, midiChannel, 0, 2, 375, 25, FX, 1, midiChannel, 5, 0, F, x, 274, 45, 24 },
        };
        // clang-format on
        for (const auto& b : column)
            addControl (b).ownerDrawsLabel = true;
    }
    // Builds two bus rows, 56 px apart from y 336. Bus 0 and bus 1 differ only in group code and
    // param, chosen by the bus == 0 tests.
    for (int bus = 0; bus < 2; ++bus)
    {
        const float y = 336.0f + 56.0f * (float) bus;
        // clang-format off
        const B busControls[BUS_CONTROLS] = {
            { "Override", 0, 0, 1, 318, bus == 0 ? 27 : 31, FX, 0, 0, bus == 0 ? 2 : 3, 0, F, 110, y, 70, 40 },
            { "Chain", 0, 0, 8192, 2200, bus == 0 ? 272 : 312, FX, 0, 0, bus == 0 ? 0 : 1, 0, SELECTOR, 190, y + 2, 230, 38 },
            { "Modulation", 0, 0, 255, 381, bus == 0 ? 271 : 311, FX, 0, 0, bus == 0 ? 6 : 7, 0, F, 430, y, 170, 40 },
        };
        // clang-format on
        addControls (busControls, BUS_CONTROLS);
    }
}

void MultiFxPage::paintBackground (juce::Graphics& g)
{
    // Draws the base panel and its title first, then the fixed labels over it.
    MultiPage::paintBackground (g);
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    g.setColour (textColour);
    // Channel numbers are shown 1-based above each column, on the same 47 px pitch as the
    // controls.
    for (int midiChannel = 0; midiChannel < 16; ++midiChannel)
        g.drawText (juce::String (midiChannel + 1), 110 + 47 * midiChannel, 28, 45, 16, juce::Justification::centred);
    // The row names line up with the control rows. The y values 46, 160 and 274 match the field
    // rows, while 86 and 200 fall inside the 84 px knobs that start at 74 and 188.
    const std::pair<const char*, int> rowNames[] = { { "FX", 46 }, { "AUX 1 Send", 86 }, { "AUX 1 Route", 160 }, { "AUX 2 Send", 200 }, { "AUX 2 Route", 274 } };
    for (const auto& [name, y] : rowNames)
        g.drawText (name, 14, y, 92, 24, juce::Justification::centredLeft);

    g.setColour (titleColour);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    // Draws the heading and bus names for the two bus rows. The names at y 352 and 408 are 16 px
    // below the bus rows at 336 and 392.
    g.drawText ("Multi FX", 14, 310, 200, 18, juce::Justification::centredLeft);
    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::bold));
    g.drawText ("AUX 1", 14, 352, 90, 24, juce::Justification::centredLeft);
    g.drawText ("AUX 2", 14, 408, 90, 24, juce::Justification::centredLeft);
}

//==============================================================================
MultiRiffPage::MultiRiffPage (InstrumentState& s)
    : MultiPage (s, RIFF, true, "Riff")
{
    // std::size keeps the count in step with the riff table, which has no COUNT constant.
    addControls (riffBindings, (int) std::size (riffBindings));
    addRange (266, 267);   // trigger keys
    addRange (268, 269);   // release keys
}

MultiDrumPadsPage::MultiDrumPadsPage (InstrumentState& s)
    : MultiPage (s, DRUM_PADS, true, "Drum Pads")
{
    static const char* const labels[] = { "Pad 1 Type", "Pad 2 Type", "Pad 3 Type", "Pad 4 Type", "Pad 5 Type", "Pad 6 Type", "Pad 7 Type", "Pad 8 Type" };
    // Eight pads fill a 4 x 2 grid: pad i goes to column i % 4 and row i / 4, with field id 4000 +
    // 20 i. For example, index 5 sits at x 126, y 100 with field id 4100. Each pad goes through
    // addControls alone, so the label settings apply to it.
    for (int i = 0; i < 8; ++i)
    {
        // No address: the pads' types are shown, never sent.
        const B pad { labels[i], 4000 + 20 * i, 0, 4, 121, 43, 0, 0, 0, 0, 0, F, 16.0f + 110.0f * (float) (i % 4), 40.0f + 60.0f * (float) (i / 4), 100, 40 };
        addControls (&pad, 1);
    }
}

//==============================================================================
MultiControllerPage::MultiControllerPage (InstrumentState& s, int id, const juce::String& pageTitle, RowKind kind, std::initializer_list<RowEntry> entries)
    : MultiPage (s, id, true, pageTitle)
{
    for (const auto& entry : entries)
    {
        // The row kind is the same for the whole page: SLIDERS makes continuous rows, SWITCHES
        // makes switch rows, and any other kind makes key-trigger rows. Each row gets the entry's
        // name and controller index.
        MultiControllerRow* row = kind == SLIDERS    ? (MultiControllerRow*) new ContinuousControllerRow (s, entry.name, entry.index)
                                  : kind == SWITCHES ? (MultiControllerRow*) new SwitchControllerRow (s, entry.name, entry.index)
                                                     : (MultiControllerRow*) new KeyTriggerRow (s, entry.name, entry.index);
        rows.add (row);
        // Each row is listened to, so a change in it reaches changeListenerCallback and is
        // forwarded.
        row->addChangeListener (this);
        addAndMakeVisible (row);
    }
    // One scroll step moves the list by exactly one row.
    scrollBar.step = MultiControllerRow::ROW_HEIGHT;
    scrollBar.addChangeListener (this);
    // The scroll bar is added hidden; resized shows it only when the rows overflow.
    addChildComponent (scrollBar);
}

MultiControllerRow* MultiControllerPage::rowOfController (int index) const
{
    // Returns the first row with the controller index, or nullptr when the page has none.
    for (auto* row : rows)
        if (row->getIndex() == index)
            return row;
    return nullptr;
}

void MultiControllerPage::showZone (int newZone)
{
    // The zone is clamped as in MultiPage::showZone, but the rows load themselves; neither
    // loadControls nor applyRules runs here.
    zone = juce::jlimit (0, multi::MAX_ZONES - 1, newZone);
    for (auto* row : rows)
        row->showZone (zone);
}

int MultiControllerPage::visibleRows() const
{
    // Divides the height less 34 px into whole rows, never fewer than 1. For example, with a row
    // height of 40 and a 400 px page, (400 - 34) / 40 gives 9 rows.
    return juce::jmax (1, (getHeight() - 34) / MultiControllerRow::ROW_HEIGHT);
}

void MultiControllerPage::resized()
{
    const bool scrolls = rows.size() > visibleRows();
    scrollBar.configure (false, getWidth() - 50, 10, 44, getHeight() - 20, KitScrollBar::SCROLL_BAR);
    // The maximum is the height of the rows that don't fit. For example, 11 switch rows with 9
    // visible give two rows of travel.
    scrollBar.maximum = juce::jmax (0, (rows.size() - visibleRows()) * MultiControllerRow::ROW_HEIGHT);
    scrollBar.setVisible (scrolls);
    // Visibility is settled first because placeRows uses the scroll offset only while the bar is
    // visible.
    placeRows();
    MultiPage::resized();
}

void MultiControllerPage::placeRows()
{
    // Rows above the top of the list are scrolled away; the list starts below the title.
    const int offset = scrollBar.isVisible() ? scrollBar.getValue() : 0;
    for (int i = 0; i < rows.size(); ++i)
    {
        // Row i's top is 30 plus i rows, less the scroll offset. With an offset of two rows, row 2
        // sits at 30 and rows 0 and 1 move above it.
        const int y = 30 + MultiControllerRow::ROW_HEIGHT * i - offset;
        rows[i]->setTopLeftPosition (8, y);
        // A row shows only when its top is at 29 or lower down and its whole height fits in the
        // page, so partly visible rows are hidden.
        rows[i]->setVisible (y >= 30 - 1 && y + MultiControllerRow::ROW_HEIGHT <= getHeight());
    }
}

void MultiControllerPage::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Wheel down (negative deltaY) scrolls one row further down the list, and wheel up one row
    // back. Nothing happens while the list fits.
    if (scrollBar.isVisible() && wheel.deltaY != 0.0f)
        scrollBar.scrollBy (wheel.deltaY < 0 ? scrollBar.step : -scrollBar.step);
}

void MultiControllerPage::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A scroll change only moves rows; a row's change is passed on through forwardFrom. Sources
    // matching neither are ignored.
    if (source == &scrollBar)
        return placeRows();
    for (auto* row : rows)
        if (source == row)
            return forwardFrom (*row);
}

//==============================================================================
MultiWheelPage::MultiWheelPage (InstrumentState& s)
    : MultiControllerPage (s, WHEEL, "Wheels", SLIDERS, { { "Pitch Up", 0 }, { "Pitch Down", 1 }, { "Mod Wheel", 2 } })
{}

// Each entry pairs a row name with the controller index the row edits. Rows appear in list order:
// sliders 1 to 4 use indices 4 to 7, and sliders 5 to 9 continue at 14 to 18.
MultiSlidersPage::MultiSlidersPage (InstrumentState& s)
    : MultiControllerPage (s, SLIDER, "Sliders", SLIDERS,
                           { { "Slider 1", 4 },
                             { "Slider 2", 5 },
                             { "Slider 3", 6 },
                             { "Slider 4", 7 },
                             { "Slider 5", 14 },
                             { "Slider 6", 15 },
                             { "Slider 7", 16 },
                             { "Slider 8", 17 },
                             { "Slider 9", 18 } })
{}

// Knob rows 1 to 9 map in sequence to indices 19 to 27.
MultiKnobsPage::MultiKnobsPage (InstrumentState& s)
    : MultiControllerPage (s, KNOB, "Knobs", SLIDERS,
                           { { "Knob 1", 19 },
                             { "Knob 2", 20 },
                             { "Knob 3", 21 },
                             { "Knob 4", 22 },
                             { "Knob 5", 23 },
                             { "Knob 6", 24 },
                             { "Knob 7", 25 },
                             { "Knob 8", 26 },
                             { "Knob 9", 27 } })
{}

MultiCcPedalPage::MultiCcPedalPage (InstrumentState& s)
    : MultiControllerPage (s, CC_PEDAL, "Controller Pedals", SLIDERS, { { "CC Pedal 1", 8 }, { "CC Pedal 2", 9 } })
{}

MultiPressurePage::MultiPressurePage (InstrumentState& s)
    : MultiControllerPage (s, PRESSURE, "Pressure", SLIDERS, { { "Pressure", 3 } })
{}

// Rows appear in list order, not index order: Variation Sw. with index 4 comes before Arp Sw. with
// 3.
MultiSwitchesPage::MultiSwitchesPage (InstrumentState& s)
    : MultiControllerPage (s, SWITCH, "Switches", SWITCHES,
                           // clang-format off
                           { { "Variation Sw.", 4 }, { "Arp Sw.", 3 }, { "Arp Latch", 2 }, { "Switch 1", 8 }, { "Switch 2", 9 },
                             { "Switch 3", 10 }, { "Switch 4", 11 }, { "Switch 5", 12 }, { "Switch 6", 13 }, { "Switch 7", 14 },
                             { "Switch 8", 15 } }) {}
// clang-format on

MultiPedalSwitchPage::MultiPedalSwitchPage (InstrumentState& s)
    : MultiControllerPage (s, PEDAL_SW, "Pedal Switches", SWITCHES, { { "Pedal SW 1a", 5 }, { "Pedal SW 1b", 17 }, { "Pedal SW 2a", 6 }, { "Pedal SW 2b", 7 } })
{}

// Twelve key rows use controller indices 18 to 29, shown in that order.
MultiKeyTriggerPage::MultiKeyTriggerPage (InstrumentState& s)
    : MultiControllerPage (s, KEYS, "Key Triggers", KEYS,
                           { { "Key 1", 18 },
                             { "Key 2", 19 },
                             { "Key 3", 20 },
                             { "Key 4", 21 },
                             { "Key 5", 22 },
                             { "Key 6", 23 },
                             { "Key 7", 24 },
                             { "Key 8", 25 },
                             { "Key 9", 26 },
                             { "Key 10", 27 },
                             { "Key 11", 28 },
                             { "Key 12", 29 } })
{}

//==============================================================================
std::unique_ptr<MultiPage> makeMultiPage (int pageId, InstrumentState& state)
{
    // Returns a new page for a known id, each page building its controls in its constructor. Any
    // id without a case returns nullptr, so callers must check before showing the page.
    switch (pageId)
    {
        case MultiPage::ZONE: return std::make_unique<MultiZonePage> (state);
        case MultiPage::COMMON: return std::make_unique<MultiCommonPage> (state);
        case MultiPage::WHEEL: return std::make_unique<MultiWheelPage> (state);
        case MultiPage::SLIDER: return std::make_unique<MultiSlidersPage> (state);
        case MultiPage::SWITCH: return std::make_unique<MultiSwitchesPage> (state);
        case MultiPage::RIFF: return std::make_unique<MultiRiffPage> (state);
        case MultiPage::MULTI_FX: return std::make_unique<MultiFxPage> (state);
        case MultiPage::PEDAL_SW: return std::make_unique<MultiPedalSwitchPage> (state);
        case MultiPage::DRUM_PADS: return std::make_unique<MultiDrumPadsPage> (state);
        case MultiPage::KEYS: return std::make_unique<MultiKeyTriggerPage> (state);
        case MultiPage::CC_PEDAL: return std::make_unique<MultiCcPedalPage> (state);
        case MultiPage::PRESSURE: return std::make_unique<MultiPressurePage> (state);
        case MultiPage::MIX: return std::make_unique<MultiMixPage> (state);
        case MultiPage::KNOB: return std::make_unique<MultiKnobsPage> (state);
        default: return nullptr;
    }
}

//==============================================================================
fieldbindings::Table fieldbindings::multiCommon()
{
    // Each call returns a copy of a static table, so other code sees the same bindings the zone,
    // common and riff pages are built from. The mix, FX and drum-pad bindings are built in
    // constructors and are not exposed.
    return { std::begin (commonBindings), std::end (commonBindings) };
}
fieldbindings::Table fieldbindings::multiZone()
{
    return { std::begin (zoneBindings), std::end (zoneBindings) };
}
fieldbindings::Table fieldbindings::multiRiff()
{
    return { std::begin (riffBindings), std::end (riffBindings) };
}
