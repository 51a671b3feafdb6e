#include "support/EditorRig.h"
#include "comms/SysExLibrary.h"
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
    Bytes program (int id) { return store().programs.bank.getRecord (id); }
    Bytes multi (int id) { return store().multis.bank.getRecord (id); }

    static int valueAt (const Bytes& record, const protocol::ParamAddress& address)
    {
        const auto place = *program::param::placeOf (address);
        return program::param::read (record, program::param::recordOffset (place), place);
    }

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
    std::copy_n ("Brighter", 8, after.begin());

    const auto diff = versiondiff::compare (typeProgram, before, after);
    const struct { const char* field; int before, after, code; } expected[] = {
        { "Out Gain", valueAt (before, outGain), -7, 784 },
        { "Layer 1 Level", valueAt (before, layerLevel), -12, 784 },
    };
    for (const auto& e : expected)
    {
        const auto* change = find (diff, e.field);
        ASSERT_NE (change, nullptr) << e.field;
        EXPECT_EQ (change->before, pardes::formatValue (e.before, e.code)) << e.field;
        EXPECT_EQ (change->after, pardes::formatValue (e.after, e.code)) << e.field;
    }
    EXPECT_EQ (find (diff, "Out Gain")->after, "-7.0 dB");
    ASSERT_NE (find (diff, "Name"), nullptr);
    EXPECT_EQ (find (diff, "Name")->after.rfind ("Brighter", 0), 0u) << find (diff, "Name")->after;
    EXPECT_EQ (diff.fields.size(), 3u) << "nothing else changed";
    EXPECT_NE (diff.bytes, "");

    const auto same = versiondiff::compare (typeProgram, before, before);
    EXPECT_TRUE (same.fields.empty());
    EXPECT_EQ (versiondiff::lines (same), std::vector<std::string> { "No difference." });
}

TEST_F (HistoryDiffTest, AChangedMultiZoneIsNamedByItsZone)
{
    const auto before = multi (1);
    auto after = before;
    ASSERT_TRUE (multi::param::applyToRecord (after, { multi::param::ZONE, 0, 0, 0, 23 }, 100));   // zone 1 Volume
    const auto diff = versiondiff::compare (typeMulti, before, after);
    ASSERT_EQ (diff.fields.size(), 1u);
    EXPECT_EQ (diff.fields[0].field, "Zone 1 Volume");
    EXPECT_EQ (diff.fields[0].after, pardes::formatValue (100, 330));
}

TEST (HistoryDiff, OtherTypesAndRecordsOfAnyShapeGetAByteSummary)
{
    const Bytes a = { 1, 2, 3, 4, 5, 6 }, b = { 1, 9, 9, 4, 5, 7, 8 };
    const struct { Bytes before, after; const char* summary; } cases[] = {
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
    EXPECT_TRUE (versiondiff::compare (typeKeymap, a, b).fields.empty());
}

//==============================================================================
/** The manager's HISTORY page over the editor; channel 1 plays program 40. */
class HistoryPageTest : public EditorRigTest
{
protected:
    void SetUp() override
    {
        EditorRigTest::SetUp();
        midi().setChannelProgram (0, 40, true);
        settle();
        main->appBarCommand (AppBar::LIBRARY);
        manager = &main->getLibraryManager()->getContent();
    }

    HistoryPage& page()
    {
        manager->showHistory();
        return *manager->getHistoryPage();
    }

    Bytes changed (int id, int offset)
    {
        auto r = store().programs.bank.getRecord (id);
        r[(size_t) offset] ^= 0x11;
        return r;
    }

    Lib_Manager_Comp* manager = nullptr;
};

TEST_F (HistoryPageTest, ListsTheVersionsOfTheCurrentProgramAndTheDiffOfTheSelectedOne)
{
    store().replaceObject (typeProgram, 40, changed (40, 80), Reason::imported);
    store().replaceObject (typeProgram, 40, changed (40, 81), Reason::received);

    auto& p = page();
    EXPECT_EQ (p.getType(), typeProgram);
    EXPECT_EQ (p.getId(), 40);
    const auto rows = p.getVersions().getNames();
    ASSERT_EQ (rows.size(), 2);
    EXPECT_TRUE (rows[0].startsWith ("1  ")) << rows[0];
    EXPECT_TRUE (rows[0].contains ("  imported  ")) << rows[0];
    EXPECT_TRUE (rows[1].contains ("  received  ")) << rows[1];
    EXPECT_TRUE (rows[1].endsWith (juce::String (store().programs.bank.getName (40)).trimEnd())) << rows[1];

    p.getVersions().selectRow (1, true);   // the original against now: Out Gain and what follows it changed
    EXPECT_TRUE (p.getDiff().getText().contains ("Out Gain: ")) << p.getDiff().getText();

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
    p.getVersions().selectRow (0, true);
    p.press (HistoryPage::RESTORE);

    EXPECT_EQ (store().programs.bank.getRecord (40), original);
    const auto kept = store().history.versionsOf (typeProgram, 40);
    ASSERT_EQ (kept.size(), 2u);
    EXPECT_EQ (kept[0].record, edited);
    EXPECT_EQ (kept[0].reason, Reason::restored);
    EXPECT_EQ (p.getVersions().getNames().size(), 2) << "the page shows the history as it is now";
    // The bank on disk holds it too: the next start finds it.
    ZK5Class reread (library::folder());
    reread.loadBanks();
    EXPECT_EQ (reread.programs.bank.getRecord (40), original);

    p.getVersions().selectRow (-1, false);
    p.press (HistoryPage::RESTORE);   // nothing selected: nothing changes
    EXPECT_EQ (store().programs.bank.getRecord (40), original);
}

TEST_F (HistoryPageTest, ARenameThroughTheWriteDialogKeepsTheOldProgram)
{
    main->setMode (1);
    ASSERT_TRUE (pumpUntil ([this] { return ! midi().isHoldingOff(); }, 5000));
    // The library's program differs from the instrument's; the rename's read-back replaces it.
    const auto mine = changed (40, 90);
    store().programs.bank.replaceRecord (40, mine);
    main->showWriteDialog (WriteSnd::RENAME, WriteSnd::PROGRAM, 0);
    auto* dialog = main->getWriteDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->setName ("Renamed");
    juce::Component::SafePointer<WriteSnd> first (dialog);
    dialog->getButton (WriteSnd::WRITE_ID)->click();
    ASSERT_TRUE (pumpUntil ([this, first] { return first == nullptr && main->getWriteDialog() != nullptr; }, 10000));

    const auto kept = store().history.versionsOf (typeProgram, 40);
    ASSERT_EQ (kept.size(), 1u);
    EXPECT_EQ (kept[0].record, mine);
    EXPECT_EQ (kept[0].reason, Reason::renamed);
    EXPECT_EQ (store().programs.getName (40).substr (0, 7), "Renamed");
}
