/*
 * Edits a non-organ program on one MIDI channel through three panels (common, FX and layers)
 * stacked under a name display. ProgramEdit does not act on most requests itself. Button clicks
 * and the commands queued by the panels are posted to its own pending queue, and a change message
 * tells its listeners to collect them. It also listens to each channel's program edit object in
 * the object store and shows the channel again when a layer, the common part or the FX part
 * arrives from the instrument. Undo history is kept per channel and program. FxEditClass is a
 * smaller page that names an FX chain and posts a close command when its button is clicked.
 */
#include "editors/ProgramEdit.h"
#include "app/PageCodes.h"
#include "comms/ZK5Class.h"
#include "model/ObjectType.h"
#include "widgets/FeelAndLook.h"

namespace
{
const juce::Colour pageColour (0xFF191919);
}

ProgramEdit::ProgramEdit (DaduRAAudioProcessor* p)
    : processor (*p), midi (p->getMidi()), layers (midi), fx (midi), common (midi)
{
    common.setTopLeftPosition (10, 58);
    fx.setTopLeftPosition (10, 174);
    layers.setTopLeftPosition (10, 290);
    // The casts give the initializer list a single element type. Listening to each panel is what
    // lets changeListenerCallback forward that panel's queued commands.
    for (EditPanel* panel : { (EditPanel*) &common, (EditPanel*) &fx, (EditPanel*) &layers })
    {
        panel->addChangeListener (this);
        addAndMakeVisible (panel);
    }
    // All three panels report their edits through this one recorder, so they share a single
    // history.
    const auto recorder = [this] (VlmCont& c, int oldValue, int newValue, int gesture) { recordEdit (c, oldValue, newValue, gesture); };
    common.setEditRecorder (recorder);
    fx.setEditRecorder (recorder);
    layers.setLayerEditRecorder (recorder);

    auto addButton = [this] (const juce::String& text, int id, juce::Rectangle<int> bounds)
    {
        auto* b = buttons.add (new StsBut (text, id, false, 12.0f, bounds.getHeight() - 4));
        b->setBounds (bounds);
        b->addListener (this);
        addAndMakeVisible (b);
        return b;
    };
    addButton ("CLOSE", CLOSE_ID, { 917, 636, 60, 36 });
    const std::pair<const char*, int> top[] = { { "INFO", INFO_ID }, { "ARP", ARP_ID }, { "WRITE", WRITE_ID }, { "IMPORT LAYER", IMPORT_LAYER_ID } };
    for (int i = 1; i <= 4; ++i)
    {
        // For i from 1 to 4 the buttons are placed at x 375, 490, 605 and 720.
        auto* b = addButton (top[i - 1].first, top[i - 1].second, { 260 + 115 * i, 6, 100, 36 });
        // The info page, the arpeggiator and the layer copy open on pages of their own, not here yet.
        if (top[i - 1].second != WRITE_ID)
        {
            // Disabled buttons are dimmed to the same alpha that updateUndoButtons uses for an
            // unavailable undo or redo.
            b->setEnabled (false);
            b->setAlpha (0.35f);
        }
    }
    addButton ("UNDO", UNDO_ID, { 835, 6, 70, 36 });
    addButton ("REDO", REDO_ID, { 910, 6, 70, 36 });

    nameDisplay.setBounds (40, 4, 212, 103);
    // The display's starting texts, shown until showChannel loads a channel.
    nameDisplay.setTexts (0, 0, 0, "Nam", {}, {}, {});
    addAndMakeVisible (nameDisplay);   // last: it lies over the common panel's empty left part

    // When there is no object store, no channel is listened to. The destructor walks the same 16
    // channels to remove these listeners again.
    if (auto* store = midi.getObjectStore())
        for (int ch = 0; ch < 16; ++ch)
            if (auto* edit = store->programEdit (ch))
                edit->addChangeListener (this);
    updateUndoButtons();
}

ProgramEdit::~ProgramEdit()
{
    if (auto* store = midi.getObjectStore())
        for (int ch = 0; ch < 16; ++ch)
            if (auto* edit = store->programEdit (ch))
                edit->removeChangeListener (this);
}

StsBut* ProgramEdit::getButton (int id) const
{
    // Linear search that returns the first button with the id, or nullptr when there is none.
    for (auto* b : buttons)
        if (b->getId() == id)
            return b;
    return nullptr;
}

int ProgramEdit::currentProgram() const
{
    return midi.getChannelProgram (channel);
}

//==============================================================================
bool ProgramEdit::openForChannel (int newChannel, juce::Rectangle<int> bounds)
{
    const auto* edit = programEditOf (midi, newChannel);
    // Refuses the channel and leaves every field unchanged when it has no program edit or holds an
    // organ program; OrganEditor accepts only organ programs.
    if (edit == nullptr || edit->isOrganProgram())
        return false;
    // channel must be set before loadChannel, which ignores any channel other than the current
    // one.
    channel = newChannel;
    open = true;
    midi.recordPage (page::PROGRAM_EDITOR);
    setVisible (true);
    loadChannel (channel);
    setBounds (bounds);
    repaint();
    return true;
}

void ProgramEdit::closeEditor()
{
    // Bounds are saved only while the page is open, so a second close cannot overwrite them with
    // the off-screen rectangle set below.
    if (open)
        savedBounds = getBounds();
    open = false;
    setVisible (false);
    setBounds (-4000, -3000, 50, 50);
}

void ProgramEdit::loadChannel (int ch)
{
    // Reloads meant for other channels are ignored.
    if (ch != channel)
        return;
    showChannel();
    // Only a ZK5Class store is asked for block 0 of the channel; with any other store, only the
    // values already held are shown.
    if (auto* store = dynamic_cast<ZK5Class*> (midi.getObjectStore()))
        store->requestProgramBlock (channel, 0);   // the reply brings the instrument's own values
}

void ProgramEdit::showChannel()
{
    const auto* edit = programEditOf (midi, channel);
    // With no program edit for the channel, the page keeps what it showed before.
    if (edit == nullptr)
        return;
    const int category = edit->getCategory(), sub = edit->getSubCategory();
    nameDisplay.setTexts (currentProgram(), category, sub, edit->getName(), "Ch. " + juce::String (channel + 1),
                          LCD_Comp::categoryLine (category, sub), edit->isOrganProgram() ? "TW3" : "ZEPH");
    layers.loadFromProgram (channel);
    fx.loadFromProgram (channel);
    common.loadFromProgram (channel);
    updateUndoButtons();
}

//==============================================================================
void ProgramEdit::postCommand (int code, int arg)
{
    // The third part is the MIDI control change status byte of the channel, so channel index 2
    // gives 0xB2. The change message tells listeners to collect the posted word.
    pending.post (command::make (code, arg, 0xB0 + channel, currentProgram()));
    sendChangeMessage();
}

juce::PopupMenu ProgramEdit::importLayerMenu() const
{
    juce::PopupMenu menu;
    // Item ids start at 1 because a JUCE popup menu reports 0 when it is dismissed.
    for (int k = 1; k <= layers.getLayerCount(); ++k)
        menu.addItem (k, "Copy to Layer " + juce::String (k));
    return menu;
}

void ProgramEdit::importLayerChosen (int item)
{
    // The range check drops the 0 of a dismissed menu; the command carries the zero-based layer,
    // so item 3 posts 2.
    if (item >= 1 && item <= layers.getLayerCount())
        postCommand (command::IMPORT_LAYER, item - 1);
}

void ProgramEdit::buttonClicked (StsBut*, int id)
{
    switch (id)
    {
        case CLOSE_ID: postCommand (command::CLOSE, 0); break;
        case INFO_ID: postCommand (command::INFO_PAGE, 0); break;
        case WRITE_ID: postCommand (command::WRITE, 0); break;
        case SECOND_COPY_ID: postCommand (command::COPY_SECOND_MODE, 0); break;
        case IMPORT_LAYER_ID:
        {
            // The menu answers asynchronously, so the callback checks that the editor still exists
            // before using it.
            juce::Component::SafePointer<ProgramEdit> self (this);
            importLayerMenu().showMenuAsync (juce::PopupMenu::Options(), [self] (int item)
            {
                if (self != nullptr)
                    self->importLayerChosen (item);
            });
            break;
        }
        case UNDO_ID: undo(); break;
        case REDO_ID: redo(); break;
        default: break;
    }
}

void ProgramEdit::forward (EditPanel& panel)
{
    bool copied = false;
    // takeAll empties the panel's queue, so no word is forwarded twice.
    for (const auto word : panel.pending.takeAll())
    {
        if (command::code (word) == command::OPEN_SELECTOR)
            currentControl = panel.getCurrentControl();
        pending.post (word);
        copied = true;
    }
    // The change message goes out only when at least one word was copied.
    if (copied)
        sendChangeMessage();
}

void ProgramEdit::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (EditPanel* panel : { (EditPanel*) &common, (EditPanel*) &fx, (EditPanel*) &layers })
        if (source == panel)
        {
            forward (*panel);
            return;
        }

    auto* edit = programEditOf (midi, channel);
    // Changes are ignored while the editor is closed or when they come from another channel's
    // program edit.
    if (! open || source != edit)
        return;
    // A replaced layer, the common part or the FX part from the instrument: show what it says now.
    const int status = edit->changeStatus;
    // Statuses from 0 to MAX_LAYERS - 1 name a layer. Any status other than those and the two
    // received markers leaves the page unchanged.
    if ((status >= 0 && status < program::MAX_LAYERS) || status == ObjProgramEditClass::COMMON_RECEIVED
        || status == ObjProgramEditClass::BLOCK4_RECEIVED)
        showChannel();
}

//==============================================================================
void ProgramEdit::recordEdit (VlmCont& control, int oldValue, int newValue, int gesture)
{
    // If an undo or redo that sets a control comes back through the recorder, this keeps it from
    // being recorded as a new edit.
    if (replaying)
        return;
    history.record (channel, currentProgram(), control, oldValue, newValue, gesture);
    updateUndoButtons();
}

void ProgramEdit::replay (const std::optional<EditHistory::Step>& step, bool back)
{
    if (! step)
        return;
    // The guard puts replaying back to false when replay returns.
    const juce::ScopedValueSetter<bool> guard (replaying, true);
    step->control->setValue (back ? step->oldValue : step->newValue, true, true);
    updateUndoButtons();
}

// History is looked up by channel and current program, so a step recorded on one program cannot be
// replayed on another.
void ProgramEdit::undo() { replay (history.undo (channel, currentProgram()), true); }
void ProgramEdit::redo() { replay (history.redo (channel, currentProgram()), false); }
bool ProgramEdit::canUndo() { return history.canUndo (channel, currentProgram()); }
bool ProgramEdit::canRedo() { return history.canRedo (channel, currentProgram()); }

bool ProgramEdit::handleUndoKey (const juce::KeyPress& key)
{
    // commandModifier is Cmd on macOS and Ctrl elsewhere. Z undoes, and Shift+Z or Y redoes.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    if (key == juce::KeyPress ('z', ctrl, 0))
        undo();
    else if (key == juce::KeyPress ('z', ctrl | juce::ModifierKeys::shiftModifier, 0) || key == juce::KeyPress ('y', ctrl, 0))
        redo();
    else
        return false;
    return true;
}

void ProgramEdit::updateUndoButtons()
{
    const bool undoable = canUndo(), redoable = canRedo();
    for (const auto& [id, available] : { std::pair { (int) UNDO_ID, undoable }, std::pair { (int) REDO_ID, redoable } })
        if (auto* b = getButton (id))
        {
            b->setEnabled (available);
            b->setAlpha (available ? 1.0f : 0.35f);
        }
}

//==============================================================================
void ProgramEdit::paint (juce::Graphics& g)
{
    // A closed editor paints nothing.
    if (! open)
        return;
    g.fillAll (pageColour);
    FeelAndLook look;
    for (auto* b : buttons)
        look.paintFrame (g, b->getX() - 4, b->getY() - 4, b->getWidth() + 8, b->getHeight() + 8);
}

void ProgramEdit::resized()
{
    if (auto* close = getButton (CLOSE_ID))
        close->setBounds (getWidth() - 67, getHeight() - 46, 60, 36);
}

//==============================================================================
FxEditClass::FxEditClass (MidiCntrState& state) : midi (state)
{
    nameDisplay.setBounds (0, 0, 212, 103);
    nameDisplay.setTexts (0, 0, 0, "None", "None", "None", "None");
    addAndMakeVisible (nameDisplay);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);
}

void FxEditClass::openFor (int newSlot, int newChannel, int newChain, juce::Rectangle<int> bounds)
{
    slot = newSlot;
    channel = newChannel;
    chain = newChain;
    open = true;
    midi.recordPage (page::FX_CHAIN_EDIT);
    // An empty formatted name is shown as "None".
    const juce::String name (midi.formatValue (chain, 2200));
    nameDisplay.setTexts (chain, 0, 0, name.isNotEmpty() ? name : juce::String ("None"), "Ch. " + juce::String (channel + 1),
                          slot == 0 ? "Insert" : slot == 3 ? "AUX 1" : "AUX 2", "FX Chain");
    setVisible (true);
    setBounds (bounds);
}

void FxEditClass::closePage()
{
    open = false;
    setVisible (false);
    setBounds (-3200, -3000, 50, 50);
}

void FxEditClass::buttonClicked (StsBut*, int)
{
    // The only button is CLOSE, so any click posts a close command with all other parts zero.
    pending.post (command::make (command::CLOSE, 0, 0, 0));
    sendChangeMessage();
}

void FxEditClass::paint (juce::Graphics& g)
{
    g.fillAll (pageColour);
}

void FxEditClass::resized()
{
    closeButton.setBounds (getWidth() - 70, getHeight() - 50, 60, 36);
}
