/*
 * Checks how the main component routes typed keys while a browser is shown. Digits, backspace and
 * return go to the keypad of the browser that is visible. Other letters play notes through the key
 * player and move the keyboard drawer. SetUp puts the editor in mode 1 and waits up to 5000 ms
 * until the MIDI side stops holding off, so recall traffic is finished before any key is typed.
 */
#include "support/EditorRig.h"
#include "widgets/PageCodes.h"

/** Keys typed on the main component while a browser is shown. */
class BrowserKeysTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        main->setMode (1);
        ASSERT_TRUE (pumpUntil ([this] { return ! midi().isHoldingOff(); }, 5000));
    }

    // Every key typed through this helper must be consumed by the main component.
    void type (const juce::KeyPress& key) { EXPECT_TRUE (main->keyPressed (key)); }
};

TEST_F (BrowserKeysTest, DigitsAndReturnChooseAProgramOnTheKeypad)
{
    type (juce::KeyPress ('4', {}, '4'));
    type (juce::KeyPress ('5', {}, '5'));
    EXPECT_EQ (main->getProgramBrowser()->getTypedNumber(), "45");
    // Return sends the typed number as channel 0's program, and the instrument receives it.
    type (juce::KeyPress (juce::KeyPress::returnKey));
    settle();
    EXPECT_EQ (midi().getChannelProgram (0), 45);
    EXPECT_EQ (instrument->getChannelProgram (0), 45);
}

TEST_F (BrowserKeysTest, DigitsTypedUnderADialogNeverReachTheHiddenBrowser)
{
    main->appBarCommand (AppBar::MIDI);
    main->getMidiSetup()->report (MidiSetupPanel::RECEIVE, 0);   // the receive dialog, as its button opens it
    ASSERT_NE (main->getTransferDialog(), nullptr);
    // With the transfer dialog open, digits and return are swallowed: the keypad stays empty and
    // channel 0 keeps program 1.
    type (juce::KeyPress ('5', {}, '5'));
    type (juce::KeyPress (juce::KeyPress::returnKey));
    settle();
    EXPECT_EQ (main->getProgramBrowser()->getTypedNumber(), "");
    EXPECT_EQ (midi().getChannelProgram (0), 1);
}

TEST_F (BrowserKeysTest, BackspaceClearsAndLettersStillPlay)
{
    type (juce::KeyPress ('7', {}, '7'));
    type (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (main->getProgramBrowser()->getTypedNumber(), "");
    type (juce::KeyPress ('z', {}, 'z'));   // a key of the key player, not of the keypad
    settle();
    EXPECT_EQ (main->getProgramBrowser()->getTypedNumber(), "");
    bool noteOn = false;
    for (const auto& m : instrument->getReceived())
        noteOn = noteOn || (m.size() == 3 && (m[0] & 0xF0) == 0x90);
    EXPECT_TRUE (noteOn);
}

TEST_F (BrowserKeysTest, TheMultiBrowsersKeypadTakesDigitsInMultiMode)
{
    main->setMode (2);
    type (juce::KeyPress ('3', {}, '3'));
    EXPECT_EQ (main->getMultiBrowser()->getTypedNumber(), "3");
    // A digit typed with the command modifier is not taken.
    EXPECT_FALSE (main->keyPressed (juce::KeyPress ('3', juce::ModifierKeys::commandModifier, '3')));
}

TEST_F (BrowserKeysTest, LetterKeysLightTheDrawersKeysAndMoveTheMeter)
{
    main->showPage (page::MIXER, true);
    main->showPage (page::KEYBOARD, true);
    // Both pages are shown first, so the drawer's key and the first mixer strip's meter can react
    // to the note.
    type (juce::KeyPress ('z', {}, 'z'));   // C of the drawer's octave: its first key
    EXPECT_TRUE (main->getKeyboard().getKey (0).isDrawnDown());
    EXPECT_EQ (main->getMixer()->strip (0).meterDisplay.getLevel(), 100);

    // The letter keys move the drawer's octave, and the drawer's keys follow.
    type (juce::KeyPress ('p', {}, 'p'));
    EXPECT_EQ (midi().getOctave(), 4);
    EXPECT_EQ (main->getKeyboard().getKey (0).getNote(), 48);
    EXPECT_EQ (main->getFooter().getPlayer().getBaseNote(), 48);
}
