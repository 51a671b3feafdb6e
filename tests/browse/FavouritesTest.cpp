/*
 * Checks the favourites table and the panel that shows it: the bytes as they are loaded, assigned
 * and written, press and hold on the panel buttons, the value selector that a hold opens, and the
 * recall of program and multi favourites. The table tests use a bare Favourites object. The
 * fixture's tests go through the editor's program browser, whose panel writes the shared library
 * file as soon as a favourite is assigned. Every offset checked in the file comes from three bytes
 * per slot: a kind byte, then the id with its high byte first.
 */
#include "support/Mouse.h"
#include "support/EditorRig.h"

TEST (FavouritesTable, ShortOrLongFilesAreNeverReadPastTheirEnd)
{
    Favourites favourites;
    // Each entry takes three bytes, kind then id with the high byte first, so 0x04, 0xD2 in slot 0
    // reads as 1234. The trailing 1, 0 is slot 1 cut short: its kind is still read, but the slot
    // counts as empty.
    favourites.load ({ 0, 0x04, 0xD2, 1, 0 });   // one whole entry and a torn one
    EXPECT_EQ (favourites.idOf (0), 1234);
    EXPECT_EQ (favourites.kindOf (1), 1);
    EXPECT_TRUE (favourites.isEmpty (1));
    // However short the input, the table stays 96 bytes long, which is 32 slots of three bytes.
    EXPECT_EQ (favourites.getTable().size(), 96u);

    // 500 bytes is more than the table holds, so only the first 96 are kept; the last slot, 31,
    // then reads 0x11, 0x11 as its id.
    favourites.load (Bytes (500, 0x11));
    EXPECT_EQ (favourites.getTable().size(), 96u);
    EXPECT_EQ (favourites.idOf (31), 0x1111);

    // Kind 2 makes slot 0 empty even though its id bytes are whole. Slot 1 has kind 1, the kind
    // that multi favourites are written with further down.
    favourites.load ({ 2, 0, 5, 1, 0, 5 });   // a kind that is neither program nor multi
    EXPECT_TRUE (favourites.isEmpty (0));
    EXPECT_FALSE (favourites.isEmpty (1));

    favourites.load (Bytes (500, 0x11));
    // Slots run from 0 to 31. Neither out-of-range slot may change a byte, as the comparison below
    // shows.
    favourites.assign (32, 0, 5);   // no such slot
    favourites.assign (-1, 0, 5);
    EXPECT_EQ (favourites.getTable(), Bytes (96, 0x11));
}

class FavouritesTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        // The mode is set before the browser and its favourites panel are fetched, and settle()
        // runs before any test acts.
        main->setMode (1);
        browser = main->getProgramBrowser();
        browser->showFavourites();
        favourites = browser->getFavourites();
        settle();
    }

    // Both point into the editor that the rig holds, so they are valid only while main lives. The
    // tests that reset main stop using them after the reset.
    ProgramBrowser* browser = nullptr;
    FavouritesPanel* favourites = nullptr;
};

TEST_F (FavouritesTest, AssigningWritesTheFileAtOnce)
{
    // Slot 5 starts at byte 5 × 3 = 15: kind 0 for a program, then 1234 written as 0x04, 0xD2.
    favourites->assignFavourite (5, Favourites::PROGRAM, 1234);
    juce::MemoryBlock file;
    ASSERT_TRUE (library::file (library::FAVORITES_FILE).loadFileAsData (file));
    ASSERT_EQ (file.getSize(), 96u);
    const auto* bytes = static_cast<const uint8_t*> (file.getData());
    EXPECT_EQ (bytes[15], 0x00);
    EXPECT_EQ (bytes[16], 0x04);
    EXPECT_EQ (bytes[17], 0xD2);
}

TEST_F (FavouritesTest, TwoEditorsOnOneLibraryKeepEachOthersFavourites)
{
    // A second processor on the same library folder stands for another editor instance that shares
    // the favourites file.
    ArrangementProcessor other (nullptr, std::make_unique<ObjectStore> (library::folder()));
    other.getMidi().assignFavourite (7, Favourites::MULTI, 20);
    favourites->assignFavourite (5, Favourites::PROGRAM, 1234);
    // After refreshButtons, the table here also holds the other editor's slot 7.
    favourites->refreshButtons();
    EXPECT_EQ (midi().favourites.idOf (7), 20);   // shown here too

    other.getMidi().assignFavourite (8, Favourites::PROGRAM, 300);
    // The other editor assigns slot 8 after this editor last refreshed. Slot 8 surviving the close
    // shows that this editor wrote no table of its own over the file.
    main.reset();
    processor.reset();   // closing writes nothing over the other's
    juce::MemoryBlock file;
    ASSERT_TRUE (library::file (library::FAVORITES_FILE).loadFileAsData (file));
    ASSERT_EQ (file.getSize(), 96u);
    const auto* bytes = static_cast<const uint8_t*> (file.getData());
    // Slots 5, 7 and 8 start at bytes 15, 21 and 24: program 1234, multi 20 (0x00, 0x14) and
    // program 300 (0x01, 0x2C).
    EXPECT_EQ (Bytes (bytes + 15, bytes + 18), (Bytes { 0x00, 0x04, 0xD2 }));
    EXPECT_EQ (Bytes (bytes + 21, bytes + 24), (Bytes { 0x01, 0x00, 0x14 }));
    EXPECT_EQ (Bytes (bytes + 24, bytes + 27), (Bytes { 0x00, 0x01, 0x2C }));
}

TEST_F (FavouritesTest, PressRecallsHoldReassigns)
{
    favourites->assignFavourite (2, Favourites::PROGRAM, 119);
    auto& button = favourites->getButton (2);

    // A short press recalls: program 119 plays on the current channel.
    button.mouseDown (press (button, 10, 10));
    button.mouseUp (press (button, 10, 10));
    pumpUntil ([this] { return instrument->getChannelProgram (0) == 119; }, 3000);
    EXPECT_EQ (instrument->getChannelProgram (0), 119);
    EXPECT_TRUE (button.isLit());
    // Waiting past one second shows that the short press left nothing running that would open the
    // selector later.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1200);
    EXPECT_EQ (main->getParameterSelector(), nullptr);   // released before a second: no reassignment

    // Held for a second: the value selector opens for the assign control.
    auto& empty = favourites->getButton (7);
    empty.mouseDown (press (empty, 10, 10));
    // Slot 7 holds nothing, so the hold only opens the selector, and the channel still plays 119
    // afterwards.
    ASSERT_TRUE (pumpUntil ([this] { return main->getParameterSelector() != nullptr && main->getParameterSelector()->isOpen(); }, 3000));
    empty.mouseUp (press (empty, 10, 10));
    EXPECT_EQ (instrument->getChannelProgram (0), 119);   // an empty favourite recalled nothing

    // Choosing 45 in the selector stores it in slot 7 and in the file.
    auto& list = main->getParameterSelector()->getList();
    // Rows are selected without committing until the one showing 45 is found. That row is then
    // selected again with the commit flag, so only this choice is assigned.
    for (int row = 0; row < list.getCount(); ++row)
    {
        list.select (row, false);
        if (list.getSelectedValue() == 45)
        {
            list.select (row, true);
            break;
        }
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (midi().favourites.idOf (7), 45);
    Favourites reread;
    juce::MemoryBlock file;
    library::file (library::FAVORITES_FILE).loadFileAsData (file);
    // The file is read back into a fresh table through load, rather than checked through the
    // editor's own table.
    reread.load (Bytes (static_cast<const uint8_t*> (file.getData()), static_cast<const uint8_t*> (file.getData()) + file.getSize()));
    EXPECT_EQ (reread.idOf (7), 45);

    // The assign control already shows 45: choosing 45 again for another favourite still assigns it.
    main->getParameterSelector()->close();
    ASSERT_TRUE (pumpUntil ([this] { return main->getParameterSelector() == nullptr || ! main->getParameterSelector()->isOpen(); }, 3000));
    auto& another = favourites->getButton (8);
    another.mouseDown (press (another, 10, 10));
    ASSERT_TRUE (pumpUntil ([this] { return main->getParameterSelector() != nullptr && main->getParameterSelector()->isOpen(); }, 3000));
    another.mouseUp (press (another, 10, 10));
    auto& again = main->getParameterSelector()->getList();
    // The selector already shows 45 from slot 7. Committing the same value again must still reach
    // slot 8.
    for (int row = 0; row < again.getCount(); ++row)
        if (again.select (row, false); again.getSelectedValue() == 45)
            break;
    // The loop leaves the selection on 45, or on the last row if no row matched. Committing that
    // index assigns it.
    again.select (again.getSelectedIndex(), true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (midi().favourites.idOf (8), 45);
}

TEST_F (FavouritesTest, TypingInTheAssignDrawerShowsOnlyTheNumberAndEscapeOrCloseCloseIt)
{
    auto& slot = favourites->getButton (3);
    slot.mouseDown (press (slot, 10, 10));
    ASSERT_TRUE (pumpUntil ([this] { return main->getParameterSelector() != nullptr && main->getParameterSelector()->isOpen(); }, 3000));
    slot.mouseUp (press (slot, 10, 10));
    auto& selector = *main->getParameterSelector();
    EXPECT_TRUE (selector.getValueText().getText().isNotEmpty());   // the value it shows now, by name

    // Typed digits build a number in the selector. While a number is being typed, the value text
    // is emptied rather than shown with the current name after it.
    for (const char c : { '2', '0', '0' })
        EXPECT_TRUE (main->keyPressed (juce::KeyPress (c, {}, (juce::juce_wchar) c)));
    EXPECT_EQ (selector.getTypedNumber(), "200");
    EXPECT_EQ (selector.getValueText().getText(), "");   // not "200Warm Grand"
    EXPECT_TRUE (main->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (selector.isOpen());

    // The reference taken above is used again, so this relies on a second hold reopening the same
    // selector object.
    slot.mouseDown (press (slot, 10, 10));
    ASSERT_TRUE (pumpUntil ([&selector] { return selector.isOpen(); }, 3000));
    slot.mouseUp (press (slot, 10, 10));
    ASSERT_TRUE (selector.getCloseButton().isVisible());
    selector.getCloseButton().click();
    EXPECT_FALSE (selector.isOpen());
}

TEST_F (FavouritesTest, FavouritesSurviveARestart)
{
    favourites->assignFavourite (0, Favourites::PROGRAM, 300);
    main.reset();
    processor.reset();
    // A fresh processor over the same folder reads the favourites back from disk.
    processor = std::make_unique<ArrangementProcessor> (nullptr, std::make_unique<ObjectStore> (library::folder()));
    EXPECT_EQ (processor->getMidi().favourites.idOf (0), 300);
}

TEST_F (FavouritesTest, AMultiFavouriteSwitchesToMultiModeAndPlaysIt)
{
    favourites->assignFavourite (4, Favourites::MULTI, 12);
    auto& button = favourites->getButton (4);
    button.mouseDown (press (button, 10, 10));
    button.mouseUp (press (button, 10, 10));

    // The mode switch is awaited first. The instrument may confirm the multi later, so it is
    // polled on its own.
    ASSERT_TRUE (pumpUntil ([this] { return main->getModeShown() == 2; }, 3000));
    EXPECT_EQ (midi().getMulti(), 12);
    EXPECT_TRUE (pumpUntil ([this] { return instrument->getMulti() == 12; }, 3000));
}

TEST_F (FavouritesTest, AMultiFavouriteAsksBeforeTheMultisEditsGo)
{
    // Marking the multi as edited makes the recall ask first. Cancelling must leave the multi, the
    // instrument and the edited flag as they were.
    midi().markEdited (InstrumentState::MULTI_EDITS);
    favourites->assignFavourite (4, Favourites::MULTI, 12);
    auto& button = favourites->getButton (4);
    button.mouseDown (press (button, 10, 10));
    button.mouseUp (press (button, 10, 10));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

    ASSERT_NE (main->getQuestion(), nullptr);
    main->getQuestion()->getAnswer (MainComponent::CANCEL_QUESTION).click();
    settle();
    EXPECT_NE (midi().getMulti(), 12);
    EXPECT_NE (instrument->getMulti(), 12);
    EXPECT_TRUE (midi().hasUnsavedEdits (InstrumentState::MULTI_EDITS));
}
