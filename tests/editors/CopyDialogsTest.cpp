/*
 * Tests the dialogs that copy a stored program's layer or a stored multi's zone into what the
 * instrument is editing, over a virtual instrument. ProgramCopyTest stores a program built with a
 * chosen number of layers, opens a dialog aimed at a channel's first layer, and checks source
 * selection, the layer list, key shading and what the instrument receives and is asked for.
 * MultiCopyTest does the same for zones, including the byte the target zone keeps.
 * CopyDialogRoutingTest checks that the program and multi editors give way to these dialogs and
 * come back when they close.
 */
#include "support/EditorRig.h"
#include "support/Mouse.h"
#include "editors/CopyDialogs.h"
#include "editors/LayerList.h"
#include "model/ProgramRecord.h"

namespace
{
/** A stored program made from program 1 with a given number of layers, named per layer. */
Bytes programWithLayers (const Bytes& factory, int count)
{
    // Takes the stored header up to the first layer, then appends count copies of the source's
    // layer 0.
    Bytes record = bytes::slice (factory, 0, program::LAYERS_START);
    for (int k = 0; k < count; ++k)
    {
        auto layer = bytes::slice (factory, program::layerOffset (0), program::LAYER_SIZE);
        const std::string name = "Layer " + std::to_string (k + 1);
        for (size_t i = 0; i < 20; ++i)
            layer[(size_t) program::layer::NAME + i] = (uint8_t) (i < name.size() ? name[i] : ' ');
        layer[(size_t) program::layer::ZONE_LOW] = (uint8_t) (10 + k);
        record.insert (record.end(), layer.begin(), layer.end());
    }
    // The tail starts just past the source's last layer, so the source's own layers are dropped
    // whatever their number.
    const auto tail = bytes::slice (factory, program::layerOffset (factory[program::LAYER_COUNT]), (long) factory.size());
    record.insert (record.end(), tail.begin(), tail.end());
    record[program::LAYER_COUNT] = (uint8_t) count;
    return record;
}
}

/** The program layer copy over the virtual instrument; channel 5 plays program 40. */
class ProgramCopyTest : public VirtualRigTest
{
protected:
    // SOURCE is the bank slot that each test overwrites with a program built for it.
    static constexpr int CHANNEL = 4, SOURCE = 4500;

    void SetUp() override
    {
        VirtualRigTest::SetUp();
        midi().setChannelProgram (CHANNEL, 40, true);
        settle();
        // Stores a four-layer program built from record 1 at SOURCE before the dialog opens.
        store().programs.bank.replaceRecord (SOURCE, programWithLayers (store().programs.bank.getRecord (1), 4));
        // The dialog targets the channel's layer index 0.
        dialog = std::make_unique<ProgramCopyDialog> (midi(), CHANNEL, 0);
        dialog->setBounds (0, 0, 992, 684);
        dialog->open (992, 0);
    }

    void TearDown() override
    {
        // Destroys the dialog before the base teardown, so it is gone before the rig it uses.
        dialog.reset();
        VirtualRigTest::TearDown();
    }

    std::unique_ptr<ProgramCopyDialog> dialog;
};

TEST_F (ProgramCopyTest, ALayerOfAStoredProgramGoesIntoTheChannelsLayer)
{
    EXPECT_EQ (dialog->getTitle(), "Copy to " + juce::String (store().programEdits[CHANNEL]->getName()).trimEnd() + " Layer 1 From:");
    // The layer list stays hidden until a source is chosen.
    EXPECT_FALSE (dialog->getLayers().isVisible());
    dialog->getGrid().selectId (SOURCE, true);
    // Lets the grid's selection reach the dialog before the source is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_EQ (dialog->getSourceId(), SOURCE);
    EXPECT_TRUE (dialog->getLayers().isVisible());
    EXPECT_EQ (dialog->getLayers().getLayerCount(), 4);

    auto& strip = dialog->getLayers().getStrip (2);
    // Pressing strip index 2 copies layer 3 of the source immediately.
    strip.mouseDown (press (strip, 5, 5));   // the strip broadcasts; the list selects it
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    settle();
    EXPECT_EQ (dialog->getStatus().getText(), juce::String (store().programs.getName (SOURCE)).trimEnd() + ": layer 3: Layer 3 - Copied.");
    const auto copied = bytes::slice (store().programs.bank.getRecord (SOURCE), program::layerOffset (2), program::LAYER_SIZE);
    EXPECT_EQ (store().programEdits[CHANNEL]->getLayer (0).getBlock(), copied);
    // The copy changes only the edit, which remains unsaved.
    EXPECT_TRUE (midi().hasUnsavedEdits (CHANNEL)) << "only WRITE keeps the copied layer";

    // The instrument got command 2, A = channel, B = 1, C = target layer, D = 1, and holds the layer.
    const auto sent = instrument->getReceived();
    // Finds the program message carrying the channel with B = 1, C = 0 and D = 1 in bytes 8 to 11.
    const auto it = std::find_if (sent.begin(), sent.end(),
                                  [] (const protocol::Bytes& m)
                                  { return m.size() > 12 && m[5] == protocol::CMD_PROGRAM && m[8] == CHANNEL && m[9] == 1 && m[10] == 0 && m[11] == 1; });
    ASSERT_NE (it, sent.end());
    EXPECT_EQ (bytes::slice (instrument->getEditBuffer (CHANNEL), program::layerOffset (0), program::LAYER_SIZE), copied);
    // Then the editor asks for the layer back, so that its copy is what the instrument made of it.
    EXPECT_TRUE (std::any_of (it + 1, sent.end(),
                              [] (const protocol::Bytes& m)
                              {
                                  const auto request = protocol::parseEditBuffer (m);
                                  return request && request->isRequest() && request->command == protocol::CMD_PROGRAM && request->a == CHANNEL
                                         && request->b == 1 && request->c == 0;
                              }));
}

TEST_F (ProgramCopyTest, TheLayerListScrollsFromSixteenLayers)
{
    // 15 layers show no scroll bar, and 16 do.
    for (const auto& [layers, scrolls] : { std::pair { 15, false }, std::pair { 16, true } })
    {
        store().programs.bank.replaceRecord (SOURCE, programWithLayers (store().programs.bank.getRecord (1), layers));
        dialog->chooseSource (SOURCE);
        EXPECT_EQ (dialog->getScrollBar().isVisible(), scrolls) << layers;
    }
}

TEST_F (ProgramCopyTest, AStripShadesTheKeysOutsideItsRange)
{
    auto record = programWithLayers (store().programs.bank.getRecord (1), 1);
    // Gives the single layer a key range of 36..60 before it is stored.
    record[(size_t) program::layerOffset (0) + program::layer::ZONE_LOW] = 36;
    record[(size_t) program::layerOffset (0) + program::layer::ZONE_HIGH] = 60;
    store().programs.bank.replaceRecord (SOURCE, record);
    dialog->chooseSource (SOURCE);
    auto& strip = dialog->getLayers().getStrip (0);
    ASSERT_EQ (strip.getZoneLow(), 36);
    const auto image = strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f);
    const auto bare = pictures::get (pictures::Id::miniKeyboard);
    // The same white key of the picture: plain inside the range, darkened below and above it.
    for (const auto& [note, shaded] : { std::pair { 35, true }, std::pair { 36, false }, std::pair { 60, false }, std::pair { 62, true } })
    {
        const int x = layerstrip::keyX (note) + 1;
        // The test reads the strip's keyboard 242 pixels in, at row 22, and compares it with row
        // 14 of the bare keyboard picture at the same key.
        const auto shown = image.getPixelAt (242 + x, 22), picture = bare.getPixelAt (x, 14);
        // A key counts as shaded when it is more than 0.05 darker than the picture. 36 and 60 are
        // the range's own ends, so both edges count as inside.
        EXPECT_EQ (shown.getBrightness() < picture.getBrightness() - 0.05f, shaded) << note;
    }
}

TEST_F (ProgramCopyTest, AnIdTheBankDoesNotHoldChangesNothing)
{
    // Slot 8000 holds no record: the source stays -1, and a later copy must leave layer 0 unlike
    // the stored source's layer 0.
    dialog->chooseSource (8000);
    EXPECT_EQ (dialog->getSourceId(), -1);
    dialog->copyLayer (0);
    settle();
    EXPECT_NE (store().programEdits[CHANNEL]->getLayer (0).getBlock(),
               bytes::slice (store().programs.bank.getRecord (SOURCE), program::layerOffset (0), program::LAYER_SIZE));
}

//==============================================================================
/** The multi zone copy over the virtual instrument; multi 1 is current. */
class MultiCopyTest : public VirtualRigTest
{
protected:
    void SetUp() override
    {
        VirtualRigTest::SetUp();
        midi().setMulti (1, true);
        settle();
    }
};

TEST_F (MultiCopyTest, ZoneTwoOfAnotherMultiGoesIntoTheChosenZoneKeepingItsChannel)
{
    // The dialog is opened with target zone 0, whose button starts lit.
    MultiCopyDialog dialog (midi(), 0);
    dialog.setBounds (0, 0, 992, 684);
    dialog.open (992, 0);
    EXPECT_TRUE (dialog.getZoneButton (0).isLit());
    // Clicking another zone button moves the target and unlights the old one.
    dialog.getZoneButton (2).click();
    EXPECT_EQ (dialog.getTargetZone(), 2);
    EXPECT_FALSE (dialog.getZoneButton (0).isLit());

    dialog.getGrid().selectId (5, true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_EQ (dialog.getSourceId(), 5);
    // Choosing a source multi selects none of its zones yet.
    EXPECT_EQ (dialog.getZones().getSelectedZone(), -1);
    // Byte 3 of the target zone is remembered before the copy, since the copied zone must keep it.
    const int keptChannelByte = bytes::u8 (store().multiEdit.getZoneBlock (2), 3);

    auto& cover = dialog.getZones().getCover (1);
    cover.mouseDown (press (cover, 2, 2));   // a click anywhere on source zone 2 picks it
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    settle();
    EXPECT_TRUE (dialog.getStatus().getText().endsWith (" - Copied.")) << dialog.getStatus().getText();
    EXPECT_TRUE (dialog.getStatus().getText().contains (": zone 2: "));

    MultiEditBuffer source;
    source.loadRecord (store().multis.bank.getRecord (5));
    auto expected = source.getZoneBlock (1);
    // The expected block is the source's zone 2 with the target's own byte 3 put back.
    expected[3] = (uint8_t) keptChannelByte;
    EXPECT_EQ (store().multiEdit.getZoneBlock (2), expected);
    MultiEditBuffer held;
    held.loadRecord (instrument->getMultiBuffer());
    EXPECT_EQ (held.getZoneBlock (2), expected);   // the instrument holds it, with the zone's own byte 3
    EXPECT_TRUE (midi().hasUnsavedEdits (InstrumentState::MULTI_EDITS)) << "only WRITE keeps the copied zone";

    // The zone changed size: the editor asks the instrument for its block after sending it.
    const auto sent = instrument->getReceived();
    const auto parsed = [&] (size_t i) { return protocol::parseEditBuffer (sent[i]); };
    // Both indices start at sent.size(), meaning not found. The loop keeps the last dump and the
    // last request for zone 2.
    size_t dump = sent.size(), request = sent.size();
    for (size_t i = 0; i < sent.size(); ++i)
        if (const auto m = parsed (i); m && m->command == protocol::CMD_MULTI && m->b == 2 && m->c == 2)
            (m->isRequest() ? request : dump) = i;
    ASSERT_LT (dump, sent.size()) << "the zone went out";
    ASSERT_LT (request, sent.size()) << "the zone was asked for";
    // The request must come after the dump, so the editor re-reads the zone it sent.
    EXPECT_GT (request, dump);
}

TEST_F (MultiCopyTest, ATargetPastTheZoneCountGetsNothing)
{
    // Target zone index 7 lies past the four zones the current multi has.
    MultiCopyDialog dialog (midi(), 7);
    dialog.open (992, 0);
    EXPECT_FALSE (dialog.getZoneButton (7).isVisible());   // a four-zone multi offers zones 1 to 4
    const auto before = instrument->getMultiBuffer();
    dialog.chooseSource (5);
    // The copy is attempted anyway. Instrument, edit buffer and unsaved state must all stay as
    // they were.
    dialog.copyZone (1);
    settle();
    EXPECT_EQ (instrument->getMultiBuffer(), before);
    EXPECT_TRUE (store().multiEdit.getZoneBlock (7).empty());
    EXPECT_FALSE (midi().hasUnsavedEdits (InstrumentState::MULTI_EDITS));
}

/** In selection mode the overview only picks rows: the wheel and a double-click change or open nothing. */
TEST_F (MultiCopyTest, TheSelectionOverviewEditsNothing)
{
    // true puts the overview in selection mode.
    ZoneOverview overview (midi(), true);
    overview.load();
    auto& low = overview.getControl (0, ZoneOverview::KEY_LOW);
    const int value = low.getValue();
    const auto received = instrument->getReceived().size();
    low.mouseWheelMove (press (low, 2, 2), wheel (1.0f));
    low.mouseDoubleClick (press (low, 2, 2));
    settle();
    EXPECT_EQ (low.getValue(), value);
    // Nothing was queued for sending on the control either.
    EXPECT_TRUE (low.pending.takeAll().empty());
    EXPECT_EQ (instrument->getReceived().size(), received);
}

/** The copy dialogs stand in for their editors in the main component. */
class CopyDialogRoutingTest : public EditorRigTest
{};

TEST_F (CopyDialogRoutingTest, ImportLayerAndImportZoneOpenTheDialogAndCloseReturnsToTheEditor)
{
    // Opens the program editor for channel index 0 on program 40.
    openProgramEditorFor (0, 40);
    auto* editor = main->getProgramEditor();
    ASSERT_NE (editor, nullptr);
    // The target layer comes from this call and appears in the dialog's title.
    editor->importLayerChosen (2);   // "Copy to Layer 2"
    settle();
    auto* dialog = dynamic_cast<ProgramCopyDialog*> (main->getCopyDialog());
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->getTitle().endsWith (" Layer 2 From:"));
    // While the dialog is up the editor is hidden. Its close button brings the editor back and
    // clears the dialog.
    EXPECT_FALSE (editor->isOpen());
    dialog->getCloseButton().click();
    settle();
    EXPECT_EQ (main->getCopyDialog(), nullptr);
    EXPECT_TRUE (main->getProgramEditor()->isOpen());

    midi().setMulti (1, true);
    settle();
    main->openMultiEditor();
    settle();
    // The zone selected in the multi editor becomes the dialog's target zone.
    main->getMultiEditor()->selectZone (2);
    main->getMultiEditor()->getButton (MultiEditor::IMPORT_ZONE_ID)->click();
    settle();
    auto* zoneDialog = dynamic_cast<MultiCopyDialog*> (main->getCopyDialog());
    ASSERT_NE (zoneDialog, nullptr);
    EXPECT_EQ (zoneDialog->getTargetZone(), 2);
    EXPECT_FALSE (main->getMultiEditor()->isOpen());
    zoneDialog->getCloseButton().click();
    settle();
    EXPECT_TRUE (main->getMultiEditor()->isOpen());
}
