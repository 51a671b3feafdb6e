/*
 * Builds the page for non-organ programs on top of the shared base: the common, FX and layer
 * panels, the page's buttons and the name display. Broadcasts from the common and layer panels are
 * forwarded into the base's command queue, and the panels are reloaded when the channel's program
 * object reports a layer, common or block-4 reply. IMPORT LAYER opens a popup of target layers and
 * posts a command with the chosen 0-based layer. Clicking a layer's name opens a text dialog; on
 * OK the space-padded name bytes are written into a copy of the program record, which is put back
 * into the edit buffer and shown.
 */
#include "editors/ProgramEditor.h"
#include "widgets/PageCodes.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"
#include "widgets/DeleteSoon.h"
#include "widgets/FeelAndLook.h"

ProgramEditor::ProgramEditor (ArrangementProcessor* p)
    : ProgramEditorBase (p, page::PROGRAM_EDITOR),
      layers (midi),
      common (midi)
{
    common.setTopLeftPosition (10, 58);
    fx.setTopLeftPosition (10, 174);
    layers.setTopLeftPosition (10, 290);
    // The FX panel is already listened to by the base; these two are added here so that
    // panelChanged can forward their requests.
    for (EditPanel* panel : { (EditPanel*) &common, (EditPanel*) &layers })
    {
        panel->addChangeListener (this);
        addAndMakeVisible (panel);
    }
    // One recorder is shared by all panels, so a single undo history covers edits made on any of
    // them.
    const auto recorder = undo.recorder();
    common.setEditRecorder (recorder);
    fx.setEditRecorder (recorder);
    layers.setLayerEditRecorder (recorder);
    layers.setNameClickHandler ([this] (int layer) { openLayerNameEntry (layer); });

    addButton ("CLOSE", CLOSE_ID, { 917, 636, 60, 36 });
    const std::pair<const char*, int> top[] = { { "INFO", INFO_ID }, { "ARP", ARP_ID }, { "WRITE", WRITE_ID }, { "IMPORT LAYER", IMPORT_LAYER_ID } };
    // For i = 1 to 4 the buttons start at x = 375, 490, 605 and 720, each 100 wide; COMPARE sits
    // left of them at 264.
    for (int i = 1; i <= 4; ++i)
        addButton (top[i - 1].first, top[i - 1].second, { 260 + 115 * i, 6, 100, 36 });
    addButton ("COMPARE", COMPARE_ID, { 264, 6, 96, 36 });
    addUndoButtons ({ 835, 6, 70, 36 }, { 910, 6, 70, 36 });

    nameDisplay.setBounds (40, 4, 212, 103);
    addAndMakeVisible (nameDisplay);   // last: it lies over the common panel's empty left part
    undo.updateButtons();
}

// The buffer argument is not used: both panels read the channel's program by channel number.
void ProgramEditor::showPanels (const ProgramEditBuffer&)
{
    layers.loadFromProgram (channel);
    common.loadFromProgram (channel);
    undo.updateButtons();
}

void ProgramEditor::programChanged (const ProgramEditBuffer& program, int status)
{
    // A replaced layer or the common part from the instrument: show what it says now.
    if ((status >= 0 && status < program::MAX_LAYERS) || status == ProgramEditBuffer::COMMON_RECEIVED || status == ProgramEditBuffer::BLOCK4_RECEIVED)
        showPanels (program);
}

// True tells the base the broadcast was handled; false lets it go on to treat the source as a
// program object.
bool ProgramEditor::panelChanged (juce::ChangeBroadcaster* source)
{
    for (EditPanel* panel : { (EditPanel*) &common, (EditPanel*) &layers })
        if (source == panel)
        {
            forward (*panel);
            return true;
        }
    return false;
}

//==============================================================================
juce::PopupMenu ProgramEditor::importLayerMenu() const
{
    juce::PopupMenu menu;
    // Item ids start at 1 because a dismissed JUCE popup reports 0.
    for (int k = 1; k <= layers.getLayerCount(); ++k)
        menu.addItem (k, "Copy to Layer " + juce::String (k));
    return menu;
}

void ProgramEditor::importLayerChosen (int item)
{
    // Item 3 posts IMPORT_LAYER with 2; a dismissed menu (0) or an id past the layer count posts
    // nothing.
    if (item >= 1 && item <= layers.getLayerCount())
        postCommand (command::IMPORT_LAYER, item - 1);
}

void ProgramEditor::buttonClicked (KitButton* button, int id)
{
    switch (id)
    {
        case IMPORT_LAYER_ID:
        {
            // The menu answers asynchronously, so the page may already be deleted when the
            // callback runs.
            juce::Component::SafePointer<ProgramEditor> self (this);
            importLayerMenu().showMenuAsync (juce::PopupMenu::Options(),
                                             [self] (int item)
                                             {
                                                 if (self != nullptr)
                                                     self->importLayerChosen (item);
                                             });
            break;
        }
        default: ProgramEditorBase::buttonClicked (button, id); break;
    }
}

//==============================================================================
void ProgramEditor::openLayerNameEntry (int layer)
{
    auto* edit = programEditOf (midi, channel);
    // No entry while comparing (the stored program is shown), without an edit buffer, or for a
    // layer index out of range.
    if (edit == nullptr || isComparing() || ! juce::isPositiveAndBelow (layer, edit->getLayerCount()))
        return;
    // The stored name is padded with spaces, so trailing ones are trimmed before it is offered for
    // editing.
    const juce::String name (program::layer::ownName (edit->getLayer (layer).getBlock()));
    // The layer index is the dialog's purpose and comes back in textMessageAnswered; assigning
    // replaces and deletes any dialog already open.
    layerNameEntry = std::make_unique<TextDialog> (layer, "Name of layer " + juce::String (layer + 1) + ":", true, name.trimEnd(), TextDialog::OK_CANCEL,
                                                   static_cast<TextDialogListener&> (*this));
    layerNameEntry->getField().setInputRestrictions (program::NAME_SIZE);
    layerNameEntry->setCentrePosition (getLocalBounds().getCentre());
    addAndMakeVisible (*layerNameEntry);
    if (isShowing())
        layerNameEntry->getField().grabKeyboardFocus();
}

void ProgramEditor::textMessageAnswered (int buttonId, int layer)
{
    // The text is read first, because the dialog is handed to deferred deletion on the next line.
    const auto name = layerNameEntry->getText();
    deleteAfterThisEvent (layerNameEntry);   // its own button is being clicked
    if (buttonId == TextDialog::OK)
        renameLayer (layer, name);
}

void ProgramEditor::renameLayer (int layer, const juce::String& name)
{
    const auto* edit = programEditOf (midi, channel);
    if (edit == nullptr || ! juce::isPositiveAndBelow (layer, edit->getLayerCount()))
        return;
    // A copy of the whole record is edited and sent back, so every other byte stays as the
    // instrument has it.
    auto record = edit->getRecord();
    // Twenty characters the instrument can hold, padded with spaces: all spaces mean "no name".
    const auto text = protocol::instrumentText (name.toStdString()).substr (0, program::NAME_SIZE);
    // Name bytes start at the layer's block offset plus the name field's offset within a layer.
    const long start = program::layerOffset (layer) + program::layer::NAME;
    for (int i = 0; i < program::NAME_SIZE; ++i)
        bytes::put8 (record, start + i, i < (int) text.size() ? (uint8_t) text[(size_t) i] : ' ');
    // This also redraws the header and panels from the updated buffer.
    putIntoEditBuffer (record);
    // Marks the channel as edited for the name display's unsaved mark.
    midi.markEdited (channel);
}

void ProgramEditor::resized()
{
    if (auto* close = getButton (CLOSE_ID))
        close->setBounds (getWidth() - 67, getHeight() - 46, 60, 36);
    if (arpeggiator != nullptr)
        arpeggiator->fitToOwner (getWidth(), getHeight());
}
