#pragma once

#include "comms/InstrumentState.h"
#include "widgets/Buttons.h"
#include "widgets/Displays.h"

/** One key of the drawer: white (0), black (1) or a square pad (2). */
class PianoKey : public juce::Component, public juce::ChangeBroadcaster, private juce::Timer
{
public:
    enum Kind
    {
        WHITE = 0,
        BLACK = 1,
        PAD = 2
    };
    static constexpr int REPAINT_MS = 40;

    PianoKey (InstrumentState& state, int kind, int noteOffset);

    /** The velocity a press at height y plays: white y - 114, black y, folded above 127, clamped to 5..127. */
    static int velocityAt (int kind, int y);

    int getNote() const { return midi.getOctave() * 12 + noteOffset; }
    /** The name a white key shows under it: each C's note name, nothing on the others. */
    juce::String getLabel() const;
    void startNote (int y);
    void stopNote();
    /** Drawn down while a note of this key plays from the letter keys too. */
    void showPlayed (bool on);
    bool isDrawnDown() const { return sounding || played; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    void timerCallback() override;

    InstrumentState& midi;
    int kind, noteOffset;
    bool sounding = false;
    bool played = false;
    bool drawnDown = false;
    int velocity = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};

/** The keyboard drawer: two octaves of keys, pitch and modulation wheels,
    channel menu, octave selector and touch mode. Its top band is the drawer's
    handle: releasing a drag there sends a change message. */
class KeyboardDrawer : public juce::Component, private KitButtonListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int OCTAVE_X = 800, OCTAVE_WIDTH = 170;

    explicit KeyboardDrawer (InstrumentState& state);

    void setChannelLabel (int channel1);
    void setOctave (int octave);
    /** The octave selector's text: the octave number of its lowest C, as every page names notes. */
    juce::String getOctaveText() const;
    void setTouchMode (bool on);
    void chooseChannel (int channel1);
    void allNotesOff();
    /** Lights (or releases) the key of a note played from the computer, when it is on the drawer. */
    void showNote (int note, bool on);

    PitchModWheel& getPitchWheel() { return pitchWheel; }
    PitchModWheel& getModWheel() { return modWheel; }
    PianoKey& getKey (int offset);
    KitButton& getTouchButton() { return touchButton; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void buttonClicked (KitButton* button, int id) override;

    InstrumentState& midi;
    juce::OwnedArray<PianoKey> keys;
    PitchModWheel pitchWheel { PitchModWheel::CENTRE, true }, modWheel { 0.0f, false };
    KitButton channelButton, touchButton, octaveDown, octaveUp;
    bool dragging = false;
    int pressY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardDrawer)
};
