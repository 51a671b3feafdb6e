/*
 * Edits one arpeggiator: the one in a channel's program, or the one in a zone of the multi.
 * ArpPanel builds its controls from the arpBindings table and gives each one an address from
 * ArpAddress. load fills them from a block of data, and applyVisibility shows only the controls
 * that the mode and the sub-settings call for. In step mode a StepSequencer of StepLanes shows the
 * steps, and each edited step goes out through sendStep. ArpEditor holds the panel, loads it from
 * the store's edit buffers and asks the instrument for fresh data. It handles the panel's command
 * words: the preset field opens an ArpPresetFrame here, and every other word except CLOSE is
 * passed up to its own listener.
 */
#include "editors/ArpEditor.h"
#include "editors/FieldBindings.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour panelColour (palette::panel), cellColour (palette::cell), gridColour (0xFF2A2D31), captionColour (palette::accent);
// The group number given to every control's address.
constexpr int GROUP = 470;
// The y positions of the panel's five rows of controls.
constexpr int ROW_A = 6, ROW_B = 58, ROW_C = 112, ROW_D = 164, ROW_E = 216;
// The step sequencer starts in the third row, to the right of its lane captions, and its scroll
// bar is SCROLL_HEIGHT pixels tall.
constexpr int SEQUENCER_X = 90, SEQUENCER_Y = ROW_C, SCROLL_HEIGHT = 16;

using F = ArpPanel::Field;
using K = ParameterControl::Kind;

// Label, field, range, display code, group, address (level/block/sub/param; the context fills in level,
// channel, unit and block), bit role, kind, bounds. Fields that share a place are never shown together.
// clang-format off
const EditPanel::Binding arpBindings[] = {
    { "State", F::STATE, 0, 1, 500, GROUP, 1, 6, 0, arp::STATE, 0, K::SWITCH, 20, ROW_A + 8, 80, 24 },
    { "Arp Preset", F::PRESET, 1, 8191, 2900, GROUP, 1, 0, 0, arp::PRESET, 0, K::SELECTOR_FIELD, 110, ROW_A, 210, 40 },
    { "Mode", F::MODE, -1, 1, 505, GROUP, 1, 6, 0, arp::MODE, 0, K::FIELD, 340, ROW_A, 130, 40 },
    { "Tempo", F::TEMPO, 19, 320, 515, GROUP, 1, 6, 0, arp::TEMPO, 0, K::FIELD, 490, ROW_A, 100, 40 },
    { "Fraction", F::FRACTION, 0, 99, 516, GROUP, 1, 6, 0, arp::FRACTION, 0, K::FIELD, 595, ROW_A, 64, 40 },
    { "Sync Type", F::SYNC_TYPE, 0, 2, 519, GROUP, 1, 6, 0, arp::SYNC_TYPE, 0, K::FIELD, 680, ROW_A, 110, 40 },
    { "Latch", F::LATCH, 0, 9, 501, GROUP, 1, 6, 0, arp::LATCH, 0, K::FIELD, 805, ROW_A, 130, 40 },
    { "Key Zone Low", F::KEY_LOW, 0, 127, 518, GROUP, 1, 6, 0, arp::KEY_LOW, 0, K::SMALL_BOX, 10, ROW_B, 76, 40 },
    { "Key Zone High", F::KEY_HIGH, 0, 127, 518, GROUP, 1, 6, 0, arp::KEY_HIGH, 0, K::SMALL_BOX, 599, ROW_B, 76, 40 },
    { "Limit Option", F::LIMIT_OPTION, 0, 6, 506, GROUP, 1, 6, 0, arp::LIMIT_OPTION, 0, K::FIELD, 690, ROW_B, 110, 40 },
    { "Beats", F::BEATS, 1, 384, 504, GROUP, 1, 6, 0, arp::BEATS, 0, K::FIELD, 805, ROW_B, 130, 40 },
    { "Number Steps", F::NUMBER_STEPS, 1, arp::MAX_STEPS, 0, GROUP, 1, 6, 0, arp::NUMBER_STEPS, 0, K::FIELD, 805, ROW_B, 130, 40 },
    { "Shift Mode", F::SHIFT_MODE, 0, 1, 508, GROUP, 1, 6, 0, arp::SHIFT_MODE, 0, K::FIELD, 20, ROW_C, 110, 40 },
    { "Amount", F::AMOUNT, -88, 88, 512, GROUP, 1, 6, 0, arp::AMOUNT, 0, K::FIELD, 145, ROW_C, 90, 40 },
    { "Shift Pattern", F::SHIFT_PATTERN, 0, 8191, 2400, GROUP, 1, 6, 0, arp::SHIFT_PATTERN, 0, K::FIELD, 145, ROW_C, 170, 40 },
    { "Shift Limit", F::SHIFT_LIMIT, 0, 60, 0, GROUP, 1, 6, 0, arp::SHIFT_LIMIT, 0, K::FIELD, 330, ROW_C, 110, 40 },
    { "Velocity", F::VELOCITY, 0, 23, 511, GROUP, 1, 6, 0, arp::VELOCITY, 0, K::FIELD, 20, ROW_D, 110, 40 },
    { "Fixed Velocity", F::FIXED_VELOCITY, 1, 127, 0, GROUP, 1, 6, 0, arp::FIXED_VELOCITY, 0, K::FIELD, 145, ROW_D, 110, 40 },
    { "Velocity Pattern", F::VELOCITY_PATTERN, 0, 8191, 2500, GROUP, 1, 6, 0, arp::VELOCITY_PATTERN, 0, K::FIELD, 145, ROW_D, 170, 40 },
    { "Play Order", F::PLAY_ORDER, 0, 8, 502, GROUP, 1, 6, 0, arp::PLAY_ORDER, 0, K::FIELD, 330, ROW_D, 130, 40 },
    { "Duration Mode", F::DURATION_MODE, 0, 1, 507, GROUP, 1, 6, 0, arp::DURATION_MODE, 0, K::FIELD, 20, ROW_E, 110, 40 },
    { "Duration", F::DURATION, 1, 100, 509, GROUP, 1, 6, 0, arp::DURATION, 0, K::FIELD, 145, ROW_E, 90, 40 },
    { "Duration Pattern", F::DURATION_PATTERN, -1, 100, 513, GROUP, 1, 6, 0, arp::DURATION_PATTERN, 0, K::FIELD, 145, ROW_E, 170, 40 },
};
// clang-format on

const char* const laneCaptions[arp::LANE_COUNT] = { "Note:", "Velocity:", "Duration:", "Beat:" };

/** Which controls a mode shows; the sub-rules of the classic arpeggiator come on top. */
bool shownInMode (int field, int mode)
{
    // Mode and preset are shown in every mode. Mode 0 shows the always and classic lists, mode 1
    // shows the always list plus the step count, and any other mode (the table allows -1) shows
    // nothing else.
    if (field == F::MODE || field == F::PRESET)
        return true;
    static const int always[] = { F::KEY_LOW, F::KEY_HIGH, F::STATE, F::LATCH, F::TEMPO, F::FRACTION, F::LIMIT_OPTION, F::SYNC_TYPE };
    static const int classic[] = { F::BEATS, F::SHIFT_LIMIT, F::SHIFT_MODE, F::PLAY_ORDER, F::VELOCITY, F::DURATION_MODE };
    const auto in = [field] (const auto& list) { return std::find (std::begin (list), std::end (list), field) != std::end (list); };
    switch (mode)
    {
        case 0: return in (always) || in (classic);
        case 1: return in (always) || field == F::NUMBER_STEPS;
        default: return false;
    }
}
}

//==============================================================================
ArpAddress ArpAddress::of (const InstrumentState::ArpContext& context)
{
    // Fields are level, channel, unit and block. A zone gives level 5, unit = zone and block 5; a
    // channel gives level 1, channel = number and block 6, the program block that askForData asks
    // for. The number is clamped to 0..15 either way.
    if (context.kind == InstrumentState::ARP_ZONE)
        return { 5, 0, juce::jlimit (0, 15, context.number), 5 };
    return { 1, juce::jlimit (0, 15, context.number), 0, 6 };
}

//==============================================================================
StepLane::StepLane (int laneIndex, juce::Colour c)
    : info (arp::laneInfo (laneIndex)),
      lane (laneIndex),
      colour (c)
{}

// Each value is clamped to the lane's range, so a block holding values out of range still draws
// inside the lane.
void StepLane::setValues (const juce::Array<int>& newValues)
{
    values.clearQuick();
    for (const int v : newValues)
        values.add (juce::jlimit (info.min, info.max, v));
    repaint();
}

// Each bar is inset 4 pixels on each side within its step column. The bottom 22 pixels are kept
// for the value text that paint draws 17 pixels from the bottom, and the height never drops below
// 1.
juce::Rectangle<int> StepLane::barArea (int step) const
{
    return { step * STEP_WIDTH + 4, 4, STEP_WIDTH - 8, juce::jmax (1, getHeight() - 22) };
}

// Maps a height in the bar to a value in the lane's range by proportion from the bar's bottom. For
// example, in a lane of 0..100, a point halfway up the bar gives 50. Points above or below the bar
// clamp to max or min.
int StepLane::valueAtY (int y) const
{
    const auto area = barArea (0);
    const float position = (float) (area.getBottom() - y) / (float) area.getHeight();
    return juce::jlimit (info.min, info.max, info.min + juce::roundToInt (position * (float) (info.max - info.min)));
}

juce::String StepLane::valueText (int value) const
{
    switch (lane)
    {
        case arp::NOTES:
        // Only positive values need a "+", since negatives already carry their sign.
        case arp::VELOCITIES: return value > 0 ? "+" + juce::String (value) : juce::String (value);
        case arp::DURATIONS: return juce::String (value) + "%";
        default: return juce::String (value);
    }
}

void StepLane::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    // The range is at least 1, so a lane whose min equals its max does not divide by zero below.
    const float range = (float) juce::jmax (1, info.max - info.min);
    for (int step = 0; step < values.size(); ++step)
    {
        const auto area = barArea (step).toFloat();
        g.setColour (cellColour);
        g.fillRoundedRectangle (area, 3.0f);
        // Signed lanes grow from their zero line, the others from the bottom.
        const float zeroY = area.getBottom() - area.getHeight() * (float) (juce::jmax (0, 0 - info.min)) / range;
        const float valueY = area.getBottom() - area.getHeight() * (float) (values[step] - info.min) / range;
        g.setColour (colour.withAlpha (0.85f));
        g.fillRect (
            juce::Rectangle<float> (area.getX() + 6.0f, juce::jmin (zeroY, valueY), area.getWidth() - 12.0f, juce::jmax (2.0f, std::abs (zeroY - valueY))));
        if (info.min < 0)
        {
            g.setColour (gridColour);
            g.drawHorizontalLine ((int) zeroY, area.getX(), area.getRight());
        }
        g.setColour (juce::Colour (palette::keyText));
        g.drawText (valueText (values[step]), step * STEP_WIDTH, getHeight() - 17, STEP_WIDTH, 15, juce::Justification::centred);
    }
}

int StepLane::stepAt (int x) const
{
    // Gives -1 left of the first step or past the last, and every caller skips those.
    return x >= 0 && x / STEP_WIDTH < values.size() ? x / STEP_WIDTH : -1;
}

// Holding shift turns pointer-following lanes into relative drags as well.
bool StepLane::followsPointer (const juce::MouseEvent& e) const
{
    // Notes are placed a semitone at a time: the lane's height holds too many of them.
    return lane != arp::NOTES && ! e.mods.isShiftDown();
}

float StepLane::pixelsPerStep() const
{
    if (lane == arp::NOTES)
        return PIXELS_PER_SEMITONE;
    return (float) barArea (0).getHeight() / (float) juce::jmax (1, info.max - info.min);
}

void StepLane::mouseDown (const juce::MouseEvent& e)
{
    dragStep = stepAt (e.x);
    if (dragStep < 0)
        return;
    // The drag starts from the step's value, with y negated so that moving up counts as a rise. A
    // lane that follows the pointer sets the step at the pointer at once.
    drag.begin (0.0f, (float) -e.y, values[dragStep], e.mods.isShiftDown());
    if (followsPointer (e))
        editAt (e.getPosition());
}

void StepLane::mouseDrag (const juce::MouseEvent& e)
{
    if (dragStep < 0)
        return;
    // The relative value is computed on every drag, but it is used only when the lane does not
    // follow the pointer.
    const int moved = drag.valueAt (0.0f, (float) -e.y, values[dragStep], pixelsPerStep(), e.mods.isShiftDown());
    if (! followsPointer (e))
        setStep (dragStep, moved);
    else if (stepAt (e.x) >= 0)
    {
        dragStep = stepAt (e.x);   // painted across the steps, each at the pointer's height
        editAt (e.getPosition());
    }
}

void StepLane::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int step = stepAt (e.x);
    // One wheel notch moves the step by one unit either way, whatever the wheel's delta. setStep
    // clamps the result.
    if (wheel.deltaY != 0.0f && step >= 0)
        setStep (step, values[step] + (wheel.deltaY > 0 ? 1 : -1));
}

void StepLane::editAt (juce::Point<int> position)
{
    if (const int step = stepAt (position.x); step >= 0)
        setStep (step, valueAtY (position.y));
}

// The value is clamped and compared first, so onStepEdit fires only on a real change and a drag
// that stays on one value sends nothing more. Only that step's column is repainted.
void StepLane::setStep (int step, int value)
{
    value = juce::jlimit (info.min, info.max, value);
    if (value == values[step])
        return;
    values.set (step, value);
    repaint (step * STEP_WIDTH, 0, STEP_WIDTH, getHeight());
    if (onStepEdit)
        onStepEdit (step, value);
}

//==============================================================================
StepSequencer::StepSequencer()
{
    for (auto* lane : lanes)
        addAndMakeVisible (lane);
}

void StepSequencer::setSteps (int n)
{
    // Steps already shown keep their values and new steps take the lane's neutral value. The width
    // follows the count: steps times STEP_WIDTH.
    steps = juce::jlimit (0, arp::MAX_STEPS, n);
    for (int k = 0; k < arp::LANE_COUNT; ++k)
    {
        // New steps show what the instrument gives them, until its answer shows them for certain.
        auto& lane = *lanes[(size_t) k];
        juce::Array<int> kept;
        for (int step = 0; step < steps; ++step)
            kept.add (step < lane.getStepCount() ? lane.getValue (step) : arp::laneInfo (k).neutral);
        lane.setValues (kept);
    }
    setSize (steps * StepLane::STEP_WIDTH, HEADER + arp::LANE_COUNT * laneHeight);
}

void StepSequencer::setLaneHeight (int height)
{
    // Lanes are never shorter than 40 pixels, however little room resized leaves.
    laneHeight = juce::jmax (40, height);
    setSize (getWidth(), HEADER + arp::LANE_COUNT * laneHeight);
}

void StepSequencer::resized()
{
    for (int k = 0; k < arp::LANE_COUNT; ++k)
        lanes[(size_t) k]->setBounds (0, HEADER + k * laneHeight, getWidth(), laneHeight);
}

void StepSequencer::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::bold));
    for (int step = 0; step < steps; ++step)
    {
        // Every fourth step is marked, as a bar line would be.
        g.setColour (step % 4 == 0 ? captionColour : juce::Colour (palette::quietText));
        g.drawText (juce::String (step + 1), step * StepLane::STEP_WIDTH, 0, StepLane::STEP_WIDTH, HEADER, juce::Justification::centred);
    }
}

//==============================================================================
ArpPanel::ArpPanel (InstrumentState& s, InstrumentState::ArpContext arpContext)
    : EditPanel (s),
      context (arpContext),
      address (ArpAddress::of (arpContext))
{
    for (const auto& binding : arpBindings)
    {
        // The preset control is addressed at block 0 and not at the arpeggiator's block. Every
        // other control takes the level, channel, unit and block from this panel's ArpAddress, and
        // only the param comes from its binding.
        auto& c = addControl (binding);
        const bool preset = binding.fieldId == F::PRESET;
        c.setAddress (address.level, GROUP, address.channel, address.unit, preset ? 0 : address.block, 0, binding.param);
        // A switch draws its own label.
        c.ownerDrawsLabel = binding.kind == K::SWITCH;
        c.labelFontHeight = 11.0f;
        if (preset)
        {
            c.setSelectorLook();
            c.setValueSilently (1);   // "Edited Arp": the program's own until a preset is chosen
            // The preset shown is not sent again: the instrument would copy it over the edits made
            // since (and preset 1, shown as "Edited Arp", over the program's own arpeggiator).
        }
    }
    // Tempo and fraction are moved off the panel, and applyVisibility also hides them. Mode gets
    // level 0 and channel 0, so valueChanged refuses edits to it.
    if (isZoneContext())
    {
        // A zone follows the multi's tempo, and its mode comes with the preset: neither is edited here.
        control (F::TEMPO)->setTopLeftPosition (-1000, -1000);
        control (F::FRACTION)->setTopLeftPosition (-1000, -1000);
        const auto mode = control (F::MODE)->getAddress();
        control (F::MODE)->setAddress (0, GROUP, 0, mode.unit, mode.block, 0, mode.param);
    }

    keyBar.draggable = true;
    keyBar.setMode (KeyRangeBar::RANGE);
    keyBar.addChangeListener (this);
    addAndMakeVisible (keyBar);

    for (int lane = 0; lane < arp::LANE_COUNT; ++lane)
    {
        auto& l = sequencer.getLane (lane);
        // Each lane captures its own param, so a step edit goes out with the lane it came from.
        l.onStepEdit = [this, param = l.getParam()] (int step, int value) { sendStep (param, step, value); };
    }
    sequencerWindow.addAndMakeVisible (sequencer);
    addAndMakeVisible (sequencerWindow);
    scrollBar.configure (true, 0, 0, 10, SCROLL_HEIGHT, KitScrollBar::SCROLL_BAR);
    scrollBar.addChangeListener (this);
    addAndMakeVisible (scrollBar);

    closeButton.addListener (this);
    addAndMakeVisible (closeButton);

    message.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    message.setColour (juce::Label::textColourId, juce::Colour (0xFFFFB84D));
    // Hidden until a refusal shows it; timerCallback hides it again.
    addChildComponent (message);
    // Sets what is shown from the controls' starting values, before any data has loaded.
    applyVisibility();
}

// A linear search; it returns nullptr for a field with no control. The panel's own callers use it
// on fields that the table always holds.
ParameterControl* ArpPanel::control (int fieldId) const
{
    for (auto* c : controls)
        if (c->getFieldId() == fieldId)
            return c;
    return nullptr;
}

// The preset control is not loaded from data, so it keeps whatever preset was last chosen.
// loadedMode keeps the mode that a refused zone edit falls back to.
void ArpPanel::load (const Bytes& data)
{
    for (auto* c : controls)
        if (c->getFieldId() != F::PRESET)
            c->setValueSilently (arp::readParameter (data, c->getAddress().param));
    loadedMode = control (F::MODE)->getValue();
    stepsHeld = arp::holdsSteps (data);
    keyBar.setRange (control (F::KEY_LOW)->getValue(), control (F::KEY_HIGH)->getValue());

    // Lanes are filled for the steps shown, then showSteps sizes the sequencer and its scroll
    // range to that count.
    const int n = arp::shownSteps (data);
    for (int lane = 0; lane < arp::LANE_COUNT; ++lane)
    {
        juce::Array<int> values;
        for (int step = 0; step < n; ++step)
            values.add (arp::stepValue (data, lane, step));
        sequencer.getLane (lane).setValues (values);
    }
    showSteps (n);
    applyVisibility();
    repaint();
}

// A zone asks for multi block 2 of its unit; a channel asks for program block 6.
void ArpPanel::askForData()
{
    if (isZoneContext())
        state.getStore().requestMultiBlock (2, address.unit);
    else
        state.getStore().requestProgramBlock (address.channel, 6);
}

// The scroll range is how far the sequencer is wider than its window (0 when it fits), moving one
// step width at a time. The current offset is clamped to that range, because a shorter sequencer
// may leave it past the end.
void ArpPanel::showSteps (int n)
{
    sequencer.setSteps (n);
    scrollBar.maximum = juce::jmax (0, sequencer.getWidth() - sequencerWindow.getWidth());
    scrollBar.step = StepLane::STEP_WIDTH;
    scrollBar.setValue (juce::jmin (scrollBar.getValue(), scrollBar.maximum));
    sequencer.setTopLeftPosition (-scrollBar.getValue(), 0);
    scrollBar.repaint();
}

void ArpPanel::sendStep (int param, int step, int value)
{
    state.sendParameterEdit (0, address.parameter (param, step), address.channel, value);
}

// In mode 0, controls that share a place take turns: Amount or Shift Pattern by shift mode, Fixed
// Velocity (velocity 5) or Velocity Pattern (velocity 6), and Duration or Duration Pattern by
// duration mode. Beats and Number Steps also share a place and belong to modes 0 and 1
// respectively.
void ArpPanel::applyVisibility()
{
    const int mode = control (F::MODE)->getValue();
    const int shiftMode = control (F::SHIFT_MODE)->getValue(), velocity = control (F::VELOCITY)->getValue();
    const int durationMode = control (F::DURATION_MODE)->getValue();
    for (auto* c : controls)
    {
        bool shown = shownInMode (c->getFieldId(), mode);
        if (mode == 0)
            switch (c->getFieldId())
            {
                case F::AMOUNT: shown = shiftMode == 0; break;
                case F::SHIFT_PATTERN: shown = shiftMode == 1; break;
                case F::FIXED_VELOCITY: shown = velocity == 5; break;
                case F::VELOCITY_PATTERN: shown = velocity == 6; break;
                case F::DURATION: shown = durationMode == 0; break;
                case F::DURATION_PATTERN: shown = durationMode == 1; break;
                default: break;
            }
        // 19 is the bottom of the tempo range, and at that value the fraction is hidden.
        if (c->getFieldId() == F::FRACTION && control (F::TEMPO)->getValue() <= 19)
            shown = false;   // "System" tempo has no fraction
        if (isZoneContext() && (c->getFieldId() == F::TEMPO || c->getFieldId() == F::FRACTION))
            shown = false;
        // Number Steps, the sequencer and its scroll bar are shown only when the data held steps.
        if (c->getFieldId() == F::NUMBER_STEPS && ! stepsHeld)
            shown = false;
        c->setVisible (shown);
    }
    // The key bar is hidden for mode -1, the only mode below 0 that the table allows.
    keyBar.setVisible (mode >= 0);
    const bool sequencerShown = mode == 1 && stepsHeld;
    sequencerWindow.setVisible (sequencerShown);
    scrollBar.setVisible (sequencerShown);
    repaint();
}

void ArpPanel::valueChanged (ParameterControl& c)
{
    switch (c.getFieldId())
    {
        case F::MODE:
            // The edit is undone at once and a notice is shown for REFUSAL_MS.
            if (isZoneContext())
            {
                c.setValueSilently (loadedMode);   // nothing went out: the control has no address here
                message.setText (REFUSAL, juce::dontSendNotification);
                message.setVisible (true);
                startTimer (REFUSAL_MS);
                return;
            }
            loadedMode = c.getValue();
            applyVisibility();
            break;
        case F::SHIFT_MODE:
        case F::VELOCITY:
        case F::DURATION_MODE:
        case F::TEMPO: applyVisibility(); break;
        // The step lanes are resized at once with neutral new steps, and the request fetches the
        // values the instrument gives them.
        case F::NUMBER_STEPS:
            showSteps (c.getValue());
            askForData();   // the instrument lays its lanes out anew
            break;
        case F::KEY_LOW:
        case F::KEY_HIGH:
            // coupleRange keeps low and high in order, and then the bar is redrawn from both
            // values.
            coupleRange (c, *control (F::KEY_LOW), *control (F::KEY_HIGH));
            keyBar.setRange (control (F::KEY_LOW)->getValue(), control (F::KEY_HIGH)->getValue());
            break;
        default: break;
    }
}

void ArpPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A drag on the key bar is copied into the two key controls.
    if (source == &keyBar)
    {
        control (F::KEY_LOW)->setValue (keyBar.getLow(), false, true);
        control (F::KEY_HIGH)->setValue (keyBar.getHigh(), false, true);
    }
    else if (source == &scrollBar)
        sequencer.setTopLeftPosition (-scrollBar.getValue(), 0);
    else
        EditPanel::changeListenerCallback (source);
}

void ArpPanel::buttonClicked (KitButton*, int)
{
    // CLOSE goes to the editor as a command word, which panelWords picks up.
    pending.push (command::make (command::CLOSE, 0, 0, 0));
    sendChangeMessage();
}

void ArpPanel::timerCallback()
{
    // The notice shows once per refusal, so the timer is not left running.
    stopTimer();
    message.setVisible (false);
}

void ArpPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    keyBar.setTopLeftPosition (90, ROW_B + 4);
    message.setBounds (90, ROW_B + 40, 600, 18);
    closeButton.setBounds (w - 70, h - 46, 60, 36);

    // The sequencer fills the rows the step mode leaves free, above the scroll bar and CLOSE.
    const int windowWidth = w - SEQUENCER_X - 20;
    // The lane height is what stays under the sequencer's top after the bottom margin, the scroll
    // bar and its gap, and the step header are taken off, split over the lanes. setLaneHeight
    // keeps it at 40 or more.
    const int laneHeight = (h - 56 - SCROLL_HEIGHT - 8 - SEQUENCER_Y - StepSequencer::HEADER) / arp::LANE_COUNT;
    sequencer.setLaneHeight (laneHeight);
    sequencerWindow.setBounds (SEQUENCER_X, SEQUENCER_Y, windowWidth, sequencer.getHeight());
    scrollBar.setBounds (SEQUENCER_X, sequencerWindow.getBottom() + 6, windowWidth, SCROLL_HEIGHT);
    // The window's width may have changed, so the scroll range is worked out again.
    showSteps (sequencer.getSteps());
    refreshBackground();
}

void ArpPanel::paintBackground (juce::Graphics& g)
{
    g.fillAll (panelColour);
    g.setColour (juce::Colour (palette::frame));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 6.0f, 1.0f);
}

void ArpPanel::paint (juce::Graphics& g)
{
    EditPanel::paint (g);
    if (! sequencerWindow.isVisible())
        return;
    g.setColour (captionColour);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    // The lane height is read back from the sequencer, because setLaneHeight may have raised it
    // above what resized asked for.
    const int laneHeight = (sequencer.getHeight() - StepSequencer::HEADER) / arp::LANE_COUNT;
    for (int lane = 0; lane < arp::LANE_COUNT; ++lane)
        g.drawText (laneCaptions[lane], 10, SEQUENCER_Y + StepSequencer::HEADER + lane * laneHeight, SEQUENCER_X - 14, laneHeight,
                    juce::Justification::centredRight);
}

//==============================================================================
ArpPresetGrid::ArpPresetGrid (const BankIndex* arpBank)
    : BankGrid (arpBank)
{
    rowHeight = 28;
    // Lists only the presets that exist in the bank.
    loadIds (BankIndex::LIST_EXISTING, 0);
}

ArpPresetFrame::ArpPresetFrame (const BankIndex* bank, int current)
    : grid (bank)
{
    setSize (600, 400);
    grid.setBounds (20, 44, 560, 296);
    // A current of 0 marks no preset.
    grid.selectId (current, false);
    grid.addChangeListener (this);
    addAndMakeVisible (grid);
    closeButton.setBounds (520, 352, 60, 36);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);
}

void ArpPresetFrame::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Only the first SELECTED word with a positive ID is kept, and the others are dropped. Because
    // picked is never reset after that, a second click before the frame is closed does nothing.
    for (const auto word : grid.pending.takeAll())
        if (command::code (word) == command::SELECTED && command::value (word) > 0 && picked == 0)
        {
            picked = command::value (word);
            sendChangeMessage();
        }
}

void ArpPresetFrame::buttonClicked (KitButton*, int)
{
    // A picked value of 0 tells the editor that the chooser was closed without a choice.
    picked = 0;
    sendChangeMessage();
}

void ArpPresetFrame::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
    g.setColour (juce::Colour (palette::frame));
    g.drawRect (getLocalBounds(), 1);
    g.setColour (captionColour);
    g.setFont (juce::Font ("Arial", 16.0f, juce::Font::bold));
    g.drawText ("Arp Presets", 20, 10, 300, 24, juce::Justification::centredLeft);
    // Draws a frame around the CLOSE button.
    panelframes::paintFrame (g, closeButton.getX() - 4, closeButton.getY() - 4, closeButton.getWidth() + 8, closeButton.getHeight() + 8);
}

//==============================================================================
ArpEditor::ArpEditor (InstrumentState& s)
    : EditPanel (s),
      panel (s, s.getArpContext())
{
    // The panel is first shown from the store's edit buffers, and is then refreshed from the
    // instrument's answer.
    panel.addChangeListener (this);
    addAndMakeVisible (panel);
    refresh();
    panel.askForData();
}

ArpEditor::~ArpEditor()
{
    panel.removeChangeListener (this);
}

void ArpEditor::fitToOwner (int width, int height)
{
    setBounds (0, 0, width, height);
}

void ArpEditor::resized()
{
    panel.setBounds (10, 50, getWidth() - 20, getHeight() - 60);
    // An open chooser stays centred when the editor changes size.
    if (presets != nullptr)
        presets->setCentrePosition (getLocalBounds().getCentre());
}

Bytes ArpEditor::storedData() const
{
    // A zone's data comes from the multi edit buffer. A channel's data is its program edit's extra
    // block, or empty Bytes when the channel has no program edit.
    auto& store = state.getStore();
    const auto& address = panel.getAddress();
    if (panel.isZoneContext())
        return store.multiEdit.getZoneArpData (address.unit);
    auto* edit = store.programEdit (address.channel);
    return edit != nullptr ? edit->getExtraBlock() : Bytes();
}

void ArpEditor::refresh()
{
    panel.load (storedData());
}

juce::String ArpEditor::title() const
{
    const auto& address = panel.getAddress();
    if (panel.isZoneContext())
        return "Arpeggiator - Zone " + juce::String (address.unit + 1);
    auto* edit = state.getStore().programEdit (address.channel);
    return "Arpeggiator - Ch. " + juce::String (address.channel + 1) + (edit != nullptr ? "   " + juce::String (edit->getName()) : juce::String());
}

void ArpEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::page));
    g.setColour (captionColour);
    g.setFont (juce::Font ("Arial", 18.0f, juce::Font::bold));
    g.drawText (title(), 20, 12, getWidth() - 40, 26, juce::Justification::centredLeft);
}

void ArpEditor::showPresetChooser()
{
    // 1 stands for the program's own edited arpeggiator, not for preset 1: nothing is marked then.
    const int current = panel.control (F::PRESET)->getValue();
    // The chooser lists the store's arpeggiator bank.
    presets = std::make_unique<ArpPresetFrame> (state.getStore().bankOf (typeArp), current == 1 ? 0 : current);
    presets->addChangeListener (this);
    addAndMakeVisible (*presets);
    presets->setCentrePosition (getLocalBounds().getCentre());
}

// Gives false when no chooser is open. The frame is deleted after the current event, because this
// is called from within the frame's own change message.
bool ArpEditor::closePresetChooser()
{
    if (presets == nullptr)
        return false;
    presets->removeChangeListener (this);
    deleteAfterThisEvent (presets);
    return true;
}

void ArpEditor::choosePreset (int id)
{
    // The preset control's setValue with these flags is what puts the choice on its way, unlike
    // the silent setting done in the constructor.
    panel.control (F::PRESET)->setValue (id, false, true);
    panel.askForData();   // the reply brings the preset's settings
}

// Only CLOSE and forwarded words make the editor notify its own listeners, and only once per
// batch; opening the chooser alone does not.
void ArpEditor::panelWords()
{
    bool told = false;
    for (const auto word : panel.pending.takeAll())
    {
        // The preset field's request opens the preset list here; CLOSE and the other requests go up.
        if (command::code (word) == command::OPEN_SELECTOR && panel.getCurrentControl() == panel.control (F::PRESET))
            showPresetChooser();
        else if (command::code (word) == command::CLOSE)
            told = closing = true;
        else
        {
            if (command::code (word) == command::OPEN_SELECTOR)
                currentControl = panel.getCurrentControl();
            pending.push (word);
            told = true;
        }
    }
    if (told)
        sendChangeMessage();
}

void ArpEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &panel)
        panelWords();
    else if (presets != nullptr && source == presets.get())
    {
        // The choice is read before the frame is released; 0 means the chooser was closed without
        // one.
        const int picked = presets->getPicked();
        closePresetChooser();
        if (picked > 0)
            choosePreset (picked);
    }
}

//==============================================================================
fieldbindings::Table fieldbindings::arpeggiator()
{
    // Gives other code the same bindings that the panel builds its controls from.
    return { std::begin (arpBindings), std::end (arpBindings) };
}
