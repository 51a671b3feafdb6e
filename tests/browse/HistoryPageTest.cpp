/*
 * Tests the version history at two levels. The first is the field diff, which names what changed
 * between two records of a program, multi or other type and keeps a byte summary alongside. The
 * second is the manager's HISTORY page, which lists an object's earlier versions, shows the diff
 * of the selected one and restores it. The diff tests change factory records through the same
 * parameter code the editors use. The page tests replace objects through the store with a reason,
 * which the history keeps with each earlier version. A restore is checked in the bank, in the
 * history, on disk and on the channels playing the object.
 */
#include "support/EditorRig.h"
#include "library/SysExLibrary.h"
#include "editors/VersionDiff.h"
#include "model/MultiParams.h"
#include "model/ObjectType.h"
#include "model/ProgramParams.h"

using history::Reason;

//==============================================================================
/** The diff on factory records, changed as the editors change them. */
class HistoryDiffTest : public VirtualRigTest
{
protected:
    // Both helpers return copies of the rig store's factory records, so tests change the copy and
    // never the bank.
    Bytes program (int id) { return store().programs.bank.getRecord (id); }
    Bytes multi (int id) { return store().multis.bank.getRecord (id); }

    // Maps the address to its place in a program and then to a byte offset, and reads the value
    // there. The address must map to a place.
    static int valueAt (const Bytes& record, const protocol::ParamAddress& address)
    {
        const auto place = *program::param::placeOf (address);
        return program::param::read (record, program::param::recordOffset (place), place);
    }

    // Returns the first change with that field name, or null. A test can then tell a missing field
    // apart from a wrong value.
    static const versiondiff::Change* find (const versiondiff::Diff& diff, const std::string& field)
    {
        for (const auto& c : diff.fields)
            if (c.field == field)
                return &c;
        return nullptr;
    }
};

TEST_F (HistoryDiffTest, ChangedProgramFieldsAreNamedAndShownAsTheEditorShowsThem)
{
    const protocol::ParamAddress outGain { 1, 0, 1, 0, 20 }, layerLevel { 2, 0, 11, 0, 1 };
    const auto before = program (40);
    auto after = before;
    ASSERT_TRUE (program::param::applyToRecord (after, outGain, -7));
    ASSERT_TRUE (program::param::applyToRecord (after, layerLevel, -12));
    // Overwriting the first eight name bytes changes the Name field. The name is padded, so only
    // its start is checked below.
    std::copy_n ("Brighter", 8, after.begin());

    // Expected texts come from the same formatter and code the diff uses. The loop therefore
    // checks which fields are named and which values are compared, not how they are formatted.
    const auto diff = versiondiff::compare (typeProgram, before, after);
    const struct
    {
        const char* field;
        int before, after, code;
    } expected[] = {
        { "Out Gain", valueAt (before, outGain), -7, 784 },
        { "Layer 1 Level", valueAt (before, layerLevel), -12, 784 },
    };
    for (const auto& e : expected)
    {
        const auto* change = find (diff, e.field);
        ASSERT_NE (change, nullptr) << e.field;
        EXPECT_EQ (change->before, valueformat::formatValue (e.before, e.code)) << e.field;
        EXPECT_EQ (change->after, valueformat::formatValue (e.after, e.code)) << e.field;
    }
    // One value is pinned as literal text: code 784 must format -7 as "-7 dB".
    EXPECT_EQ (find (diff, "Out Gain")->after, "-7 dB");
    ASSERT_NE (find (diff, "Name"), nullptr);
    // rfind from position 0 can only match at the start, so this checks that the new name begins
    // with the eight letters written.
    EXPECT_EQ (find (diff, "Name")->after.rfind ("Brighter", 0), 0u) << find (diff, "Name")->after;
    // Exactly three fields means the two parameter writes and the name touched nothing else that
    // the diff names.
    EXPECT_EQ (diff.fields.size(), 3u) << "nothing else changed";
    EXPECT_NE (diff.bytes, "");

    // Equal records give no fields, and lines then returns a single sentence rather than an empty
    // list.
    const auto same = versiondiff::compare (typeProgram, before, before);
    EXPECT_TRUE (same.fields.empty());
    EXPECT_EQ (versiondiff::lines (same), std::vector<std::string> { "No difference." });
}

TEST_F (HistoryDiffTest, AChangedMultiFieldIsNamedByItsZone)
{
    const auto before = multi (1);
    auto after = before;
    // Zone index 1 is the second zone, which the diff names Zone 2.
    const protocol::ParamAddress transpose { multi::param::ZONE, 1, 0, 0, 18 };
    // The value must differ beforehand, or writing 5 would change nothing and the diff would be
    // empty.
    ASSERT_NE (multi::param::readFromRecord (before, transpose), 5);
    ASSERT_TRUE (multi::param::applyToRecord (after, transpose, 5));
    const auto diff = versiondiff::compare (typeMulti, before, after);
    ASSERT_EQ (diff.fields.size(), 1u) << diff.bytes;
    EXPECT_EQ (diff.fields[0].field, "Zone 2 Transpose");
    EXPECT_EQ (diff.fields[0].before, valueformat::formatValue (*multi::param::readFromRecord (before, transpose), 331));
    EXPECT_EQ (diff.fields[0].after, valueformat::formatValue (5, 331));
}

TEST_F (HistoryDiffTest, AZoneArpeggiatorsChangedFieldIsNamed)
{
    // The zone's arpeggiator lies in its text block: Latch is byte 7 of it.
    const auto before = multi (1);
    auto after = before;
    // The offset of the text block comes from walking zone index 2, which the diff calls Zone 3.
    // Its byte 7 is toggled between 4 and 5, so it differs whatever it held before.
    const long text = multi::walkZone (after, multi::param::zoneStart (after, 2)).text;
    after[(size_t) (text + 7)] = (uint8_t) (before[(size_t) (text + 7)] == 4 ? 5 : 4);
    const auto diff = versiondiff::compare (typeMulti, before, after);
    ASSERT_EQ (diff.fields.size(), 1u) << diff.bytes;
    EXPECT_EQ (diff.fields[0].field, "Zone 3 Arp Latch");
    EXPECT_EQ (diff.fields[0].after, valueformat::formatValue (after[(size_t) (text + 7)], 501));
}

TEST (HistoryDiff, OtherTypesAndRecordsOfAnyShapeGetAByteSummary)
{
    // Worked case: a and b differ at positions 1, 2 and 5, which are listed as ranges. b's extra
    // seventh byte is not counted as a differing byte; it shows only as the length change 6 -> 7.
    const Bytes a = { 1, 2, 3, 4, 5, 6 }, b = { 1, 9, 9, 4, 5, 7, 8 };
    const struct
    {
        Bytes before, after;
        const char* summary;
    } cases[] = {
        { a, b, "3 bytes differ: 1-2, 5; length 6 -> 7" },
        { a, a, "" },
        { {}, a, "length 0 -> 6" },
        { a, { 1, 2, 3, 4, 5, 0 }, "1 byte differs: 5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (versiondiff::byteSummary (c.before, c.after), c.summary);

    // Hostile records (too short, wrong counts) are compared without reading past them.
    for (const int type : { typeProgram, typeMulti, typeKeymap })
        for (const auto& r : { Bytes(), Bytes (30, 0xFF), Bytes (300, 0x20) })
            EXPECT_FALSE (versiondiff::lines (versiondiff::compare (type, r, b)).empty());
    // A keymap has no named field besides Name, so 30 bytes of 'A' against 'B' make one Name
    // change, and the byte summary covers 0-29.
    const auto keymap = versiondiff::compare (typeKeymap, Bytes (30, 'A'), Bytes (30, 'B'));
    ASSERT_EQ (keymap.fields.size(), 1u) << "no field of a keymap has a name but its own";
    EXPECT_EQ (keymap.fields[0].field, "Name");
    EXPECT_EQ (keymap.bytes, "30 bytes differ: 0-29");
}

//==============================================================================
/** The manager's HISTORY page over the editor; channel 1 plays program 40. */
class HistoryPageTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        // Channel 1 plays program 40 before the LIBRARY window opens, so the HISTORY page starts
        // on that program.
        midi().setChannelProgram (0, 40, true);
        settle();
        main->appBarCommand (AppBar::LIBRARY);
        manager = &main->getLibraryManager()->getContent();
    }

    HistoryPage& page()
    {
        // The history page is shown on every access, so a test gets it in front whatever page the
        // manager was left on.
        manager->showHistory();
        return *manager->getHistoryPage();
    }

    // XOR with 0x11 always changes the byte. Each call therefore gives a record that differs from
    // the bank's at exactly that offset.
    Bytes changed (int id, int offset)
    {
        auto r = store().programs.bank.getRecord (id);
        r[(size_t) offset] ^= 0x11;
        return r;
    }

    LibraryManager* manager = nullptr;
};

TEST_F (HistoryPageTest, ListsTheVersionsOfTheCurrentProgramAndTheDiffOfTheSelectedOne)
{
    // Two replacements keep two earlier versions: the factory original, and the record changed at
    // byte 80.
    store().replaceObject (typeProgram, 40, changed (40, 80), Reason::imported);
    store().replaceObject (typeProgram, 40, changed (40, 81), Reason::received);

    auto& p = page();
    EXPECT_EQ (p.getType(), typeProgram);
    EXPECT_EQ (p.getId(), 40);
    const auto rows = p.getVersions().getNames();
    ASSERT_EQ (rows.size(), 2);
    // The newest kept version comes first and is numbered 1. Each row shows the reason its version
    // was replaced.
    EXPECT_TRUE (rows[0].startsWith ("1  ")) << rows[0];
    EXPECT_TRUE (rows[0].contains ("  received  ")) << rows[0];   // the newest replacement first
    EXPECT_TRUE (rows[1].contains ("  imported  ")) << rows[1];
    EXPECT_TRUE (rows[1].endsWith (juce::String (store().programs.bank.getName (40)).trimEnd())) << rows[1];

    // Row 1 is the factory original. Compared with the current record, the change at byte 80 shows
    // up under Out Gain.
    p.getVersions().selectRow (1, true);   // the original against now: Out Gain and what follows it changed
    EXPECT_TRUE (p.getDiff().getText().contains ("Out Gain: ")) << p.getDiff().getText();

    // Multi 3 has never been replaced, so the list is empty and the diff pane says there is no
    // earlier version.
    p.choose (typeMulti, 3);
    EXPECT_EQ (p.getVersions().getNames().size(), 0);
    EXPECT_TRUE (p.getDiff().getText().contains ("No earlier version"));
}

TEST_F (HistoryPageTest, RestorePutsTheSelectedVersionIntoTheLibraryAndKeepsWhatItReplaced)
{
    const auto original = store().programs.bank.getRecord (40);
    const auto edited = changed (40, 80);
    store().replaceObject (typeProgram, 40, edited, Reason::imported);

    auto& p = page();
    // A restore is itself a replacement. The record it displaces becomes the newest kept version,
    // with reason restored.
    p.getVersions().selectRow (0, true);
    p.press (HistoryPage::RESTORE);

    EXPECT_EQ (store().programs.bank.getRecord (40), original);
    const auto kept = store().history.versionsOf (typeProgram, 40);
    ASSERT_EQ (kept.size(), 2u);
    EXPECT_EQ (kept[0].record, edited);
    EXPECT_EQ (kept[0].reason, Reason::restored);
    EXPECT_EQ (p.getVersions().getNames().size(), 2) << "the page shows the history as it is now";
    // The bank on disk holds it too: the next start finds it.
    ObjectStore reread (library::folder());
    reread.loadBanks();
    EXPECT_EQ (reread.programs.bank.getRecord (40), original);

    const auto other = store().programs.bank.getRecord (41);
    p.choose (typeProgram, 41);
    // Program 41 has no history, so RESTORE with nothing listed must leave both programs alone.
    p.press (HistoryPage::RESTORE);   // no version to restore: nothing changes
    EXPECT_EQ (store().programs.bank.getRecord (41), other);
    EXPECT_EQ (store().programs.bank.getRecord (40), original);
}

TEST_F (HistoryPageTest, RestorePutsBackTheVersionShownThoughTheObjectOrTheFieldsChangedSince)
{
    const auto original = store().programs.bank.getRecord (40);
    store().replaceObject (typeProgram, 40, changed (40, 80), Reason::imported);
    auto& p = page();
    p.getVersions().selectRow (0, true);   // the original, compared with now

    // Meanwhile a receive replaces the program (a new version 1), and the player types another ID.
    store().replaceObject (typeProgram, 40, changed (40, 90), Reason::received);
    p.getIdField().setText ("41", false);
    const auto other = store().programs.bank.getRecord (41);
    p.press (HistoryPage::RESTORE);

    EXPECT_EQ (store().programs.bank.getRecord (40), original);
    EXPECT_EQ (store().programs.bank.getRecord (41), other);
    // After restoring, the page shows the object it restored, not the ID that was typed.
    EXPECT_EQ (p.getId(), 40);   // the page shows the object restored
}

TEST_F (HistoryPageTest, AChannelPlayingTheRestoredProgramHearsItUnlessItHasEditsOfItsOwn)
{
    const auto original = store().programs.bank.getRecord (40);
    store().replaceObject (typeProgram, 40, changed (40, 80), Reason::imported);
    midi().setChannelProgram (2, 40, true);
    // The edit reaches only channel 3's edit buffer. The snapshot below is what the restore must
    // leave there.
    midi().sendParameterEdit (0, { 1, 0, 1, 0, 22 }, 2, 9);   // channel 3's Out Pan, not yet written
    settle();
    const auto channel3 = instrument->getEditBuffer (2);

    auto& p = page();
    p.getVersions().selectRow (0, true);
    p.press (HistoryPage::RESTORE);
    settle();
    instrument->waitUntilIdle();
    // The edit buffer is cut to the record's length before the comparison.
    EXPECT_EQ (bytes::slice (instrument->getEditBuffer (0), 0, (long) original.size()), original) << "channel 1 plays the version put back";
    EXPECT_EQ (store().programEdits[0]->getRecord(), original);
    // The restored version sits in channel 1's edit buffer but is not stored in the instrument, so
    // the channel counts as edited.
    EXPECT_TRUE (midi().hasUnsavedEdits (0)) << "the instrument stores it only with WRITE";
    EXPECT_EQ (instrument->getEditBuffer (2), channel3) << "channel 3 keeps its edits";
    EXPECT_EQ (p.getStatus(), "Channel 1 plays the version put back; WRITE stores it in the instrument. "
                              "Channel 3 keeps its unsaved edits.");
}

TEST_F (HistoryPageTest, ARenameThroughTheWriteDialogKeepsTheOldProgram)
{
    main->setMode (1);
    ASSERT_TRUE (pumpUntil ([this] { return ! midi().isHoldingOff(); }, 5000));
    // A stored user program, which the library holds with other content: the rename's read-back replaces it.
    midi().sendSysEx (protocol::storeWithName (protocol::CMD_PROGRAM, 4300, 0, "Old Name"));
    settle();
    const auto mine = changed (40, 90);
    store().programs.bank.replaceRecord (4300, mine);
    midi().setChannelProgram (0, 4300, false);
    main->showWriteDialog (WriteDialog::RENAME, WriteDialog::PROGRAM, 0);
    auto* dialog = main->getWriteDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_EQ (dialog->getDestination(), 4300);
    dialog->setName ("New Name");
    // The SafePointer turns null when the first dialog is deleted. The wait ends once it is gone
    // and another write dialog is up.
    juce::Component::SafePointer<WriteDialog> first (dialog);
    dialog->getButton (WriteDialog::WRITE_ID)->click();
    ASSERT_TRUE (pumpUntil ([this, first] { return first == nullptr && main->getWriteDialog() != nullptr; }, 10000));

    // Names are padded to twenty characters.
    EXPECT_EQ (store().programs.getName (4300), "New Name            ");
    const auto kept = store().history.versionsOf (typeProgram, 4300);
    // The library's record from before the rename is kept once, with reason renamed.
    ASSERT_EQ (kept.size(), 1u);
    EXPECT_EQ (kept[0].record, mine);
    EXPECT_EQ (kept[0].reason, Reason::renamed);
}
