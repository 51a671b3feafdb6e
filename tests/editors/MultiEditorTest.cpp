/*
 * Checks the multi edit mirror (store().multiEdit) and the multi editor against a virtual
 * instrument. Edits go out through midi(), and the instrument's multi buffer is read back. The
 * mirror, or a freshly loaded MultiEditBuffer, is then compared with that buffer zone by zone.
 * MultiMirrorTest drives the mirror and the instrument directly. MultiEditorTest builds a
 * MultiEditor over the same rig, shows pages, sets controls as a player would, and checks both
 * what was sent and what the instrument stores. MultiEditorRoutingTest runs the editor inside the
 * main component. Steps are followed by settle(), so that replies and requests in flight are
 * handled before any buffer is compared.
 */
#include "support/EditorRig.h"
#include "support/FactoryFiles.h"
#include "widgets/PageCodes.h"
#include "editors/ArpEditor.h"
#include "editors/MultiEditor.h"
#include "model/ArpData.h"
#include "model/MultiParams.h"
#include "model/MultiRecord.h"

namespace
{
/** A zone's block in a whole multi record. */
Bytes zoneOf (const Bytes& record, int zone)
{
    // The block runs from this zone's start up to the next zone's start. The loops below also call
    // it for the last zone, so zoneStart is then asked for the index equal to the zone count, and
    // that must give the end of the zone area.
    const long start = multi::param::zoneStart (record, zone);
    return bytes::slice (record, start, multi::param::zoneStart (record, zone + 1) - start);
}
}

/** The multi edit object against the virtual instrument's multi edit buffer. */
class MultiMirrorTest : public VirtualRigTest
{
protected:
    // Selects the multi on the instrument and settles, so the mirror has received its blocks
    // before a test reads it.
    void chooseMulti (int number)
    {
        midi().setMulti (number, true);
        settle();
    }
    // The store's own multi edit object: the one that sent edits and zone commands update. A test
    // that loads a fresh MultiEditBuffer is looking past it.
    MultiEditBuffer& mirror() { return store().multiEdit; }
};

TEST_F (MultiMirrorTest, TheInstrumentsMultiArrivesPartByPart)
{
    chooseMulti (3);
    const auto held = instrument->getMultiBuffer();
    // ASSERT rather than EXPECT: the loop below walks the mirror's count, so a wrong count would
    // compare the wrong zones. The instrument's count is the byte at offset multi::ZONE_COUNT of
    // its record.
    ASSERT_EQ (mirror().getEditedZoneCount(), bytes::u8 (held, multi::ZONE_COUNT));
    // The name and the common blocks come; the "ZK5" mark between them does not.
    EXPECT_EQ (bytes::slice (mirror().getCommon().block, 0, 20), bytes::slice (held, 0, 20));
    // Comparing from offset 23 leaves bytes 20 to 22 unchecked, and nothing else in the common
    // block.
    EXPECT_EQ (bytes::slice (mirror().getCommon().block, 23, multi::COMMON_SIZE - 23), bytes::slice (held, 23, multi::COMMON_SIZE - 23));
    // The mirror's count is used here; it was already asserted equal to the instrument's.
    for (int zone = 0; zone < mirror().getEditedZoneCount(); ++zone)
        EXPECT_EQ (mirror().getZoneBlock (zone), zoneOf (held, zone)) << zone;
}

// Sixteen edits over zones, controllers, riff, common and channel fields. Afterwards, the mirror
// must equal the instrument's bytes for every zone.
TEST_F (MultiMirrorTest, EverySentEditChangesTheMirrorAsTheInstrumentStoresIt)
{
    // Whatever page sends it, an edit reaches the mirror on the road it takes to the wire:
    // afterwards the mirror's bytes are the instrument's, the short zone's untouched ones included.
    chooseMulti (1);
    // clang-format off
    const protocol::ParamAddress edits[] = {
        { 5, 1, 0, 0, 18 },                                  // zone 2 transpose
        { 5, 2, 0, 0, 3 },                                   // zone 3 pitch bend up, which the page only shows
        { 5, 0, 0, 0, 23 }, { 5, 1, 0, 0, 23 }, { 5, 2, 0, 0, 23 }, { 5, 3, 0, 0, 23 },   // volume of every zone
        { 5, 0, 0, 0, 25 }, { 5, 1, 0, 0, 25 }, { 5, 2, 0, 0, 25 }, { 5, 3, 0, 0, 25 },   // and pan
        { 5, 1, 2, 21, 0 },                                  // knob 3's destination
        { 5, 2, 6, 0, 13 },                                  // riff sync type
        { 4, 0, 0, 0, 10 },                                  // TW3 channel
        { 6, 0, 1, 4, 2 },                                   // aux 1 send of channel 5
        { 6, 0, 1, 6, 0 },                                   // FX allocation of channel 7
        { 6, 0, 1, 9, 4 },                                   // aux 1 output of channel 10
    };
    // clang-format on
    int value = 3;
    // Each address gets its own value, 3 for the first up to 18 for the sixteenth. An edit landing
    // in the wrong field therefore leaves a difference somewhere.
    for (const auto& address : edits)
        midi().sendParameterEdit (0, address, 0, value++);
    settle();
    const auto held = instrument->getMultiBuffer();
    // Guards against a pass that proves nothing: if no edit had arrived, the mirror and the
    // instrument would both still hold factory multi 1 and match trivially.
    EXPECT_NE (held, factoryIndex (typeMulti).getRecord (1)) << "the edits reached the instrument";
    // As before, the name and the mark (the first 23 bytes) are left out of the common block
    // comparison.
    EXPECT_EQ (bytes::slice (mirror().getCommon().block, 23, multi::COMMON_SIZE - 23), bytes::slice (held, 23, multi::COMMON_SIZE - 23));
    for (int zone = 0; zone < mirror().getEditedZoneCount(); ++zone)
        EXPECT_EQ (mirror().getZoneBlock (zone), zoneOf (held, zone)) << zone;
}

TEST_F (MultiMirrorTest, AReplyAskedForBeforeAnEditDoesNotUndoItInTheMirror)
{
    // A page asks for its zone and the player turns a knob before the reply is back: the
    // instrument answers in order, so that reply shows the zone before the turn.
    chooseMulti (1);
    // Transpose of zone index 1; the same field reads back below as element 43, number 21.
    const protocol::ParamAddress transpose { 5, 1, 0, 0, 18 };
    // The request the store sends for zone 2's block. Earlier copies of it, such as those from
    // choosing the multi, are counted first and subtracted.
    const auto zone2Request = protocol::editBufferRequest (protocol::CMD_MULTI, 0, 2, 1);
    const auto before = instrument->getReceived();
    const auto requestsBefore = std::count (before.begin(), before.end(), zone2Request);
    // This request goes out before the drag, so its reply carries the zone as it was before any of
    // the seven steps.
    store().requestMultiBlock (2, 1);
    for (int value = 1; value <= 7; ++value)   // one drag
        midi().sendParameterEdit (0, transpose, 0, value);
    settle();

    const auto held = instrument->getMultiBuffer();
    EXPECT_EQ (mirror().getZoneBlock (1), zoneOf (held, 1));
    // 7 is the drag's last step, read through the mirror's own field accessor.
    EXPECT_EQ (mirror().getValue (43, 21, 1), 7);
    const auto received = instrument->getReceived();
    // Exactly 2: the request sent above plus one repeat after the stale reply. Seven or more would
    // mean a request per step of the drag.
    EXPECT_EQ (std::count (received.begin(), received.end(), zone2Request) - requestsBefore, 2)
        << "asked once more after the stale reply, not once per step of the drag";
}

TEST_F (MultiMirrorTest, ZoneCommandsChangeTheInstrumentsMultiAndTheMirrorFollows)
{
    // Multi 2, which has four zones: duplicating one must give five.
    chooseMulti (2);
    const auto before = instrument->getMultiBuffer();
    // Duplicates zone index 1 on the instrument only; the mirror is told afterwards with its own
    // duplicateZone.
    midi().sendZoneCommand (protocol::ZONE_DUPLICATE, 1);
    settle();
    auto held = instrument->getMultiBuffer();
    ASSERT_EQ (bytes::u8 (held, multi::ZONE_COUNT), 5);
    EXPECT_EQ (zoneOf (held, 2), zoneOf (before, 1));   // the copy comes right after the zone
    EXPECT_EQ (zoneOf (held, 3), zoneOf (before, 2));
    // The record grows by exactly the copied zone's size, so nothing else was inserted or resized.
    EXPECT_EQ (held.size() - before.size(), zoneOf (before, 1).size());

    // The mirror applies the same command locally, without a reply from the instrument. Its five
    // zones must still match the instrument's byte for byte.
    mirror().duplicateZone (1);
    EXPECT_EQ (mirror().getEditedZoneCount(), 5);
    for (int zone = 0; zone < 5; ++zone)
        EXPECT_EQ (mirror().getZoneBlock (zone), zoneOf (held, zone)) << zone;

    // Deletes zone index 0, taking the count from five back to four.
    midi().sendZoneCommand (protocol::ZONE_DELETE, 0);
    settle();
    held = instrument->getMultiBuffer();
    ASSERT_EQ (bytes::u8 (held, multi::ZONE_COUNT), 4);
    mirror().deleteZone (0);
    EXPECT_EQ (mirror().getEditedZoneCount(), 4);
    for (int zone = 0; zone < 4; ++zone)
        EXPECT_EQ (mirror().getZoneBlock (zone), zoneOf (held, zone)) << zone;
    // A zone index at or past the count yields an empty block.
    EXPECT_TRUE (mirror().getZoneBlock (4).empty());
}

TEST_F (MultiMirrorTest, AZoneDumpPutsTheEditedZoneIntoTheInstrument)
{
    // Multi 4. The transpose below is changed in the mirror only, so only the dump can bring it to
    // the instrument.
    chooseMulti (4);
    mirror().setValue (43, 21, 2, -7);   // transpose, edited here only
    // Marks zone 2 as waiting to be sent; the dump must clear the mark once it is done.
    mirror().setResendPending (2, true);
    store().sendZoneDump (2);
    settle();
    EXPECT_FALSE (mirror().isResendPending (2));
    // A separate object parses the instrument's record, so the check reads what the instrument
    // stores rather than the mirror.
    MultiEditBuffer readBack;
    readBack.loadRecord (instrument->getMultiBuffer());
    EXPECT_EQ (readBack.getValue (43, 21, 2), -7);
}

//==============================================================================
/** The multi editor over the virtual instrument; multi 1 (four zones) is current. */
class MultiEditorTest : public VirtualRigTest
{
protected:
    // Multi 1 is selected and settled before the editor is built, so the editor's first pages read
    // a mirror that already holds multi 1.
    void SetUp() override
    {
        VirtualRigTest::SetUp();
        midi().setMulti (1, true);
        settle();
        // The editor works over the rig's midi object and opens at 992 by 684; settling lets the
        // pages' first requests be answered.
        editor = std::make_unique<MultiEditor> (midi());
        editor->open ({ 0, 0, 992, 684 });
        settle();
    }

    // The editor is destroyed first, while the midi object it was built over is still alive.
    void TearDown() override
    {
        editor.reset();
        VirtualRigTest::TearDown();
    }

    MultiEditBuffer& mirror() { return store().multiEdit; }
    template <typename Page>
    Page& show (int pageId, int zone)
    {
        // Selects the zone, then shows the page for it and settles, so the page holds the
        // instrument's answers. EXPECT_NE reports a page of another type.
        editor->selectZone (zone);
        editor->showEditorPage (zone, pageId);
        settle();
        auto* page = dynamic_cast<Page*> (editor->getPage());
        EXPECT_NE (page, nullptr);
        return *page;
    }
    /** What the instrument holds now, read through a fresh multi object. */
    int held (int element, int number, int zone)
    {
        // A fresh object loaded from the instrument's buffer, so the value is the instrument's,
        // independent of the mirror.
        MultiEditBuffer fresh;
        fresh.loadRecord (instrument->getMultiBuffer());
        return fresh.getValue (element, number, zone);
    }
    int sent (int level, int unit, int block, int sub, int param)
    {
        // Lets the instrument finish what is queued before its stored parameter at that address is
        // read.
        instrument->waitUntilIdle();
        return instrument->getParameter (0, level, unit, block, sub, param);
    }
    int visibleTabs() const
    {
        int count = 0;
        // Counts over all MAX_ZONES tabs, not just the multi's zones, so extra visible tabs would
        // be caught.
        for (int zone = 0; zone < MultiEditor::MAX_ZONES; ++zone)
            count += editor->getZoneTab (zone).isVisible() ? 1 : 0;
        return count;
    }
    void userSets (ParameterControl& control, int value)
    {
        control.setValue (value, true, true);
        // The control's change reaches the page through the message loop; settle then lets the
        // resulting traffic to and from the instrument finish.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);   // the page hears of it
        settle();
    }

    // Created in SetUp and destroyed in TearDown.
    std::unique_ptr<MultiEditor> editor;
};

TEST_F (MultiEditorTest, TabsAndZoneButtonsFollowTheZoneCount)
{
    // Multi 1 has four zones, and the first is selected.
    EXPECT_EQ (visibleTabs(), 4);
    EXPECT_TRUE (editor->getZoneTab (0).isLit());
    // A button that cannot act is greyed, not hidden.
    const auto shownAndUsable = [this] (int id)
    {
        auto* b = editor->getButton (id);
        // "Usable" means fully opaque: a greyed button is still visible but drawn with an alpha
        // below 1.
        return std::pair { b->isVisible(), b->getAlpha() == 1.0f };
    };
    // With four zones, delete is greyed and duplicate usable; with sixteen, it is the other way
    // round, so both follow the count.
    EXPECT_EQ (shownAndUsable (MultiEditor::DELETE_ZONE_ID), (std::pair { true, false }));
    EXPECT_EQ (shownAndUsable (MultiEditor::DUPLICATE_ID), (std::pair { true, true }));

    // Sixteen tabs with tab 5 lit, applied straight to the editor; the mirror still holds four
    // zones.
    editor->updateTabs (16, 5);
    EXPECT_EQ (visibleTabs(), 16);
    EXPECT_TRUE (editor->getZoneTab (5).isLit());
    EXPECT_FALSE (editor->getZoneTab (0).isLit());
    EXPECT_EQ (shownAndUsable (MultiEditor::DELETE_ZONE_ID), (std::pair { true, true }));
    EXPECT_EQ (shownAndUsable (MultiEditor::DUPLICATE_ID), (std::pair { true, false }));

    // A zone past the count is clamped to the last one.
    editor->selectZone (9);
    // Although sixteen tabs are shown, 9 becomes 3: the clamp follows the multi's four zones
    // rather than the tab count from updateTabs.
    EXPECT_EQ (editor->getCurrentZone(), 3);
    EXPECT_TRUE (editor->getZoneTab (3).isLit());
}

TEST_F (MultiEditorTest, WriteAndImportZonePostTheirWords)
{
    // Zone index 2 is selected, which import's argument must carry.
    editor->selectZone (2);
    editor->getButton (MultiEditor::WRITE_ID)->click();
    editor->getButton (MultiEditor::IMPORT_ZONE_ID)->click();
    // takeAll drains the posted command words; the two clicks must leave exactly two, in click
    // order.
    const auto words = editor->pending.takeAll();
    ASSERT_EQ (words.size(), 2u);
    EXPECT_EQ (command::code (words[0]), command::WRITE);
    // Both words carry the same target, 114 * 16; import's argument is the selected zone index.
    EXPECT_EQ (command::target (words[0]), 114 * 16);
    EXPECT_EQ (command::value (words[0]), 1);
    EXPECT_EQ (command::code (words[1]), command::IMPORT_LAYER);
    EXPECT_EQ (command::target (words[1]), 114 * 16);
    EXPECT_EQ (command::arg (words[1]), 2);
}

TEST_F (MultiEditorTest, DuplicateWaitsForTheInstrumentThenShowsTheNewZone)
{
    // Zone index 1; the question names it as "Zone 2", since the text counts from one.
    editor->selectZone (1);
    editor->getButton (MultiEditor::DUPLICATE_ID)->click();
    auto* box = editor->getMessageBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getText(), "Duplicate Zone 2 ?");
    // Time of confirmation, used below to measure how long the editor waits before it reloads.
    const auto confirmed = juce::Time::getMillisecondCounterHiRes();
    box->getOkButton().click();
    // The box stays up with new text and no OK button, so a second confirmation cannot be given
    // while the instrument works.
    EXPECT_EQ (box->getText(), "Duplicating...");
    EXPECT_FALSE (box->getOkButton().isVisible());

    // The instrument has already made the copy, while the editor still shows four tabs.
    instrument->waitUntilIdle();
    EXPECT_EQ (bytes::u8 (instrument->getMultiBuffer(), multi::ZONE_COUNT), 5);   // operation 9 on zone index 1
    EXPECT_EQ (visibleTabs(), 4);                                                 // the editor waits for it

    ASSERT_TRUE (pumpUntil ([&] { return visibleTabs() == 5; }, 5000));
    // At least 1.9 s pass between confirming and the fifth tab appearing.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - confirmed, 1900.0);
    // The selection stays on zone index 1 after the reload.
    EXPECT_TRUE (editor->getZoneTab (1).isLit());
    ASSERT_NE (editor->getMessageBox(), nullptr);
    EXPECT_EQ (editor->getMessageBox()->getText(), "Receiving...");
    // While the new zones come in, the box reads "Receiving..." and carries WAIT_CODE; it then
    // closes by itself.
    EXPECT_EQ (editor->getMessageBox()->getCode(), MultiEditor::WAIT_CODE);
    ASSERT_TRUE (pumpUntil ([&] { return editor->getMessageBox() == nullptr; }, 2000));
    // With five zones, delete is usable again.
    EXPECT_EQ (editor->getButton (MultiEditor::DELETE_ZONE_ID)->getAlpha(), 1.0f);

    settle();
    // After the reload, the mirror must equal a fresh parse of the instrument's record in all five
    // zones.
    MultiEditBuffer fresh;
    fresh.loadRecord (instrument->getMultiBuffer());
    for (int zone = 0; zone < 5; ++zone)
        EXPECT_EQ (mirror().getZoneBlock (zone), fresh.getZoneBlock (zone)) << zone;
}

TEST_F (MultiEditorTest, DeletingTheLastZoneReloadsWhatTheInstrumentHolds)
{
    // Two duplicates sent straight to the instrument, bypassing the editor. The common block and
    // six zone blocks are then requested so the mirror and the tabs learn of them: 4 + 2 = 6.
    midi().sendZoneCommand (protocol::ZONE_DUPLICATE, 0);
    midi().sendZoneCommand (protocol::ZONE_DUPLICATE, 0);
    store().requestMultiBlock (0, 0);
    for (int zone = 0; zone < 6; ++zone)
        store().requestMultiBlock (2, zone);
    settle();
    ASSERT_EQ (visibleTabs(), 6);

    // Index 5 is the last of the six zones; deleting it leaves the selection on the new last one,
    // index 4.
    editor->selectZone (5);
    editor->getButton (MultiEditor::DELETE_ZONE_ID)->click();
    ASSERT_NE (editor->getMessageBox(), nullptr);
    EXPECT_EQ (editor->getMessageBox()->getText(), "Delete Zone 6 ?");
    editor->getMessageBox()->getOkButton().click();
    EXPECT_EQ (editor->getMessageBox()->getText(), "Deleting...");
    // The box closes before the reload ends; the editor still reports receiving until the zones
    // are back and its progress bar is gone.
    ASSERT_TRUE (pumpUntil ([&] { return editor->getMessageBox() == nullptr; }, 3000));
    EXPECT_EQ (visibleTabs(), 5);
    EXPECT_EQ (editor->getCurrentZone(), 4);
    EXPECT_TRUE (editor->getZoneTab (4).isLit());
    ASSERT_TRUE (pumpUntil ([&] { return ! editor->isReceiving(); }, 3000));
    EXPECT_EQ (editor->getProgressBar(), nullptr);
    EXPECT_EQ (bytes::u8 (instrument->getMultiBuffer(), multi::ZONE_COUNT), 5);

    // Cancelling a question sends nothing.
    const auto received = instrument->getReceived().size();
    // The size of the received list is taken before the click; after cancelling, it must not have
    // grown.
    editor->getButton (MultiEditor::DELETE_ZONE_ID)->click();
    editor->getMessageBox()->getCancelButton().click();
    settle();
    EXPECT_EQ (editor->getMessageBox(), nullptr);
    EXPECT_EQ (instrument->getReceived().size(), received);
}

TEST_F (MultiEditorTest, LeavingWhileTheInstrumentDuplicatesOrDeletesKeepsTheCopyInStep)
{
    struct Case
    {
        int button, zonesAfter;
    };
    // The cases run in turn on the same multi: duplicating takes four zones to five, and deleting
    // takes five back to four.
    for (const auto c : { Case { MultiEditor::DUPLICATE_ID, 5 }, Case { MultiEditor::DELETE_ZONE_ID, 4 } })
    {
        // Reopened on each pass, since the previous pass closed it.
        editor->open ({ 0, 0, 992, 684 });
        editor->selectZone (1);
        editor->getButton (c.button)->click();
        ASSERT_NE (editor->getMessageBox(), nullptr);
        editor->getMessageBox()->getOkButton().click();
        editor->close();   // while "Duplicating..." or "Deleting..." is shown

        // The mirror must reach the new count even though the editor is closed and its box is
        // gone.
        ASSERT_TRUE (pumpUntil ([&] { return mirror().getEditedZoneCount() == c.zonesAfter; }, 3000)) << c.button;
        settle();
        MultiEditBuffer instrumentHolds;
        instrumentHolds.loadRecord (instrument->getMultiBuffer());
        ASSERT_EQ (bytes::u8 (instrument->getMultiBuffer(), multi::ZONE_COUNT), c.zonesAfter);
        // The editor's reload must finish before its zones are compared with the instrument's.
        ASSERT_TRUE (pumpUntil ([&] { return ! editor->isReceiving(); }, 3000));
        for (int zone = 0; zone < c.zonesAfter; ++zone)
            EXPECT_EQ (mirror().getZoneBlock (zone), instrumentHolds.getZoneBlock (zone)) << c.button << " zone " << zone;
    }
}

TEST_F (MultiEditorTest, APageAsksTheInstrumentForWhatItShowsWhenShown)
{
    struct Case
    {
        int pageId;
        // The requests are raw messages, compared whole with what the instrument received.
        std::vector<protocol::Bytes> requests;
    };
    // clang-format off
    const Case cases[] = {
        { MultiPage::MULTI_FX, { { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7 } } },
        { MultiPage::MIX, { { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0xF7 },
                            { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0xF7 },
                            { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0xF7 },
                            { 0xF0, 0x07, 0x46, 0x01, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x02, 0x03, 0x00, 0xF7 } } },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Settling first keeps earlier traffic from arriving after the count is taken and being
        // mistaken for the page's.
        settle();
        const auto before = instrument->getReceived().size();
        editor->showEditorPage (0, c.pageId);
        settle();
        const auto received = instrument->getReceived();
        // Searches only messages received after the page was shown. It checks that each request is
        // present, not their order or how often each came.
        for (const auto& request : c.requests)
            EXPECT_NE (std::find (received.begin() + (long) before, received.end(), request), received.end()) << c.pageId;
    }
}

TEST_F (MultiEditorTest, TheCurrentZoneIsClampedWhenTheCommonBlockBringsFewerZones)
{
    // Four zones become five; the common block request tells the mirror.
    midi().sendZoneCommand (protocol::ZONE_DUPLICATE, 0);
    store().requestMultiBlock (0, 0);
    settle();
    // Index 4 is the fifth zone, the last one.
    editor->selectZone (4);
    ASSERT_EQ (editor->getCurrentZone(), 4);
    // The zone is deleted on the instrument only; the editor learns of it solely through the
    // common block asked for next.
    midi().sendZoneCommand (protocol::ZONE_DELETE, 4);   // changed on the instrument
    store().requestMultiBlock (0, 0);
    settle();
    // Four zones remain, so the current zone is clamped from 4 to 3.
    EXPECT_EQ (editor->getCurrentZone(), 3);
    EXPECT_EQ (visibleTabs(), 4);
}

TEST_F (MultiEditorTest, TheZonePageShowsOnlyStatusForAZoneThatIsOff)
{
    // Zone index 1 is shown, and the page starts active.
    auto& page = show<MultiZonePage> (MultiPage::ZONE, 1);
    ASSERT_TRUE (page.isActive());
    auto& status = *page.getControl (MultiZonePage::STATUS);
    // Status 1 turns the zone off: sent at (5, 1, 0, 0, 0), stored as field 2 of element 43.
    userSets (status, 1);
    EXPECT_EQ (sent (5, 1, 0, 0, 0), 1);
    EXPECT_EQ (held (43, 2, 1), 1);
    EXPECT_FALSE (page.isActive());
    // The loop starts at 1: control 0, the status, is the one left visible.
    for (int i = 1; i < MultiZonePage::COUNT; ++i)
        EXPECT_FALSE (page.getControl (i)->isVisible()) << i;
    EXPECT_FALSE (page.getKeyBar().isVisible());

    // Status 2 brings back the zone's controls and its key bar.
    userSets (status, 2);
    EXPECT_TRUE (page.getControl (MultiZonePage::TRANSPOSE)->isVisible());
    EXPECT_TRUE (page.getKeyBar().isVisible());
}

TEST_F (MultiEditorTest, VelocityModeChoosesScalingOrAFixedVelocity)
{
    auto& page = show<MultiZonePage> (MultiPage::ZONE, 0);
    auto visible = [&page] (int i) { return page.getControl (i)->isVisible(); };
    // Mode 0, scaling: scale, offset and curve are shown, and the fixed velocity is hidden.
    ASSERT_EQ (page.getControl (MultiZonePage::VELOCITY_MODE)->getValue(), 0);
    EXPECT_TRUE (visible (MultiZonePage::SCALE) && visible (MultiZonePage::OFFSET) && visible (MultiZonePage::VELOCITY_CURVE));
    EXPECT_FALSE (visible (MultiZonePage::FIXED_VELOCITY));

    userSets (*page.getControl (MultiZonePage::VELOCITY_MODE), 1);
    // Mode 1 is sent at (5, 0, 1, 0, 5) and swaps which controls are visible.
    EXPECT_EQ (sent (5, 0, 1, 0, 5), 1);
    EXPECT_TRUE (visible (MultiZonePage::FIXED_VELOCITY));
    EXPECT_FALSE (visible (MultiZonePage::SCALE) || visible (MultiZonePage::OFFSET) || visible (MultiZonePage::VELOCITY_CURVE));
}

TEST_F (MultiEditorTest, TransposeOfZoneTwoReachesTheInstrumentAndComesBack)
{
    auto& page = show<MultiZonePage> (MultiPage::ZONE, 1);
    userSets (*page.getControl (MultiZonePage::TRANSPOSE), -5);
    // -5 is both sent and stored for zone index 1.
    EXPECT_EQ (sent (5, 1, 0, 0, 18), -5);
    EXPECT_EQ (held (43, 21, 1), -5);
    editor->selectZone (0);
    settle();
    // Zone 0 shows its own transpose, which shows the page reloads for each zone.
    EXPECT_NE (page.getControl (MultiZonePage::TRANSPOSE)->getValue(), -5);
    editor->selectZone (1);   // asks the instrument again
    settle();
    EXPECT_EQ (page.getControl (MultiZonePage::TRANSPOSE)->getValue(), -5);
}

TEST_F (MultiEditorTest, ARangeEndMovedPastTheOtherTakesItAlongOnTheInstrument)
{
    // Key and velocity range of the zone, trigger and release keys of its riff.
    struct Case
    {
        int pageId, element, lowField, highField;
    };
    // Each case gives the page, the element that stores the pair, and the low and high field
    // numbers.
    for (const auto& c : { Case { MultiPage::ZONE, 43, 17, 18 }, Case { MultiPage::ZONE, 43, 34, 35 }, Case { MultiPage::RIFF, 35, 266, 267 },
                           Case { MultiPage::RIFF, 35, 268, 269 } })
    {
        editor->showEditorPage (0, c.pageId);
        settle();   // the page has what it asked the instrument for
        auto& low = *editor->getPage()->controlForField (c.lowField);
        auto& high = *editor->getPage()->controlForField (c.highField);
        // High is set to 50, then low to 70, which pushes high up to 70. Then high is set to 40,
        // which pulls low down to 40. The instrument must store both ends each time.
        userSets (high, 50);
        userSets (low, 70);
        EXPECT_EQ (high.getValue(), 70) << c.lowField;
        EXPECT_EQ (held (c.element, c.lowField, 0), 70) << c.lowField;
        EXPECT_EQ (held (c.element, c.highField, 0), 70) << c.lowField;
        userSets (high, 40);
        EXPECT_EQ (low.getValue(), 40) << c.lowField;
        EXPECT_EQ (held (c.element, c.lowField, 0), 40) << c.lowField;
        EXPECT_EQ (held (c.element, c.highField, 0), 40) << c.lowField;
    }
    // The key range of the first case ended at 40 and 40; the zone page's key bar still shows it
    // after the riff cases.
    EXPECT_EQ (show<MultiZonePage> (MultiPage::ZONE, 0).getKeyBar().getLow(), 40);
}

TEST_F (MultiEditorTest, ClockSourceSendsZeroOrTheTempoShownOnTheSharedParameter)
{
    auto& page = show<MultiCommonPage> (MultiPage::COMMON, 0);
    auto& clock = *page.getControl (MultiCommonPage::CLOCK_SOURCE);
    auto& tempo = *page.getControl (MultiCommonPage::TEMPO);
    ASSERT_EQ (clock.getValue(), 0);
    // One step away from the stored tempo, so the value sent later is seen to be the shown one,
    // not the stored multi's.
    userSets (tempo, tempo.getValue() + 1);   // the player's tempo, no longer the stored multi's
    const int shown = tempo.getValue();
    // Clock 1 sends 0 at (5, 0, 5, 0, 24) and hides tempo and fraction.
    userSets (clock, 1);
    EXPECT_EQ (sent (5, 0, 5, 0, 24), 0);
    EXPECT_FALSE (tempo.isVisible());
    EXPECT_FALSE (page.getControl (MultiCommonPage::FRACTION)->isVisible());
    userSets (clock, 0);
    // Back to clock 0, the tempo shown before is sent on the same address.
    EXPECT_EQ (sent (5, 0, 5, 0, 24), shown);
    EXPECT_TRUE (tempo.isVisible());

    // A multi on an outside clock holds no tempo: back on its own clock it plays 120.
    userSets (clock, 1);
    // Zone block 0 is asked for again and the page reloaded, so the page starts from what the
    // instrument stored while on the outside clock.
    store().requestMultiBlock (2, 0);
    settle();
    page.reload();
    ASSERT_EQ (clock.getValue(), 1);
    userSets (clock, 0);
    EXPECT_EQ (sent (5, 0, 5, 0, 24), 120);
    EXPECT_EQ (tempo.getValue(), 120);
}

TEST_F (MultiEditorTest, TheMixPageHasAColumnPerZone)
{
    // Four duplicates of zone 0 take multi 1 from four zones to eight. The common block and the
    // eight zone blocks are then requested.
    for (int i = 0; i < 4; ++i)
        midi().sendZoneCommand (protocol::ZONE_DUPLICATE, 0);
    store().requestMultiBlock (0, 0);
    for (int zone = 0; zone < 8; ++zone)
        store().requestMultiBlock (2, zone);
    settle();
    auto& mix = show<MultiMixPage> (MultiPage::MIX, 0);
    // Columns 0 to 7 are shown; column 8 exists but stays hidden.
    EXPECT_EQ (mix.getShownColumns(), 8);
    EXPECT_TRUE (mix.getControl (7, MultiMixPage::VOLUME)->isVisible());
    EXPECT_FALSE (mix.getControl (8, MultiMixPage::VOLUME)->isVisible());

    // Column 6's volume is sent at (5, 6, 0, 0, 23) and stored as field 26 of element 43 in zone
    // 6.
    userSets (*mix.getControl (6, MultiMixPage::VOLUME), 90);
    EXPECT_EQ (sent (5, 6, 0, 0, 23), 90);
    EXPECT_EQ (held (43, 26, 6), 90);
}

TEST_F (MultiEditorTest, VolumeAndPanAreAbsentWhereTheZoneEndsBeforeThem)
{
    // They lie in the entry list that ends a zone: a zone with no entry has no Volume, one with
    // fewer than two no Pan. Such a field shows "---" and a click there reaches no control.
    auto& mix = show<MultiMixPage> (MultiPage::MIX, 0);
    // Entries is the 16-bit count at the entry list offset that walkZone finds in each zone of the
    // instrument's record.
    const auto held = instrument->getMultiBuffer();
    int absentSeen = 0, presentSeen = 0;
    for (int zone = 0; zone < mirror().getEditedZoneCount(); ++zone)
    {
        const int entries = bytes::u16 (held, multi::walkZone (held, multi::param::zoneStart (held, zone)).entryList);
        // Volume needs at least one entry and Pan at least two.
        for (const auto& [row, entriesNeeded] : { std::pair { (int) MultiMixPage::VOLUME, 1 }, std::pair { (int) MultiMixPage::PAN, 2 } })
        {
            auto& control = *mix.getControl (zone, row);
            const bool absent = entries < entriesNeeded;
            EXPECT_EQ (control.isAbsent(), absent) << "zone " << zone << " row " << row;
            EXPECT_EQ (control.valueText() == "---", absent) << "zone " << zone << " row " << row;
            // Hit-testing the control's centre returns the control only when the field is present,
            // so an absent field takes no clicks.
            EXPECT_EQ (mix.getComponentAt (control.getBounds().getCentre()) == &control, ! absent) << "zone " << zone << " row " << row;
            (absent ? absentSeen : presentSeen) += 1;
        }
    }
    // Both counts must be non-zero, so multi 1 has to contain zones of each kind, or the checks
    // above would cover only one case.
    EXPECT_GT (absentSeen, 0);
    EXPECT_GT (presentSeen, 0);
}

TEST_F (MultiEditorTest, AZonesPanReadsAsAChannelsPanOnTheZoneAndMixPages)
{
    // The zone's pan (0..127 around 64) and the same position of a channel's (-64..64, the mixer's
    // and the program editor's): one text on every page.
    struct Case
    {
        int zonePan, channelPan;
        const char* text;
    };
    // Zone pan equals channel pan plus 64: 64 maps to 0, 47 to -17, 81 to 17 and 0 to -64.
    const Case cases[] = { { 64, 0, "< 0 >" }, { 47, -17, "L: 17" }, { 81, 17, "R: 17" }, { 0, -64, "L: 64" } };
    // The display code of channel 0's pan slot, used to format a channel value as the mixer does.
    const int channelCode = midi().getSlots().info (slots::channelSlot (0, slots::PAN)).displayCode;
    for (const auto& c : cases)
    {
        EXPECT_EQ (midi().formatValue (c.channelPan, channelCode), c.text);
        // Each page is shown afresh on each pass, and the zone's value is set directly on its
        // control.
        auto& zonePan = *show<MultiZonePage> (MultiPage::ZONE, 1).getControl (MultiZonePage::PAN);
        zonePan.setValueSilently (c.zonePan);
        EXPECT_EQ (zonePan.valueText(), c.text);
        auto& mixPan = *show<MultiMixPage> (MultiPage::MIX, 0).getControl (1, MultiMixPage::PAN);
        mixPan.setValueSilently (c.zonePan);
        EXPECT_EQ (mixPan.valueText(), c.text);
    }
    // -1 leaves the program's own pan, as before.
    auto& mixPan = *show<MultiMixPage> (MultiPage::MIX, 0).getControl (1, MultiMixPage::PAN);
    // -1 is a mix page value with no channel counterpart, and reads as "NONE".
    mixPan.setValueSilently (-1);
    EXPECT_EQ (mixPan.valueText(), "NONE");
}

TEST_F (MultiEditorTest, TheMultiFxSendKnobsShowEveryValueOfTheirRange)
{
    auto& page = show<MultiFxPage> (MultiPage::MULTI_FX, 0);
    int sends = 0;
    for (int i = 0; i < page.getControlCount(); ++i)
    {
        auto& control = *page.getControl (i);
        // Only knobs are counted and checked; other controls on the page are skipped.
        if (control.getKind() != ParameterControl::KNOB)
            continue;
        ++sends;
        // Every value from min to max inclusive must give some text.
        for (int v = control.getMin(); v <= control.getMax(); ++v)
        {
            control.setValueSilently (v);
            EXPECT_TRUE (control.valueText().isNotEmpty()) << "knob " << i << " value " << v;
        }
    }
    EXPECT_EQ (sends, 32);   // two sends for each of the sixteen channels
}

TEST_F (MultiEditorTest, ControllerRowsReadTheirFieldsAndSendTheirIndex)
{
    auto& knobs = show<MultiKnobsPage> (MultiPage::KNOB, 1);
    // Controller 21 is the row named "Knob 3".
    auto* knob3 = knobs.rowOfController (21);
    ASSERT_NE (knob3, nullptr);
    EXPECT_EQ (knob3->getName(), "Knob 3");
    auto& destination = *knob3->getField (1);
    // The destination's field id is 10 × 21 = 210.
    EXPECT_EQ (destination.getFieldId(), 210);
    // The control shows the mirror's raw value clamped to -1..181.
    EXPECT_EQ (destination.getValue(), juce::jlimit (-1, 181, mirror().getValue (37, 210, 1)));
    userSets (*knob3->getField (0), 0);   // mode 0: the destination is shown
    userSets (destination, 7);
    // The destination is sent at (5, 1, 2, 21, 0): zone index 1, controller 21.
    EXPECT_EQ (sent (5, 1, 2, 21, 0), 7);

    auto& keys = show<MultiKeyTriggerPage> (MultiPage::KEYS, 0);
    // The key trigger page has twelve rows, with a scroll bar; the first row's first field is
    // 1807.
    ASSERT_EQ (keys.getRowCount(), 12);
    EXPECT_EQ (keys.getRow (0).getField (0)->getFieldId(), 1807);
    EXPECT_TRUE (keys.getScrollBar().isVisible());
}

TEST_F (MultiEditorTest, AControllerTheZoneHasNoEntryForShowsNoFieldsAndRefusesEdits)
{
    // Zone 3 of multi 1 lists 27 continuous controllers: knob 8 (controller 26) is the last, knob 9 (27) has none.
    ASSERT_EQ (multi::walkZone (mirror().getZoneBlock (2), 0).list1Count, 27);
    auto& knobs = show<MultiKnobsPage> (MultiPage::KNOB, 2);
    auto& knob8 = *knobs.rowOfController (26);
    auto& knob9 = *knobs.rowOfController (27);
    EXPECT_TRUE (knob8.getField (0)->isVisible());
    for (int i = 0; i < knob9.getControlCount(); ++i)
        EXPECT_FALSE (knob9.getField (i)->isVisible()) << i;

    // Editing knob 9 sends nothing: the count of received messages is unchanged, the value falls
    // back to 0, and the destination stays hidden.
    const auto received = instrument->getReceived().size();
    userSets (*knob9.getField (0), -1);
    EXPECT_EQ (instrument->getReceived().size(), received);
    EXPECT_EQ (knob9.getField (0)->getValue(), 0);
    EXPECT_FALSE (knob9.getField (1)->isVisible());

    // The zone's own controllers still edit.
    const int mode = knob8.getField (0)->getValue() == 0 ? -1 : 0;
    userSets (*knob8.getField (0), mode);
    // Controller 26's mode is field 7 + 10 × 26 = 267 of element 37, in zone index 2.
    EXPECT_EQ (held (37, 7 + 10 * 26, 2), mode);
}

TEST_F (MultiEditorTest, ASwitchShowsTheFieldsOfItsMode)
{
    auto& switches = show<MultiSwitchesPage> (MultiPage::SWITCH, 0);
    // The row is at index 3.
    auto& row = switches.getRow (3);   // Switch 1
    auto shown = [&row]
    {
        juce::StringArray labels;
        for (int i = 0; i < row.getControlCount(); ++i)
            if (row.getField (i)->isVisible())
                labels.add (row.getField (i)->getLabel());
        return labels.joinIntoString (",");
    };
    // Setting 0 first makes the following 1 a real change, so it is sent at (5, 0, 3, 8, 17).
    userSets (*row.getField (0), 0);
    userSets (*row.getField (0), 1);
    EXPECT_EQ (sent (5, 0, 3, 8, 17), 1);
    // Mode 1 shows velocity and eight keys; mode 0 shows destination, values and states; -1 leaves
    // only mode and type.
    EXPECT_EQ (shown(), "Mode,Type,Velocity,Key 1,Key 2,Key 3,Key 4,Key 5,Key 6,Key 7,Key 8");
    userSets (*row.getField (0), 0);
    EXPECT_EQ (shown(), "Mode,Type,Destination,ON Value,OFF Value,Entry State,Exit State");
    userSets (*row.getField (0), -1);
    EXPECT_EQ (shown(), "Mode,Type");
}

TEST_F (MultiEditorTest, TheArpPageEditsTheZonesArpeggiator)
{
    editor->selectZone (2);
    // The arpeggiator opens as a popup in place of a page: getPage is null and CLOSE is hidden.
    editor->getPageButton (MultiPage::ARP)->click();
    auto* arp = editor->getArpeggiator();
    ASSERT_NE (arp, nullptr);
    // The arpeggiator context is the zone kind, numbered by the selected zone index, 2.
    EXPECT_EQ (midi().getArpContext().kind, InstrumentState::ARP_ZONE);
    EXPECT_EQ (midi().getArpContext().number, 2);
    EXPECT_EQ (editor->getPage(), nullptr);
    EXPECT_FALSE (editor->getButton (MultiEditor::CLOSE_ID)->isVisible());

    // Another zone: the arpeggiator of that zone.
    editor->getZoneTab (1).click();
    // Clicking another tab while the popup is open moves it to that zone's arpeggiator.
    EXPECT_EQ (midi().getArpContext().number, 1);
    // Closing the popup returns the editor to the ZONE page with CLOSE shown again.
    ASSERT_TRUE (editor->closeTopPopup());
    settle();
    EXPECT_EQ (editor->getArpeggiator(), nullptr);
    EXPECT_EQ (editor->getPageId(), MultiPage::ZONE);
    EXPECT_TRUE (editor->getButton (MultiEditor::CLOSE_ID)->isVisible());
}

TEST_F (MultiEditorTest, AZoneArpeggiatorEditReachesThatZoneOnTheInstrument)
{
    // Zones with and without step data: a fixed field (Latch) is kept by each, in its own zone only.
    for (const int zone : { 0, 1, 2, 3 })
    {
        editor->selectZone (zone);
        editor->getPageButton (MultiPage::ARP)->click();
        settle();
        auto* arp = editor->getArpeggiator();
        ASSERT_NE (arp, nullptr);
        // Latch is a fixed field, present whether or not the zone has step data.
        auto& latch = *arp->getPanel().control (ArpPanel::LATCH);
        // Every zone block except the edited one, so an edit that spilled into another zone shows
        // up.
        const auto others = [&] (const Bytes& record)
        {
            std::vector<Bytes> zones;
            for (int z = 0; z < bytes::u8 (record, multi::ZONE_COUNT); ++z)
                if (z != zone)
                    zones.push_back (zoneOf (record, z));
            return zones;
        };
        const auto before = instrument->getMultiBuffer();
        // The next Latch value, wrapping to 1 at the maximum, so each pass makes a real change.
        const int value = latch.getValue() == latch.getMax() ? 1 : latch.getValue() + 1;
        userSets (latch, value);
        EXPECT_EQ (sent (5, zone, 5, 0, arp::LATCH), value) << "zone " << zone;
        const auto held = instrument->getMultiBuffer();
        const auto layout = multi::walkZone (held, multi::param::zoneStart (held, zone));
        // The arpeggiator's parameters are read from the slice of the zone that runs from
        // layout.text up to layout.block44.
        EXPECT_EQ (arp::readParameter (bytes::slice (held, layout.text, layout.block44 - layout.text), arp::LATCH), value) << "zone " << zone;
        EXPECT_EQ (others (held), others (before)) << "zone " << zone;
        // The popup is closed before the next zone is selected and its own arpeggiator opened.
        ASSERT_TRUE (editor->closeTopPopup());
        settle();
    }
}

/** Every control of every page sends on the address that names its own field: what the
    instrument stores for the address is what the control reads back. */
TEST_F (MultiEditorTest, EveryControlSendsOnTheAddressOfItsField)
{
    for (const int pageId : { 0, 15, 1, 6, 2, 8, 13, 14, 4, 3, 17, 12, 5 })
    {
        // Each page is shown for zone index 1.
        editor->showEditorPage (1, pageId);
        auto* page = editor->getPage();
        ASSERT_NE (page, nullptr) << pageId;
        std::vector<ParameterControl*> controls;
        // Controller pages keep their controls in rows, so they are gathered row by row; other
        // pages list them directly.
        if (auto* rows = dynamic_cast<MultiControllerPage*> (page))
            for (int r = 0; r < rows->getRowCount(); ++r)
                for (int i = 0; i < rows->getRow (r).getControlCount(); ++i)
                    controls.push_back (rows->getRow (r).getField (i));
        else
            for (int i = 0; i < page->getControlCount(); ++i)
                controls.push_back (page->getControl (i));

        for (auto* c : controls)
        {
            const int element = c->getGroupCode() == 111 ? 39 : c->getGroupCode();   // both read the same list
            if (element == 4 || (element == 35 && c->getFieldId() == 292))
                continue;   // the multi's tempo is zone 1's arpeggiator's; the riff tempo is read from its source
            auto address = c->getAddress();
            if (address.level == 0)
                address.level = multi::param::ZONE;   // a controller the zone has no entry for sends nothing
            // fieldOf maps the address back to a field. It must exist and name the control's own
            // element (group code) and field id.
            const auto field = multi::param::fieldOf (address);
            ASSERT_TRUE (field.has_value()) << pageId << " " << c->getLabel();
            EXPECT_EQ (field->element, element) << pageId << " " << c->getLabel();
            EXPECT_EQ (field->number, c->getFieldId()) << pageId << " " << c->getLabel();
        }
    }
}

/** The multi editor inside the main component, from the multi browser. */
class MultiEditorRoutingTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        // No editor is built here; the test reaches it from the browser. Waiting out the hold-off
        // lets the instrument's answers through.
        EditorRigTest::SetUp();
        main->setMode (2);
        ASSERT_TRUE (pumpUntil ([this] { return ! midi().isHoldingOff(); }, 5000));
        midi().setMulti (1, true);
        settle();
    }
};

TEST_F (MultiEditorRoutingTest, EditOpensTheEditorAndItsWordsReachTheirPages)
{
    auto* browser = main->getMultiBrowser();
    ASSERT_NE (browser, nullptr);
    // EDIT opens the editor, closes the browser and makes MULTI_EDITOR the active page.
    browser->getButton (ObjectBrowser::EDIT_ID)->click();
    settle();
    auto* editor = main->getMultiEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isOpen());
    EXPECT_FALSE (browser->isOpen());
    EXPECT_EQ (midi().getActivePage(), page::MULTI_EDITOR);

    // The zone's program asks for a selector: the program selector, whose choice the zone sends.
    auto* program = editor->getPage()->controlForField (93);
    ASSERT_NE (program, nullptr);
    program->pending.push (command::make (command::OPEN_SELECTOR, 93, 0, 0));
    program->sendChangeMessage();
    settle();
    auto* selector = main->getObjectSelector (typeProgram);
    ASSERT_NE (selector, nullptr);
    EXPECT_TRUE (selector->isOpen());
    // The selector opens on the program the zone now has.
    EXPECT_EQ (selector->getCurrentId(), program->getValue());
    // Choosing 77 takes effect before OK: the instrument stores it at (5, 0, 0, 0, 14), and the
    // mirror has it as field 93 of element 43.
    selector->getGrid().selectId (77, true);
    settle();
    EXPECT_EQ (program->getValue(), 77);
    EXPECT_EQ (instrument->getParameter (0, 5, 0, 0, 0, 14), 77);
    EXPECT_EQ (store().multiEdit.getValue (43, 93, 0), 77);
    selector->getButton (ObjectSelector::OK_ID)->click();
    settle();
    EXPECT_FALSE (selector->isOpen());

    // WRITE opens the multi kind of write dialog, which is cancelled here.
    editor->getButton (MultiEditor::WRITE_ID)->click();
    settle();
    ASSERT_NE (main->getWriteDialog(), nullptr);
    EXPECT_EQ (main->getWriteDialog()->getKind(), WriteDialog::MULTI);
    main->getWriteDialog()->getButton (WriteDialog::CANCEL_ID)->click();
    settle();

    // An edit, then back to the browser: the multi object keeps what the instrument now holds.
    auto& transpose = *editor->getPage()->controlForField (21);
    // Field 21 is transpose; setting it to -5 sends it before the editor closes.
    transpose.setValue (-5, true, true);
    settle();
    editor->getButton (MultiEditor::CLOSE_ID)->click();
    settle();
    EXPECT_FALSE (editor->isOpen());
    EXPECT_TRUE (main->getMultiBrowser()->isOpen());
    // After CLOSE, the browser is back and the mirror still holds -5 for zone 0.
    EXPECT_EQ (store().multiEdit.getValue (43, 21, 0), -5);
}

TEST_F (MultiEditorTest, UndoTakesBackEditsOfEveryZoneAndPageOnTheInstrument)
{
    // Baselines for zones 2 and 3. Each new value is chosen to differ from its baseline (-5 or -6,
    // 7 or 8).
    const int zone2Before = held (43, 21, 1), zone3Before = held (43, 21, 2);
    auto& zonePage = show<MultiZonePage> (MultiPage::ZONE, 1);
    userSets (*zonePage.getControl (MultiZonePage::TRANSPOSE), zone2Before == -5 ? -6 : -5);
    const int zone2Edited = held (43, 21, 1);
    auto& mix = show<MultiMixPage> (MultiPage::MIX, 2);   // another page, another zone: the first page is gone
    userSets (*mix.getControl (2, MultiMixPage::TRANSPOSE), zone3Before == 7 ? 8 : 7);
    ASSERT_NE (held (43, 21, 2), zone3Before);
    EXPECT_TRUE (editor->getButton (MultiEditor::UNDO_ID)->isEnabled());

    // Undo goes in reverse: zone 3's edit first, then zone 2's through Ctrl+Z, after which nothing
    // is left to undo.
    editor->getUndo().undo();
    settle();
    EXPECT_EQ (held (43, 21, 2), zone3Before);
    EXPECT_EQ (mix.getControl (2, MultiMixPage::TRANSPOSE)->getValue(), zone3Before);
    EXPECT_TRUE (editor->getUndo().handleKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    settle();
    EXPECT_EQ (held (43, 21, 1), zone2Before);
    EXPECT_FALSE (editor->getUndo().canUndo());

    // Redo brings back zone 2's edit; redo stays enabled because zone 3's edit can still be
    // redone.
    editor->getUndo().redo();
    settle();
    EXPECT_EQ (held (43, 21, 1), zone2Edited);
    EXPECT_TRUE (editor->getButton (MultiEditor::REDO_ID)->isEnabled());

    // Another multi (the one a WRITE stored, say) starts a fresh history, and the buttons say so.
    midi().setMulti (2, true);
    settle();
    EXPECT_FALSE (editor->getUndo().canUndo());
    EXPECT_FALSE (editor->getUndo().canRedo());
    editor->showEditMark();   // as the main window does when the multi's edits are written or go
    EXPECT_FALSE (editor->getButton (MultiEditor::UNDO_ID)->isEnabled());
    EXPECT_FALSE (editor->getButton (MultiEditor::REDO_ID)->isEnabled());
}

TEST_F (MultiEditorTest, CompareLetsTheStoredMultiBeHeardAndPutsTheEditsBackByteForByte)
{
    auto& zonePage = show<MultiZonePage> (MultiPage::ZONE, 1);
    userSets (*zonePage.getControl (MultiZonePage::TRANSPOSE), held (43, 21, 1) == -5 ? -6 : -5);
    auto& mix = show<MultiMixPage> (MultiPage::MIX, 2);
    userSets (*mix.getControl (3, MultiMixPage::TRANSPOSE), held (43, 21, 3) == 7 ? 8 : 7);
    settle();
    const auto edited = instrument->getMultiBuffer();
    // The bank's record 1 is multi 1 as stored, which must differ from the edited buffer.
    const auto stored = store().multis.bank.getRecord (1);
    ASSERT_NE (edited, stored);
    auto& compare = *editor->getButton (MultiEditor::COMPARE_ID);

    // Comparing puts the stored record on the instrument. The mix control then reads the
    // instrument's value, not the edit.
    compare.click();
    settle();
    EXPECT_TRUE (editor->isComparing());
    EXPECT_TRUE (compare.isLit());
    EXPECT_EQ (instrument->getMultiBuffer(), stored);   // the instrument plays the stored multi
    EXPECT_EQ (mix.getControl (3, MultiMixPage::TRANSPOSE)->getValue(), held (43, 21, 3));
    // No edits while comparing: the page, the zone tabs, WRITE and UNDO take no clicks, Ctrl+Z does nothing.
    for (juce::Component* c : { (juce::Component*) editor->getPage(), (juce::Component*) &editor->getZoneTab (0),
                                (juce::Component*) editor->getButton (MultiEditor::WRITE_ID), (juce::Component*) editor->getButton (MultiEditor::UNDO_ID) })
    {
        EXPECT_FALSE (c->isEnabled());
        bool self = true, children = true;
        c->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
    }
    // Ctrl+Z is still reported as handled but changes nothing on the instrument.
    EXPECT_TRUE (editor->getUndo().handleKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    settle();
    EXPECT_EQ (instrument->getMultiBuffer(), stored);
    // The edits are still counted as unsaved while comparing.
    EXPECT_TRUE (midi().hasUnsavedEdits (InstrumentState::MULTI_EDITS));   // the edits are only waiting

    // Ending the comparison restores the edited bytes exactly, and editedMultiRecord gives them
    // back unchanged.
    compare.click();
    settle();
    EXPECT_FALSE (editor->isComparing());
    EXPECT_FALSE (compare.isLit());
    EXPECT_EQ (instrument->getMultiBuffer(), edited);
    EXPECT_EQ (store().editedMultiRecord (edited), edited);
    EXPECT_TRUE (editor->getPage()->isEnabled());
    EXPECT_TRUE (editor->getButton (MultiEditor::UNDO_ID)->isEnabled());

    // Closing the page while comparing puts the edits back too.
    compare.click();
    // Closing the editor while comparing also restores the edited bytes and ends the comparison.
    settle();
    editor->close();
    settle();
    EXPECT_EQ (instrument->getMultiBuffer(), edited);
    EXPECT_FALSE (editor->isComparing());
}

TEST_F (MultiEditorTest, AnotherMultiEndsAComparisonAndItsEditsGoWithIt)
{
    auto& zonePage = show<MultiZonePage> (MultiPage::ZONE, 1);
    userSets (*zonePage.getControl (MultiZonePage::TRANSPOSE), held (43, 21, 1) == -5 ? -6 : -5);
    // toggleCompare starts the comparison just as the button does.
    editor->toggleCompare();
    settle();
    ASSERT_TRUE (editor->isComparing());

    // Choosing multi 2 ends the comparison and re-enables WRITE. The instrument then holds bank
    // record 2, and multi 1's edits are not put back.
    midi().setMulti (2, true);
    settle();
    EXPECT_FALSE (editor->isComparing());
    EXPECT_TRUE (editor->getButton (MultiEditor::WRITE_ID)->isEnabled());
    EXPECT_EQ (instrument->getMultiBuffer(), store().multis.bank.getRecord (2));
}
