/*
 * Tests the write dialog, which stores a channel's edit buffer, a multi or a renamed record on the
 * virtual instrument and then reads it back into the library. After WRITE the store message goes
 * out, a read-back follows after a delay, and a new dialog replaces the old one to report the
 * outcome. This is why writeAndWait waits for the first dialog to disappear and a second to
 * appear. The tests cover the proposed destination, the key pad's sixteen-character name, the
 * replace question for occupied and factory destinations, a silent or mismatched read-back, the
 * multi's delayed request, categories, rename and accented names.
 */
#include "support/EditorRig.h"
#include "widgets/PageCodes.h"
#include "model/ObjectType.h"
#include "model/ProgramRecord.h"

/** The write dialog over the main component and the virtual instrument; channel 1 plays program 40. */
class WriteDialogTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        main->setMode (1);
        // The mode switch's hold-off ignores the instrument for a while; the read-backs need its answers.
        ASSERT_TRUE (pumpUntil ([this] { return ! midi().isHoldingOff(); }, 5000));
        // Channel 0 plays program 40 in every test, and its record also serves as a copy source.
        midi().setChannelProgram (0, 40, true);
        settle();
    }

    WriteDialog& open (int mode, int kind = WriteDialog::PROGRAM)
    {
        // The dialog always opens for channel 0.
        main->showWriteDialog (mode, kind, 0);
        return *main->getWriteDialog();
    }

    void type (WriteDialog& dialog, const juce::String& keys)
    {
        for (const auto c : keys)
        {
            const juce::String key = juce::String::charToString (c);
            // A space is looked up as " ", and letters by their upper-case key label, whatever
            // Caps is set to.
            auto* button = dialog.getKeyPad().getKey (key == " " ? key : key.toUpperCase());
            ASSERT_NE (button, nullptr) << key;
            button->click();
        }
    }

    /** Every message the instrument received whose bytes start so. */
    std::vector<protocol::Bytes> receivedStarting (const protocol::Bytes& start)
    {
        instrument->waitUntilIdle();
        std::vector<protocol::Bytes> found;
        for (const auto& m : instrument->getReceived())
            if (m.size() >= start.size() && std::equal (start.begin(), start.end(), m.begin()))
                found.push_back (m);
        return found;
    }

    /** WRITE, then the read-back, until the dialog is shown again. */
    void writeAndWait (WriteDialog& dialog)
    {
        juce::Component::SafePointer<WriteDialog> first (&dialog);   // the new dialog may take the old one's address
        dialog.getButton (WriteDialog::WRITE_ID)->click();
        // The SafePointer becomes null only once the first dialog is deleted, so the wait ends
        // when the dialog has been replaced, not merely when one exists.
        ASSERT_TRUE (pumpUntil ([this, first] { return first == nullptr && main->getWriteDialog() != nullptr; }, 10000));
    }
};

TEST_F (WriteDialogTest, TheFirstFreeUserIdIsProposed)
{
    // With no user programs yet, 4096 is proposed.
    EXPECT_EQ (open (WriteDialog::WRITE).getDestination(), 4096);
    // Filling 4096 to 4100 with copies of program 40 moves the proposal to 4101, the first gap.
    for (int id = 4096; id <= 4100; ++id)
        store().programs.bank.replaceRecord (id, store().programs.bank.getRecord (40));
    EXPECT_EQ (open (WriteDialog::WRITE).getDestination(), 4101);
    // An empty BankIndex also gives 4096, the start of the user range.
    EXPECT_EQ (WriteDialog::firstFreeUserId (BankIndex()), 4096);
}

TEST_F (WriteDialogTest, TheKeyPadTypesANameOfAtMostSixteenCharacters)
{
    auto& dialog = open (WriteDialog::WRITE);
    dialog.getButton (WriteDialog::RENAME_ID)->click();
    ASSERT_TRUE (dialog.isEditingName());
    dialog.getNameEditor().setText ("");
    // Back on an empty name changes nothing.
    dialog.getKeyPad().getKey ("Back")->click();   // at the start: nothing happens
    EXPECT_EQ (dialog.getNameEditor().getText(), "");

    type (dialog, "ab");
    // Caps toggles, so "cd" is typed as "CD".
    dialog.getKeyPad().getKey ("Caps")->click();
    type (dialog, "cd");
    dialog.getKeyPad().getKey ("Caps")->click();   // twice: lower case again
    // "abCDe" is 5 characters and "e 12345678901" adds 12 more, 17 in all; only the first 16 are
    // kept.
    type (dialog, "e 12345678901");
    EXPECT_EQ (dialog.getNameEditor().getText(), "abCDe 1234567890");   // the seventeenth is ignored
    // Back removes the final "0", and Enter commits the name, padded to 16 with one trailing
    // space.
    dialog.getKeyPad().getKey ("Back")->click();
    dialog.getKeyPad().getKey ("Enter")->click();
    EXPECT_FALSE (dialog.isEditingName());
    EXPECT_EQ (dialog.getName(), "abCDe 123456789 ");

    dialog.getButton (WriteDialog::RENAME_ID)->click();
    type (dialog, "zz");
    // Cancel drops "zz" and keeps the name committed before.
    dialog.getKeyPad().getKey ("Cancel")->click();
    EXPECT_EQ (dialog.getName(), "abCDe 123456789 ");
}

TEST_F (WriteDialogTest, AnEditedProgramIsStoredUnderItsNameAndReadBackIntoTheLibrary)
{
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 0, -7);   // Out Gain
    auto& dialog = open (WriteDialog::WRITE);
    dialog.setName ("Piano");
    writeAndWait (dialog);

    // The store message carries the five characters padded with eleven spaces.
    const auto stores = receivedStarting ({ 0xF0, 0x07, 0x46, 0x01, 0x00, protocol::CMD_PROGRAM, 4096 >> 7, 4096 & 127, 0, 0, 0, 0x11 });
    ASSERT_EQ (stores.size(), 1u);
    EXPECT_EQ (std::string (stores[0].begin() + 12, stores[0].end() - 1), "Piano           ");

    const auto stored = store().programs.bank.getRecord (4096);
    // The library pads the name to twenty characters, while the store message carries sixteen.
    EXPECT_EQ (store().programs.getName (4096), "Piano               ");
    // Byte 80 of the stored record holds the -7 edit, so the edit buffer was stored.
    EXPECT_EQ (bytes::s8 (stored, 80), -7);
    // The library record must equal the instrument's record byte for byte.
    EXPECT_EQ (stored, instrument->getRecord (typeProgram, 4096));
    EXPECT_EQ (main->getWriteDialog()->getStatus(), "Stored as ID# 4096 Piano.");
    EXPECT_EQ (main->getWriteDialog()->getButton (WriteDialog::CANCEL_ID)->getText(), "DONE");   // the way out says what it does
    EXPECT_EQ (main->getWriteDialog()->getGrid().getSelectedId(), 4096);
    EXPECT_EQ (main->getWriteDialog()->getName(), "Piano           ");
    // A new write proposes the next free place.
    EXPECT_EQ (open (WriteDialog::WRITE).getDestination(), 4097);
}

TEST_F (WriteDialogTest, WritingOverAStoredProgramAsksFirstAndCancelSendsNothing)
{
    // Stores "Evening Bass" on the instrument and copies it into the library, so 4300 is occupied
    // in both.
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 4300, 0, "Evening Bass"));
    settle();
    store().programs.bank.replaceRecord (4300, instrument->getRecord (typeProgram, 4300));
    // The prefix of a store at 4300: 4300 >> 7 = 33 and 4300 & 127 = 76.
    const protocol::Bytes storeAt4300 { 0xF0, 0x07, 0x46, 0x01, 0x00, protocol::CMD_PROGRAM, 4300 >> 7, 4300 & 127, 0, 0, 0, 0x11 };

    auto& dialog = open (WriteDialog::WRITE);
    dialog.setDestination (4300);
    dialog.setName ("Night Bass");
    dialog.getButton (WriteDialog::WRITE_ID)->click();
    ASSERT_NE (dialog.getReplaceQuestion(), nullptr);
    EXPECT_EQ (dialog.getReplaceQuestion()->getText(), "Replace 4300 Evening Bass?");
    dialog.getReplaceQuestion()->getCancelButton().click();
    EXPECT_EQ (dialog.getReplaceQuestion(), nullptr);
    EXPECT_EQ (dialog.getStatus(), "Nothing was written.");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);   // past the store's read-back delay
    EXPECT_EQ (receivedStarting (storeAt4300).size(), 1u);             // only the set-up's own store
    // No read-back was started after the cancel.
    EXPECT_EQ (dialog.getReadBack(), nullptr);

    juce::Component::SafePointer<WriteDialog> first (&dialog);
    dialog.getButton (WriteDialog::WRITE_ID)->click();
    ASSERT_NE (dialog.getReplaceQuestion(), nullptr);
    dialog.getReplaceQuestion()->getOkButton().click();
    // OK writes; the wait lasts until the dialog has been replaced.
    ASSERT_TRUE (pumpUntil ([this, first] { return first == nullptr && main->getWriteDialog() != nullptr; }, 10000));
    // The first sixteen bytes of the instrument's record are the name.
    EXPECT_EQ (bytes::printable (instrument->getRecord (typeProgram, 4300), 0, 16), "Night Bass      ");
    // The channel now plays what was stored, on the instrument too.
    settle();
    EXPECT_EQ (midi().getChannelProgram (0), 4300);
    EXPECT_EQ (instrument->getChannelProgram (0), 4300);
}

TEST_F (WriteDialogTest, AFactoryDestinationIsNamedInTheQuestionAndKeptAfterTheReadBack)
{
    auto& dialog = open (WriteDialog::WRITE);
    // FACTORY_ID switches the destination range to factory IDs, so 40 can be chosen.
    dialog.getButton (WriteDialog::FACTORY_ID)->click();
    dialog.setDestination (40);
    dialog.getButton (WriteDialog::WRITE_ID)->click();
    ASSERT_NE (dialog.getReplaceQuestion(), nullptr);
    // The question trims the name's padding and adds the factory warning.
    EXPECT_EQ (dialog.getReplaceQuestion()->getText(), "Replace 40 " + juce::String (store().programs.getName (40)).trimEnd()
                                                           + "? It is a factory program: only a reset of the instrument brings it back.");
    juce::Component::SafePointer<WriteDialog> first (&dialog);
    dialog.getReplaceQuestion()->getOkButton().click();
    ASSERT_TRUE (pumpUntil ([this, first] { return first == nullptr && main->getWriteDialog() != nullptr; }, 10000));
    auto& again = *main->getWriteDialog();
    EXPECT_EQ (again.getDestination(), 40);
    EXPECT_EQ (again.getGrid().getSelectedId(), 40);
    // The replacing dialog keeps the factory range lit, as well as destination 40.
    EXPECT_TRUE (again.getButton (WriteDialog::FACTORY_ID)->isLit());
    EXPECT_TRUE (again.getStatus().startsWith ("Stored as ID# 40 "));
}

TEST_F (WriteDialogTest, AReadBackThatNeverArrivesIsSaidAndNotCalledStored)
{
    auto& dialog = open (WriteDialog::WRITE);
    dialog.setName ("Lost");
    // With the silent fault the instrument never answers the read-back; the fault is set back to
    // none at the end of the test.
    instrument->injectFault (VirtualInstrument::Fault::silent);
    writeAndWait (dialog);
    EXPECT_EQ (main->getWriteDialog()->getStatus(), "The instrument did not send ID# 4096 back: the library keeps what it had there.");
    EXPECT_FALSE (store().programs.bank.exists (4096));
    instrument->injectFault (VirtualInstrument::Fault::none);
}

TEST_F (WriteDialogTest, AMultiIsStoredWithCommandElevenAndAskedFor200MsLater)
{
    auto& dialog = open (WriteDialog::WRITE, WriteDialog::MULTI);
    // A multi offers no main-category button.
    EXPECT_FALSE (dialog.getButton (WriteDialog::MAIN_CATEGORY_ID)->isVisible());
    // The selection with notification is passed to the destination during 10 ms of message loop.
    dialog.getGrid().selectId (5000, true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (dialog.getDestination(), 5000);
    const auto clicked = juce::Time::getMillisecondCounterHiRes();
    dialog.getButton (WriteDialog::WRITE_ID)->click();

    // The info request puts the low 7 bits first for both the type and the ID (typeMulti & 127,
    // then >> 7), the reverse of the store message's order.
    const protocol::Bytes infoRequest { 0xF0,           0x07,       0x46,     0x01, 0x00, protocol::CMD_OBJECT, protocol::SUB_INFO_REQUEST, 0, typeMulti & 127,
                                        typeMulti >> 7, 5000 & 127, 5000 >> 7 };
    // Exactly one multi store goes to 5000.
    EXPECT_EQ (receivedStarting ({ 0xF0, 0x07, 0x46, 0x01, 0x00, protocol::CMD_MULTI, 5000 >> 7, 5000 & 127, 0, 0, 0, 0x11 }).size(), 1u);
    // Measured from the click, so that a slow machine can only make the wait longer; the timer itself
    // may fire a few milliseconds early, a request sent at once would come within a few.
    ASSERT_TRUE (pumpUntil ([&] { return ! receivedStarting (infoRequest).empty(); }, 5000));
    // At least 150 ms must pass between the click and the request.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - clicked, 150.0);
    // Waits with the default timeout until the read-back puts 5000 into the multi library.
    ASSERT_TRUE (pumpUntil ([this] { return store().multis.bank.exists (5000); }));
}

TEST_F (WriteDialogTest, CategoriesChangeTheInstrumentsEditBuffer)
{
    auto& dialog = open (WriteDialog::WRITE);
    dialog.chooseCategory (4);
    dialog.chooseSubCategory (2);
    settle();
    // Category 4 and subcategory 2 land at bytes 30 and 31 of channel 0's edit buffer, and the
    // editor's copy gets the category too.
    EXPECT_EQ (instrument->getEditBuffer (0)[30], 4);
    EXPECT_EQ (instrument->getEditBuffer (0)[31], 2);
    EXPECT_EQ (store().programEdits[0]->getCategory(), 4);
}

TEST_F (WriteDialogTest, RenameChangesOnlyTheStoredName)
{
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 4300, 0, "Old Name"));
    settle();
    const auto before = instrument->getRecord (typeProgram, 4300);
    midi().setChannelProgram (0, 4300, true);
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 0, -7);   // Out Gain, not written
    settle();
    const protocol::Bytes channelValue { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x20, 0x00 };
    // Counts the messages with this prefix before the rename, so the check below can show the
    // rename added none.
    const auto choicesBefore = receivedStarting (channelValue).size();
    auto& dialog = open (WriteDialog::RENAME);
    // RENAME proposes the program channel 0 plays now, 4300.
    EXPECT_EQ (dialog.getDestination(), 4300);
    dialog.setName ("New Name");
    writeAndWait (dialog);
    const auto after = instrument->getRecord (typeProgram, 4300);
    EXPECT_EQ (bytes::printable (after, 0, 20), "New Name            ");
    // Every byte after the twenty-byte name is unchanged, so the unwritten Out Gain edit did not
    // go into the record.
    EXPECT_TRUE (std::equal (before.begin() + 20, before.end(), after.begin() + 20));
    EXPECT_EQ (store().programs.getName (4300), "New Name            ");

    // The channel keeps playing its edited sound: no program change, and the edits stay marked.
    EXPECT_EQ (receivedStarting (channelValue).size(), choicesBefore);
    EXPECT_EQ (bytes::s8 (instrument->getEditBuffer (0), 80), -7);
    EXPECT_TRUE (midi().hasUnsavedEdits (0));
}

TEST_F (WriteDialogTest, WriteWhileTheNameIsBeingTypedStoresTheTypedName)
{
    auto& dialog = open (WriteDialog::WRITE);
    dialog.getButton (WriteDialog::RENAME_ID)->click();
    ASSERT_TRUE (dialog.isEditingName());
    dialog.getNameEditor().setText ("Night");
    writeAndWait (dialog);
    const auto stores = receivedStarting ({ 0xF0, 0x07, 0x46, 0x01, 0x00, protocol::CMD_PROGRAM, 4096 >> 7, 4096 & 127, 0, 0, 0, 0x11 });
    ASSERT_EQ (stores.size(), 1u);
    EXPECT_EQ (std::string (stores[0].begin() + 12, stores[0].end() - 1), "Night           ");
}

TEST_F (WriteDialogTest, AStoreThatDidNotTakeIsSaidAndTheEditsStay)
{
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 0, -7);   // Out Gain
    settle();
    auto& dialog = open (WriteDialog::WRITE);
    dialog.setName ("Night Bass");
    juce::Component::SafePointer<WriteDialog> first (&dialog);
    dialog.getButton (WriteDialog::WRITE_ID)->click();
    // Before the read-back, the place gets another object: what comes back is not what was written.
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 4096, 1, "Elsewhere"));
    ASSERT_TRUE (pumpUntil ([this, first] { return first == nullptr && main->getWriteDialog() != nullptr; }, 10000));

    EXPECT_EQ (main->getWriteDialog()->getStatus(), "ID# 4096 came back as \"Elsewhere\": the instrument did not store Night Bass.");
    // The name stays, padded to sixteen, ready for another WRITE.
    EXPECT_EQ (main->getWriteDialog()->getName(), "Night Bass      ");   // there to WRITE again
    EXPECT_TRUE (midi().hasUnsavedEdits (0));
    // The channel stays on 40 on both sides, since the store did not take.
    EXPECT_EQ (midi().getChannelProgram (0), 40);
    EXPECT_EQ (instrument->getChannelProgram (0), 40);
}

TEST_F (WriteDialogTest, TheEditorsWriteOpensItAndCancelClosesIt)
{
    main->iPrgSelCommand (command::make (command::OPEN_EDITOR, page::KIND_PROGRAM, page::KIND_PROGRAM << 4, 40));
    settle();
    ASSERT_TRUE (main->getProgramEditor()->isOpen());
    // The editor's WRITE opens the dialog after the message loop has run.
    main->getProgramEditor()->getButton (ProgramEditor::WRITE_ID)->click();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_NE (main->getWriteDialog(), nullptr);
    EXPECT_EQ (main->getWriteDialog()->getMode(), WriteDialog::WRITE);
    main->getWriteDialog()->getButton (WriteDialog::CANCEL_ID)->click();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (main->getWriteDialog(), nullptr);
    EXPECT_TRUE (main->getProgramEditor()->isOpen());

    // Escape closes the name editor first, then the dialog, and leaves the editor open under it.
    main->getProgramEditor()->getButton (ProgramEditor::WRITE_ID)->click();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_NE (main->getWriteDialog(), nullptr);
    main->getWriteDialog()->openNameEditor();
    // Both Escapes are handled; the first only closes the name editor, and the second closes the
    // dialog.
    EXPECT_TRUE (main->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_NE (main->getWriteDialog(), nullptr);
    EXPECT_FALSE (main->getWriteDialog()->isEditingName());
    EXPECT_TRUE (main->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (main->getWriteDialog(), nullptr);
    EXPECT_TRUE (main->getProgramEditor()->isOpen());
}

TEST_F (WriteDialogTest, ANameWithAccentsIsShownAndStoredInPlainLetters)
{
    auto& dialog = open (WriteDialog::WRITE);
    dialog.openNameEditor();
    // setText without notification, then Enter commits the accented text.
    dialog.getNameEditor().setText (juce::String::fromUTF8 ("Caf\xc3\xa9 \xc3\x89t\xc3\xa9"), false);   // typed on a desktop keyboard
    dialog.getKeyPad().getKey ("Enter")->click();
    // The accents become plain letters, padded to sixteen.
    EXPECT_EQ (dialog.getName(), "Cafe Ete        ");   // what WRITE will store, before it does
    writeAndWait (dialog);
    const auto stores = receivedStarting ({ 0xF0, 0x07, 0x46, 0x01, 0x00, protocol::CMD_PROGRAM, 4096 >> 7, 4096 & 127, 0, 0, 0, 0x11 });
    ASSERT_EQ (stores.size(), 1u);
    EXPECT_EQ (std::string (stores[0].begin() + 12, stores[0].end() - 1), "Cafe Ete        ");
    // The library holds the same plain name, padded to twenty.
    EXPECT_EQ (store().programs.getName (4096), "Cafe Ete            ");
}
