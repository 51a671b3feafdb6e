#pragma once

#include "comms/InstrumentState.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Plays notes from the computer's letter keys: z s x d c v g b h n j m for one
    octave, o/p octave down/up (the keyboard drawer's octave), u/i velocity down/up,
    @ all notes off. */
class KeyPlayer : public juce::Component, private juce::Timer
{
public:
    using KeyTest = std::function<bool (juce::juce_wchar)>;
    /** How long a key must stay up before its note ends: the desktop's auto-repeat lifts a held key
        for an instant before each repeated press, and a held key must sound one note. */
    static constexpr int RELEASE_GRACE_MS = 60;

    explicit KeyPlayer (InstrumentState& state);

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    /** Handles one character as a key press; true when it was one of the player's keys. */
    bool pressCharacter (juce::juce_wchar c);
    /** Releases the notes whose letter key is no longer down. */
    void releaseKeysThatAreUp (const KeyTest& isDown);
    /** Where a key is asked whether it is down (the desktop's keyboard; a test's own). */
    void setKeyTest (KeyTest test) { isKeyDown = std::move (test); }
    void timerCallback() override;

    const juce::String& getStatus() const { return status; }
    /** The lowest note of the letter keys: the octave the drawer shows, shared with it. */
    int getBaseNote() const { return midi.getOctave() * 12; }
    int getVelocity() const { return velocity; }
    bool isSounding (int note) const { return juce::isPositiveAndBelow (note, 128) && sounding[note]; }

    void paint (juce::Graphics& g) override;

private:
    static int offsetOf (juce::juce_wchar c);

    InstrumentState& midi;
    KeyTest isKeyDown = [] (juce::juce_wchar c) { return juce::KeyPress::isKeyCurrentlyDown (c); };
    int velocity = 100;
    bool sounding[128] {};
    int noteOfKey[12] {};
    juce::String status;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPlayer)
};
