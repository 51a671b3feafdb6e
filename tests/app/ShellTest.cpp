/*
 * Drives the whole editor over the virtual instrument. The tests cover the start-up panel and
 * scan, restoring the last session's mode and program, app bar buttons and their lit state, the
 * MIDI setup panel, dragging the keyboard drawer open and closed, playing keys and letter keys,
 * the controls page, and how the status line is shown. Tests that restart the editor rewrite the
 * saved settings between two starts of the processor. The KeyPlayer and PianoKey tests use the
 * component on its own, without the main window.
 */
#include "support/Mouse.h"
#include "support/VirtualRig.h"
#include "app/MainComponent.h"
#include "widgets/PageCodes.h"
#include "model/ProgramRecord.h"

class ShellTest : public VirtualRigTest
{
protected:
    // startUp true marks the about panel as not yet shown, so the start-up panel and its scan run.
    void makeMain (bool startUp)
    {
        midi().setAboutShown (! startUp);
        main = std::make_unique<MainComponent> (processor.get());
    }

    void TearDown() override
    {
        // The editor is destroyed before the rig it uses is torn down.
        main.reset();
        VirtualRigTest::TearDown();
    }

    /** Closes the editor and starts it again on settings that remember channel 1's program and the mode. */
    void restartRemembering (const juce::String& program, const juce::String& mode)
    {
        main.reset();
        processor.reset();   // the editor closes: its settings are written
        const auto file = library::file (library::SETTINGS_FILE);
        SettingsFile settings;
        // The settings saved on close are read, two keys are overwritten and the file is saved, so
        // the next start reads the changed values.
        settings.load (file);
        settings.set (SettingsFile::CHANNEL_PROGRAMS, program);
        settings.set (SettingsFile::PLAYING_MODE, mode);
        ASSERT_TRUE (settings.save (file));
        start();
    }

    std::unique_ptr<MainComponent> main;
};

TEST_F (ShellTest, TheInstrumentAnsweringWithinASecondSkipsTheScan)
{
    makeMain (true);
    ASSERT_NE (main->getAboutPanel(), nullptr);
    EXPECT_TRUE (main->getAboutPanel()->startUpInstance);
    // The start-up panel closes itself once the instrument has answered, within 5 s.
    ASSERT_TRUE (pumpUntil ([this] { return main->getAboutPanel() == nullptr; }, 5000));
    EXPECT_FALSE (midi().isScanning());
    EXPECT_EQ (main->getModeShown(), 1);
    EXPECT_TRUE (main->getAppBar().getButton (AppBar::PROGRAM)->isLit());
    EXPECT_EQ (main->getFooter().getStatus(), "VELMORAN ZK7: ON-LINE");
}

TEST_F (ShellTest, TheStartUpPanelLeavesForTheSetUpOfTheLastSessionAndSendsNoProgram)
{
    restartRemembering ("300", "2");
    EXPECT_EQ (midi().getChannelProgram (0), 300);
    // The instrument stayed on as the player left it.
    const auto playing = protocol::channelValue (0, 300);
    // The instrument is told directly that channel 0 plays program 300, as it was left.
    instrument->receive (juce::MidiMessage (playing.data(), (int) playing.size()));
    instrument->waitUntilIdle();
    // The count taken here lets the loop below check only messages sent after the editor starts.
    const auto before = instrument->getReceived().size();

    makeMain (true);
    ASSERT_TRUE (pumpUntil ([this] { return main->getAboutPanel() == nullptr; }, 5000));
    settle();
    EXPECT_EQ (main->getModeShown(), 2);
    EXPECT_TRUE (main->getAppBar().getButton (AppBar::MULTI)->isLit());
    // The instrument is put back into mode 2, the mode saved in the settings.
    EXPECT_EQ (instrument->getParameter (0, 12, 0, 0, 0, 11), 2);   // the mode it played when the editor closed
    EXPECT_EQ (midi().getChannelProgram (0), 300);
    const auto received = instrument->getReceived();
    // None of the messages sent at start-up may carry a channel program value.
    for (auto message = received.begin() + (long) before; message != received.end(); ++message)
        EXPECT_FALSE (protocol::parseChannelValue (*message).has_value()) << "a program was sent at start-up";
}

TEST_F (ShellTest, AfterStartUpTheHeaderRowAndTheBrowserShowWhatTheInstrumentSaysChannelOnePlays)
{
    restartRemembering ("300", "1");   // the instrument, started afresh, plays another program
    makeMain (true);
    ASSERT_TRUE (pumpUntil ([this] { return main->getAboutPanel() == nullptr; }, 5000));
    settle();
    // The remembered program 300 is not what the instrument plays, so the editor must adopt the
    // instrument's program for channel 0.
    const int playing = instrument->getChannelProgram (0);
    ASSERT_NE (playing, 300);
    EXPECT_EQ (midi().getChannelProgram (0), playing);
    const juce::String name (store().programs.bank.getName (playing));
    const auto& header = main->getMixer()->getHeader().slot (0);
    // The header shows the name split over two lines by breakName.
    EXPECT_EQ (std::make_pair (header.getLine1(), header.getLine2()), NameSlot::breakName (name));
    ASSERT_NE (main->getProgramBrowser(), nullptr);
    EXPECT_EQ (main->getProgramBrowser()->getLcd().getName(), name);
}

TEST_F (ShellTest, ALabelledAppBarButtonOpensTheLibraryManagerTitledForWhatItIs)
{
    makeMain (false);
    auto& bar = main->getAppBar();
    auto* button = bar.getButton (AppBar::LIBRARY);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getText(), "LIBRARY");
    // In the bar, clear of the window tools, and nothing else answers a click at its centre.
    EXPECT_TRUE (bar.getLocalBounds().contains (button->getBounds()));
    EXPECT_FALSE (button->getBounds().intersects (bar.getWindowTools().getBounds()));
    // Asking the bar which component is at the button's centre proves that no other component
    // covers it.
    EXPECT_EQ (bar.getComponentAt (button->getBounds().getCentre()), button);

    // The press lands 10 pixels into the button, in the button's own coordinates.
    button->mouseDown (press (*button, 10.0f, 10.0f));
    ASSERT_TRUE (pumpUntil ([this] { return main->getLibraryManager() != nullptr; }, 2000));
    auto* window = main->getLibraryManager();
    EXPECT_EQ (window->getName(), "Velmoran ZK7 Library Manager");
    EXPECT_EQ (window->getContent().getTitle(), "ZK7 LIBRARY MANAGER: PRESET BANK");
    window->getContent().showSysEx();
    EXPECT_EQ (window->getContent().getTitle(), "ZK7 LIBRARY MANAGER: SYSEX");
}

TEST_F (ShellTest, TheWindowToolsStandAtTheRightEndOfTheBarAtEveryWindowWidth)
{
    makeMain (false);
    // Only a visible component answers getComponentAt, so the lookup below needs this.
    main->setVisible (true);   // as in its window, so that it answers where a click lands
    auto& bar = main->getAppBar();
    auto& tools = bar.getWindowTools();
    for (const int width : { 1024, 1280 })
    {
        main->setSize (width, 768);
        // The tools' bounds are in the bar's coordinates, so they are mapped into the main
        // component's before they are compared and hit-tested.
        const auto shown = main->getLocalArea (&bar, tools.getBounds());
        EXPECT_EQ (shown.getRight(), bar.getRight()) << width;
        EXPECT_EQ (main->getComponentAt (shown.getCentre()), &tools) << width;   // nothing lies over them
    }
}

TEST_F (ShellTest, WithoutAnInstrumentTheScanEndsNotConnectedAndOffersTheVirtualOne)
{
    // With port 0 chosen for input and output, the test expects the scan to end showing not
    // connected.
    midi().getPorts()->selectInput (0);
    midi().getPorts()->selectOutput (0);
    makeMain (true);
    ASSERT_TRUE (pumpUntil ([this] { return main->getAboutPanel()->getScan() != nullptr && main->getAboutPanel()->getScan()->showsNotConnected(); }, 5000));
    EXPECT_EQ (main->getFooter().getStatus(), "OFF-LINE");

    main->getAboutPanel()->getScan()->useVirtualInstrument();
    ASSERT_TRUE (pumpUntil ([this] { return main->getAboutPanel() == nullptr && midi().isSupportedDevice(); }, 5000));
    // Choosing the virtual instrument saves it as the input port in the settings.
    EXPECT_EQ (midi().getSettings()[SettingsFile::INPUT_PORT], "ZK7 Virtual Instrument");
    EXPECT_EQ (main->getModeShown(), 1);
}

TEST_F (ShellTest, AboutWhileScanningClosesThePanelAndTheScan)
{
    midi().getPorts()->selectInput (0);
    midi().getPorts()->selectOutput (0);
    makeMain (true);
    ASSERT_TRUE (pumpUntil ([this] { return main->getAboutPanel()->getScan() != nullptr; }, 5000));
    // Choosing About while the scan runs closes the panel and stops the scan straight away,
    // without pumping.
    main->appBarCommand (AppBar::ABOUT);
    EXPECT_EQ (main->getAboutPanel(), nullptr);
    EXPECT_FALSE (midi().isScanning());
    EXPECT_EQ (main->getModeShown(), 1);
}

TEST_F (ShellTest, AnOpenMidiSetupPanelOnlyClosesOnTheFirstClick)
{
    makeMain (false);
    main->appBarCommand (AppBar::MIDI);
    ASSERT_NE (main->getMidiSetup(), nullptr);
    EXPECT_EQ (main->getMidiSetup()->getInputNames(), juce::StringArray { "ZK7 Virtual Instrument" });

    // The first click with the setup panel open only closes the panel. The mode changes on the
    // second click.
    main->appBarCommand (AppBar::MULTI);
    EXPECT_EQ (main->getMidiSetup(), nullptr);
    EXPECT_NE (main->getModeShown(), 2);
    main->appBarCommand (AppBar::MULTI);
    EXPECT_EQ (main->getModeShown(), 2);

    main->appBarCommand (AppBar::MIDI);
    ASSERT_NE (main->getMidiSetup(), nullptr);
    EXPECT_TRUE (main->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (main->getMidiSetup(), nullptr);
}

TEST_F (ShellTest, ChoosingPortsInTheSetupPanelSavesThemAndAsksWhoIsThere)
{
    makeMain (false);
    midi().getPorts()->selectInput (0);
    main->appBarCommand (AppBar::MIDI);
    // This simulates choosing input 1 in the panel. The choice is saved to the settings file and
    // starts an identity request.
    main->getMidiSetup()->report (MidiSetupPanel::INPUT_CHOSEN, 1);
    EXPECT_EQ (main->getMidiSetup()->getSelectedInput(), 1);
    ASSERT_TRUE (pumpUntil ([this] { return midi().isSupportedDevice(); }));
    EXPECT_EQ (main->getMidiSetup()->getStatus(), "VELMORAN ZK7: ON-LINE");

    SettingsFile saved;
    saved.load (library::file (library::SETTINGS_FILE));
    EXPECT_EQ (saved[SettingsFile::INPUT_PORT], "ZK7 Virtual Instrument");

    main->getMidiSetup()->report (MidiSetupPanel::OK, 0);
    EXPECT_EQ (main->getMidiSetup(), nullptr);
}

TEST_F (ShellTest, FooterDragOpensTheDrawerBeyondTheThreshold)
{
    makeMain (false);
    main->setSize (1024, 798);
    struct Case
    {
        int dragY;
        bool open;
    };
    // The drag offsets -170 and -171 lie on either side of the threshold: the first leaves the
    // drawer shut, the second opens it.
    for (const auto& c : { Case { -170, false }, Case { -171, true } })
    {
        main->showPage (page::KEYBOARD, false);
        main->footerCommand (AppFooter::PRESS, {});
        main->footerCommand (AppFooter::DRAG, { 100, c.dragY });
        // During the drag, the drawer's top follows the footer's top plus the drag offset minus
        // 20. For -171 that is the footer's y minus 191.
        EXPECT_EQ (main->getKeyboard().getY(), main->getFooter().getY() + c.dragY - 20);
        main->footerCommand (AppFooter::RELEASE, { 100, c.dragY });
        EXPECT_EQ (midi().isKeyboardOpen(), c.open) << c.dragY;
        EXPECT_EQ (main->getKeyboard().isVisible(), c.open);
    }

    // While open, the footer is not the handle.
    main->footerCommand (AppFooter::RELEASE, { 100, 0 });
    EXPECT_TRUE (midi().isKeyboardOpen());

    // The keyboard's own handle: released low it closes, higher it snaps back.
    auto& keys = main->getKeyboard();
    // The drawer is released at y 400 and then at y 450. At 400 it snaps back onto the footer, at
    // 450 it closes.
    keys.setTopLeftPosition (16, 400);
    keys.mouseDown (press (keys, 100, 10));
    keys.mouseUp (press (keys, 100, 10));
    // The drawer's change message is asynchronous. Dispatching it here delivers it before the
    // checks.
    keys.dispatchPendingMessages();
    EXPECT_TRUE (midi().isKeyboardOpen());
    EXPECT_EQ (keys.getBottom(), main->getFooter().getY());   // back to resting on the footer
    keys.setTopLeftPosition (16, 450);
    keys.mouseDown (press (keys, 100, 10));
    keys.mouseUp (press (keys, 100, 10));
    keys.dispatchPendingMessages();
    EXPECT_FALSE (midi().isKeyboardOpen());
}

TEST_F (ShellTest, KeysPlayOnTheCurrentChannel)
{
    makeMain (false);
    main->appBarCommand (AppBar::KEYS);
    ASSERT_TRUE (midi().isKeyboardOpen());
    // Channel 4 counts from 0, so the status bytes are 0x94 for the note-on and 0x84 for the
    // note-off.
    midi().setCurrentChannel (4);
    auto& key = main->getKeyboard().getKey (0);   // the C of octave 3
    // Key offset 0 at the starting octave is note 36. A press at y 241 on a white key gives
    // velocity 241 - 114 = 127.
    key.mouseDown (press (key, 20, 241));
    key.mouseUp (press (key, 20, 241));
    settle();
    std::vector<protocol::Bytes> notes;
    // Masking with 0xE0 keeps the status bytes 0x80 to 0x9F. For example, 0x94 & 0xE0 = 0x80.
    for (const auto& m : instrument->getReceived())
        if ((m[0] & 0xE0) == 0x80)
            notes.push_back (m);
    EXPECT_EQ (notes, (std::vector<protocol::Bytes> { { 0x94, 36, 127 }, { 0x84, 36, 0 } }));
}

TEST (PianoKeys, VelocityFromWhereTheKeyIsPressed)
{
    struct Case
    {
        int kind, y, velocity;
    };
    // clang-format off
    const Case cases[] = { { PianoKey::WHITE, 100, 5 }, { PianoKey::WHITE, 118, 5 }, { PianoKey::WHITE, 241, 127 },
                           { PianoKey::WHITE, 300, 68 }, { PianoKey::BLACK, 200, 54 }, { PianoKey::BLACK, 3, 5 },
                           { PianoKey::BLACK, 127, 127 }, { PianoKey::PAD, 50, 100 }, { PianoKey::WHITE, 370, 5 } };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (PianoKey::velocityAt (c.kind, c.y), c.velocity) << c.kind << " at " << c.y;
}

class KeyPlayerTest : public ConnectedTest
{};

TEST_F (KeyPlayerTest, LetterKeysPlayAndTellWhatTheyDid)
{
    KeyPlayer player (midi());
    // Channel 1 counts from 0, so the status says "Chn: 2" and the status bytes are 0x91 and 0x81.
    midi().setCurrentChannel (1);
    EXPECT_TRUE (player.pressCharacter ('z'));
    EXPECT_TRUE (player.pressCharacter ('z'));                        // held: no second note on
    EXPECT_EQ (player.getStatus(), "Play Chn: 2 Key: C2 Vel: 100");   // 60 is C4 on every page
    player.pressCharacter ('s');
    EXPECT_EQ (player.getStatus(), "Play Chn: 2 Key: C#2 Vel: 100");
    EXPECT_EQ (wire->take(), (std::vector<protocol::Bytes> { { 0x91, 36, 100 }, { 0x91, 37, 100 } }));

    // The key test reports only s as down, so z's note 36 ends and 37 keeps sounding.
    player.releaseKeysThatAreUp ([] (juce::juce_wchar c) { return c == 's'; });
    EXPECT_EQ (wire->take(), (std::vector<protocol::Bytes> { { 0x81, 36, 0 } }));
    EXPECT_TRUE (player.isSounding (37));

    struct Case
    {
        juce::juce_wchar key;
        const char* status;
    };
    // The letter keys play in the drawer's octave (from note 36 at first) and name it as the drawer does.
    for (const auto& c : { Case { 'p', "Octave 3" }, Case { 'o', "Octave 2" }, Case { 'u', "Note Velocity: 95" }, Case { 'i', "Note Velocity: 100" },
                           Case { '@', "All Notes OFF" } })
    {
        player.pressCharacter (c.key);
        EXPECT_EQ (player.getStatus(), c.status);
    }
    // Octave and velocity keys send nothing. The 128 messages are the note-offs from @.
    EXPECT_EQ (wire->take().size(), 128u);
    EXPECT_FALSE (player.pressCharacter ('q'));
}

TEST_F (KeyPlayerTest, AHeldKeyUnderAutoRepeatSoundsOneNoteUntilReleased)
{
    KeyPlayer player (midi());
    bool zDown = true;
    // The test controls whether z counts as down, in place of the desktop keyboard.
    player.setKeyTest ([&] (juce::juce_wchar c) { return c == 'z' && zDown; });
    player.pressCharacter ('z');
    for (int repeat = 0; repeat < 25; ++repeat)
    {
        // The desktop lifts the held key for an instant before each repeated press.
        zDown = false;
        player.keyStateChanged (false);
        zDown = true;
        player.keyPressed (juce::KeyPress ('z', 0, 'z'));
        player.keyStateChanged (true);
        // The timer is fired by hand while z is down again. Each cycle then finds the key held and
        // releases nothing.
        player.timerCallback();
    }
    EXPECT_EQ (wire->take(), (std::vector<protocol::Bytes> { { 0x90, 36, 100 } }));

    zDown = false;
    player.keyStateChanged (false);
    // keyStateChanged only starts the grace timer. The note-off comes from the timer callback.
    EXPECT_TRUE (wire->take().empty()) << "the note ends only after the grace";
    player.timerCallback();
    EXPECT_EQ (wire->take(), (std::vector<protocol::Bytes> { { 0x80, 36, 0 } }));
}

TEST_F (KeyPlayerTest, TheDrawerNamesItsKeysAsEveryPageNamesNotes)
{
    KeyboardDrawer keys (midi());
    // Octave 5 puts offset 0 at note 60, named "C4", and offset 12 at 72, named "C5". Offset 1 is
    // a black key, so it has no label.
    keys.setOctave (5);
    EXPECT_EQ (keys.getKey (0).getNote(), 60);
    EXPECT_EQ (keys.getKey (0).getLabel(), "C4");
    EXPECT_EQ (keys.getKey (12).getLabel(), "C5");
    EXPECT_EQ (keys.getKey (1).getLabel(), "");
    EXPECT_EQ (keys.getOctaveText(), "Octave 4");
    keys.setOctave (0);
    // Octave 0 puts the lowest C at note 0, named "C-1".
    EXPECT_EQ (keys.getKey (0).getLabel(), "C-1");
    EXPECT_EQ (keys.getOctaveText(), "Octave -1");
}

TEST_F (KeyPlayerTest, TheReleasedPitchWheelSendsTheExactCentre)
{
    KeyboardDrawer keys (midi());
    auto& wheel = keys.getPitchWheel();
    // Dragging from y 60 up to y 20 bends above the centre, 8192.
    wheel.mouseDown (press (wheel, 10, 60));
    wheel.mouseDrag (mouseAt (wheel, { 10, 20 }, { 10, 60 }));
    EXPECT_GT (wheel.getPitchBend(), 8192);
    wheel.mouseUp (mouseAt (wheel, { 10, 20 }, { 10, 60 }));
    EXPECT_EQ (wheel.getPitchBend(), 8192);
    midi().sendPitchWheel (1, wheel.getPitchBend());
    // 8192 is sent as the 7-bit pair low 0x00 and high 0x40.
    EXPECT_EQ (wire->take().back(), (protocol::Bytes { 0xE0, 0x00, 0x40 }));
}

TEST_F (KeyPlayerTest, OctaveAndVelocityLimits)
{
    KeyPlayer player (midi());
    // From base note 36, three presses of o reach 0, and the last two change nothing. Fifteen
    // presses of p stop at the highest octave, base note 96.
    for (int i = 0; i < 5; ++i)
        player.pressCharacter ('o');
    EXPECT_EQ (player.getBaseNote(), 0);
    for (int i = 0; i < 15; ++i)
        player.pressCharacter ('p');
    EXPECT_EQ (player.getBaseNote(), 96);   // the drawer's highest octave
    EXPECT_EQ (midi().getOctave(), InstrumentState::HIGHEST_OCTAVE);
    player.pressCharacter ('p');
    EXPECT_EQ (player.getBaseNote(), 96);
    // From 100, the 30 presses of u stop at 0. The 30 presses of i then stop at 125, because 120
    // is the last value below 122.
    for (int i = 0; i < 30; ++i)
        player.pressCharacter ('u');
    EXPECT_EQ (player.getVelocity(), 0);
    for (int i = 0; i < 30; ++i)
        player.pressCharacter ('i');
    EXPECT_EQ (player.getVelocity(), 125);
}

TEST_F (KeyPlayerTest, TouchModeSweepsPlayEachKeyInTurn)
{
    KeyboardDrawer keys (midi());
    keys.setTouchMode (true);
    EXPECT_EQ (keys.getTouchButton().getText(), "Touch Mode ON");
    wire->take();
    for (const int offset : { 0, 2, 4 })
    {
        auto& key = keys.getKey (offset);
        // In touch mode, entering at y 250 starts a note and leaving stops it. Three keys give six
        // messages, alternating on and off, and the third note-on, sent[4], is offset 4, note 40.
        key.mouseEnter (press (key, 20, 250));
        key.mouseExit (press (key, 20, 250));
    }
    const auto sent = wire->take();
    ASSERT_EQ (sent.size(), 6u);
    EXPECT_EQ (sent[0][1], 36);
    EXPECT_EQ (sent[1][0], 0x80);
    EXPECT_EQ (sent[4][1], 40);

    keys.setTouchMode (false);
    auto& key = keys.getKey (0);
    // With touch mode off and no mouse held, entering a key sends nothing.
    key.mouseEnter (press (key, 20, 250));
    EXPECT_TRUE (wire->take().empty());
}

TEST_F (ShellTest, TheAppBarLightsThePageThatIsShown)
{
    makeMain (false);
    main->setMode (1);
    auto lit = [this]
    {
        juce::StringArray names;
        for (const int code : { AppBar::PROGRAM, AppBar::MULTI, AppBar::MIXER, AppBar::CONTROLS, AppBar::MIDI, AppBar::ABOUT })
            if (main->getAppBar().getButton (code)->isLit())
                names.add (main->getAppBar().getButton (code)->getText());
        return names.joinIntoString (" ");
    };
    // One button at a time: the page on top, or the mode's button when its browser is what shows.
    struct Step
    {
        int button;
        const char* lit;
    };
    EXPECT_EQ (lit(), "PROGRAM");   // the program browser, under the mixer's header row only
    for (const auto& step : { Step { AppBar::MIXER, "MIXER" }, Step { AppBar::CONTROLS, "CONTROLS" }, Step { AppBar::MIDI, "MIDI" },
                              Step { 0, "CONTROLS" },   // 0: the MIDI panel's OK
                              Step { AppBar::ABOUT, "ABOUT" }, Step { AppBar::ABOUT, "CONTROLS" }, Step { AppBar::PROGRAM, "PROGRAM" },
                              Step { AppBar::ABOUT, "ABOUT" }, Step { AppBar::ABOUT, "PROGRAM" }, Step { AppBar::MULTI, "MULTI" } })
    {
        // Step 0 stands for the MIDI panel's OK, which returns to the page shown before it. A
        // second About press likewise goes back to the page before About.
        if (step.button == 0)
            main->getMidiSetup()->report (MidiSetupPanel::OK, 0);
        else
            main->appBarCommand (step.button);
        EXPECT_EQ (lit(), step.lit) << "after " << step.button;
    }
}

TEST_F (ShellTest, ClosingTheProgramBrowserShowsThePageBeforeNeverAnEmptyWindow)
{
    makeMain (false);
    main->setMode (1);
    // The close command is built for a program-kind browser. The first close has no page before
    // it, so the mixer is shown as a page.
    const auto close = [this] { main->iPrgSelCommand (command::make (command::CLOSE, 0, page::KIND_PROGRAM << 4, 1)); };
    close();   // nothing stood before it
    EXPECT_FALSE (main->getProgramBrowser()->isOpen());
    EXPECT_TRUE (main->getMixer()->isShownAsPage());

    main->appBarCommand (AppBar::CONTROLS);
    // The browser is opened over the controls page, so closing it shows the controls page again.
    main->showPage (page::PROGRAM_BROWSER, true, page::KIND_PROGRAM, 0, 1);
    close();
    EXPECT_TRUE (main->getControlsPage()->isVisible());
    EXPECT_FALSE (main->getMixer()->isShownAsPage());
}

TEST_F (ShellTest, TheControlsPageShowsAndChangesTheCurrentChannel)
{
    makeMain (false);
    ASSERT_TRUE (store().programs.isOrganProgram (119));
    // Program 119 is an organ program, so channel 3's faders show its drawbar registration. The
    // controls page numbers channels from 1, so it shows channel 4.
    midi().setChannelProgram (3, 119, true);
    settle();
    midi().setCurrentChannel (3);
    main->appBarCommand (AppBar::CONTROLS);
    auto& controls = *main->getControlsPage();
    EXPECT_EQ (controls.getChannel(), 4);
    const auto registration = program::drawbarRegistration (store().programs.bank.getRecord (119));
    for (int d = 0; d < program::DRAWBAR_COUNT; ++d)
        EXPECT_EQ (controls.getFader (d).getValue(), registration[(size_t) d]) << d;

    auto& selector = controls.getChannelSelector();
    // A press 5 pixels from the selector's right edge steps to the next channel: state channel 4,
    // shown as 5.
    selector.mouseDown (press (selector, (float) selector.getWidth() - 5.0f, 5.0f));
    EXPECT_EQ (midi().getCurrentChannel(), 4);
    EXPECT_EQ (controls.getChannel(), 5);
    // Channel 4's controller 12 is set to 99 directly. After refresh, fader 0 shows it.
    midi().setValue (slots::controllerSlot (4, 12), 99, false);
    controls.refresh();
    EXPECT_EQ (controls.getFader (0).getValue(), 99);   // channel 5's own 16' drawbar
}

TEST_F (ShellTest, AWebLinkWithoutABrowserSaysSoInTheStatusLine)
{
    makeMain (false);
    main->appBarCommand (AppBar::ABOUT);
    ASSERT_NE (main->getAboutPanel(), nullptr);
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    // PATH is pointed at a folder that does not exist, so no browser can be started, and the old
    // value is put back right after.
    setenv ("PATH", "/nonexistent", 1);   // a desktop with no browser
    main->getAboutPanel()->visitWebPage();
    setenv ("PATH", path.toRawUTF8(), 1);
    EXPECT_EQ (main->getFooter().getStatus(), noBrowserText());
}

TEST_F (ShellTest, ALongStatusLineStopsShortOfTheKeyPlayer)
{
    AppFooter footer (midi());
    footer.setBounds (0, 0, 1024, 30);
    footer.getPlayer().setVisible (false);   // only the status line is drawn
    footer.setStatus ("Connected - Device Unknown: ON-LINE THIS VERSION WILL NOT WORK CORRECTLY WITH Connected - Device Unknown");
    const auto image = footer.createComponentSnapshot (footer.getLocalBounds(), true, 1.0f);
    int rightmost = 0;
    // Bright pixels are searched only left of the lamps. The line must reach past x 300 and end
    // before the key player's x.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < footer.getLamps().getX(); ++x)   // the lamps stand at the far right
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                rightmost = std::max (rightmost, x);
    EXPECT_GT (rightmost, 300);   // the line is there
    EXPECT_LT (rightmost, footer.getPlayer().getX());
}
