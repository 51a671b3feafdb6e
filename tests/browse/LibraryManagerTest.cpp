/*
 * Drives the library manager window through its pages: the preset bank of arrangement slots, the
 * arrangement library list and the SysEx page that exports and imports objects. It also covers
 * moving the window and playing keys while it is open. The fixture replaces the file dialog with a
 * queue: each request is logged as text and answered with the next queued file, so tests queue
 * files before pressing a button and check afterwards which dialogs were asked for. Page questions
 * are answered through the page's text dialog, whose OK, NO and CANCEL decide whether a save,
 * load, delete or recall goes ahead. Many tests then read the files on disk, since each change is
 * written at once.
 */
#include "support/EditorRig.h"
#include "support/Mouse.h"
#include "browse/FileDialog.h"
#include "library/SysExLibrary.h"

class LibraryManagerTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        // The hook logs "save" or "open", the kind and the proposed name, then answers with the
        // front of the queue. With an empty queue it answers with a default File.
        FileDialog::answer = [this] (int operation, int kind, const juce::String& initialName)
        {
            dialogs.add (juce::String (operation == FileDialog::SAVE ? "save " : "open ") + juce::String (kind) + " " + initialName);
            return answers.isEmpty() ? juce::File() : answers.removeAndReturn (0);
        };
        main->appBarCommand (AppBar::LIBRARY);
        manager = &main->getLibraryManager()->getContent();
    }

    void TearDown() override
    {
        // The hook captures this fixture, so it is cleared before the fixture goes away and no
        // later call can reach a destroyed object.
        FileDialog::answer = nullptr;
        EditorRigTest::TearDown();
    }

    /** Answers the page's open dialog. */
    static void answer (LibraryManagerPage& page, int button, const juce::String& text = {})
    {
        // ASSERT_NE inside this void helper only returns from the helper. The calling test carries
        // on after a missing dialog, with the failure already logged. Empty text leaves the
        // field's proposed content as it is.
        ASSERT_NE (page.getDialog(), nullptr);
        if (text.isNotEmpty())
            page.getDialog()->getField().setText (text, false);
        page.getDialog()->press (button);
    }

    /** ADD CURRENT under each name, in order. */
    static void addEntries (LibraryManagerPage& page, std::initializer_list<const char*> names)
    {
        for (const auto* name : names)
        {
            page.press (LibraryManagerPage::ADD_CURRENT);
            answer (page, TextDialog::OK, name);
        }
    }

    ArrangementLibraryPage& libraryPage()
    {
        // Each call shows the library page before returning it, so a page left earlier is brought
        // back.
        manager->showLibrary();
        return *manager->getLibraryPage();
    }

    // The default library file in the test library folder; scratch names other files in the same
    // folder.
    juce::File libraryFile() const { return library::file ("Lib.zk7arrlib"); }
    juce::File scratch (const juce::String& name) const { return library::folder().getChildFile (name); }

    juce::Array<juce::File> answers;
    juce::StringArray dialogs;
    LibraryManager* manager = nullptr;
};

TEST_F (LibraryManagerTest, OpensOnThePresetBankAndDoneClosesTheWindow)
{
    // The window opens on the preset bank, which lists 64 slots; the first is named EDM.
    EXPECT_EQ (manager->getPageName(), "PRESET BANK");
    ASSERT_NE (manager->getBankPage(), nullptr);
    EXPECT_EQ (manager->getBankPage()->getList().getRows().getNames().size(), 64);
    EXPECT_EQ (manager->getBankPage()->getList().getRows().getNames()[0].trimEnd(), "EDM");

    manager->winToolCommand (WindowTools::QUIT);
    EXPECT_TRUE (pumpUntil ([this] { return main->getLibraryManager() == nullptr; }, 2000));
}

TEST_F (LibraryManagerTest, LibraryPageLoadsAndSavesTheDefaultLibrary)
{
    auto& page = libraryPage();
    EXPECT_EQ (manager->getPageName(), "LIBRARY");
    EXPECT_TRUE (page.getList().getEntries().isEmpty());

    // With no entries, leaving the page writes nothing, so the file does not exist.
    manager->showPresetBank();   // an empty list leaves no file behind
    EXPECT_FALSE (libraryFile().exists());

    auto& again = libraryPage();
    again.press (LibraryManagerPage::ADD_CURRENT);
    // A name made only of spaces counts as nothing typed and becomes Untitled.
    answer (again, TextDialog::OK, " ");   // nothing typed: "Untitled"
    again.press (LibraryManagerPage::ADD_CURRENT);
    answer (again, TextDialog::OK, "Live Set");
    EXPECT_EQ (again.getList().nameOf (0), "Untitled");
    EXPECT_EQ (again.getList().nameOf (1), "Live Set");
    EXPECT_EQ (again.getPreview().getName(), "Live Set");

    manager->showPresetBank();
    // The expected size is 10 bytes plus 637 per entry, so two entries give 1284.
    ASSERT_EQ (libraryFile().getSize(), (juce::int64) (10 + 2 * 637));
    EXPECT_EQ (libraryPage().getList().getEntries().size(), 2);
}

TEST_F (LibraryManagerTest, ApplyFromTheLibraryChangesTheProgramsButNoSlot)
{
    auto& page = libraryPage();
    midi().setChannelProgram (0, 300, false);
    page.press (LibraryManagerPage::ADD_CURRENT);
    answer (page, TextDialog::OK, "Three Hundred");
    midi().setChannelProgram (0, 5, false);
    // Slot 0 is copied before APPLY, so the test can show that applying changes the channel
    // programs but stores into no slot.
    const auto slotBefore = processor->getBank().getRecord (0).getBytes();

    page.getList().getRows().selectRow (0, true);
    page.press (LibraryManagerPage::APPLY);
    settle();
    EXPECT_EQ (midi().getChannelProgram (0), 300);
    EXPECT_EQ (instrument->getChannelProgram (0), 300);
    EXPECT_EQ (processor->getBank().getRecord (0).getBytes(), slotBefore);
}

TEST_F (LibraryManagerTest, RenameDeleteAndTheSaveChangesQuestion)
{
    auto& page = libraryPage();
    addEntries (page, { "One", "Two" });
    page.getList().getRows().selectRow (0, true);
    page.press (LibraryManagerPage::RENAME);
    EXPECT_EQ (page.getDialog()->getText(), "One");
    answer (page, TextDialog::OK, "First");
    EXPECT_EQ (page.getList().nameOf (0), "First");

    // Modified: LOAD asks first. CANCEL stops; NO goes on to the open dialog without saving.
    const auto other = scratch ("other.zk7arrlib");
    // The other library holds one entry, Elsewhere, built from a default arrangement record.
    ASSERT_TRUE (
        library::writeAtomically (other, arrfiles::encodeLibrary ({ arrfiles::buildEntry ("Elsewhere", arrfiles::singleBlock (ArrangementRecord())) })));
    page.press (LibraryManagerPage::LOAD);
    // CANCEL on the save-changes question ends the LOAD before any file dialog is asked for.
    answer (page, TextDialog::CANCEL);
    EXPECT_TRUE (dialogs.isEmpty());
    page.press (LibraryManagerPage::LOAD);
    // The file is queued before NO, because NO goes straight on to the open dialog, which takes it
    // from the queue.
    answers.add (other);
    answer (page, TextDialog::NO);
    EXPECT_EQ (dialogs, juce::StringArray ("open 9 "));
    ASSERT_EQ (page.getList().getEntries().size(), 1);
    EXPECT_EQ (page.getList().nameOf (0), "Elsewhere");
    EXPECT_FALSE (page.getList().isModified());

    // CLEAR ALL asks even right after loading; YES saves first through the save dialog.
    dialogs.clear();
    // The freshly loaded list is unmodified, yet CLEAR ALL still asks. OK here means YES, and the
    // queued "kept" path answers the save dialog that follows.
    page.press (LibraryManagerPage::CLEAR_ALL);
    answers.add (scratch ("kept"));
    answer (page, TextDialog::OK);
    EXPECT_EQ (dialogs, juce::StringArray ("save 109 Untitled"));
    EXPECT_TRUE (page.getList().getEntries().isEmpty());
    EXPECT_TRUE (scratch ("kept.zk7arrlib").existsAsFile());   // the kind's extension was added

    answers.add (scratch ("kept.zk7arrlib"));
    // The saved file is queued before pressing, because with an empty list LOAD asks nothing and
    // opens the file dialog at once.
    page.press (LibraryManagerPage::LOAD);   // an empty list goes straight to the open dialog
    EXPECT_EQ (page.getList().nameOf (0), "Elsewhere");
    page.getList().getRows().selectRow (0, true);
    page.press (LibraryManagerPage::DELETE);
    // The question holds the page: LOAD and the other buttons, and the list, take no click until it is answered.
    const auto pageButtonsEnabled = [&page]
    {
        int enabled = 0;
        for (auto* child : page.getChildren())
            enabled += dynamic_cast<LibraryButton*> (child) != nullptr && child->isEnabled() ? 1 : 0;
        return enabled;
    };
    EXPECT_EQ (pageButtonsEnabled(), 0);
    EXPECT_FALSE (page.getList().isEnabled());
    // OK confirms the delete, after which the buttons and the list take clicks again.
    answer (page, TextDialog::OK);
    EXPECT_TRUE (page.getList().getEntries().isEmpty());
    EXPECT_GT (pageButtonsEnabled(), 0);
    EXPECT_TRUE (page.getList().isEnabled());
}

TEST_F (LibraryManagerTest, AFileThatIsNoLibraryIsReportedAndChangesNothing)
{
    auto& page = libraryPage();
    page.press (LibraryManagerPage::ADD_CURRENT);
    answer (page, TextDialog::OK, "Mine");
    // Saving clears the modified flag, so each LOAD below goes straight to the file dialog.
    page.getList().save (libraryFile());   // not modified any more: LOAD asks nothing
    // Too short to be one, and long enough to be read as a library of no whole entry.
    for (const auto* text : { "short", "Some notes the player kept about the gig on Friday." })
    {
        const auto foreign = scratch ("foreign.zk7arrlib");
        ASSERT_TRUE (foreign.replaceWithText (text));
        answers.add (foreign);
        page.press (LibraryManagerPage::LOAD);
        // After the failed load the list still holds its one Mine entry, and the status names the
        // file.
        ASSERT_EQ (page.getList().getEntries().size(), 1) << text;
        EXPECT_EQ (page.getList().nameOf (0), "Mine");
        EXPECT_TRUE (page.getStatus().contains ("foreign.zk7arrlib"));
    }
}

TEST_F (LibraryManagerTest, AnAnswerActsOnTheRowItWasAskedAbout)
{
    auto& page = libraryPage();
    addEntries (page, { "One", "Two" });
    page.getList().getRows().selectRow (0, true);
    page.press (LibraryManagerPage::DELETE);
    // The selection moves to row 1 while the delete question is up. OK must still delete row 0,
    // One, leaving Two.
    page.getList().getRows().selectRow (1, true);   // a click on the list while the question is up
    answer (page, TextDialog::OK);
    ASSERT_EQ (page.getList().getEntries().size(), 1);
    EXPECT_EQ (page.getList().nameOf (0), "Two");

    manager->showPresetBank();
    auto& bankPage = *manager->getBankPage();
    auto& rows = bankPage.getList().getRows();
    rows.selectRow (5, true);
    bankPage.press (LibraryManagerPage::SET_CURRENT);
    // Slot 6 is selected after SET CURRENT asked for slot 5's name. The answer must still store
    // into slot 5 and leave slot 6 at its default.
    rows.selectRow (6, true);
    answer (bankPage, TextDialog::OK, "Stored");
    EXPECT_EQ (processor->getBank().getRecordName (5).trimEnd(), "Stored");
    EXPECT_EQ (processor->getBank().getRecordName (6), ArrangementRecord::defaultRecord (6).getName());
}

TEST_F (LibraryManagerTest, ASecondEditorOnTheLibrarySaysItsChangesAreNotWritten)
{
    // The rig's own editor owns the library, so its page shows no status line.
    EXPECT_TRUE (libraryPage().getStatus().isEmpty());   // the owner says nothing

    // A second processor on the same folder does not own the library. Its pages say that changes
    // made there are not written to the library's files.
    ArrangementProcessor otherProcessor (nullptr, std::make_unique<ObjectStore> (library::folder()));
    ASSERT_FALSE (otherProcessor.ownsLibrary());
    MainComponent other (&otherProcessor);
    other.appBarCommand (AppBar::LIBRARY);
    auto& content = other.getLibraryManager()->getContent();
    const juce::String notWritten = "Another editor has this library open: what you change here is not written to its files.";
    content.showPresetBank();
    EXPECT_EQ (content.getBankPage()->getStatus(), notWritten);
    content.showLibrary();
    auto& page = *content.getLibraryPage();
    EXPECT_EQ (page.getStatus(), notWritten);

    // A line about a file takes its place while there is something else to say.
    const auto foreign = scratch ("foreign.zk7arrlib");
    // While a line about a file is shown, it replaces the not-written line.
    ASSERT_TRUE (foreign.replaceWithText ("short"));
    answers.add (foreign);
    page.press (LibraryManagerPage::LOAD);
    EXPECT_TRUE (page.getStatus().contains ("foreign.zk7arrlib"));
}

TEST_F (LibraryManagerTest, ASaveThatFailsStopsTheLoadAndSaysSo)
{
    auto& page = libraryPage();
    page.press (LibraryManagerPage::ADD_CURRENT);
    answer (page, TextDialog::OK, "Mine");
    ASSERT_TRUE (page.getList().isModified());
    // A plain file stands where a folder would be needed, so no path inside it can be written.
    const auto notAFolder = scratch ("notes.txt");
    ASSERT_TRUE (notAFolder.replaceWithText ("a file where a folder would be"));

    page.press (LibraryManagerPage::LOAD);
    // The unwritable path is queued before OK, because YES opens the save dialog first. The save
    // fails, so no open dialog follows and the entry stays.
    answers.add (notAFolder.getChildFile ("kept.zk7arrlib"));       // cannot be written
    answer (page, TextDialog::OK);                                  // YES: save first
    EXPECT_EQ (dialogs, juce::StringArray ("save 109 Untitled"));   // no open dialog followed
    ASSERT_EQ (page.getList().getEntries().size(), 1);
    EXPECT_EQ (page.getList().nameOf (0), "Mine");
    EXPECT_TRUE (page.getStatus().contains ("could not be written")) << page.getStatus();

    // CLEAR ALL after a failed save also keeps the entry.
    page.press (LibraryManagerPage::CLEAR_ALL);
    answers.add (notAFolder.getChildFile ("kept.zk7arrlib"));
    answer (page, TextDialog::OK);
    EXPECT_EQ (page.getList().getEntries().size(), 1);
}

TEST_F (LibraryManagerTest, PresetBankSlotActions)
{
    auto& library = libraryPage();
    // With an empty list, RENAME and APPLY have no selected row to act on and open no dialog.
    library.press (LibraryManagerPage::RENAME);   // an empty list has no selected row: nothing happens
    library.press (LibraryManagerPage::APPLY);
    EXPECT_EQ (library.getDialog(), nullptr);

    manager->showPresetBank();
    auto& page = *manager->getBankPage();
    auto& rows = page.getList().getRows();
    EXPECT_EQ (rows.getSelectedRow(), 0);   // it opens on the arrangement being played
    EXPECT_EQ (page.getPreview().getName(), "EDM");

    rows.selectRow (5, true);
    page.press (LibraryManagerPage::SET_CURRENT);
    EXPECT_EQ (page.getDialog()->getText(), "Untitled");   // an empty slot proposes "Untitled"
    // Channel 3's program changes after the question opens but before OK, and slot 5 ends up
    // holding 444. The programs are therefore taken when the answer comes, not when SET CURRENT is
    // pressed.
    midi().setChannelProgram (2, 444, false);
    answer (page, TextDialog::OK, "Stored");
    EXPECT_EQ (processor->getBank().getRecordName (5).trimEnd(), "Stored");
    EXPECT_EQ (processor->getBank().getRecord (5).getProgram (2), 444);
    EXPECT_EQ (processor->getCurrentProgram(), 0);   // storing does not make the slot current

    page.press (LibraryManagerPage::RENAME);
    EXPECT_EQ (page.getDialog()->getText(), "Stored");
    answer (page, TextDialog::OK, "Renamed");
    EXPECT_EQ (rows.getNames()[5].trimEnd(), "Renamed");

    // APPLY makes slot 5 current and sends its programs, so channel 3 plays 444 on the instrument.
    page.press (LibraryManagerPage::APPLY);
    settle();
    EXPECT_EQ (processor->getCurrentProgram(), 5);
    EXPECT_EQ (instrument->getChannelProgram (2), 444);

    // The change is remembered past the page: shown again, LOAD BANK still asks first.
    manager->showLibrary();
    manager->showPresetBank();
    manager->getBankPage()->press (LibraryManagerPage::LOAD);
    ASSERT_NE (manager->getBankPage()->getDialog(), nullptr);
    // CANCEL keeps the bank and asks for no file.
    answer (*manager->getBankPage(), TextDialog::CANCEL);
    EXPECT_TRUE (dialogs.isEmpty());
}

TEST_F (LibraryManagerTest, TheProposedNameStandsOutLightOnTheDarkField)
{
    const auto proposedNameIsReadable = [] (LibraryManagerPage& page)
    {
        ASSERT_NE (page.getDialog(), nullptr);
        auto& field = page.getDialog()->getField();
        EXPECT_EQ (field.getText(), "Untitled");
        // Brightness runs from 0 to 1. The darkest pixel inside the field must be below 0.15 and
        // the lightest at least 0.7 brighter, so light text on a dark field passes and dark text
        // on it fails.
        const auto image = field.createComponentSnapshot (field.getLocalBounds().reduced (4), true, 1.0f);
        float darkest = 1.0f, lightest = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const float b = image.getPixelAt (x, y).getBrightness();
                darkest = juce::jmin (darkest, b);
                lightest = juce::jmax (lightest, b);
            }
        EXPECT_LT (darkest, 0.15f) << "the field is dark";
        EXPECT_GT (lightest - darkest, 0.7f) << "its text is light on it";
        answer (page, TextDialog::CANCEL);
    };

    manager->showPresetBank();
    auto& bank = *manager->getBankPage();
    bank.getList().getRows().selectRow (5, true);   // an empty slot
    bank.press (LibraryManagerPage::SET_CURRENT);
    proposedNameIsReadable (bank);

    auto& library = libraryPage();
    library.press (LibraryManagerPage::ADD_CURRENT);
    proposedNameIsReadable (library);
}

TEST_F (LibraryManagerTest, VstFilesRoundTripThroughThePresetBankPage)
{
    // The window opens on the preset bank, so its page is available without showing it first.
    auto& page = *manager->getBankPage();
    auto& bank = processor->getBank();
    // Saving under "bank" writes bank.fxb: the kind's extension is added.
    answers.add (scratch ("bank"));
    page.press (LibraryManagerPage::SAVE);
    ASSERT_EQ (scratch ("bank.fxb").getSize(), 19383);

    // The bank changed since it was saved: LOAD BANK asks first. CANCEL keeps it; NO loads without saving.
    bank.setRecordName (1, "Changed");
    page.press (LibraryManagerPage::LOAD);
    ASSERT_NE (page.getDialog(), nullptr);
    answer (page, TextDialog::CANCEL);
    EXPECT_EQ (bank.getRecordName (1).trimEnd(), "Changed");
    // The file is queued before LOAD. NO loads it without saving, which brings back the name saved
    // for slot 1.
    answers.add (scratch ("bank.fxb"));
    page.press (LibraryManagerPage::LOAD);
    answer (page, TextDialog::NO);
    EXPECT_EQ (bank.getRecordName (1).trimEnd(), "Hip Hop");
    EXPECT_EQ (page.getDialog(), nullptr);
    // Right after a load the bank counts as unchanged, so LOAD asks nothing and goes to the file
    // dialog.
    answers.add (scratch ("bank.fxb"));
    page.press (LibraryManagerPage::LOAD);   // just loaded, nothing changed: no question
    EXPECT_EQ (page.getDialog(), nullptr);

    page.getList().getRows().selectRow (0, true);
    answers.add (scratch ("edm"));
    page.press (LibraryManagerPage::SAVE_PRESET);
    // The save dialog proposes the name of the selected slot, EDM.
    EXPECT_TRUE (dialogs.contains ("save 111 EDM"));
    ASSERT_EQ (scratch ("edm.fxp").getSize(), 387);

    page.getList().getRows().selectRow (9, true);
    // Slot 10 is copied so the test can show that loading the preset into slot 9 touches no other
    // slot.
    const auto otherSlots = bank.getRecord (10).getBytes();
    answers.add (scratch ("edm.fxp"));
    page.press (LibraryManagerPage::LOAD_PRESET);
    EXPECT_EQ (bank.getRecordName (9).trimEnd(), "EDM");
    EXPECT_EQ (bank.getRecord (10).getBytes(), otherSlots);

    // A cut or foreign file changes nothing and says so in one line.
    juce::MemoryBlock cut;
    scratch ("bank.fxb").loadFileAsData (cut);
    // Cutting the 19383-byte bank to 5000 bytes gives a file that starts like a bank but ends
    // early.
    cut.setSize (5000);
    ASSERT_TRUE (library::writeAtomically (scratch ("cut.fxb"), cut));
    // YES saves the changed bank through the save dialog first, then loads.
    bank.setRecordName (1, "Kept");
    // Two files are queued in the order the dialogs ask for them: first the save under before-cut,
    // then the cut file to open.
    answers.add (scratch ("before-cut"));
    answers.add (scratch ("cut.fxb"));
    page.press (LibraryManagerPage::LOAD);
    answer (page, TextDialog::OK);
    EXPECT_TRUE (scratch ("before-cut.fxb").existsAsFile());
    // The save went through and the load of the cut file did not, so slot 1 keeps Kept and the
    // status names the file.
    EXPECT_EQ (bank.getRecordName (1).trimEnd(), "Kept");
    EXPECT_TRUE (page.getStatus().contains ("cut.fxb"));
    answers.add (scratch ("cut.fxb"));
    // Loading the cut bank as a preset leaves slot 9 unchanged too.
    page.press (LibraryManagerPage::LOAD_PRESET);
    EXPECT_EQ (bank.getRecordName (9).trimEnd(), "EDM");
}

TEST_F (LibraryManagerTest, RenameSetCurrentAndLibraryEntrySurviveARestart)
{
    auto& bankPage = *manager->getBankPage();
    bankPage.getList().getRows().selectRow (2, true);
    bankPage.press (LibraryManagerPage::RENAME);
    answer (bankPage, TextDialog::OK, "Rock Night");
    bankPage.getList().getRows().selectRow (7, true);
    midi().setChannelProgram (0, 77, false);
    bankPage.press (LibraryManagerPage::SET_CURRENT);
    answer (bankPage, TextDialog::OK, "Seventy Seven");

    auto& page = libraryPage();
    page.press (LibraryManagerPage::ADD_CURRENT);
    answer (page, TextDialog::OK, "Kept Entry");
    // The window's close is awaited before the editor and processor are destroyed.
    manager->winToolCommand (WindowTools::QUIT);
    ASSERT_TRUE (pumpUntil ([this] { return main->getLibraryManager() == nullptr; }, 2000));

    main.reset();
    processor.reset();
    // A new processor over the same folder reads the bank back, and the library file is decoded
    // directly.
    processor = std::make_unique<ArrangementProcessor> (nullptr, std::make_unique<ObjectStore> (library::folder()));
    EXPECT_EQ (processor->getBank().getRecordName (2).trimEnd(), "Rock Night");
    EXPECT_EQ (processor->getBank().getRecordName (7).trimEnd(), "Seventy Seven");
    EXPECT_EQ (processor->getBank().getRecord (7).getProgram (0), 77);
    const auto entries = arrfiles::decodeLibrary (library::readWhole (libraryFile()));
    ASSERT_TRUE (entries.has_value());
    // The entry just added is the last one in the file.
    EXPECT_EQ (arrfiles::entryName (entries->getLast(), {}), "Kept Entry");
}

TEST_F (LibraryManagerTest, RecallingAnArrangementAsksWhenAProgramHasUnsavedEdits)
{
    auto& page = *manager->getBankPage();
    // The parameter edit leaves channel 1 with unsaved edits, so recalling slot 5 asks first and
    // names the channel.
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 20 }, 0, -7);   // Out Gain on channel 1, not written
    page.getList().getRows().selectRow (5, true);
    page.press (LibraryManagerPage::APPLY);
    ASSERT_NE (page.getDialog(), nullptr);
    EXPECT_EQ (page.getDialog()->getMessage(), midi().unsavedEditsText (0));
    EXPECT_TRUE (page.getDialog()->getMessage().startsWith ("Channel 1: "));
    answer (page, TextDialog::CANCEL);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_TRUE (midi().hasUnsavedEdits (0));

    // WRITE…: the main window's write dialog for the channel comes up, and nothing is recalled.
    page.press (LibraryManagerPage::APPLY);
    // OK here is the WRITE choice: it opens the main window's write dialog for channel index 0 and
    // recalls nothing.
    answer (page, TextDialog::OK);
    ASSERT_TRUE (pumpUntil ([this] { return main->getWriteDialog() != nullptr; }, 3000));
    EXPECT_EQ (main->getWriteDialog()->getChannel(), 0);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    main->getWriteDialog()->getButton (WriteDialog::CANCEL_ID)->click();

    // A second edited channel: both are named, and DISCARD lets both go, not only the first.
    midi().sendParameterEdit (4, { 1, 0, 1, 0, 20 }, 4, -9);
    page.press (LibraryManagerPage::APPLY);
    ASSERT_NE (page.getDialog(), nullptr);
    const auto message = page.getDialog()->getMessage();
    EXPECT_TRUE (message.startsWith ("Unsaved edits:\nChannel 1: ")) << message;
    EXPECT_TRUE (message.contains ("\nChannel 5: ")) << message;
    answer (page, TextDialog::NO);   // DISCARD
    EXPECT_EQ (processor->getCurrentProgram(), 5);
    EXPECT_TRUE (midi().allUnsavedEdits().empty());
}

TEST_F (LibraryManagerTest, EveryChangeReachesItsFileAtOnce)
{
    auto& bankPage = *manager->getBankPage();
    bankPage.getList().getRows().selectRow (2, true);
    bankPage.press (LibraryManagerPage::RENAME);
    answer (bankPage, TextDialog::OK, "Rock Night");
    // The preset bank file is read right after the rename, with no page switch or close, which
    // shows the write happened at once.
    const auto presetBank = arrfiles::readArrangements (library::readWhole (library::file (library::PRESET_BANK_FILE)), ".arrbank");
    ASSERT_TRUE (presetBank.has_value());
    EXPECT_EQ ((*presetBank)[2].name.trimEnd(), "Rock Night");

    auto& page = libraryPage();
    page.press (LibraryManagerPage::ADD_CURRENT);
    answer (page, TextDialog::OK, "Kept Entry");
    const auto entries = arrfiles::decodeLibrary (library::readWhole (libraryFile()));
    ASSERT_TRUE (entries.has_value());
    EXPECT_EQ (arrfiles::entryName (entries->getLast(), {}), "Kept Entry");
}

/** The size the damaged library file is grown to: 0 leaves it as it is. */
class DamagedLibraryTest : public LibraryManagerTest, public ::testing::WithParamInterface<juce::int64>
{};

TEST_P (DamagedLibraryTest, IsKeptAsideBeforeTheListIsWritten)
{
    const juce::String damage ("not an arrangement library, but maybe the player's last copy");
    ASSERT_TRUE (libraryFile().replaceWithText (damage));
    // A nonzero parameter makes the file sparse at that size. It then reads as far too large for
    // any arrangement file while taking no room on disk.
    if (GetParam() > 0)
    {
        ASSERT_TRUE (makeSparse (libraryFile(), GetParam()));
    }
    const auto size = libraryFile().getSize();
    auto& page = libraryPage();
    EXPECT_TRUE (page.getList().getEntries().isEmpty());
    // APPLY with no entries changes nothing, so the unreadable file must stay untouched and keep
    // its size.
    page.press (LibraryManagerPage::APPLY);   // nothing changes: nothing is written
    EXPECT_EQ (libraryFile().getSize(), size);

    // The first real change writes the list. Before that, the unreadable file is set aside under a
    // name starting "Lib (unreadable ", with its size and text intact.
    page.press (LibraryManagerPage::ADD_CURRENT);
    answer (page, TextDialog::OK, "New Entry");
    ASSERT_TRUE (arrfiles::decodeLibrary (library::readWhole (libraryFile())).has_value());
    const auto aside = library::folder().findChildFiles (juce::File::findFiles, false, "Lib (unreadable *");
    ASSERT_EQ (aside.size(), 1);
    EXPECT_EQ (aside[0].getSize(), size);
    juce::FileInputStream kept (aside[0]);
    EXPECT_EQ (kept.readString(), damage);
}

// Text that is no library, and the same grown past any arrangement file (2 GB that take no room).
INSTANTIATE_TEST_SUITE_P (LibraryManager, DamagedLibraryTest, ::testing::Values (juce::int64 (0), juce::int64 (2) << 30));

TEST_F (LibraryManagerTest, LetterKeysPlayTheInstrumentInTheManagerToo)
{
    // The z key plays the instrument even while the manager has focus: a MIDI note-on for note 36
    // at velocity 100 on the first channel.
    EXPECT_TRUE (manager->keyPressed (juce::KeyPress ('z', juce::ModifierKeys(), 'z')));
    settle();
    const auto received = instrument->getReceived();
    EXPECT_NE (std::find (received.begin(), received.end(), protocol::Bytes { 0x90, 36, 100 }), received.end());
}

TEST_F (LibraryManagerTest, DraggingTheHeaderMovesTheWindow)
{
    auto* window = main->getLibraryManager();
    const auto before = window->getPosition();
    // A press at y 10 lands in the header, and a drag of 40 right and 30 down moves the window by
    // the same amount.
    manager->mouseDown (press (*manager, 200, 10));
    manager->mouseDrag (mouseAt (*manager, { 240.0f, 40.0f }, { 200.0f, 10.0f }));
    EXPECT_EQ (window->getPosition(), before + juce::Point<int> (40, 30));

    const auto moved = window->getPosition();
    // A press at y 300 lands below the header, so the drag leaves the window where it was.
    manager->mouseDown (press (*manager, 200, 300));   // below the header: the window stays
    manager->mouseDrag (mouseAt (*manager, { 260.0f, 340.0f }, { 200.0f, 300.0f }));
    EXPECT_EQ (window->getPosition(), moved);
}

TEST_F (LibraryManagerTest, SysExFilesGoOutAndComeInThroughTheSysExPage)
{
    // Showing the SysEx page removes the library page.
    manager->showSysEx();
    ASSERT_NE (manager->getSysExPage(), nullptr);
    EXPECT_EQ (manager->getPageName(), "SYSEX");
    EXPECT_EQ (manager->getLibraryPage(), nullptr);
    auto& page = *manager->getSysExPage();

    const auto file = scratch ("Mine.syx");
    answers.add (file);
    // Exporting multis with the default range proposes Multis.syx and writes 54 multis.
    page.press (SysExPage::EXPORT_MULTIS);
    EXPECT_EQ (dialogs[0], "save " + juce::String (FileDialog::SAVE_SYX) + " Multis.syx");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (page.getLog().getText().contains ("Exported 54 multis to Mine.syx."));

    // Multi 2 changed in the library, then the file read back: it asks first, and CANCEL takes nothing.
    auto& multis = store().multis.bank;
    const auto original = multis.getRecord (2);
    auto changed = original;
    // Changing the first byte changes the multi's name, so the question names it as the library
    // now holds it, starting with X.
    changed[0] = 'X';
    multis.replaceRecord (2, changed);
    answers.add (file);
    page.press (SysExPage::IMPORT_SYX);
    ASSERT_NE (page.getDialog(), nullptr);
    // The file holds 54 multis but only multi 2 differs from the library, so the question counts
    // one object.
    EXPECT_EQ (page.getDialog()->getMessage(), "Replace 1 object the library holds?\nmultis 2 " + juce::String (multis.getName (2)).trim());
    EXPECT_TRUE (page.getDialog()->getMessage().contains ("multis 2 X"));   // named as the library holds it now
    answer (page, TextDialog::CANCEL);
    EXPECT_EQ (multis.getRecord (2), changed);
    EXPECT_TRUE (page.getLog().getText().contains ("Nothing was imported from Mine.syx."));

    // OK: multi 2 as it was, and on disk at once.
    answers.add (file);
    page.press (SysExPage::IMPORT_SYX);
    answer (page, TextDialog::OK);
    EXPECT_EQ (multis.getRecord (2), original);
    EXPECT_TRUE (page.getLog().getText().contains ("Imported Mine.syx: 54 multis taken."));
    // The startup bank read from disk equals the bank in memory, so the import was written at
    // once.
    EXPECT_EQ (ObjectStore::startupBank (typeMulti, library::folder()), multis.getStream());

    // A broken file: one line on the page, the library as it was.
    const auto broken = scratch ("broken.syx");
    // A file that is not SysEx loads nothing. It is reported in the status, not in the log.
    ASSERT_TRUE (broken.replaceWithText ("not sysex"));
    multis.replaceRecord (2, changed);
    answers.add (broken);
    page.press (SysExPage::IMPORT_SYX);
    EXPECT_EQ (multis.getRecord (2), changed);
    EXPECT_TRUE (page.getStatus().contains ("broken.syx"));
    EXPECT_TRUE (page.getStatus().contains ("nothing was loaded"));
    EXPECT_FALSE (page.getLog().getText().contains ("broken.syx"));
}

TEST_F (LibraryManagerTest, AnImportOverAPlayingProgramIsWhatItsChannelPlaysAndWrites)
{
    manager->showSysEx();
    auto& page = *manager->getSysExPage();
    auto& programs = store().programs.bank;
    const auto factory = programs.getRecord (12);
    auto imported = factory;
    imported[0] = 'X';
    imported[100] = (uint8_t) (imported[100] ^ 0x11);
    const auto file = scratch ("Twelve.syx");
    programs.replaceRecord (12, imported);
    // The imported version is exported from the bank and the factory record is then put back, so
    // the file differs from the library at program 12.
    ASSERT_EQ (syxlibrary::exportRange (store(), typeProgram, 12, 12, file).count, 1);
    programs.replaceRecord (12, factory);

    midi().setChannelProgram (0, 12, true);
    midi().setChannelProgram (3, 12, true);
    settle();
    midi().sendParameterEdit (3, { 1, 0, 1, 0, 20 }, 3, -9);   // channel 4 has edits of its own
    settle();
    ASSERT_EQ (instrument->getEditBuffer (0), factory);

    answers.add (file);
    page.press (SysExPage::IMPORT_SYX);
    // Channel 1 plays program 12 with no edits, so it takes the import into its edit buffer and
    // counts as edited. Channel 4 keeps its own edits.
    answer (page, TextDialog::OK);
    settle();
    EXPECT_EQ (programs.getRecord (12), imported);
    EXPECT_EQ (instrument->getEditBuffer (0), imported) << "the channel plays the version imported";
    EXPECT_TRUE (midi().hasUnsavedEdits (0)) << "and its WRITE stores it in the instrument";
    EXPECT_NE (instrument->getEditBuffer (3), imported) << "a channel with edits of its own keeps them";
    EXPECT_TRUE (page.getLog().getText().contains ("Channel 1 plays the imported 12; WRITE stores it in the instrument."));
}

namespace
{
/** The fewest lines a text needs at a width, by the widths of its characters: a lower bound for any wrapping. */
int fewestLines (const juce::String& text, const juce::Font& font, int width)
{
    // Divides the text's width by the line width and rounds up: a 450-pixel text at width 200
    // needs at least 3 lines.
    return (int) std::ceil (font.getStringWidthFloat (text) / (float) width);
}

// Collects the ids of the objects in a SysEx file, in the order the file holds them.
std::vector<int> idsIn (const juce::File& file)
{
    std::vector<int> ids;
    for (const auto& object : syxlibrary::readFile (file).objects)
        ids.push_back (object.id);
    return ids;
}
}

TEST_F (LibraryManagerTest, SysExExportTakesTheChosenIdsAndCountsThemInWords)
{
    manager->showSysEx();
    auto& page = *manager->getSysExPage();
    // Program 40's record is copied to id 4100, so the user range 4096 to 8191 holds exactly one
    // program.
    ASSERT_TRUE (store().replaceObject (typeProgram, 4100, store().programs.bank.getRecord (40), history::Reason::imported));

    struct Case
    {
        const char* from;
        const char* to;
        int pressFirst;
        const char* fileName;
        std::vector<int> ids;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        { "40", "40", 0, "Programs 40-40.syx", { 40 }, "Exported 1 program to one.syx." },
        { "40", "42", 0, "Programs 40-42.syx", { 40, 41, 42 }, "Exported 3 programs to one.syx." },
        { "1", "1", SysExPage::USER_IDS, "Programs 4096-8191.syx", { 4100 }, "Exported 1 program to one.syx." },
        { "4096", "4200", SysExPage::ALL_IDS, "Programs.syx", store().programs.bank.listIds (BankIndex::LIST_EXISTING, 0),
          nullptr },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // USER_IDS and ALL_IDS are pressed after the fields are filled and override them. USER_IDS
        // gives 4096 to 8191, where only 4100 exists. ALL_IDS takes every existing id under the
        // plain file name, and its expected line is built from the id count.
        page.getFromField().setText (c.from, false);
        page.getToField().setText (c.to, false);
        if (c.pressFirst != 0)
            page.press (c.pressFirst);
        const auto file = scratch ("one.syx");
        // The file is deleted and the dialog log cleared, so each case checks only its own export.
        file.deleteFile();
        dialogs.clear();
        answers.add (file);
        page.press (SysExPage::EXPORT_PROGRAMS);
        EXPECT_EQ (dialogs, juce::StringArray ("save " + juce::String (FileDialog::SAVE_SYX) + " " + c.fileName)) << c.from;
        EXPECT_EQ (idsIn (file), c.ids) << c.from;
        const auto line = c.line != nullptr ? juce::String (c.line) : "Exported " + juce::String (c.ids.size()) + " programs to one.syx.";
        // The log keeps earlier lines, so only its end is checked.
        EXPECT_TRUE (page.getLog().getText().endsWith (line + "\n")) << page.getLog().getText();
        EXPECT_TRUE (page.getStatus().isEmpty());
    }
}

TEST_F (LibraryManagerTest, SysExExportOfNoRangeOrAnEmptyOneWritesNothingAndSaysWhy)
{
    manager->showSysEx();
    auto& page = *manager->getSysExPage();
    // A reversed range, one starting at 0, one reaching 9000 and one with no start are each no
    // range, so no file dialog is asked for.
    const std::pair<const char*, const char*> noRanges[] = { { "50", "40" }, { "0", "5" }, { "1", "9000" }, { "", "5" } };
    for (const auto& [from, to] : noRanges)
    {
        page.getFromField().setText (from, false);
        page.getToField().setText (to, false);
        page.press (SysExPage::EXPORT_MULTIS);
        EXPECT_TRUE (dialogs.isEmpty()) << from << ".." << to;   // no file is asked for
        EXPECT_TRUE (page.getStatus().contains ("nothing was exported")) << page.getStatus();
    }

    // The factory content holds no user multis.
    page.press (SysExPage::USER_IDS);
    const auto file = scratch ("user.syx");
    answers.add (file);
    page.press (SysExPage::EXPORT_MULTIS);
    // With no multis in range, the queued file is never asked for and nothing is written.
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (page.getStatus(), "Nothing was exported: the library holds no multis in 4096 to 8191.");
}

TEST_F (LibraryManagerTest, AnImportAsksWithTheFirstObjectsItWouldReplaceAndTheWholeQuestionShows)
{
    auto& programs = store().programs.bank;
    manager->showSysEx();
    auto& page = *manager->getSysExPage();
    page.getFromField().setText ("1", false);
    page.getToField().setText ("5", false);
    const auto file = scratch ("five.syx");
    answers.add (file);
    // Programs 1 to 5 are exported and then each is changed at byte 1, so importing the file would
    // replace all five.
    page.press (SysExPage::EXPORT_PROGRAMS);
    juce::StringArray names, originals;
    for (int id = 1; id <= 5; ++id)
    {
        originals.add (programs.getName (id));
        auto changed = programs.getRecord (id);
        changed[1] = 'Q';
        programs.replaceRecord (id, changed);
        names.add (juce::String (programs.getName (id)).trim());
    }

    answers.add (file);
    page.press (SysExPage::IMPORT_SYX);
    auto* dialog = page.getDialog();
    ASSERT_NE (dialog, nullptr);
    // The question names the first three objects by their changed names and counts the rest: five
    // objects give three names and "and 2 more".
    EXPECT_EQ (dialog->getMessage(), "Replace 5 objects the library holds?\nprograms 1 " + names[0] + ", 2 " + names[1] + ", 3 " + names[2] + " and 2 more");
    EXPECT_NE (buttonNamed (*dialog, "OK"), nullptr);
    EXPECT_NE (buttonNamed (*dialog, "CANCEL"), nullptr);
    // Every line of the question has room, and the dialog stays on the page.
    const auto area = dialog->getMessageArea();
    // Each message line needs at least fewestLines lines at the area's width, and the area must be
    // tall enough for their sum at this font's height.
    const juce::Font font ("Arial", 15.0f, juce::Font::plain);
    int lines = 0;
    for (const auto& line : juce::StringArray::fromLines (dialog->getMessage()))
        lines += fewestLines (line, font, area.getWidth());
    EXPECT_GE (area.getHeight(), (int) (lines * font.getHeight()));
    EXPECT_TRUE (page.getLocalBounds().contains (dialog->getBounds()));
    answer (page, TextDialog::OK);
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ (juce::String (programs.getName (id)), originals[id - 1]);
}

TEST_F (LibraryManagerTest, ALongImportErrorIsShownWhole)
{
    manager->showSysEx();
    auto& page = *manager->getSysExPage();
    // The file name alone makes the error too long for one status line.
    const auto broken = scratch ("a backup of the programs from the studio, kept before the tour of the year, not to be lost.syx");
    ASSERT_TRUE (broken.replaceWithText ("not sysex"));
    answers.add (broken);
    page.press (SysExPage::IMPORT_SYX);
    const auto& status = page.getStatus();
    ASSERT_TRUE (status.contains (broken.getFileName()));

    const auto area = page.getStatusArea();
    const juce::Font font ("Arial", 13.0f, juce::Font::plain);
    EXPECT_GE (fewestLines (status, font, area.getWidth()), 2);   // the case: it does not fit one line
    EXPECT_GE (area.getHeight(), (int) (fewestLines (status, font, area.getWidth()) * font.getHeight()));
    // The log must end above the status area, leaving that area all the room it needs.
    EXPECT_LE (page.getLog().getBottom(), area.getY());   // the log gives way
    EXPECT_TRUE (page.getLocalBounds().contains (area));
}
