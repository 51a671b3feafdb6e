/*
 * Tests the parameter page opened from the program browser for channel index 2. The page binds its
 * controls to that channel's slots, sends moves out and follows values that come back. When the
 * channel plays an organ program, it swaps in drawbars and organ switches and reads the drawbars
 * from that program's registration. It also carries a compact chooser, whose CLOSE returns to the
 * browser. SetUp makes channel 2 current before mode 1, so the browser and the page opened from it
 * both work on that channel.
 */
#include "support/EditorRig.h"
#include "support/Mouse.h"
#include "widgets/PageCodes.h"
#include "model/ProgramRecord.h"

class ProgramParameterPageTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        midi().setCurrentChannel (2);
        main->setMode (1);
        settle();
    }

    /** Presses PARAMETERS on the program browser. */
    ProgramParameterPage* openList()
    {
        // Sends the command the browser's PARAMETERS button produces: the page kind shifted by
        // four bits plus 2, and the program channel 2 plays now.
        main->iPrgSelCommand (command::make (command::PARAMETER_PAGE, page::KIND_PROGRAM, (page::KIND_PROGRAM << 4) + 2, midi().getChannelProgram (2)));
        return main->getProgramList();
    }

    void playOnChannel (int channel, int program)
    {
        // After settle(), 30 ms of message loop let the page rebuild its layout for the new
        // program.
        midi().setChannelProgram (channel, program, true);
        settle();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    bool instrumentGot (const protocol::Bytes& message)
    {
        // Waits for the instrument to finish processing, so the received list is complete before
        // it is searched.
        instrument->waitUntilIdle();
        const auto all = instrument->getReceived();
        return std::find (all.begin(), all.end(), message) != all.end();
    }
};

TEST_F (ProgramParameterPageTest, ParametersShowsTheChannelsControlsBoundToItsSlots)
{
    auto* list = openList();
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (list->isOpen());
    EXPECT_FALSE (main->getProgramBrowser()->isOpen());
    EXPECT_EQ (list->getChannel(), 2);
    EXPECT_FALSE (list->showsOrganLayout());
    EXPECT_EQ (list->getChooser().getLcd().getName(), juce::String (store().programs.getName (1)));

    for (const int k : { slots::LEVEL, slots::PAN, slots::INSERT_FX_CHAIN, slots::AUX1_FX_CHAIN, slots::AUX1_LEVEL, slots::AUX2_FX_CHAIN, slots::AUX2_LEVEL })
    {
        // channelSlot combines the channel and the control kind into one slot number, which the
        // page's controls are keyed by.
        const int slot = slots::channelSlot (2, k);
        auto* control = list->controlFor (slot);
        ASSERT_NE (control, nullptr) << k;
        EXPECT_EQ (control->getValue(), midi().getValue (slot)) << k;
    }
    // controlFor returns nullptr for a slot of another channel.
    EXPECT_EQ (list->controlFor (slots::channelSlot (1, slots::PAN)), nullptr);   // another channel's slot
}

TEST_F (ProgramParameterPageTest, MovingAControlSendsItsSlotAndOutsideValuesMoveIt)
{
    auto* list = openList();
    const int panSlot = slots::channelSlot (2, slots::PAN);
    auto& pan = *list->controlFor (panSlot);
    // A press at y 20 dragged up to y 0 raises the pan above 0.
    pan.mouseDown (press (pan, 40, 20));
    pan.mouseDrag (mouseAt (pan, { 40.0f, 0.0f }, { 40.0f, 20.0f }));
    pan.mouseUp (mouseAt (pan, { 40.0f, 0.0f }, { 40.0f, 20.0f }));
    settle();
    const int moved = midi().getValue (panSlot);
    EXPECT_GT (moved, 0);
    EXPECT_EQ (pan.getValue(), moved);
    // The pan lands on the instrument at channel 2, level 1, unit 0, block 1, sub 0, param 22.
    EXPECT_EQ (instrument->getParameter (2, 1, 0, 1, 0, 22), moved);
    EXPECT_TRUE (midi().hasUnsavedEdits (2));   // the pan is the program's own: an edit to write

    // false here means the value is not sent out, yet the control must still follow it.
    midi().setValue (panSlot, -33, false);   // as if the instrument had changed it
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (pan.getValue(), -33);
}

TEST_F (ProgramParameterPageTest, OrganProgramsGetTheDrawbarsAndSwitchesOnTheChannelsControllers)
{
    ASSERT_TRUE (store().programs.isOrganProgram (119));
    auto* list = openList();
    playOnChannel (2, 119);
    ASSERT_TRUE (list->showsOrganLayout());
    EXPECT_EQ (list->getProgram(), 119);

    // The 5 1/3' drawbar is controller 13 of MIDI channel 3.
    const int drawbarSlot = slots::organSlot (2, 1);
    // Drawbar 1 of channel 2 is the same slot as controller 13 of that channel.
    EXPECT_EQ (drawbarSlot, slots::controllerSlot (2, 13));
    auto* drawbar = list->controlFor (drawbarSlot);
    ASSERT_NE (drawbar, nullptr);
    drawbar->mouseDown (press (*drawbar, 20, 30));
    // A drag from y 30 down to y 90 pulls the drawbar out, so its value rises above 0.
    drawbar->mouseDrag (mouseAt (*drawbar, { 20.0f, 90.0f }, { 20.0f, 30.0f }));
    const int pulled = midi().getValue (drawbarSlot);
    EXPECT_GT (pulled, 0);
    // Status 0xB2 is a MIDI control change on the third channel, followed by controller 13 and the
    // new value.
    EXPECT_TRUE (instrumentGot ({ 0xB2, 13, (uint8_t) pulled }));

    auto* brake = list->controlFor (slots::organSlot (2, slots::BRAKE));
    ASSERT_NE (brake, nullptr);
    brake->mouseDown (press (*brake, 30, 10));
    // A single press switches the brake fully on, to 127.
    EXPECT_EQ (midi().getValue (slots::organSlot (2, slots::BRAKE)), 127);
    EXPECT_NE (list->controlFor (slots::channelSlot (2, slots::LEVEL)), nullptr);   // the channel controls stay

    // Program 1 is a piano, so the drawbar slot loses its control.
    playOnChannel (2, 1);   // back to a piano: the standard set
    EXPECT_FALSE (list->showsOrganLayout());
    EXPECT_EQ (list->controlFor (drawbarSlot), nullptr);
}

TEST_F (ProgramParameterPageTest, TheDrawbarsShowTheRegistrationOfTheOrganChosenNow)
{
    std::vector<int> organs;
    // Collects the category-4 IDs that both exist and count as organ programs; the test needs at
    // least two of them.
    for (const int id : store().programs.bank.listIds (BankIndex::LIST_CATEGORY, 4))
        if (store().programs.bank.exists (id) && store().programs.isOrganProgram (id))
            organs.push_back (id);
    ASSERT_GE (organs.size(), 2u);

    auto* list = openList();
    // The first organ, then the second, then the first again: the drawbars must each time show the
    // program chosen now, not the previous one.
    for (const int organ : { organs[0], organs[1], organs[0] })
    {
        playOnChannel (2, organ);
        ASSERT_TRUE (list->showsOrganLayout());
        const auto registration = program::drawbarRegistration (store().programs.bank.getRecord (organ));
        for (int d = 0; d < program::DRAWBAR_COUNT; ++d)
            EXPECT_EQ (list->controlFor (slots::organSlot (2, d))->getValue(), registration[(size_t) d]) << organ << " drawbar " << d;
    }
    // Opened afresh over an organ already playing: the same registration.
    list->hide();
    list = openList();
    const auto registration = program::drawbarRegistration (store().programs.bank.getRecord (organs[0]));
    for (int d = 0; d < program::DRAWBAR_COUNT; ++d)
        EXPECT_EQ (list->controlFor (slots::organSlot (2, d))->getValue(), registration[(size_t) d]) << d;
}

TEST_F (ProgramParameterPageTest, TheCompactChooserPlaysProgramsAndCloseReturnsToTheBrowser)
{
    auto* list = openList();
    auto& chooser = list->getChooser();

    // Selects category 4 (ORGAN) in the chooser; every row must then be in that category.
    chooser.getCategories().select (4, true);   // ORGAN
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    ASSERT_GT (chooser.getGrid().getRowCount(), 0);
    for (const int id : chooser.getGrid().getIds())
        EXPECT_EQ (store().programs.getCategory (id), 4);

    // Typing 1, 1, 9 and ENTER chooses program 119 on channel 2, which switches the page to the
    // organ layout.
    for (const int key : { 1, 1, 9, (int) ObjectBrowser::ENTER })
        chooser.pressKey (key);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    settle();
    EXPECT_EQ (midi().getChannelProgram (2), 119);
    EXPECT_EQ (instrument->getChannelProgram (2), 119);
    EXPECT_TRUE (list->showsOrganLayout());

    // An FX chain field asks for the chain selector, which is not there yet: nothing else happens.
    auto* insert = list->controlFor (slots::channelSlot (2, slots::INSERT_FX_CHAIN));
    insert->mouseDown (press (*insert, 10, 10));
    EXPECT_TRUE (list->isOpen());

    auto* close = buttonNamed (chooser, "CLOSE");
    ASSERT_NE (close, nullptr);
    // A press and a release make the click that CLOSE responds to.
    close->mouseDown (press (*close, 10, 10));
    close->mouseUp (press (*close, 10, 10));
    EXPECT_FALSE (list->isOpen());
    ASSERT_TRUE (main->getProgramBrowser()->isOpen());
    // The browser's selection follows the choice made in the chooser.
    EXPECT_EQ (main->getProgramBrowser()->getGrid().getSelectedId(), 119);
}
