/*
 * Tests drive the receive and transmit dialog through the editor's main window against the virtual
 * instrument. Each run follows the same order: open the dialog from the MIDI setup panel, choose a
 * type button to get a TransferPanel, fill its ID range, press START, then pump the message loop
 * until the dialog drops its panel. Checks then read the dialog's result text, the store's
 * transfer state and banks, the library file on disk and the messages the instrument received.
 */
#include "support/EditorRig.h"
#include "model/ObjectType.h"
#include "library/LibraryFiles.h"

/** The receive / transmit dialog opened from the MIDI panel, over the virtual instrument. */
class TransferDialogTest : public EditorRigTest
{
protected:
    // Runs the MIDI app bar command, then reports the chosen code (RECEIVE or TRANSMIT) to the
    // setup panel. The report must replace the setup panel with the transfer dialog. The returned
    // reference is dereferenced without a check, so a missing dialog crashes here rather than
    // failing an expectation.
    TransferDialog& open (int code)
    {
        main->appBarCommand (AppBar::MIDI);
        main->getMidiSetup()->report (code, 0);
        EXPECT_EQ (main->getMidiSetup(), nullptr);
        return *main->getTransferDialog();
    }

    // The panel only exists after a type button is clicked, and it is dereferenced unchecked, so
    // the typeId must match a button the dialog has.
    TransferPanel& choose (TransferDialog& dialog, int typeId)
    {
        dialog.getButton (typeId)->click();
        return *dialog.getPanel();
    }

    // Only writes the text; the fields are read when START is pressed, which is when empty text
    // turns into an ID.
    void setRange (TransferPanel& panel, const juce::String& from, const juce::String& to)
    {
        panel.getFromField().setText (from);
        panel.getToField().setText (to);
    }

    /** Programs 1 to 60 on a wire of this rate, under way once some have arrived. */
    TransferPanel& receiveUnderWay (int bytesPerSecond, int arrived)
    {
        // The wire rate is set after choosing the type but before START, so the whole run uses it.
        auto& panel = choose (open (MidiSetupPanel::RECEIVE), typeProgram);
        instrument->setWireRate (bytesPerSecond);
        setRange (panel, "1", "60");
        panel.getStartButton().click();
        // Returns as soon as `arrived` objects are stored, which leaves most of the 60 still to
        // come; later checks rely on the run being unfinished.
        EXPECT_TRUE (pumpUntil ([this, arrived] { return store().transfer.getStoredCount() >= arrived; }));
        return panel;
    }
};

TEST_F (TransferDialogTest, ARangeIsReceivedWithProgressAndThePanelClosesAtTheEnd)
{
    auto& dialog = open (MidiSetupPanel::RECEIVE);
    // Routing to the transfer engine starts only when a type is chosen, not when the dialog opens.
    EXPECT_FALSE (midi().isRoutingToTransfer());
    auto& panel = choose (dialog, typeProgram);
    EXPECT_TRUE (midi().isRoutingToTransfer());
    EXPECT_FALSE (dialog.getButton (TransferDialog::CLOSE_ID)->isVisible());
    EXPECT_EQ (panel.getTitle(), "Receive Programs");
    // Program defaults are 4096 to 8191, the same pair the range table below expects.
    EXPECT_EQ (panel.getFromField().getText(), "4096");
    EXPECT_EQ (panel.getToField().getText(), "8191");
    EXPECT_EQ (panel.getStatus(), "Reads the instrument's objects into the library.");   // nothing is checked before START

    // The instrument changes program 30 on its own, so a receive has something new to bring.
    instrument->changeOnBoard (0, { 1, 0, 1, 0, 20 }, 0);
    // The 13-character name comes back padded to 20 characters, so "Received Back" gets seven
    // trailing spaces in the checks below.
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 30, 0, "Received Back"));
    settle();
    // The faster USB rate lets ten IDs finish well inside the 20000 ms budget.
    instrument->setWireRate (VirtualInstrument::USB_BYTES_PER_SECOND);
    // 25 to 34 inclusive is ten IDs, which is why the result says "Received 10 objects."
    setRange (panel, "25", "34");
    panel.getStartButton().click();
    int widest = 0;
    juce::String named;
    // Each pump samples the panel: it tracks the widest progress bar and the latest "Receiving
    // ID#: " status, and stops once the dialog has dropped the panel at the end of the run.
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            if (dialog.getPanel() == nullptr)
                return true;
            widest = std::max (widest, panel.getBarWidth());
            if (panel.getStatus().startsWith ("Receiving ID#: "))
                named = panel.getStatus();
            return false;
        },
        20000));
    // A width above 1 shows the bar actually grew during the run.
    EXPECT_GT (widest, 1);
    EXPECT_TRUE (named.startsWith ("Receiving ID#: ")) << named;
    // When the run ends, routing is released and CLOSE appears.
    EXPECT_FALSE (midi().isRoutingToTransfer());
    EXPECT_TRUE (dialog.getButton (TransferDialog::CLOSE_ID)->isVisible());
    EXPECT_EQ (store().programs.getName (30), "Received Back       ");
    EXPECT_EQ (dialog.getResult(), "Received 10 objects.\nRead once each: no reply was damaged.");
    // On disk before the player was told: a crash now loses nothing.
    const auto file = library::readWhole (library::file ("ZK7_ProgramData.dat"));
    // Rebuilding an index from the raw file bytes, bounded by the program type's maxId, proves the
    // name was written to disk and not only held in memory.
    BankIndex onDisk;
    onDisk.build (typeProgram, Bytes (static_cast<const uint8_t*> (file.getData()), static_cast<const uint8_t*> (file.getData()) + file.getSize()),
                  objectTypeInfo (typeProgram)->maxId);
    EXPECT_EQ (onDisk.getName (30), "Received Back       ");

    dialog.getButton (TransferDialog::CLOSE_ID)->click();
    // Gives the message loop 20 ms so the dialog can close before the pointer is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (main->getTransferDialog(), nullptr);
}

TEST_F (TransferDialogTest, CancelStopsAndRepliesReachTheDecoderOnlyAfterTheDelay)
{
    auto& panel = receiveUnderWay (VirtualInstrument::USB_BYTES_PER_SECOND, 2);
    auto& dialog = *main->getTransferDialog();
    panel.getCancelButton().click();
    // Busy clears at once on CANCEL, but routing stays with the engine for a while so late replies
    // still go there.
    EXPECT_FALSE (store().transfer.isBusy());
    EXPECT_TRUE (midi().isRoutingToTransfer());   // still the engine's for 200 ms
    // At 80 ms the delay has not run out yet.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (80);
    EXPECT_TRUE (midi().isRoutingToTransfer());
    // Routing must be released within a second, and by then the panel is gone and the result is
    // written.
    ASSERT_TRUE (pumpUntil ([this] { return ! midi().isRoutingToTransfer(); }, 1000));
    EXPECT_EQ (dialog.getPanel(), nullptr);
    EXPECT_TRUE (dialog.getResult().startsWith ("Cancelled. Received ")) << dialog.getResult();
    // Fewer than 60 stored shows the cancel cut the run short.
    EXPECT_LT (store().transfer.getStoredCount(), 60);
}

TEST_F (TransferDialogTest, AllObjectsStartsFromProgramsAndWalksEveryType)
{
    auto& dialog = open (MidiSetupPanel::RECEIVE);
    // ALL_OBJECTS shows the program default range, and the typed range 1 to 2 is applied to every
    // type in turn.
    auto& panel = choose (dialog, TransferPanel::ALL_OBJECTS);
    EXPECT_EQ (panel.getTitle(), "Receive All Objects");
    EXPECT_EQ (panel.getFromField().getText(), "4096");
    setRange (panel, "1", "2");
    panel.getStartButton().click();
    ASSERT_TRUE (pumpUntil ([&dialog] { return dialog.getPanel() == nullptr; }, 30000));
    // After the walk the transfer's type is typeVelocityPattern, the last type it visits.
    EXPECT_EQ (store().transfer.getType(), typeVelocityPattern);
    // What the library does not keep is said, never counted as not received.
    EXPECT_TRUE (dialog.getResult().contains ("Algs, Samples and Songs are not kept in the library: skipped.")) << dialog.getResult();
    EXPECT_FALSE (dialog.getResult().contains ("Not received")) << dialog.getResult();
}

// Each tuple is a type with its expected first and last ID, compared as a pair; the type is
// streamed so a failure names it.
TEST (TransferPanelRanges, EachTypeStartsWithItsDefaultRange)
{
    // clang-format off
    const std::tuple<int, int, int> cases[] = { { typeProgram, 4096, 8191 }, { typeMulti, 4096, 8191 }, { typeKeymap, 4096, 8191 },
                                                { typeFxChain, 4096, 8191 }, { typeIntonation, 1, 127 }, { typeAlg, 1, 2560 },
                                                { typeSong, 1, 8191 }, { typeShiftPattern, 1, 8191 }, { typeFxPreset, 0, 1 } };
    // clang-format on
    for (const auto& [type, first, last] : cases)
        EXPECT_EQ (TransferPanel::defaultRange (type), std::make_pair (first, last)) << type;
}

TEST_F (TransferDialogTest, NonNumericFieldsReadAsTheFirstId)
{
    auto& panel = choose (open (MidiSetupPanel::RECEIVE), typeKeymap);
    // Empty fields are not numbers; START rewrites both of them as "1".
    setRange (panel, "", "");
    panel.getStartButton().click();
    EXPECT_EQ (panel.getFromField().getText(), "1");
    EXPECT_EQ (panel.getToField().getText(), "1");
    // Stops the run that START began.
    panel.stop();
}

TEST_F (TransferDialogTest, TransmitAsksFirstAndWritesOnlyWhatThePlayerConfirmed)
{
    // Copies program 40 into slot 4200 so there is something to send; the instrument's slot 4200
    // stays empty until a send is confirmed.
    auto record = store().programs.bank.getRecord (40);
    store().programs.bank.replaceRecord (4200, record);
    settle();   // the instrument has answered who it is
    ASSERT_TRUE (midi().isSupportedDevice());
    auto& dialog = open (MidiSetupPanel::TRANSMIT);
    // On transmit, the FX Chain and All Objects buttons are disabled.
    EXPECT_FALSE (dialog.getButton (typeFxChain)->isEnabled());
    EXPECT_FALSE (dialog.getButton (TransferPanel::ALL_OBJECTS)->isEnabled());
    auto& panel = choose (dialog, typeProgram);
    EXPECT_EQ (panel.getTitle(), "Transmit Programs");

    panel.getStartButton().click();
    // START asks for confirmation before anything is written.
    ASSERT_NE (panel.getConfirmation(), nullptr);
    panel.getConfirmation()->getCancelButton().click();
    EXPECT_EQ (panel.getConfirmation(), nullptr);
    EXPECT_EQ (panel.getStatus(), "Nothing was sent.");
    settle();
    // After CANCEL and a settle, the instrument's slot is still empty, so the refusal sent
    // nothing.
    EXPECT_TRUE (instrument->getRecord (typeProgram, 4200).empty());

    // Sets the sender's settleMs to 100 before the confirmed run.
    panel.getSender().settleMs = 100;
    panel.getStartButton().click();
    ASSERT_NE (panel.getConfirmation(), nullptr);
    panel.getConfirmation()->getOkButton().click();
    ASSERT_TRUE (pumpUntil ([&dialog] { return dialog.getPanel() == nullptr; }, 20000));
    // The default range covers 4200, and the result counts one program, verified once.
    EXPECT_EQ (dialog.getResult(), "Sent 1 program; 1 verified.");
    EXPECT_EQ (instrument->getRecord (typeProgram, 4200), record);
}

TEST_F (TransferDialogTest, NothingIsWrittenIntoAnInstrumentThatAnswersAsAnotherModel)
{
    store().programs.bank.replaceRecord (4200, store().programs.bank.getRecord (40));
    // Sets an identity the editor reports as another member, so transmit must refuse.
    instrument->setIdentity ({ 0x46, 0, 2, 0 });
    midi().sendIdentityRequest();
    settle();
    ASSERT_TRUE (midi().isOtherMember());

    auto& panel = choose (open (MidiSetupPanel::TRANSMIT), typeProgram);
    panel.getStartButton().click();
    // No confirmation is offered; the status gives the reason instead.
    EXPECT_EQ (panel.getConfirmation(), nullptr);
    EXPECT_EQ (panel.getStatus(), "Nothing was sent: no instrument this editor knows answered on the MIDI port.");
    // The sender refuses on its own as well, so the guard does not depend on the panel.
    EXPECT_FALSE (panel.getSender().start (typeProgram, 4096, 8191, 0));
    settle();
    EXPECT_TRUE (instrument->getRecord (typeProgram, 4200).empty());
}

TEST_F (TransferDialogTest, ThePlayerCanResetTheVirtualInstrumentAfterAQuestion)
{
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 4100, 0, "Mine"));
    settle();
    ASSERT_FALSE (instrument->getRecord (typeProgram, 4100).empty());
    main->appBarCommand (AppBar::MIDI);
    auto& setup = *main->getMidiSetup();
    // Stored through SysEx first, so the reset has something to erase.
    ASSERT_TRUE (setup.getResetButton().isVisible());   // the virtual instrument is the chosen port

    setup.getResetButton().click();
    ASSERT_NE (setup.getResetQuestion(), nullptr);
    // CANCEL on the question leaves program 4100 in place.
    setup.getResetQuestion()->getCancelButton().click();
    EXPECT_FALSE (instrument->getRecord (typeProgram, 4100).empty());

    setup.getResetButton().click();
    // OK wipes the instrument at once; no settle is needed before the check.
    setup.getResetQuestion()->getOkButton().click();
    EXPECT_TRUE (instrument->getRecord (typeProgram, 4100).empty());
    EXPECT_EQ (setup.getStatus(), "The virtual ZK7 holds its factory content again.");
}

TEST_F (TransferDialogTest, FailedIdsAreNamedAndRetryFailedAsksForExactlyThose)
{
    auto& dialog = open (MidiSetupPanel::RECEIVE);
    auto& panel = choose (dialog, typeProgram);
    // RETRY FAILED stays hidden until a run has left IDs unread.
    EXPECT_FALSE (dialog.getRetryButton().isVisible());
    std::string error;
    // Silencing 23, 25 and 26 in a range of 20 to 30 leaves 11 - 3 = 8 objects received.
    instrument->setFaults (*WireFaults::parse ("silence @23,25-26", error));   // these three never answer
    setRange (panel, "20", "30");
    panel.getStartButton().click();
    ASSERT_TRUE (pumpUntil ([&dialog] { return dialog.getPanel() == nullptr; }, 30000));
    EXPECT_TRUE (dialog.getResult().startsWith ("Received 8 objects.")) << dialog.getResult();
    // The unread IDs are listed with runs merged into an en-dash range, followed by their count.
    EXPECT_TRUE (dialog.getResult().contains ("Not received: 23, 25\u201326 (3 IDs).")) << dialog.getResult();
    ASSERT_TRUE (dialog.getRetryButton().isVisible());

    // The cable is good again: RETRY FAILED asks for the three and nothing else.
    instrument->setFaults ({});
    settle();
    // Remembers how many messages the instrument had seen, so only the retry's requests are
    // counted below.
    const auto before = instrument->getReceived().size();
    dialog.getRetryButton().click();
    ASSERT_NE (dialog.getPanel(), nullptr);
    ASSERT_TRUE (pumpUntil ([&dialog] { return dialog.getPanel() == nullptr; }, 30000));
    std::vector<int> asked;
    const auto received = instrument->getReceived();
    // Collects the ID of every info request sent during the retry, in the order they were sent.
    for (size_t i = before; i < received.size(); ++i)
        if (const auto m = protocol::parseObjectMessage (received[i]); m && m->sub == protocol::SUB_INFO_REQUEST)
            asked.push_back (m->id);
    EXPECT_EQ (asked, (std::vector<int> { 23, 25, 26 }));
    EXPECT_EQ (dialog.getResult(), "Received 3 objects.\nRead once each: no reply was damaged.");
    EXPECT_FALSE (dialog.getRetryButton().isVisible());
    // Each retried record must match what the instrument holds.
    for (const int id : { 23, 25, 26 })
        EXPECT_EQ (store().programs.bank.getRecord (id), instrument->getRecord (typeProgram, id)) << id;
}

TEST_F (TransferDialogTest, IdsPastTheLastAreRefusedWithALineAndNothingIsAsked)
{
    auto& dialog = open (MidiSetupPanel::RECEIVE);
    auto& panel = choose (dialog, typeFxChain);
    // Lets earlier traffic settle so that `before` counts only what this START sends.
    settle();
    const auto before = instrument->getReceived().size();
    setRange (panel, "8190", "8192");
    panel.getStartButton().click();
    // 8192 lies past the FX Chain maximum: the run never starts, the status gives the valid span,
    // and the To field is clamped to 8191.
    EXPECT_FALSE (panel.isRunning());
    EXPECT_EQ (panel.getStatus(), "FX Chains go from ID# 1 to 8191.");
    EXPECT_EQ (panel.getToField().getText(), "8191");
    settle();
    // An unchanged count proves no request went out for 8190 or 8191 either.
    EXPECT_EQ (instrument->getReceived().size(), before);
}

TEST_F (TransferDialogTest, VerifyReadsEveryObjectTwiceAndKeepsOnlyWhatAgrees)
{
    auto& dialog = open (MidiSetupPanel::RECEIVE);
    auto& panel = choose (dialog, typeProgram);
    // The verify toggle is visible for programs and lights when clicked.
    ASSERT_TRUE (panel.getVerifyButton().isVisible());
    panel.getVerifyButton().click();
    EXPECT_TRUE (panel.getVerifyButton().isLit());
    // One reply in five has a byte changed on the wire, to any value, inside the 7-bit range or not.
    std::string error;
    instrument->setFaults (*WireFaults::parse ("corrupt 20% seed 11", error));
    setRange (panel, "1", "12");
    panel.getStartButton().click();
    // A snapshot of the bank, taken before the loop is pumped; any skipped ID must still hold this
    // record afterwards.
    const auto before = store().programs.bank;
    ASSERT_TRUE (pumpUntil ([&dialog] { return dialog.getPanel() == nullptr; }, 60000));
    // Whatever was stored is what the instrument holds; what could not be read alike twice is named.
    const auto& transfer = store().transfer;
    EXPECT_GT (transfer.getStoredCount(), 0);
    // Every one of the 12 IDs is either stored or named as skipped; none is lost silently.
    EXPECT_EQ (transfer.getStoredCount() + (int) transfer.getSkippedIds (typeProgram).size(), 12) << dialog.getResult();
    EXPECT_GT (transfer.getDamagedCount(), 0);
    for (int id = 1; id <= 12; ++id)
    {
        const auto& skipped = transfer.getSkippedIds (typeProgram);
        // An ID counts as stored exactly when it is absent from the skipped list.
        const bool stored = std::find (skipped.begin(), skipped.end(), id) == skipped.end();
        EXPECT_EQ (store().programs.bank.getRecord (id), stored ? instrument->getRecord (typeProgram, id) : before.getRecord (id)) << id;
    }
}

TEST_F (TransferDialogTest, QuittingDuringAReceiveAsksAndOkStopsKeepingWhatArrived)
{
    // The slower DIN rate keeps the run going while the quit question is handled.
    auto& panel = receiveUnderWay (VirtualInstrument::DIN_BYTES_PER_SECOND, 1);
    int quits = 0;
    // The quit callback counts calls, so the test can check the quit waits for OK.
    main->askBeforeQuit ([&quits] { ++quits; });
    ASSERT_NE (panel.getConfirmation(), nullptr);
    EXPECT_EQ (panel.getConfirmation()->getText(), "Stop the receive and quit?");
    EXPECT_EQ (quits, 0);
    // CANCEL: the run goes on.
    panel.getConfirmation()->getCancelButton().click();
    EXPECT_EQ (panel.getConfirmation(), nullptr);
    EXPECT_TRUE (store().transfer.isBusy());
    const int before = store().transfer.getStoredCount();
    // After CANCEL the run keeps storing objects, which shows it was never paused.
    ASSERT_TRUE (pumpUntil ([&] { return store().transfer.getStoredCount() > before; }));

    // OK: stopped, what arrived is on disk, and the quit goes on.
    main->askBeforeQuit ([&quits] { ++quits; });
    ASSERT_NE (panel.getConfirmation(), nullptr);
    panel.getConfirmation()->getOkButton().click();
    // OK runs the quit callback once, stops the run, and leaves the program file on disk with
    // fewer than 60 objects.
    EXPECT_EQ (quits, 1);
    EXPECT_FALSE (store().transfer.isBusy());
    EXPECT_LT (store().transfer.getStoredCount(), 60);
    EXPECT_TRUE (library::file ("ZK7_ProgramData.dat").existsAsFile());
    EXPECT_FALSE (panel.isCurrentlyModal());
}
