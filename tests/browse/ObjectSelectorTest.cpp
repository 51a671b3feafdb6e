/*
 * Checks the object selectors. A static lookup turns a display code into an object type. For each
 * selectable type, a selector lists its bank's existing IDs and marks the current one, and a
 * choice comes out only as queued command words. The last test goes through the main component: a
 * layer's key map field opens the key map selector, and the chosen ID is followed to the control
 * and to the instrument's parameter.
 */
#include "support/EditorRig.h"
#include "browse/ObjectSelector.h"

// Codes within the same hundred give the same type, so 2100 and 2102 both give typeProgram; 2900
// and the codes below the table, 777 and 99, give 0.
TEST (ObjectSelectorKinds, TheDisplayCodeNamesTheBank)
{
    // clang-format off
    const std::pair<int, int> cases[] = { { 2100, typeProgram }, { 2102, typeProgram }, { 2200, typeFxChain }, { 2300, typeSong },
                                          { 2400, typeShiftPattern }, { 2500, typeVelocityPattern }, { 2600, typeIntonation },
                                          { 2700, typeKeymap }, { 2800, typeMulti }, { 2900, 0 }, { 777, 0 }, { 99, 0 } };
    // clang-format on
    for (const auto& [code, type] : cases)
        EXPECT_EQ (ObjectSelector::typeOfDisplayCode (code), type) << code;
}

class ObjectSelectorTest : public EditorRigTest
{};

TEST_F (ObjectSelectorTest, EachSelectorListsItsBankAndChoosesWithoutChangingAnything)
{
    // typeArp is left out of this loop because it has no selector; the check after the loop
    // expects nullptr for it.
    for (const int type : { typeKeymap, typeIntonation, typeShiftPattern, typeVelocityPattern, typeSong, typeAlg, typeProgram, typeFxChain })
    {
        auto selector = makeObjectSelector (*processor, type);
        ASSERT_NE (selector, nullptr) << type;
        const auto& bank = *store().bankOf (type);
        const auto existing = bank.listIds (BankIndex::LIST_EXISTING, 0);
        // Only a bank with no existing IDs takes this branch, and showFor is still called, here
        // with ID 1.
        if (existing.empty())
        {
            selector->showFor (1);   // no factory songs: an empty list, nothing marked
            EXPECT_EQ (selector->getGrid().getRowCount(), 0) << type;
            continue;
        }
        selector->showFor (existing.back());
        // ALL lists every existing ID of the bank, and the control's ID is marked.
        EXPECT_EQ (idsOf (selector->getGrid()), std::vector<int> (existing.begin(), existing.end())) << type;
        EXPECT_EQ (selector->getGrid().getSelectedId(), existing.back()) << type;

        // Drains whatever showFor queued, so that the words read after the click are only those
        // the selection produced.
        selector->pending.takeAll();
        selector->getGrid().selectId (existing.front(), true);
        // The selection's words are queued through the message loop, so it is pumped for 10 ms
        // before they are taken.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        const auto words = selector->pending.takeAll();
        ASSERT_FALSE (words.empty()) << type;
        EXPECT_EQ (command::code (words.back()), command::SELECTED);
        // Every queued word must carry the chosen ID, not only the final SELECTED one.
        for (const auto word : words)
            EXPECT_EQ (command::value (word), existing.front()) << type;
    }
    EXPECT_EQ (makeObjectSelector (*processor, typeArp), nullptr);
}

/** A layer's key map field asks for a selector: the key map selector, and its choice goes to the instrument. */
TEST_F (ObjectSelectorTest, ALayersKeyMapFieldOpensTheKeyMapSelector)
{
    openProgramEditorFor (0, 40);
    auto* editor = main->getProgramEditor();
    ASSERT_NE (editor, nullptr);
    auto& keymap = *editor->getLayers().getStrip (0).getControl (LayerStrip::KEYMAP1);
    // Queues the open request on the control and broadcasts a change, as the control does for
    // itself; settle() then lets the main component open the selector.
    keymap.pending.push (command::make (command::OPEN_SELECTOR, keymap.getFieldId(), 0, 0));
    keymap.sendChangeMessage();
    settle();
    auto* selector = main->getObjectSelector (typeKeymap);
    ASSERT_NE (selector, nullptr);
    ASSERT_TRUE (selector->isOpen());
    const auto keymaps = store().keymaps.bank.listIds (BankIndex::LIST_EXISTING, 0);
    // Takes the middle of the existing key maps; with seven IDs this is index 3.
    const int chosen = keymaps[keymaps.size() / 2];
    selector->getGrid().selectId (chosen, true);
    settle();
    EXPECT_EQ (keymap.getValue(), chosen);
    // The instrument is read at the control's own level, unit, block, sub and param, with 0 as the
    // first argument.
    const auto a = keymap.getAddress();
    EXPECT_EQ (instrument->getParameter (0, a.level, a.unit, a.block, a.sub, a.param), chosen);
}
