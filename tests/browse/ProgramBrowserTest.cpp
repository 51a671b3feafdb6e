/*
 * Tests the program browser that mode 1 opens. The list modes combine a bank (factory, user, all)
 * with a category. Other tests cover search text, typed numbers with ENTER, clicks and stepping,
 * and marking the current channel's program. The question about unsaved edits must come before a
 * choice or a quit throws edited state away. choose() sends the SELECTED command a browser row
 * would send, and answer() clicks one of the question's answers. Both pump the message loop
 * afterwards, because the results arrive asynchronously.
 */
#include "support/EditorRig.h"
#include "widgets/PageCodes.h"

class ProgramBrowserTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        // The browser is fetched after the mode switch, which is what shows it (first test).
        main->setMode (1);
        browser = main->getProgramBrowser();
        settle();
    }

    // Returns the IDs in the grid in row order, so comparisons check both content and order.
    std::vector<int> listed() const { return idsOf (browser->getGrid()); }

    /** The player chooses a program for channel 1 in the browser. */
    void choose (int program)
    {
        // The third field carries the page kind shifted up by four bits; the last field is the
        // program ID.
        main->iPrgSelCommand (command::make (command::SELECTED, slots::PROGRAM, page::KIND_PROGRAM << 4, program));
        settle();
    }
    /** Answers the question that is up. */
    void answer (int index)
    {
        ASSERT_NE (main->getQuestion(), nullptr);
        main->getQuestion()->getAnswer (index).click();
        settle();
        // After settle() a further 20 ms of message loop lets follow-ups posted by the answer,
        // such as a write dialog or a repeated question, appear before the test looks.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    ProgramBrowser* browser = nullptr;
};

TEST_F (ProgramBrowserTest, ProgramModeShowsTheBrowserOnTheCurrentChannel)
{
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isOpen());
    EXPECT_EQ (midi().getActivePage(), (int) page::PROGRAM_BROWSER);
    // The LCD name is padded with spaces to twenty characters.
    EXPECT_EQ (browser->getLcd().getName(), "Dyn 9ft Grand       ");
    EXPECT_EQ (browser->getGrid().getSelectedId(), 1);   // the channel's program is revealed
}

TEST_F (ProgramBrowserTest, BanksAndCategories)
{
    // With false the first argument is a bank constant; with true, as in setListMode (4, true)
    // below, it is a category number.
    browser->setListMode (ProgramBrowser::FACTORY, false);
    const auto factory = listed();
    // 1141 factory programs are expected, and all of them lie below 4096, where user IDs begin.
    EXPECT_EQ (factory.size(), 1141u);
    EXPECT_LT (factory.back(), 4096);

    browser->setListMode (ProgramBrowser::USER, false);
    EXPECT_TRUE (listed().empty());   // the factory content has no user programs
    EXPECT_EQ (browser->emptyListText(), "No user programs yet");

    // Copying record 1 to ID 5000 creates the only user program.
    store().programs.bank.replaceRecord (5000, store().programs.bank.getRecord (1));
    browser->setListMode (ProgramBrowser::USER, false);
    EXPECT_EQ (listed(), std::vector<int> { 5000 });
    EXPECT_EQ (browser->emptyListText(), "");

    // A bank and a category combine: user organs (none), then factory organs.
    browser->setListMode (4, true);
    EXPECT_TRUE (listed().empty());
    EXPECT_EQ (browser->emptyListText(), "No user programs in ORGAN");
    // Switching the bank back to FACTORY keeps the ORGAN category, so every listed ID must be a
    // factory organ.
    browser->setListMode (ProgramBrowser::FACTORY, false);
    ASSERT_FALSE (listed().empty());
    for (const int id : listed())
    {
        EXPECT_EQ (store().programs.bank.getCategory (id), 4);
        EXPECT_LT (id, 4096);
    }
    // Program 119 is the first factory organ, the same organ the other tests play.
    EXPECT_EQ (listed().front(), 119);

    // ALL shows every program again; a category pressed twice is off again.
    browser->setListMode (ProgramBrowser::ALL, false);
    // 1142 is the 1141 factory programs plus the user program at 5000.
    EXPECT_EQ (listed().size(), 1142u);
    // The first press turns ORGAN on, so the empty text names both the search and the category;
    // the second press turns it off, and all 1142 return.
    browser->getButton (ObjectBrowser::CATEGORY_BASE + 4)->click();
    browser->setSearchText ("zzz");
    EXPECT_EQ (browser->emptyListText(), "No programs match 'zzz' in ORGAN");
    browser->setSearchText ({});
    browser->getButton (ObjectBrowser::CATEGORY_BASE + 4)->click();
    EXPECT_EQ (listed().size(), 1142u);
}

TEST_F (ProgramBrowserTest, SearchNarrowsWithinTheCategoryAndEscapeClears)
{
    // Category 1 is pianos.
    browser->setListMode (1, true);   // pianos
    browser->setSearchText ("grand");
    const auto grands = listed();
    ASSERT_FALSE (grands.empty());
    for (const int id : grands)
    {
        EXPECT_TRUE (juce::String (store().programs.getName (id)).containsIgnoreCase ("grand")) << id;
        EXPECT_EQ (store().programs.getCategory (id), 1);
    }
    // Search ignores case, so "GRAND" must give exactly the same list as "grand".
    browser->setSearchText ("GRAND");
    EXPECT_EQ (listed(), grands);

    // Typing into the field narrows the list; Escape clears it (the field reports both asynchronously).
    browser->getSearchField().setText ("no such name", true);
    // setText with notification on; the field reports the change asynchronously, hence 30 ms of
    // message loop before the list is read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_TRUE (listed().empty());
    browser->getSearchField().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (browser->getSearchField().getText(), "");
    // The expected count keeps only the category IDs whose records exist, to match the browser's
    // list of existing programs.
    int pianos = 0;
    for (const int id : store().programs.bank.listIds (BankIndex::LIST_CATEGORY, 1))
        pianos += store().programs.bank.exists (id) ? 1 : 0;
    EXPECT_EQ ((int) listed().size(), pianos);
    EXPECT_GT (listed().size(), grands.size());
}

TEST_F (ProgramBrowserTest, TypingANumberAndEnter)
{
    // Five digits are pressed, but only four are kept, so the typed number reads "1234".
    for (const int key : { 1, 2, 3, 4, 5 })
        browser->pressKey (key);
    EXPECT_EQ (browser->getTypedNumber(), "1234");
    browser->setListMode (1, true);   // pianos
    const auto pianos = listed();
    browser->pressKey (ProgramBrowser::ENTER);   // no program 1234: refused with a word, the list stays
    EXPECT_EQ (main->getFooter().getStatus(), "No program 1234");
    EXPECT_EQ (browser->getTypedNumber(), "");
    EXPECT_EQ (listed(), pianos);
    settle();
    // The refused number leaves channel 0 on program 1.
    EXPECT_EQ (instrument->getChannelProgram (0), 1);

    // CLEAR empties the number, and a leading 0 is dropped, so 0 then 7 reads "7".
    browser->pressKey (ProgramBrowser::CLEAR);
    browser->pressKey (0);
    browser->pressKey (7);
    EXPECT_EQ (browser->getTypedNumber(), "7");
    browser->pressKey (ProgramBrowser::ENTER);
    settle();
    EXPECT_EQ (midi().getChannelProgram (0), 7);
    EXPECT_EQ (instrument->getChannelProgram (0), 7);   // sent to the instrument

    // A number whose choice waits for an answer about unsaved edits is used up all the same.
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 0, -7);
    settle();
    for (const int key : { 4, 0 })
        browser->pressKey (key);
    browser->pressKey (ProgramBrowser::ENTER);
    settle();
    ASSERT_NE (main->getQuestion(), nullptr);
    main->getQuestion()->getAnswer (MainComponent::CANCEL_QUESTION).click();
    settle();
    // Because the cancelled "40" is used up, these digits start a fresh number instead of
    // continuing to "4041".
    browser->pressKey (4);
    browser->pressKey (1);
    EXPECT_EQ (browser->getTypedNumber(), "41");
}

TEST_F (ProgramBrowserTest, ClickingARowPlaysItOnTheCurrentChannel)
{
    // Channel index 2 is made current, and mode 1 is set again so that the browser follows it.
    midi().setCurrentChannel (2);
    main->setMode (1);
    auto& grid = browser->getGrid();
    // A synthetic left button press at x 50, y 91 (43 * 2 + 5); the row it selects is read back
    // from the grid instead of being predicted.
    grid.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 50.0f, 43.0f * 2 + 5 }, juce::ModifierKeys::leftButtonModifier, 1.0f,
                                      0, 0, 0, 0, &grid, &grid, juce::Time::getCurrentTime(), { 50.0f, 91.0f }, juce::Time::getCurrentTime(), 1, false));
    const int chosen = grid.getSelectedId();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    settle();
    EXPECT_EQ (midi().getChannelProgram (2), chosen);
    EXPECT_EQ (instrument->getChannelProgram (2), chosen);
    EXPECT_EQ (browser->getLcd().getName(), juce::String (store().programs.getName (chosen)));

    // STEP_FORWARD moves the selection on, and the instrument must then play whichever ID the
    // newly selected row holds.
    browser->pressKey (ProgramBrowser::STEP_FORWARD);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    settle();
    EXPECT_EQ (instrument->getChannelProgram (2), grid.getIds()[grid.getSelectedRow()]);
}

TEST_F (ProgramBrowserTest, TheListMarksTheCurrentChannelsProgramOrNone)
{
    // Channel 0 plays organ 119 and channel 1 plays piano 40.
    midi().setChannelProgram (0, 119, true);
    midi().setChannelProgram (1, 40, true);
    settle();
    browser->setListMode (4, true);                         // organs only
    // Channel index 0 with program 119, which the organ-only list holds, so 119 is marked.
    main->showPage (0, true, page::KIND_PROGRAM, 0, 119);   // what choosing channel 1 in the header row shows
    EXPECT_EQ (browser->getGrid().getSelectedId(), 119);

    // Channel 2 plays a piano, which the organ list does not hold: nothing is marked, not channel 1's organ.
    main->showPage (0, true, page::KIND_PROGRAM, 1, 40);
    EXPECT_EQ (browser->getChannel(), 1);
    // Nothing is marked here: ID 0 and row -1, instead of keeping 119 from the previous channel.
    EXPECT_EQ (browser->getGrid().getSelectedId(), 0);
    EXPECT_EQ (browser->getGrid().getSelectedRow(), -1);
}

TEST_F (ProgramBrowserTest, AnEditedProgramIsMarkedAndAsksBeforeAnotherIsChosen)
{
    // The header slot of channel 0, which carries the edited mark.
    auto& headerSlot = main->getMixer()->getHeader().slot (0);

    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 0, -7);   // Out Gain
    settle();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (headerSlot.isMarkedEdited());
    EXPECT_TRUE (main->getMixer()->strip (0).category.isMarkedEdited());
    // The edited mark must also reach the program editor's name display; afterwards the browser
    // page is shown again for the remaining steps.
    main->iPrgSelCommand (command::make (command::OPEN_EDITOR, page::KIND_PROGRAM, page::KIND_PROGRAM << 4, 1));
    settle();
    ASSERT_NE (main->getProgramEditor(), nullptr);
    EXPECT_TRUE (main->getProgramEditor()->getNameDisplay().isMarkedEdited());
    main->showPage (page::PROGRAM_BROWSER, true, page::KIND_PROGRAM, 0, 1);

    // Channel 0 has edits, so choosing 40 raises the question instead of switching.
    choose (40);
    ASSERT_NE (main->getQuestion(), nullptr);
    EXPECT_EQ (main->getQuestion()->getText(), "Channel 1: Dyn 9ft Grand has unsaved edits");
    answer (MainComponent::CANCEL_QUESTION);
    EXPECT_EQ (instrument->getChannelProgram (0), 1);
    EXPECT_EQ (browser->getGrid().getSelectedId(), 1);   // the list shows what plays
    EXPECT_TRUE (midi().hasUnsavedEdits (0));

    choose (40);
    // WRITE_FIRST opens the write dialog for channel 0 and leaves program 1 playing.
    answer (MainComponent::WRITE_FIRST);
    ASSERT_NE (main->getWriteDialog(), nullptr);
    EXPECT_EQ (main->getWriteDialog()->getChannel(), 0);
    EXPECT_EQ (instrument->getChannelProgram (0), 1);
    main->getWriteDialog()->getButton (WriteDialog::CANCEL_ID)->click();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // Closed without a write: the choice is not forgotten, the question comes again.
    ASSERT_NE (main->getQuestion(), nullptr);
    EXPECT_TRUE (main->getQuestion()->isVisible());
    EXPECT_EQ (main->getQuestion()->getText(), "Channel 1: Dyn 9ft Grand has unsaved edits");
    answer (MainComponent::CANCEL_QUESTION);
    EXPECT_EQ (instrument->getChannelProgram (0), 1);

    choose (40);
    // DISCARD drops the edits, switches to 40, and clears the header's edited mark.
    answer (MainComponent::DISCARD);
    EXPECT_EQ (instrument->getChannelProgram (0), 40);
    EXPECT_FALSE (midi().hasUnsavedEdits (0));
    EXPECT_FALSE (headerSlot.isMarkedEdited());
    choose (41);   // nothing edited: no question
    EXPECT_EQ (instrument->getChannelProgram (0), 41);

    // Quitting asks the same.
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 0, -5);
    bool quit = false;
    // The callback runs only once the question is answered in a way that lets the quit go ahead,
    // so it has not run yet.
    main->askBeforeQuit ([&quit] { quit = true; });
    EXPECT_FALSE (quit);
    answer (MainComponent::DISCARD);
    EXPECT_TRUE (quit);
}

TEST_F (ProgramBrowserTest, QuittingAsksOnceAboutEveryEditedChannelAndTheMultiAndDropsNoneUnasked)
{
    // Channel indices 2 and 4 appear as "Channel 3" and "Channel 5" in the question text.
    midi().setChannelProgram (2, 40, true);
    midi().setChannelProgram (4, 12, true);
    settle();
    midi().sendParameterEdit (2, { 1, 0, 1, 0, 20 }, 2, -7);
    midi().sendParameterEdit (4, { 1, 0, 1, 0, 20 }, 4, -9);
    // MULTI_EDITS marks the multi as edited; it is listed after the channels.
    midi().markEdited (InstrumentState::MULTI_EDITS);
    settle();
    // Program names are stored padded, so they are trimmed before being compared with the question
    // text.
    const auto nameOf = [this] (int id) { return juce::String (store().programs.getName (id)).trimEnd(); };

    int quits = 0;
    main->askBeforeQuit ([&quits] { ++quits; });
    ASSERT_NE (main->getQuestion(), nullptr);
    const auto& text = main->getQuestion()->getText();
    EXPECT_TRUE (text.startsWith ("Unsaved edits:\nChannel 3: " + nameOf (40) + "\nChannel 5: " + nameOf (12) + "\nMulti ")) << text;
    ASSERT_EQ (main->getQuestion()->getAnswerCount(), 4);
    // The WRITE ALL label is compared as UTF-8 text.
    EXPECT_EQ (main->getQuestion()->getAnswer (MainComponent::WRITE_ALL).getText(), juce::String::fromUTF8 ("WRITE ALL\xe2\x80\xa6"));
    answer (MainComponent::CANCEL_ALL);
    EXPECT_EQ (quits, 0);
    // CANCEL_ALL keeps every edit, with the channels in order and then the multi.
    EXPECT_EQ (midi().allUnsavedEdits(), (std::vector<int> { 2, 4, InstrumentState::MULTI_EDITS }));

    // One by one: each is asked about in turn, and the quit comes after the last.
    main->askBeforeQuit ([&quits] { ++quits; });
    // ONE_BY_ONE asks about each edited item in the order the summary listed them.
    answer (MainComponent::ONE_BY_ONE);
    EXPECT_EQ (main->getQuestion()->getText(), "Channel 3: " + nameOf (40) + " has unsaved edits");
    answer (MainComponent::DISCARD);
    EXPECT_EQ (main->getQuestion()->getText(), "Channel 5: " + nameOf (12) + " has unsaved edits");
    answer (MainComponent::WRITE_FIRST);
    ASSERT_NE (main->getWriteDialog(), nullptr);
    EXPECT_EQ (main->getWriteDialog()->getChannel(), 4);
    main->getWriteDialog()->getButton (WriteDialog::CANCEL_ID)->click();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // A write dialog closed without writing brings back the question for the same channel, and the
    // quit waits.
    EXPECT_EQ (main->getQuestion()->getText(), "Channel 5: " + nameOf (12) + " has unsaved edits") << "not written: asked again";
    EXPECT_EQ (quits, 0);
    answer (MainComponent::DISCARD);
    EXPECT_TRUE (main->getQuestion()->getText().endsWith (" has unsaved edits"));
    EXPECT_TRUE (main->getQuestion()->getText().startsWith ("Multi "));
    // The DISCARD for the multi, the last item, runs the quit callback exactly once.
    answer (MainComponent::DISCARD);
    EXPECT_EQ (quits, 1);
    EXPECT_TRUE (midi().allUnsavedEdits().empty());

    // DISCARD ALL lets every one go at once.
    midi().sendParameterEdit (2, { 1, 0, 1, 0, 20 }, 2, -3);
    midi().markEdited (InstrumentState::MULTI_EDITS);
    settle();
    main->askBeforeQuit ([&quits] { ++quits; });
    // DISCARD_ALL drops the channel and multi edits together and quits, raising the count to 2.
    answer (MainComponent::DISCARD_ALL);
    EXPECT_EQ (quits, 2);
    EXPECT_TRUE (midi().allUnsavedEdits().empty());
}

TEST_F (ProgramBrowserTest, ChoosingTheEditedProgramAgainAsksAndDiscardBringsBackTheStoredOne)
{
    // The program change reloads the program on the instrument: the edits would go without a word.
    constexpr long OUT_GAIN = 80;
    // Byte 80 of a program record is read as a signed value and treated as the Out Gain that the
    // parameter edit changes.
    const int stored = bytes::s8 (store().programs.bank.getRecord (1), OUT_GAIN);
    // The edited value is always different from the stored one: -7, or -8 if the stored value is
    // already -7.
    const int edited = stored == -7 ? -8 : -7;
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 0, edited);
    settle();
    ASSERT_EQ (bytes::s8 (instrument->getEditBuffer (0), OUT_GAIN), edited);

    // Choosing the program already playing still asks first, because the reload would replace the
    // edit buffer.
    choose (1);
    ASSERT_NE (main->getQuestion(), nullptr);
    EXPECT_EQ (main->getQuestion()->getText(), "Channel 1: Dyn 9ft Grand has unsaved edits");
    answer (MainComponent::CANCEL_QUESTION);
    EXPECT_EQ (bytes::s8 (instrument->getEditBuffer (0), OUT_GAIN), edited) << "nothing went out";
    EXPECT_TRUE (midi().hasUnsavedEdits (0));

    choose (1);
    answer (MainComponent::DISCARD);
    // DISCARD reloads the stored value into both the instrument's edit buffer and the editor's
    // copy.
    EXPECT_EQ (bytes::s8 (instrument->getEditBuffer (0), OUT_GAIN), stored);
    EXPECT_EQ (store().programEdits[0]->getField (program::Field::outGain), stored) << "the editor's copy is the stored program too";
    EXPECT_FALSE (midi().hasUnsavedEdits (0));
}
