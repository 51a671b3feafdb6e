/*
 * Turns letter-key presses into MIDI notes on the current channel and handles octave, velocity and
 * all-notes-off keys, keeping a one-line status of the last action for paint to show.
 * pressCharacter does the work for keyPressed. keyStateChanged only restarts a one-shot timer, and
 * its callback releases each held note whose letter is no longer down. sounding marks which of the
 * 128 notes were started, so a repeated press adds no second note-on. noteOfKey remembers the note
 * each letter started, so its release ends that note even after the octave has moved.
 */
#include "perform/KeyPlayer.h"
#include "model/ValueFormat.h"
#include "widgets/Palette.h"

KeyPlayer::KeyPlayer (InstrumentState& state)
    : midi (state)
{}

int KeyPlayer::offsetOf (juce::juce_wchar c)
{
    // A letter's index in this string is its semitone above the base note, from z at 0 to m at 11.
    // Any other character gives -1. Lower-casing first lets shifted letters play too.
    static const juce::String keys ("zsxdcvgbhnjm");
    return keys.indexOfChar (juce::CharacterFunctions::toLowerCase (c));
}

bool KeyPlayer::keyPressed (const juce::KeyPress& key)
{
    return pressCharacter (key.getTextCharacter());
}

bool KeyPlayer::pressCharacter (juce::juce_wchar c)
{
    const int offset = offsetOf (c);
    if (offset >= 0)
    {
        const int note = getBaseNote() + offset;
        // A key that is already sounding (auto-repeat) or a note above 127 is still taken as the
        // player's key, but sends nothing.
        if (note > 127 || sounding[note])
            return true;
        sounding[note] = true;
        noteOfKey[offset] = note;
        // The state keeps channels from 0, while MIDI channel numbers start at 1.
        midi.sendNoteOn (midi.getCurrentChannel() + 1, note, velocity);
        status = "Play Chn: " + juce::String (midi.getCurrentChannel() + 1) + " Key: " + juce::String (valueformat::noteName (note))
                 + " Vel: " + juce::String (velocity);
    }
    else if (c == 'o' || c == 'p')
    {
        midi.setOctave (midi.getOctave() + (c == 'o' ? -1 : 1));
        status = "Octave " + juce::String (valueformat::octaveOf (getBaseNote()));
    }
    else if (c == 'u' || c == 'i')
    {
        // Velocity moves in steps of 5. From 100, twenty presses of u reach 0. Presses of i stop
        // at 125, because 120 is the last value below 122.
        if (c == 'u' && velocity >= 5)
            velocity -= 5;
        else if (c == 'i' && velocity < 122)
            velocity += 5;
        status = "Note Velocity: " + juce::String (velocity);
    }
    else if (c == '@')
    {
        // Every note of the current channel gets a note-off, not only the ones this player
        // started.
        for (int note = 0; note < 128; ++note)
        {
            midi.sendNoteOff (midi.getCurrentChannel() + 1, note);
            sounding[note] = false;
        }
        status = "All Notes OFF";
    }
    else
        return false;

    repaint();
    return true;
}

void KeyPlayer::releaseKeysThatAreUp (const KeyTest& isDown)
{
    static const juce::String keys ("zsxdcvgbhnjm");
    for (int offset = 0; offset < 12; ++offset)
    {
        const int note = noteOfKey[offset];
        if (sounding[note] && ! isDown (keys[offset]))
        {
            sounding[note] = false;
            midi.sendNoteOff (midi.getCurrentChannel() + 1, note);
        }
    }
}

bool KeyPlayer::keyStateChanged (bool)
{
    // The release is looked at again after the grace: by then an auto-repeated key is down again.
    startTimer (RELEASE_GRACE_MS);
    return false;
}

void KeyPlayer::timerCallback()
{
    // Stopping first makes the timer one-shot, so each key-state change leads to a single release
    // check.
    stopTimer();
    releaseKeysThatAreUp (isKeyDown);
}

void KeyPlayer::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (palette::litText));
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    // Before any key has been used, the status is empty and a hint is drawn in its place.
    g.drawText (status.isEmpty() ? juce::String ("Keys: z s x d c ... m, o/p octave") : status, getLocalBounds(), juce::Justification::centred, true);
}
