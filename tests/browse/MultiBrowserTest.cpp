/*
 * Tests the multi browser that multi mode shows: each test drives its grid, keys, favourites and
 * zone overview the way a user would, then checks the results in three places. Those places are
 * the MIDI side (`midi()`), the stored data (`store()`) and the simulated `instrument`. Actions
 * that post messages are followed by running the JUCE message loop or by `pumpUntil`, which polls
 * a condition for up to 3000 ms, so asynchronous sends can land before anything is checked. The
 * fixture switches to mode 2 and caches the browser that every test uses.
 */
#include "support/EditorRig.h"
#include "support/Mouse.h"
#include "widgets/PageCodes.h"

class MultiBrowserTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        // Mode 2 is the mode the later tests expect to stay in when a multi is chosen, and it is
        // what opens the multi browser.
        main->setMode (2);
        browser = main->getMultiBrowser();
        settle();
    }

    // Returns the ids in the grid's current listing, which reflects the list mode and search text
    // set on the browser.
    std::vector<int> listed() const { return idsOf (browser->getGrid()); }

    // Counts the zones whose PROGRAM control is visible, so tests can compare the rows shown with
    // the zone count of the multi being edited.
    int visibleZoneRows()
    {
        int shown = 0;
        for (int zone = 0; zone < ZoneOverview::ZONES; ++zone)
            shown += browser->getZones().getControl (zone, ZoneOverview::PROGRAM).isVisible() ? 1 : 0;
        return shown;
    }

    /** Waits until the instrument holds a parameter-change run's value (its edit buffer starts at 0). */
    bool instrumentHolds (int zone, int param, int value)
    {
        return pumpUntil ([&] { return instrument->getParameter (0, 5, zone, 0, 0, param) == value; }, 3000);
    }

    MultiBrowser* browser = nullptr;
};

TEST_F (MultiBrowserTest, MultiModeShowsTheMultiBeingPlayedWithItsZones)
{
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isOpen());
    EXPECT_EQ (midi().getActivePage(), (int) page::MULTI_BROWSER);
    // Either no program browser exists or it is closed, so only the multi browser is open.
    EXPECT_EQ (main->getProgramBrowser() == nullptr || ! main->getProgramBrowser()->isOpen(), true);

    const int multi = midi().getMulti();
    EXPECT_EQ (browser->getGrid().getSelectedId(), multi);
    EXPECT_EQ (browser->getLcd().getName(), juce::String (store().multis.getName (multi)));
    EXPECT_EQ (visibleZoneRows(), store().multiEdit.getZoneCount());
    EXPECT_EQ (browser->getZones().getControl (0, ZoneOverview::PROGRAM).getValue(),
               store().multiEdit.getValue (ZoneOverview::GROUP, ZoneOverview::PROGRAM, 0));
}

TEST_F (MultiBrowserTest, ChoosingARowPlaysTheMultiAndShowsItsZones)
{
    auto& grid = browser->getGrid();
    // Presses inside a row below the first so that a different multi from the one already playing
    // gets selected.
    grid.mouseDown (press (grid, 50.0f, 43.0f * 3 + 5));
    const int chosen = grid.getSelectedId();
    ASSERT_GT (chosen, 1);
    // Runs the JUCE message loop for 30 ms so that the messages posted by the click are delivered
    // before the checks.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    settle();

    EXPECT_EQ (midi().getMulti(), chosen);
    // The instrument gets the new multi asynchronously, so this polls instead of checking once.
    EXPECT_TRUE (pumpUntil ([&] { return instrument->getMulti() == chosen; }, 3000));
    EXPECT_EQ (browser->getLcd().getName(), juce::String (store().multis.getName (chosen)));
    EXPECT_EQ (store().multiEdit.getName(), store().multis.getName (chosen));
    EXPECT_EQ (visibleZoneRows(), store().multiEdit.getZoneCount());

    // Stepping forward plays the next multi of the list.
    browser->pressKey (ObjectBrowser::STEP_FORWARD);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    // After the step, the playing multi must be whatever id now sits on the grid's selected row,
    // and that must not be the multi chosen before.
    EXPECT_EQ (midi().getMulti(), grid.getIds()[grid.getSelectedRow()]);
    EXPECT_NE (midi().getMulti(), chosen);
}

TEST_F (MultiBrowserTest, BanksNumberEntryAndSearch)
{
    browser->setListMode (ObjectBrowser::FACTORY, false);
    // The factory listing holds 54 multis and the user listing starts empty.
    EXPECT_EQ (listed().size(), 54u);
    browser->setListMode (ObjectBrowser::USER, false);
    EXPECT_TRUE (listed().empty());

    // Stores a copy of record 1 under id 4100, which then becomes the only user multi listed.
    store().multis.bank.replaceRecord (4100, store().multis.bank.getRecord (1));
    browser->setListMode (ObjectBrowser::USER, false);
    EXPECT_EQ (listed(), std::vector<int> { 4100 });

    browser->setListMode (ObjectBrowser::ALL, false);
    // Takes the first word of multi 3's name, lowercased. Every multi listed under that search
    // must contain it, whatever its case.
    const juce::String word = juce::String (store().multis.getName (3)).upToFirstOccurrenceOf (" ", false, false).toLowerCase();
    browser->setSearchText (word);
    ASSERT_FALSE (listed().empty());
    for (const int id : listed())
        EXPECT_TRUE (juce::String (store().multis.getName (id)).containsIgnoreCase (word)) << id;

    browser->setSearchText ({});
    // Typing the digits 1 then 2 and pressing ENTER must play multi 12.
    for (const int key : { 1, 2 })
        browser->pressKey (key);
    browser->pressKey (ObjectBrowser::ENTER);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (midi().getMulti(), 12);
}

TEST_F (MultiBrowserTest, AProgramFavouriteReturnsToProgramModeWithThatProgram)
{
    midi().setCurrentChannel (3);
    browser->showFavourites();
    auto* favourites = browser->getFavourites();
    // Assigns program 119 to favourite slot 6. Channel 3 is current, so that program should land
    // on channel 3.
    favourites->assignFavourite (6, Favourites::PROGRAM, 119);
    auto& button = favourites->getButton (6);
    button.mouseDown (press (button, 10, 10));
    button.mouseUp (press (button, 10, 10));

    // Picking a program favourite leaves multi mode: the shown mode becomes 1, the program browser
    // opens on 119 and the multi browser closes.
    ASSERT_TRUE (pumpUntil ([this] { return main->getModeShown() == 1; }, 3000));
    EXPECT_EQ (midi().getChannelProgram (3), 119);
    EXPECT_TRUE (main->getProgramBrowser()->isOpen());
    EXPECT_EQ (main->getProgramBrowser()->getGrid().getSelectedId(), 119);
    EXPECT_TRUE (pumpUntil ([this] { return instrument->getChannelProgram (3) == 119; }, 3000));
    EXPECT_FALSE (browser->isOpen());
}

TEST_F (MultiBrowserTest, AProgramFavouriteAsksBeforeTheChannelsEditsGo)
{
    midi().setCurrentChannel (3);
    // Puts program 40 on channel 3 and then edits it, so switching away would lose unsaved edits.
    midi().setChannelProgram (3, 40, true);
    settle();
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 3, -7);   // Out Gain
    settle();
    ASSERT_TRUE (midi().hasUnsavedEdits (3));
    browser->showFavourites();
    auto* favourites = browser->getFavourites();
    favourites->assignFavourite (6, Favourites::PROGRAM, 119);
    const auto press6 = [&]
    {
        auto& button = favourites->getButton (6);
        button.mouseDown (press (button, 10, 10));
        button.mouseUp (press (button, 10, 10));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    };

    press6();
    ASSERT_NE (main->getQuestion(), nullptr);
    // Cancelling the question must leave everything as it was: program 40 and its edits on the
    // MIDI side, and 40 on the instrument.
    main->getQuestion()->getAnswer (MainComponent::CANCEL_QUESTION).click();
    settle();
    EXPECT_EQ (midi().getChannelProgram (3), 40);
    EXPECT_TRUE (midi().hasUnsavedEdits (3));
    EXPECT_EQ (instrument->getChannelProgram (3), 40);

    press6();
    ASSERT_NE (main->getQuestion(), nullptr);
    // Discarding lets the favourite go through, and the instrument then moves to program 119.
    main->getQuestion()->getAnswer (MainComponent::DISCARD).click();
    EXPECT_TRUE (pumpUntil ([this] { return instrument->getChannelProgram (3) == 119; }, 3000));
}

TEST_F (MultiBrowserTest, AMultiFavouritePlaysTheMultiHere)
{
    browser->showFavourites();
    browser->getFavourites()->assignFavourite (9, Favourites::MULTI, 20);
    auto& button = browser->getFavourites()->getButton (9);
    button.mouseDown (press (button, 10, 10));
    button.mouseUp (press (button, 10, 10));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (midi().getMulti(), 20);
    // A multi favourite plays the multi but stays in multi mode.
    EXPECT_EQ (main->getModeShown(), 2);
}

TEST_F (MultiBrowserTest, ClickingAZoneProgramOpensTheProgramSelectorForIt)
{
    auto& program = browser->getZones().getControl (1, ZoneOverview::PROGRAM);
    program.mouseDown (press (program, 20, 10));
    program.mouseUp (press (program, 20, 10));
    ASSERT_TRUE (pumpUntil ([this] { return main->getObjectSelector (typeProgram) != nullptr && main->getObjectSelector (typeProgram)->isOpen(); }, 3000));
    EXPECT_EQ (browser->getCurrentControl(), &program);
    // The browser remembers which control opened the selector. The selector starts on that zone's
    // current program.
    EXPECT_EQ (main->getObjectSelector (typeProgram)->getCurrentId(), program.getValue());
}

//==============================================================================
TEST_F (MultiBrowserTest, ZoneKeyRangeIsCoupledSentAndMirrored)
{
    auto& zones = browser->getZones();
    auto& low = zones.getControl (0, ZoneOverview::KEY_LOW);
    auto& high = zones.getControl (0, ZoneOverview::KEY_HIGH);
    high.setValue (60, true, true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    // High was 60. Setting low to 72 pulls high up to 72, so the range never inverts.
    low.setValue (72, true, true);   // low passes high: high follows, on the instrument too
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

    EXPECT_EQ (high.getValue(), 72);
    EXPECT_EQ (zones.getBar (0).getLow(), 72);
    EXPECT_EQ (zones.getBar (0).getHigh(), 72);
    EXPECT_EQ (store().multiEdit.getValue (ZoneOverview::GROUP, ZoneOverview::KEY_LOW, 0), 72);
    EXPECT_EQ (store().multiEdit.getValue (ZoneOverview::GROUP, ZoneOverview::KEY_HIGH, 0), 72);
    // The instrument's parameters 15 and 16 for zone 0 must also reach 72.
    EXPECT_TRUE (instrumentHolds (0, 15, 72));
    EXPECT_TRUE (instrumentHolds (0, 16, 72));

    // Dragging the bar slides both ends and sends both.
    auto& bar = zones.getBar (0);
    low.setValue (40, true, true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    bar.mouseDown (press (bar, 100, 5));
    // The drag offset is 12/128 of 341 pixels. The test expects both ends to move by 12 keys, so
    // the range 40..72 becomes 52..84.
    bar.mouseDrag (mouseAt (bar, { 100.0f + 341.0f * 12 / 128, 5.0f }, { 100.0f, 5.0f }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (low.getValue(), 52);
    EXPECT_EQ (high.getValue(), 84);
    EXPECT_TRUE (instrumentHolds (0, 15, 52));
    EXPECT_TRUE (instrumentHolds (0, 16, 84));

    // The range never slides off the keyboard.
    bar.mouseDown (press (bar, 100, 5));
    // Dragging far right is clamped at 127 and keeps the range width of 32 (84 − 52), so low ends
    // at 95.
    bar.mouseDrag (mouseAt (bar, { 340.0f, 5.0f }, { 100.0f, 5.0f }));
    EXPECT_EQ (bar.getHigh(), 127);
    EXPECT_EQ (bar.getLow(), 127 - 32);
}

TEST_F (MultiBrowserTest, AZoneThatIsOffIsCovered)
{
    auto& zones = browser->getZones();
    for (const int status : { 1, 2 })
    {
        // Status values 1 and 2 are both tried. The cover must take its full-row bounds exactly
        // when the status is not STATUS_ON.
        store().multiEdit.setValue (ZoneOverview::GROUP, ZoneOverview::STATUS, 0, status);
        zones.load();
        const bool covered = zones.getCover (0).getBounds() == juce::Rectangle<int> (25, 8, 564, 26);
        EXPECT_EQ (covered, status != ZoneOverview::STATUS_ON) << status;
    }
}

TEST_F (MultiBrowserTest, InSelectionModeAClickOnlyPicksTheRow)
{
    // The second constructor argument puts this overview in selection mode, separate from the
    // browser's own overview.
    ZoneOverview picker (midi(), true);
    picker.load();
    auto& high = picker.getControl (2, ZoneOverview::KEY_HIGH);
    const int before = high.getValue();
    high.mouseDown (press (high, 5, 5));
    // A drag that would normally change the value must instead only select zone 2, leave the value
    // alone and queue nothing in `pending`.
    high.mouseDrag (mouseAt (high, { 5.0f, -60.0f }, { 5.0f, 5.0f }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (picker.getSelectedZone(), 2);
    EXPECT_EQ (high.getValue(), before);
    EXPECT_EQ (picker.pending.size(), 0);
    settle();
    // The instrument's edit buffer starts at 0, so a 0 here shows no parameter change reached it.
    EXPECT_EQ (instrument->getParameter (0, 5, 2, 0, 0, 16), 0);   // nothing was sent
}

TEST_F (MultiBrowserTest, ChoosingTheEditedMultiAgainAsksFirst)
{
    const int multi = midi().getMulti();
    const auto choose = [&]
    {
        // Sends a selection command for the multi that is already playing, as if the user picked
        // it again.
        main->stpSelCommand (command::make (command::SELECTED, 0, 0, multi));
        settle();
    };
    // Edits the current multi so that it has unsaved edits before it is chosen again.
    midi().sendParameterEdit (0, { 5, 0, 0, 0, 18 }, 0, -3);   // zone 1 transpose
    ASSERT_TRUE (instrumentHolds (0, 18, -3));
    ASSERT_TRUE (midi().hasUnsavedEdits (InstrumentState::MULTI_EDITS));

    choose();
    ASSERT_NE (main->getQuestion(), nullptr);
    EXPECT_TRUE (main->getQuestion()->getText().endsWith ("has unsaved edits")) << main->getQuestion()->getText();
    main->getQuestion()->getAnswer (MainComponent::CANCEL_QUESTION).click();
    settle();
    EXPECT_TRUE (midi().hasUnsavedEdits (InstrumentState::MULTI_EDITS));

    choose();
    ASSERT_NE (main->getQuestion(), nullptr);
    main->getQuestion()->getAnswer (MainComponent::DISCARD).click();
    settle();
    EXPECT_FALSE (midi().hasUnsavedEdits (InstrumentState::MULTI_EDITS));
    // After discarding, the instrument's multi buffer must match the stored record byte for byte.
    EXPECT_EQ (instrument->getMultiBuffer(), store().multis.bank.getRecord (multi)) << "the instrument plays the stored multi again";
}
