/*
 * Tests the editable and bank objects of the model against the factory banks: the program and
 * multi edit buffers, the program, multi and FX chain banks, the FX chain codes and the global
 * blocks. Each test builds its object and either loads a factory record through factoryIndex or
 * sets parts by hand. It then checks the getters, how getValue and setValue route element
 * addresses, and how out-of-range ids, short blocks and read-only fields are handled.
 * ChangeCounter listens to an object's change broadcasts and delivers them on demand, so a test
 * can count announcements after its setters have run.
 */
#include "support/FactoryFiles.h"
#include "model/MultiObjects.h"
#include "model/OtherObjects.h"
#include "model/ProgramObjects.h"

#include <gtest/gtest.h>

namespace
{
/** Counts the change messages of a broadcaster, delivered synchronously. */
struct ChangeCounter : juce::ChangeListener
{
    // Registers at once, so every change sent after construction is counted. The broadcaster must
    // outlive the counter, because the destructor unregisters through the held reference.
    explicit ChangeCounter (juce::ChangeBroadcaster& b)
        : broadcaster (b)
    {
        broadcaster.addChangeListener (this);
    }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    // ChangeBroadcaster delivers its messages asynchronously. dispatchPendingMessages delivers any
    // queued message on this thread now, so the count is current when it is returned.
    int pending()
    {
        broadcaster.dispatchPendingMessages();
        return count;
    }
    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};
}

TEST (ProgramEditObject, LoadsLayersAndAnnouncesReceivedBlocks)
{
    const auto bank = factoryIndex (typeProgram);
    ProgramEditBuffer edit;
    // Record 1 of the factory program bank. The layer and common blocks must equal the matching
    // slices of that same record.
    edit.loadRecord (bank.getRecord (1));
    EXPECT_EQ (edit.getName(), "Dyn 9ft Grand       ");
    EXPECT_EQ (edit.getCategory(), 1);
    EXPECT_FALSE (edit.isOrganProgram());
    ASSERT_GE (edit.getLayerCount(), 1);
    EXPECT_EQ (edit.getLayer (0).getBlock(), bytes::slice (bank.getRecord (1), program::LAYERS_START, program::LAYER_SIZE));
    EXPECT_EQ (edit.getCommonBlock(), bytes::slice (bank.getRecord (1), program::COMMON_START, program::COMMON_SIZE));

    // Counting starts here, so the load above adds nothing to the count.
    ChangeCounter changes (edit);
    // changeStatus is expected to hold the index of the layer just set.
    edit.setLayer (31, Bytes (program::LAYER_SIZE, 1));
    EXPECT_EQ (edit.changeStatus, 31);
    edit.setLayer (32, Bytes (program::LAYER_SIZE, 1));   // ignored
    EXPECT_EQ (edit.changeStatus, 31);
    // changeStatus follows the most recent accepted setter and moves on to 36 here.
    edit.setExtraBlock ({ 1, 2, 3 });
    EXPECT_EQ (edit.changeStatus, 36);
    EXPECT_EQ (edit.getExtraBlock(), (Bytes { 1, 2, 3 }));
    // The bound is at least one, not exactly three, because ChangeBroadcaster may merge messages
    // sent before dispatch into one callback.
    EXPECT_GE (changes.pending(), 1);

    // A short block: the common part is padded with zeros.
    edit.loadRecord (Bytes (100, 7));
    // 100 bytes of 7 are fewer than the common part needs. The block still has COMMON_SIZE bytes,
    // and byte 80 of it reads zero, so it lies in the padding after the copied bytes.
    EXPECT_EQ (edit.getCommonBlock().size(), (size_t) program::COMMON_SIZE);
    EXPECT_EQ (edit.getCommonBlock()[80], 0);
    // After the short load, setFxChains is expected to change nothing: the chains still read 0, 0,
    // 0.
    edit.setFxChains ({ 5, 6, 7 });
    EXPECT_EQ (edit.getFxChains(), (std::array<int, 3> { 0, 0, 0 }));
}

TEST (ProgramBankObject, KindsAndLayers)
{
    ProgramBank programs;
    programs.bank = factoryIndex (typeProgram);
    // Ids 1 and 119 give different kinds. An id outside the bank, such as 5000, gives the same
    // text as id 1, and its name bytes are twenty zeros.
    EXPECT_EQ (programs.getKindText (1), "ZEPH");
    EXPECT_EQ (programs.getKindText (119), "TW3");
    EXPECT_EQ (programs.getKindText (5000), "ZEPH");
    EXPECT_EQ (programs.getNameBytes (5000), Bytes (20, 0));
    // The keymap of layer 0 is the unsigned 16-bit value at KEYMAP1 inside the record's first
    // layer block.
    EXPECT_EQ (programs.getLayerKeymap (1, 0), bytes::u16 (programs.bank.getRecord (1), program::LAYERS_START + program::layer::KEYMAP1));
    EXPECT_FALSE (programs.getControllerNames (1).empty());
    // The number of assignments must agree with the size that program::assignmentListSize computes
    // straight from the record.
    EXPECT_EQ (programs.getControllerAssignments (1).size(), (size_t) program::assignmentListSize (programs.bank.getRecord (1)));
}

namespace
{
/** Loads a factory multi into the multi object, as choosing it from the multi bank does. */
void loadFactoryMulti (int id, MultiEditBuffer& m)
{
    // A new MultiBank on each call, so no bank state carries over between tests.
    MultiBank multis;
    multis.bank = factoryIndex (typeMulti);
    multis.loadMulti (id, m);
}
}

TEST (MultiObject, LoadsAFactoryMultiAndRoutesAddresses)
{
    MultiEditBuffer m;
    loadFactoryMulti (1, m);

    // Factory multi 1 has four zones and a 2676-byte tail. The zones lie end to end after the
    // common block, so zone 1 starts at COMMON_SIZE plus the size of zone 0.
    EXPECT_EQ (m.getZoneCount(), 4);
    EXPECT_EQ (m.getTailSize(), 2676);
    EXPECT_EQ (m.getZoneOffset (0), multi::COMMON_SIZE);
    EXPECT_EQ (m.getZoneOffset (1), multi::COMMON_SIZE + m.getZoneSize (0));
    // getValue takes an element, a number and a zone. Element 272 reads the signed 16-bit value at
    // byte 294 of the multi block, and element 43 with number 11 reads byte 11 of the zone's
    // block.
    EXPECT_EQ (m.getValue (272, 0, 0), bytes::s16 (m.getMultiBlock(), 294));
    EXPECT_EQ (m.getValue (43, 11, 2), bytes::s16 (m.getZoneBlock (2), 11));   // the zone's program
    EXPECT_EQ (m.getValue (13, 1, 0), 2);                                      // zone 2's channel
    // An unknown element reads 0 rather than failing.
    EXPECT_EQ (m.getValue (999, 1, 0), 0);

    m.setValue (43, 93, 1, -300);   // written whole
    EXPECT_EQ (m.getValue (43, 93, 1), -300);
    m.setValue (43, 21, 1, -5);   // a 16-bit field reads back as written
    EXPECT_EQ (m.getValue (43, 21, 1), -5);
    // 123456 needs more than 16 bits, so the field at element 35, number 260 must be wider to read
    // it back.
    m.setValue (35, 260, 3, 123456);
    EXPECT_EQ (m.getValue (35, 260, 3), 123456);
    // Element 43, number 5 is read only: writing before + 1 must leave the value unchanged.
    const int before = m.getValue (43, 5, 0);
    m.setValue (43, 5, 0, before + 1);   // read only
    EXPECT_EQ (m.getValue (43, 5, 0), before);

    // Tempo fields of the first zone's text block.
    const int v = bytes::u16 (m.getZoneBlock (0), multi::walkZone (m.getZoneBlock (0), 0).text + 16);
    // Element 4 splits v: number 102 gives v mod 100, and number 100 gives v / 100, with anything
    // under 20 read as 19. For v = 12050 these are 50 and 120; for v = 1500 they are 0 and 19.
    EXPECT_EQ (m.getValue (4, 102, 0), v % 100);
    EXPECT_EQ (m.getValue (4, 100, 5), v / 100 < 20 ? 19 : v / 100);
}

TEST (MultiObject, ReceivedParts)
{
    MultiEditBuffer m;
    loadFactoryMulti (2, m);
    ChangeCounter changes (m);

    // A 300-byte main part is expected to leave the common block as it was, while changeStatus
    // reads 17 and exactly one change message is sent.
    const auto before = m.getCommon().block;
    m.setMainPart (Bytes (300, 9));
    EXPECT_EQ (m.getCommon().block, before);
    EXPECT_EQ (m.changeStatus, 17);
    EXPECT_EQ (changes.pending(), 1);

    // A 394-byte main part is taken: the first 68 bytes of the common block keep their old values
    // and every byte after them becomes 9.
    m.setMainPart (Bytes (394, 9));
    const auto& after = m.getCommon().block;
    EXPECT_TRUE (std::equal (after.begin(), after.begin() + 68, before.begin()));
    EXPECT_TRUE (std::all_of (after.begin() + 68, after.end(), [] (uint8_t b) { return b == 9; }));

    m.setNamePart (Bytes { 'N', 'e', 'w' }, Bytes (45, 4));
    EXPECT_EQ (m.getName(), "New");
    EXPECT_EQ (m.getCommon().getZoneCount(), 4);   // byte 67 came with the part

    // The shorter main part brings the shorter layout: the zone count is read 18 bytes lower.
    MultiEditBuffer fresh;
    // fresh has no main part yet, so its edited zone count comes from the name part alone.
    fresh.setNamePart ({}, Bytes (45, 4));
    EXPECT_EQ (fresh.getEditedZoneCount(), 4);
    // A 319-byte main part selects the short layout. The zone count still reads 4, and byte 50 of
    // the common block now holds the main part's 6.
    fresh.setMainPart (Bytes (319, 6));
    EXPECT_FALSE (fresh.getCommon().fullLayout);
    EXPECT_EQ (fresh.getEditedZoneCount(), 4);   // byte 49, inside the name part
    EXPECT_EQ (bytes::u8 (fresh.getCommon().block, 50), 6);

    const auto zone3 = m.getZoneBlock (3);
    // The later call for zone 3 replaces that zone's block whole and leaves changeStatus at 3.
    m.setZone (5, Bytes (100, 1));   // beyond the zone count
    m.setZone (3, Bytes (100, 1));
    EXPECT_EQ (m.getZoneBlock (3), Bytes (100, 1));
    EXPECT_NE (zone3, m.getZoneBlock (3));
    EXPECT_EQ (m.changeStatus, 3);
}

TEST (FxChainObject, CategoriesAndControls)
{
    FxChainBank chains;
    chains.bank = factoryIndex (typeFxChain);
    // Chain 1 starts at byte 30 of its record. The unit getters take no chain id, so decodeChain
    // (1) runs first to pick the chain they report on.
    EXPECT_EQ (chains.findChainStart (1), 30);
    chains.decodeChain (1);
    EXPECT_EQ (chains.getUnitCount(), 1);
    EXPECT_EQ (chains.getUnitCode (0), "Rvrb");
    const auto controls = chains.getControlBlock (1);
    // The control block's size must match getControlListSize for the same chain, and its first
    // byte is 0x01.
    EXPECT_EQ ((int) controls.size(), chains.getControlListSize (1));
    EXPECT_EQ (controls[0], 0x01);

    // A category lookup returns chain ids in ascending order, starting at chain 1 for Reverb. An
    // unknown name, or a category without chains, gives an empty list.
    const auto reverbs = chains.getChainsInCategory ("Reverb");
    EXPECT_EQ (reverbs.front(), 1);
    EXPECT_TRUE (std::is_sorted (reverbs.begin(), reverbs.end()));
    EXPECT_TRUE (chains.getChainsInCategory ("Echo").empty());
    EXPECT_TRUE (chains.getChainsInCategory ("Drums").empty());
    EXPECT_TRUE (chains.getChainsInCategory ("Nonsense").empty());
    EXPECT_FALSE (chains.getChainsInCategory ("EQ").empty());
    // An id past the bank gives an empty control block.
    EXPECT_TRUE (chains.getControlBlock (5000).empty());
}

TEST (FxChainCodes, CodesAndTheirCategories)
{
    // effectCode turns a number into a four-character code. Numbers without a code, here 0, 252
    // and 1500, give four spaces.
    EXPECT_EQ (fxchain::effectCode (0), "    ");
    EXPECT_EQ (fxchain::effectCode (3), "GRvb");
    EXPECT_EQ (fxchain::effectCode (252), "    ");
    EXPECT_EQ (fxchain::effectCode (404), "CRvb");
    EXPECT_EQ (fxchain::effectCode (600), "Reso");
    EXPECT_EQ (fxchain::effectCode (1500), "    ");
    // categoriesOfCode keeps the order of its table, 2 before 1 for CRvb, so the result is not
    // sorted. A code that is not listed gives no categories.
    EXPECT_EQ (fxchain::categoriesOfCode ("CRvb"), (std::vector<int> { 2, 1 }));
    EXPECT_EQ (fxchain::categoriesOfCode ("PchC"), (std::vector<int> { 15, 2 }));
    EXPECT_TRUE (fxchain::categoriesOfCode ("Vocl").empty());
}

TEST (MasterObject, PartsTempoAndEntries)
{
    GlobalBlocks globals;
    // A part that was never set reads as 200 zero bytes.
    EXPECT_EQ (globals.getPart (3), Bytes (200, 0));
    Bytes part3 (200, 0);
    // getTempo reads the 16-bit field at byte 23 of part 3, and the stored 12050 comes out as 120.
    bytes::put16 (part3, 23, 12050);
    globals.setPart (3, part3);
    EXPECT_EQ (globals.getTempo(), 120);
    Bytes part4 (200, 0);
    // Entries are 8 bytes apart in part 4, with the value 2 bytes into each, so entry 5's value
    // sits at 8 * 5 + 2 = 42.
    bytes::put16 (part4, 8 * 5 + 2, 777);
    globals.setPart (4, part4);
    EXPECT_EQ (globals.getEntryValue (5), 777);
    EXPECT_EQ (globals.changeStatus, 4);
    // Part 5 is not taken: changeStatus stays at 4 from the part 4 call.
    globals.setPart (5, part4);
    EXPECT_EQ (globals.changeStatus, 4);
}

TEST (MultiObject, AnotherMultiLeavesNoZonesOfTheOneBefore)
{
    MultiEditBuffer m;
    loadFactoryMulti (1, m);
    // Factory multi 1 first fills zones 0 to 3, so any leftovers would show in zones 2 and 3
    // below.
    ASSERT_EQ (m.getZoneCount(), 4);
    ASSERT_FALSE (m.getZoneBlock (3).empty());

    auto twoZones = factoryIndex (typeMulti).getRecord (2);
    // The zone count byte of multi 2's record is forced to 2, so loading it must clear zones 2 and
    // 3.
    twoZones[(size_t) multi::ZONE_COUNT] = 2;
    m.loadRecord (twoZones);
    EXPECT_FALSE (m.getZoneBlock (1).empty());
    for (const int zone : { 2, 3 })
    {
        EXPECT_TRUE (m.getZoneBlock (zone).empty()) << zone;
        EXPECT_EQ (m.getValue (43, 11, zone), 0) << zone;   // no program of the multi before
    }
    // 500 zero bytes give empty zone blocks, zone 0 included.
    m.loadRecord (Bytes (500, 0));   // too short for zones
    EXPECT_TRUE (m.getZoneBlock (0).empty());
}

TEST (MultiObject, SingleFieldElementsIgnoreTheirNumber)
{
    MultiEditBuffer m;
    loadFactoryMulti (1, m);
    const auto& common = m.getCommon().block;
    struct Case
    {
        int element;
        long position;
        bool wide;
    };
    // Each case gives an element, the byte position it reads in the common block, and whether that
    // is a signed 16-bit field or one unsigned byte.
    const Case cases[] = { { 27, 301, false },  { 29, 307, false },  { 31, 303, false }, { 33, 309, false },
                           { 271, 312, false }, { 311, 313, false }, { 272, 294, true }, { 312, 296, true } };
    for (const auto& c : cases)
    {
        const int stored = c.wide ? bytes::s16 (common, c.position) : bytes::u8 (common, c.position);
        // Numbers from 0 up to 3162 must all read the same stored value.
        for (const int number : { 0, 1, 3000, 3005, 3015, 3162 })
            EXPECT_EQ (m.getValue (c.element, number, 0), stored) << c.element << "/" << number;
    }
    EXPECT_EQ (m.getValue (3, 3001, 0), 0);   // element 3 knows three numbers, and no channel rule
    EXPECT_EQ (m.getValue (13, 1, 0), 2);     // the channel rule still answers for element 13
}
