/*
 * Drives the virtual parameter table page through an editor rig and checks what it shows and what
 * it sends. Each test opens the table from the program editor on channel index 0. It then acts on
 * the table with simulated clicks, selector keys or wheel moves, and pumps the message loop until
 * the instrument's edit buffer shows the result. Expected values are read straight from raw
 * program records. An assignment list has a four-byte header with a 16-bit row count at offset 2,
 * followed by four bytes per row.
 */
#include "support/EditorRig.h"
#include "support/Mouse.h"
#include "widgets/PageCodes.h"
#include "model/ProgramRecord.h"

namespace
{
// Slices a record down to its assignment list, header included, using the offset and size the
// program layout reports.
Bytes assignmentsOf (const Bytes& record)
{
    return bytes::slice (record, program::assignmentListOffset (record), program::assignmentListSize (record));
}

/** Byte k (0 sub system, 1 unique ID, 2 entry value, 3 controller) of a row of a record's assignment list. */
int assignmentByte (const Bytes& record, int row, int k)
{
    // Rows start after the four-byte header, so row 1's controller byte (k 3) sits at 4 + 4 + 3 =
    // 11.
    return bytes::s8 (assignmentsOf (record), 4 + 4 * row + k);
}

// A press and then a release at (5, 5), inside the button's bounds, make one full click.
void click (KitButton& button)
{
    button.mouseDown (press (button, 5.0f, 5.0f));
    button.mouseUp (press (button, 5.0f, 5.0f));
}
}

/** The virtual parameter table of channel 1's program, opened from its editor. */
class InfoPageTest : public EditorRigTest
{
protected:
    // A zero-based index, so this is channel 1.
    static constexpr int CHANNEL = 0;

    void SetUp() override
    {
        EditorRigTest::SetUp();
        // At least four rows keeps rows 0 to 2, which the tests below edit, inside the table. A
        // result of 0 means no program qualified, and the assertion stops the test.
        program = firstProgramWithRows (4);
        ASSERT_GT (program, 0);
        openProgramEditorFor (CHANNEL, program);
        ASSERT_NE (main->getProgramEditor(), nullptr);
    }

    /** A stored program above an ID (not an organ one) whose table has at least this many rows. */
    int firstProgramWithRows (int rows, int after = 0)
    {
        const auto& bank = store().programs;
        // The list must hold the header plus four bytes per row, so 4 rows need 20 bytes. IDs at
        // or below after, and organ programs, are skipped. 0 comes back when nothing qualifies.
        for (const int id : bank.bank.listIds (BankIndex::LIST_EXISTING, 0))
            if (id > after && ! bank.isOrganProgram (id) && assignmentsOf (bank.bank.getRecord (id)).size() >= 4 + 4 * (size_t) rows)
                return id;
        return 0;
    }

    VirtualParamPage& openFromEditor()
    {
        click (*buttonNamed (*main->getProgramEditor(), "INFO"));
        // The page appears asynchronously, so the loop is pumped for up to 3000 before the page is
        // taken.
        EXPECT_TRUE (pumpUntil ([this] { return main->getInfoPage() != nullptr; }, 3000));
        return *main->getInfoPage();
    }

    /** Types a value into the value selector the page asked for and takes it. */
    void chooseInSelector (int value)
    {
        // Each decimal digit goes in as its own keypad key, so 73 becomes key 7 then key 3, and
        // ENTER takes the value.
        ASSERT_TRUE (pumpUntil ([this] { return main->getParameterSelector() != nullptr && main->getParameterSelector()->isOpen(); }, 3000));
        auto& selector = *main->getParameterSelector();
        for (const char digit : juce::String (value))
            selector.pressKey (digit - '0');
        selector.pressKey (keypad::ENTER);
    }

    Bytes instrumentProgram() { return instrument->getEditBuffer (CHANNEL); }
    ProgramEditBuffer& edit() { return *store().programEdits[CHANNEL]; }

    int program = 0;
};

TEST_F (InfoPageTest, InfoShowsTheRowsOfTheProgramsLists)
{
    auto& page = openFromEditor();
    EXPECT_TRUE (page.isOpen());
    EXPECT_TRUE (page.isVisible());
    EXPECT_FALSE (main->getProgramEditor()->isOpen()) << "the editor is hidden while the table is up";
    EXPECT_EQ (page.getChannel(), CHANNEL);

    const auto record = instrumentProgram();
    const auto& model = edit().getControllerModel();
    // The row count is the 16-bit field at offset 2 of the list header. The model shows at most
    // MAX_ROWS of those rows.
    const int rows = bytes::u16 (assignmentsOf (record), 2);
    ASSERT_EQ (model.getRowCount(), std::min (rows, VirtualParamModel::MAX_ROWS));
    const auto names = program::controllerNames (record);
    for (int row = 0; row < model.getRowCount(); ++row)
    {
        const auto texts = page.getGrid().rowTexts (row);
        const int id = assignmentByte (record, row, 1);
        EXPECT_EQ (texts[0], juce::String (id));
        const auto named = std::find_if (names.begin(), names.end(), [id] (const auto& n) { return n.number == id; });
        if (named != names.end())
        {
            EXPECT_EQ (texts[1], juce::String (named->text)) << row;
        }
        // Column 3 names the row's controller byte. A controller byte of 127 or more falls back to
        // naming the row's ID.
        EXPECT_EQ (texts[3], juce::String (VirtualParamModel::controllerName (assignmentByte (record, row, 3) < 127 ? assignmentByte (record, row, 3) : id)));
    }
    // The row just past the last one must hold no text.
    EXPECT_TRUE (page.getGrid().rowTexts (model.getRowCount()).isEmpty());
}

TEST_F (InfoPageTest, AnAssignmentChosenInTheValueSelectorReachesTheInstrument)
{
    auto& page = openFromEditor();
    // Makes sure 73 is a real change, since otherwise the wait below could pass without anything
    // being sent.
    ASSERT_NE (assignmentByte (instrumentProgram(), 1, 3), 73);
    page.getGrid().selectCell (1, VirtualParamGrid::ASSIGNED_COLUMN);
    chooseInSelector (73);

    ASSERT_TRUE (pumpUntil (
        [this]
        {
            // Letting the instrument go idle before each read keeps the check from reading a
            // buffer that a send is still changing.
            instrument->waitUntilIdle();
            return assignmentByte (instrumentProgram(), 1, 3) == 73;
        },
        3000));
    EXPECT_EQ (page.getCellControl().getLabel(), "MIDI CC");
    EXPECT_EQ (page.getGrid().rowTexts (1)[3], "KNOB 2");
    EXPECT_EQ (assignmentByte (edit().getProgramBlock(), 1, 3), 73) << "the program mirrors what was sent";
    // Row 0 is compared with the stored bank record, which editing row 1 must leave as it was.
    EXPECT_EQ (assignmentByte (instrumentProgram(), 0, 3), assignmentByte (store().programs.bank.getRecord (program), 0, 3)) << "other rows stay";
}

TEST_F (InfoPageTest, AnEntryValueChosenInTheValueSelectorReachesTheInstrument)
{
    auto& page = openFromEditor();
    page.getGrid().selectCell (0, VirtualParamGrid::ENTRY_COLUMN);
    chooseInSelector (5);

    ASSERT_TRUE (pumpUntil (
        [this]
        {
            instrument->waitUntilIdle();
            return assignmentByte (instrumentProgram(), 0, 2) == 5;
        },
        3000));
    EXPECT_EQ (page.getCellControl().getLabel(), "Entry Value");
    EXPECT_EQ (page.getGrid().rowTexts (0)[4], "5");
}

TEST_F (InfoPageTest, OnlyTheControllerAndEntryCellsOfARowAreEdited)
{
    auto& page = openFromEditor();
    const int rows = edit().getControllerModel().getRowCount();
    for (const auto& [row, column] : { std::pair { 0, (int) VirtualParamGrid::ID_COLUMN },
                                       { 0, (int) VirtualParamGrid::NAME_COLUMN },
                                       { 0, (int) VirtualParamGrid::SUB_SYSTEM_COLUMN },
                                       { rows, (int) VirtualParamGrid::ASSIGNED_COLUMN } })
    {
        page.getGrid().selectCell (row, column);
        // Pumps the loop for 30 so a selector that would open asynchronously has the chance to do
        // so.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        EXPECT_TRUE (main->getParameterSelector() == nullptr || ! main->getParameterSelector()->isOpen()) << row << "/" << column;
    }
    // The selection still moves even though no selector opens. The last pair leaves it on the row
    // just past the table.
    EXPECT_EQ (page.getGrid().getSelectedRow(), rows);
}

TEST_F (InfoPageTest, WriteSendsTheProgramsControllerLists)
{
    auto& page = openFromEditor();
    const int old = assignmentByte (instrumentProgram(), 0, 3);
    // Picks a value sure to differ from the current one: 90, or 89 when the byte already holds 90.
    const int changed = old == 90 ? 89 : 90;
    ASSERT_TRUE (
        edit().writeAssignment ({ 1, 0, virtualparams::BLOCK, 0, virtualparams::ASSIGNED_PARAM }, changed));   // the table differs from the instrument's
    click (*page.getButton (VirtualParamPage::WRITE_ID));

    ASSERT_TRUE (pumpUntil (
        [&]
        {
            instrument->waitUntilIdle();
            return assignmentByte (instrumentProgram(), 0, 3) == changed;
        },
        3000));
    // The edit buffer's tail must match the instrument's record from its name list onward.
    EXPECT_EQ (edit().getTail(), bytes::slice (instrumentProgram(), program::nameListOffset (instrumentProgram()), 1 << 20));
    EXPECT_EQ (instrumentProgram().size(), edit().getProgramBlock().size()) << "the layers stay as they were";
}

TEST_F (InfoPageTest, CloseGoesBackToWhereTheTableWasOpened)
{
    auto& table = openFromEditor();
    click (*table.getButton (VirtualParamPage::CLOSE_ID));
    ASSERT_TRUE (pumpUntil ([this] { return main->getInfoPage() == nullptr; }, 3000));
    EXPECT_TRUE (main->getProgramEditor()->isOpen());

    // From the program browser, back to the browser.
    main->showPage (page::PROGRAM_BROWSER, true, page::KIND_PROGRAM, CHANNEL, program);
    ASSERT_NE (main->getProgramBrowser(), nullptr);
    click (*buttonNamed (*main->getProgramBrowser(), "INFO"));
    ASSERT_TRUE (pumpUntil ([this] { return main->getInfoPage() != nullptr; }, 3000));
    EXPECT_FALSE (main->getProgramBrowser()->isOpen());
    click (*main->getInfoPage()->getButton (VirtualParamPage::CLOSE_ID));
    ASSERT_TRUE (pumpUntil ([this] { return main->getInfoPage() == nullptr; }, 3000));
    EXPECT_TRUE (main->getProgramBrowser()->isOpen());
}

TEST_F (InfoPageTest, AnotherPageTakesTheTableAway)
{
    openFromEditor();
    main->showPage (page::MIXER, true);
    EXPECT_TRUE (pumpUntil ([this] { return main->getInfoPage() == nullptr; }, 3000));
}

TEST_F (InfoPageTest, TheScrollBarAndTheWheelMoveTheRows)
{
    auto& page = openFromEditor();
    auto& grid = page.getGrid();
    const int scrollable = grid.getScrollableRows();
    // The rows that fit in 540 pixels stay on screen, so the remaining rows are how far the top
    // row can scroll.
    ASSERT_EQ (scrollable, VirtualParamGrid::ROWS - 540 / VirtualParamGrid::ROW_HEIGHT);
    page.getScrollBar().setValue (page.getScrollBar().maximum);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (grid.getTopRow(), scrollable);

    // From the bottom, a wheel delta of 0.5 scrolls back by exactly one row.
    grid.mouseWheelMove (press (grid, 10, 10), wheel (0.5f));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (grid.getTopRow(), scrollable - 1);
    EXPECT_LT (page.getScrollBar().getValue(), page.getScrollBar().maximum) << "the bar follows the wheel";

    // A click lands on the row under it, wherever the rows stand.
    grid.mouseDown (press (grid, (float) grid.columnSpan (VirtualParamGrid::ID_COLUMN).getStart() + 5, 2.0f));
    // A click at y 2 falls on the top row, which is now scrollable - 1.
    EXPECT_EQ (grid.getSelectedRow(), scrollable - 1);
    EXPECT_EQ (grid.getSelectedColumn(), VirtualParamGrid::ID_COLUMN);
}

TEST_F (InfoPageTest, TheTableFollowsTheProgramAndItsChains)
{
    const auto record = store().programs.bank.getRecord (program);
    const auto chains = edit().getFxChains();
    const auto& model = edit().getControllerModel();
    for (int k = 0; k < 3; ++k)
    {
        const auto controls = store().fxChains.getControlBlock (chains[(size_t) k]);
        // A chain's control block shorter than 20 bytes gives no names. Otherwise the count is the
        // block's 16-bit field at offset 2, capped at MAX_ROWS.
        const int expected = controls.size() >= 20 ? std::min (bytes::u16 (controls, 2), VirtualParamModel::MAX_ROWS) : 0;
        EXPECT_EQ (model.getNames (k + 1).count, expected) << "chain " << k + 1;
    }

    // Another program on the channel: its own rows and names, nothing left of the first.
    const int other = firstProgramWithRows (2, program);
    ASSERT_GT (other, program);
    // model is the reference taken before the switch, so the checks below show that same object
    // refilled for the other program.
    midi().setChannelProgram (CHANNEL, other, true);
    settle();
    const auto otherRecord = store().programs.bank.getRecord (other);
    EXPECT_EQ (model.getRowCount(), std::min (bytes::u16 (assignmentsOf (otherRecord), 2), VirtualParamModel::MAX_ROWS));
    EXPECT_EQ (model.getNames (VirtualParamModel::PROGRAM_NAMES).count, (int) program::controllerNames (otherRecord).size());
}

TEST_F (InfoPageTest, EditOpensTheSelectorForTheSelectedRow)
{
    auto& page = openFromEditor();
    click (*page.getButton (VirtualParamPage::EDIT_ID));   // nothing selected: nothing to edit
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_TRUE (main->getParameterSelector() == nullptr || ! main->getParameterSelector()->isOpen());

    // Selecting the name column does not open the selector by itself, but EDIT then opens it for
    // that row's controller byte.
    page.getGrid().selectCell (2, VirtualParamGrid::NAME_COLUMN);
    click (*page.getButton (VirtualParamPage::EDIT_ID));
    chooseInSelector (64);
    ASSERT_TRUE (pumpUntil (
        [this]
        {
            instrument->waitUntilIdle();
            return assignmentByte (instrumentProgram(), 2, 3) == 64;
        },
        3000));
    EXPECT_EQ (page.getGrid().rowTexts (2)[3], "Switch Pedal");
}
