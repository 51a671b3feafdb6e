/*
 * Draws and plays the keyboard drawer. Each PianoKey sends note-on and note-off for its own
 * semitone above the shared octave base, with a velocity that depends on how far down the key it
 * is pressed. A key repaints a moment later, and only if its drawn up or down state has changed.
 * KeyboardDrawer lays out fourteen white and ten black keys, two wheels and four buttons. It
 * routes button clicks to channel, octave and touch-mode changes, and lets its top band be dragged
 * up and down, sending a change message when the drag ends. Octave, channel, touch mode and the
 * held-mouse flag live in the shared InstrumentState, and each event reads them from there.
 */
#include "perform/KeyboardDrawer.h"
#include "model/ValueFormat.h"
#include "widgets/Pictures.h"
#include "widgets/ValueMenu.h"
#include "widgets/Palette.h"

PianoKey::PianoKey (InstrumentState& state, int k, int offset)
    : midi (state),
      kind (k),
      noteOffset (offset)
{
    // White keys are 60 by 390, black keys 39 by 237, and pads 100 by 100.
    setSize (k == WHITE ? 60 : k == BLACK ? 39 : 100, k == WHITE ? 390 : k == BLACK ? 237 : 100);
}

int PianoKey::velocityAt (int k, int y)
{
    // White keys start counting 114 pixels down. Values past 127 fold back down, and the result is
    // clamped to 5..127. Example: white at y 300 gives 186, which folds to 254 - 186 = 68. White
    // at y 370 gives 256, which folds to -2 and is clamped to 5. Black at y 200 gives 54.
    int v = k == WHITE ? juce::jmax (0, y - 114) : k == BLACK ? y : 100;
    if (v > 127)
        v = 254 - v;
    return juce::jlimit (5, 127, v);
}

void PianoKey::startNote (int y)
{
    // A key that is already sounding never restarts. A press in the lowest strip, below y 370,
    // plays nothing.
    if (sounding || y > 370)
        return;
    velocity = velocityAt (kind, y);
    midi.sendNoteOn (midi.getCurrentChannel() + 1, getNote(), velocity);
    sounding = true;
    // The repaint is deferred, so a quick on and off can cost no repaint at all.
    startTimer (REPAINT_MS);
}

void PianoKey::stopNote()
{
    if (! sounding)
        return;
    midi.sendNoteOff (midi.getCurrentChannel() + 1, getNote());
    sounding = false;
    startTimer (REPAINT_MS);
}

void PianoKey::showPlayed (bool on)
{
    played = on;
    startTimer (REPAINT_MS);
}

void PianoKey::timerCallback()
{
    stopTimer();
    // drawnDown is what the last paint showed. The timer repaints only when the state now differs
    // from it.
    if (drawnDown != isDrawnDown())
        repaint();
}

void PianoKey::mouseDown (const juce::MouseEvent& e)
{
    startNote (e.y);
    // The held flag in the shared state is what lets mouseEnter and mouseExit start and stop notes
    // outside touch mode.
    if (! midi.isTouchMode())
        midi.setKeyHeld (true);
}

void PianoKey::mouseUp (const juce::MouseEvent&)
{
    if (! midi.isTouchMode())
        midi.setKeyHeld (false);
    stopNote();
}

void PianoKey::mouseEnter (const juce::MouseEvent& e)
{
    // The press height is taken in this key's own coordinates, because the event may come from
    // another component.
    if (midi.isTouchMode() || midi.isKeyHeld())
        startNote (e.getEventRelativeTo (this).y);
}

void PianoKey::mouseExit (const juce::MouseEvent&)
{
    if (midi.isTouchMode() || midi.isKeyHeld())
        stopNote();
}

void PianoKey::paint (juce::Graphics& g)
{
    using pictures::Id;
    // This records what is being drawn, so that timerCallback can tell whether a repaint is
    // needed.
    drawnDown = isDrawnDown();
    if (kind == PAD)
    {
        pictures::drawAt (g, Id::keyPad, 0, 0);
        if (isDrawnDown())
        {
            g.setColour (juce::Colour (0x5599FFFF));
            g.fillRoundedRectangle (5.0f, 5.0f, 90.0f, 90.0f, 5.0f);
        }
        return;
    }
    const bool white = kind == WHITE;
    pictures::drawAt (g, white ? (isDrawnDown() ? Id::whiteKeyDown : Id::whiteKeyUp) : (isDrawnDown() ? Id::blackKeyDown : Id::blackKeyUp), 0, 0);
    if (getLabel().isNotEmpty())
    {
        g.setColour (juce::Colour (0xFF606060));
        g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
        g.drawText (getLabel(), 0, getHeight() - 30, getWidth(), 20, juce::Justification::centred);
    }
}

juce::String PianoKey::getLabel() const
{
    // Only a white key whose note is a multiple of 12 gets a label. At octave 5, offset 0 is note
    // 60, and noteName gives "C4".
    return kind == WHITE && getNote() % 12 == 0 ? juce::String (valueformat::noteName (getNote())) : juce::String();
}

//==============================================================================
KeyboardDrawer::KeyboardDrawer (InstrumentState& state)
    : midi (state),
      channelButton ("Channel  1", 1, false, 13.0f, 26),
      touchButton ("Touch Mode OFF", 2, false, 13.0f, 26),
      octaveDown ("<", 3, false, 15.0f, 26),
      octaveUp (">", 4, false, 15.0f, 26)
{
    // White keys stand 60 pixels apart, the width of a white key. The two note tables give the
    // semitone offsets 0..23 of two octaves.
    const int whiteX[14] = { 130, 190, 250, 310, 370, 430, 490, 550, 610, 670, 730, 790, 850, 910 };
    const int whiteNotes[14] = { 0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23 };
    const int blackX[10] = { 162, 239, 343, 411, 477, 582, 659, 763, 831, 897 };
    const int blackNotes[10] = { 1, 3, 6, 8, 10, 13, 15, 18, 20, 22 };

    for (int i = 0; i < 14; ++i)
    {
        auto* key = keys.add (new PianoKey (midi, PianoKey::WHITE, whiteNotes[i]));
        key->setTopLeftPosition (whiteX[i], 60);
        addAndMakeVisible (key);
    }
    // Black keys are added after the white ones, so they sit in front of them and take the clicks
    // where the two overlap.
    for (int i = 0; i < 10; ++i)
    {
        auto* key = keys.add (new PianoKey (midi, PianoKey::BLACK, blackNotes[i]));
        key->setTopLeftPosition (blackX[i], 60);
        addAndMakeVisible (key);
    }

    pitchWheel.setTopLeftPosition (30, 80);
    modWheel.setTopLeftPosition (75, 80);
    for (auto* wheel : { &pitchWheel, &modWheel })
        addAndMakeVisible (*wheel);

    channelButton.setBounds (20, 12, 130, 30);
    touchButton.setBounds (160, 12, 150, 30);
    octaveDown.setBounds (OCTAVE_X, 12, 40, 30);
    octaveUp.setBounds (OCTAVE_X + OCTAVE_WIDTH - 40, 12, 40, 30);
    for (auto* b : { &channelButton, &touchButton, &octaveDown, &octaveUp })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    setSize (992, 460);
}

PianoKey& KeyboardDrawer::getKey (int offset)
{
    // The match is on the offset above the current octave's base. An offset no key has, for
    // example 24, returns the first key added, the low C.
    for (auto* key : keys)
        if (key->getNote() - midi.getOctave() * 12 == offset)
            return *key;
    return *keys.getFirst();
}

void KeyboardDrawer::setChannelLabel (int channel1)
{
    channelButton.setText ("Channel  " + juce::String (channel1));
}

void KeyboardDrawer::chooseChannel (int channel1)
{
    // channel1 counts from 1. The label is set from the state read back after the change, not from
    // the argument.
    midi.setCurrentChannel (channel1 - 1);
    midi.sendSysEx (protocol::selectChannel (midi.getCurrentChannel()));
    setChannelLabel (midi.getCurrentChannel() + 1);
}

void KeyboardDrawer::setOctave (int octave)
{
    // Notes are stopped before the octave moves. getNote depends on the octave, so stopping them
    // afterwards would send note-offs for the wrong numbers.
    allNotesOff();
    midi.setOctave (octave);
    // Each key's label and note depend on the octave, so every key is repainted.
    for (auto* key : keys)
        key->repaint();
    repaint();
}

juce::String KeyboardDrawer::getOctaveText() const
{
    // The number shown is the octave of the lowest C. Octave 5 gives base note 60, which is shown
    // as "Octave 4".
    return "Octave " + juce::String (valueformat::octaveOf (midi.getOctave() * 12));
}

void KeyboardDrawer::setTouchMode (bool on)
{
    midi.setTouchMode (on);
    touchButton.setText (on ? "Touch Mode ON" : "Touch Mode OFF");
    touchButton.setLit (on);
}

void KeyboardDrawer::allNotesOff()
{
    // Stopping each key first clears its sounding flag. Then every note of the current channel is
    // sent a note-off.
    for (auto* key : keys)
        key->stopNote();
    for (int note = 0; note < 128; ++note)
        midi.sendNoteOff (midi.getCurrentChannel() + 1, note);
}

void KeyboardDrawer::showNote (int note, bool on)
{
    // Notes outside the drawer's two octaves match no key and light nothing.
    for (auto* key : keys)
        if (key->getNote() == note)
            key->showPlayed (on);
}

void KeyboardDrawer::buttonClicked (KitButton* button, int)
{
    if (button == &touchButton)
        setTouchMode (! midi.isTouchMode());
    else if (button == &octaveDown)
        setOctave (midi.getOctave() - 1);
    else if (button == &octaveUp)
        setOctave (midi.getOctave() + 1);
    else if (button == &channelButton)
    {
        auto menu = valuemenu::createValueMenu();
        // Item ids are the 1-based channel numbers, and the current channel's item is ticked.
        for (int channel = 1; channel <= 16; ++channel)
            menu->addItem (channel, "Channel " + juce::String (channel), true, channel == midi.getCurrentChannel() + 1);
        // The menu answers later. The SafePointer skips the change if the drawer has been deleted
        // by then. A result of 0 means the menu was dismissed.
        juce::Component::SafePointer<KeyboardDrawer> self (this);
        menu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&channelButton),
                             [self] (int chosen)
                             {
                                 if (self != nullptr && chosen > 0)
                                     self->chooseChannel (chosen);
                             });
    }
}

void KeyboardDrawer::mouseDown (const juce::MouseEvent& e)
{
    // A drag starts only from the top 45 pixels, and not over the octave selector between x 800
    // and 970.
    const bool onOctaveSelector = e.x > OCTAVE_X && e.x < OCTAVE_X + OCTAVE_WIDTH;
    if (e.y <= 45 && ! onOctaveSelector)
    {
        dragging = true;
        pressY = e.y;
    }
}

void KeyboardDrawer::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        setTopLeftPosition (getX(), getY() + e.y - pressY);
}

void KeyboardDrawer::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragging = false;
    // The drawer only reports that the drag ended. Its listener decides where the drawer goes.
    sendChangeMessage();
}

void KeyboardDrawer::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2A2D31), 0, 0, juce::Colour (0xFF0E0F10), 0, 56, false));
    g.fillRect (0, 0, getWidth(), 56);
    g.setColour (juce::Colour (palette::well));
    g.fillRect (0, 56, getWidth(), getHeight() - 56);
    g.setColour (juce::Colour (0xFF5A5F66));
    g.fillRoundedRectangle ((float) getWidth() / 2 - 30, 4.0f, 60.0f, 4.0f, 2.0f);   // the handle

    g.setColour (juce::Colour (palette::valueText));
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    g.drawText (getOctaveText(), OCTAVE_X + 40, 12, OCTAVE_WIDTH - 80, 30, juce::Justification::centred);
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    g.drawText ("PITCH", 22, 214, 50, 14, juce::Justification::centred);
    g.drawText ("MOD", 67, 214, 50, 14, juce::Justification::centred);
}
