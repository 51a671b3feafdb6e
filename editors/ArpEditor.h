#pragma once

#include "editors/EditPanel.h"
#include "model/ArpData.h"
#include "widgets/DeleteSoon.h"
#include "widgets/DragRate.h"
#include "widgets/Displays.h"
#include "widgets/Grids.h"
#include "widgets/Palette.h"

/** Where the arpeggiator of a context is addressed: a channel's program
    (level 1, block 6, on that channel) or a multi zone (level 5, block 5, the
    zone as the second number, on channel 1). */
struct ArpAddress
{
    int level, channel, unit, block;

    static ArpAddress of (const InstrumentState::ArpContext& context);
    protocol::ParamAddress parameter (int param, int step = 0) const { return { level, unit, block, step, param }; }
};

/** One lane of the step sequencer: a bar per step, 54 pixels wide. Dragging
    in the lane sets the step under the pointer to the value at its height; the
    note lane instead moves the pressed step by a semitone every few pixels, as
    a knob turns. With Shift a drag moves the pressed step finely; the wheel
    moves it by one. Each change is reported at once, so it can go to the
    instrument. */
class StepLane : public juce::Component
{
public:
    static constexpr int STEP_WIDTH = 54;
    /** How far a drag in the note lane goes for one semitone. */
    static constexpr float PIXELS_PER_SEMITONE = 5.0f;

    StepLane (int lane, juce::Colour colour);

    void setValues (const juce::Array<int>& newValues);
    int getValue (int step) const { return values[step]; }
    int getStepCount() const { return values.size(); }
    int getParam() const { return info.param; }
    /** The value a pointer at this height stands for. */
    int valueAtY (int y) const;
    /** Where a step's value is drawn and taken from. */
    juce::Rectangle<int> barArea (int step) const;

    /** Told of every step the player changes: step index and new value. */
    std::function<void (int step, int value)> onStepEdit;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    juce::String valueText (int value) const;
    /** The step under x; -1 when there is none. */
    int stepAt (int x) const;
    /** Whether a drag sets the step under the pointer to the value at its height. */
    bool followsPointer (const juce::MouseEvent& e) const;
    float pixelsPerStep() const;
    void editAt (juce::Point<int> position);
    void setStep (int step, int value);

    const arp::LaneInfo& info;
    const int lane;
    const juce::Colour colour;
    juce::Array<int> values;
    dragrate::Drag drag;
    int dragStep = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepLane)
};

class NoteLane : public StepLane
{
public:
    NoteLane()
        : StepLane (arp::NOTES, juce::Colour (palette::accent))
    {}
};
class VelocityLane : public StepLane
{
public:
    VelocityLane()
        : StepLane (arp::VELOCITIES, juce::Colour (palette::amber))
    {}
};
class DurationLane : public StepLane
{
public:
    DurationLane()
        : StepLane (arp::DURATIONS, juce::Colour (0xFF7FC67F))
    {}
};
class BeatLane : public StepLane
{
public:
    BeatLane()
        : StepLane (arp::BEATS_LANE, juce::Colour (0xFFE07A5F))
    {}
};

/** The step sequencer: the step numbers over the four lanes, 54 pixels a step. */
class StepSequencer : public juce::Component
{
public:
    static constexpr int HEADER = 18;

    StepSequencer();

    /** Shows n steps, keeping the values of the steps it had. */
    void setSteps (int n);
    int getSteps() const { return steps; }
    void setLaneHeight (int height);
    StepLane& getLane (int lane) { return *lanes[(size_t) lane]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    NoteLane notes;
    VelocityLane velocities;
    DurationLane durations;
    BeatLane beats;
    std::array<StepLane*, arp::LANE_COUNT> lanes { &notes, &velocities, &durations, &beats };
    int steps = 0;
    int laneHeight = 100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencer)
};

/** The arpeggiator's parameters, the key range bar and the step sequencer.
    Controls are shown by mode (off, classic arpeggiator, step sequencer); in a
    multi zone the mode belongs to the preset and cannot be changed here. */
class ArpPanel : public EditPanel, private juce::Timer, private KitButtonListener
{
public:
    // clang-format off
    enum Field { BEATS = 1, DURATION, DURATION_MODE, DURATION_PATTERN, KEY_HIGH, KEY_LOW, LATCH, LIMIT_OPTION, MODE,
                 NUMBER_STEPS, PLAY_ORDER, AMOUNT, SHIFT_LIMIT, SHIFT_MODE, SHIFT_PATTERN, STATE, TEMPO, FRACTION,
                 VELOCITY, FIXED_VELOCITY, VELOCITY_PATTERN, PRESET, SYNC_TYPE };
    // clang-format on
    static constexpr int CLOSE_ID = buttonid::CLOSE;
    static constexpr int REFUSAL_MS = 2000;
    static constexpr const char* REFUSAL = "The Arp Mode cannot be changed here. Select Arp Presets instead.";

    ArpPanel (InstrumentState& state, InstrumentState::ArpContext arpContext);

    /** Every control silently from an arpeggiator block, the visibility, the sequencer. */
    void load (const Bytes& data);
    /** Asks the instrument for the context's arpeggiator block; its reply reloads the panel. */
    void askForData();

    ParameterControl* control (int fieldId) const;
    bool isZoneContext() const { return context.kind == InstrumentState::ARP_ZONE; }
    const ArpAddress& getAddress() const { return address; }
    StepSequencer& getSequencer() { return sequencer; }
    KeyRangeBar& getKeyBar() { return keyBar; }
    KitScrollBar& getScrollBar() { return scrollBar; }
    /** The refusal shown after a mode change in a zone; empty when none is shown. */
    juce::String getMessage() const { return message.isVisible() ? message.getText() : juce::String(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void valueChanged (ParameterControl& control) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (KitButton* button, int id) override;
    void timerCallback() override;
    void paintBackground (juce::Graphics& g) override;
    void applyVisibility();
    void showSteps (int n);
    void sendStep (int param, int step, int value);

    const InstrumentState::ArpContext context;
    const ArpAddress address;
    KeyRangeBar keyBar { 505 };
    juce::Component sequencerWindow;
    StepSequencer sequencer;
    KitScrollBar scrollBar;
    KitButton closeButton { "CLOSE", CLOSE_ID, false, 12.0f, 32 };
    juce::Label message;
    int loadedMode = 0;
    /** Whether the data shown holds a step sequence; without one, steps are neither shown nor sent. */
    bool stepsHeld = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpPanel)
};

/** The list of arpeggiator presets (type 168) to choose one from. */
class ArpPresetGrid : public BankGrid
{
public:
    explicit ArpPresetGrid (const BankIndex* arpBank);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpPresetGrid)
};

/** The 600 x 400 frame the preset list is chosen in, with its title and CLOSE. */
class ArpPresetFrame : public juce::Component, public juce::ChangeBroadcaster, private juce::ChangeListener, private KitButtonListener
{
public:
    ArpPresetFrame (const BankIndex* bank, int current);

    /** The preset picked, or 0 when the frame was closed without one. */
    int getPicked() const { return picked; }
    ArpPresetGrid& getGrid() { return grid; }

    void paint (juce::Graphics& g) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (KitButton* button, int id) override;

    ArpPresetGrid grid;
    KitButton closeButton { "CLOSE", buttonid::CLOSE, false, 12.0f, 32 };
    int picked = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpPresetFrame)
};

/** The arpeggiator popup of the editor pages: the parameter panel for the
    context the opener recorded in the controller state, and the preset list
    over it while a preset is chosen. The panel's selector requests go up as
    command words; its CLOSE is told with a change message. */
class ArpEditor : public EditPanel
{
public:
    explicit ArpEditor (InstrumentState& state);
    ~ArpEditor() override;

    void fitToOwner (int width, int height);
    /** The panel from the arpeggiator block the object store now holds for the context. */
    void refresh();

    ArpPanel& getPanel() { return panel; }
    ArpPresetFrame* getPresetChooser() const { return presets.get(); }
    void showPresetChooser();
    /** Takes the preset list away without a choice; false when it was not up. */
    bool closePresetChooser();
    /** The preset is the context's arpeggiator now: it is sent and the data asked for again. */
    void choosePreset (int id);
    /** Its CLOSE was clicked: the owner takes it away. */
    bool isClosing() const { return closing; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void panelWords();
    Bytes storedData() const;
    juce::String title() const;

    ArpPanel panel;
    std::unique_ptr<ArpPresetFrame> presets;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpEditor)
};
