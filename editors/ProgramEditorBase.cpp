/*
 * Holds the machinery shared by the program pages. The constructor subscribes to every channel's
 * program edit buffer in the store, and changeListenerCallback keeps only the broadcasts from the
 * open channel's buffer. Buttons and panels never address the instrument directly: they push
 * command words onto pending and send a change message for a listener to drain. COMPARE swaps the
 * edit buffer's record with the bank's stored one and keeps the edited bytes in comparedEdits,
 * whose non-emptiness is the comparing state. The arpeggiator popup is created on first use and
 * deleted after the event that closes it. Subclasses supply accepts, showPanels, programChanged
 * and panelChanged.
 */
#include "editors/ProgramEditorBase.h"
#include "widgets/PageCodes.h"
#include "comms/ObjectStore.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

ProgramEditorBase::ProgramEditorBase (ArrangementProcessor* p, int code)
    : midi (p->getMidi()),
      pageCode (code),
      fx (midi),
      undo (midi, { [this] {
                       return std::pair { channel, currentProgram() };
                   },
                    [this] { showUndoneChange(); }, [this] { return isComparing(); } })
{
    fx.addChangeListener (this);
    addAndMakeVisible (fx);
    // Placeholder texts until showHeader fills the display for a loaded channel.
    nameDisplay.setTexts (0, 0, 0, "Nam", {}, {}, {});
    // Every channel's buffer is listened to; changeListenerCallback drops all but the open
    // channel's.
    for (auto& edit : midi.getStore().programEdits)
        edit->addChangeListener (this);
}

ProgramEditorBase::~ProgramEditorBase()
{
    // Mirrors the constructor, so no buffer keeps calling a deleted page.
    for (auto& edit : midi.getStore().programEdits)
        edit->removeChangeListener (this);
}

KitButton* ProgramEditorBase::addButton (const juce::String& text, int id, juce::Rectangle<int> bounds)
{
    // The buttons are owned by the buttons array and are deleted with the page.
    auto* b = buttons.add (new KitButton (text, id, false, 12.0f, bounds.getHeight() - 4));
    b->setBounds (bounds);
    b->addListener (this);
    addAndMakeVisible (b);
    return b;
}

KitButton* ProgramEditorBase::getButton (int id) const
{
    // Callers check the result for null before using it.
    return buttonWithId (buttons, id);
}

int ProgramEditorBase::currentProgram() const
{
    return midi.getChannelProgram (channel);
}

//==============================================================================
bool ProgramEditorBase::openForChannel (int newChannel, juce::Rectangle<int> bounds)
{
    const auto* edit = programEditOf (midi, newChannel);
    // On refusal the channel, visibility and bounds stay as they were.
    if (edit == nullptr || ! accepts (*edit))
        return false;
    // The channel is set before loadChannel, because loadChannel ignores any channel other than
    // the current one.
    channel = newChannel;
    open = true;
    midi.recordPage (pageCode);
    setVisible (true);
    loadChannel (channel);
    setBounds (bounds);
    repaint();
    return true;
}

void ProgramEditorBase::closeEditor()
{
    if (isComparing())
        toggleCompare();   // the edits come back before the page goes
    closeArpeggiator();
    // Bounds are saved only when the page was open, so a second close does not overwrite them with
    // the off-screen rectangle.
    if (open)
        savedBounds = getBounds();
    open = false;
    setVisible (false);
    setBounds (-4000, -3000, 50, 50);
}

void ProgramEditorBase::loadChannel (int ch)
{
    // Called for any channel; only the edited one is shown.
    if (ch != channel)
        return;
    // Clearing comparedEdits ends comparing, so showComparing unmutes the page.
    if (isComparing() && comparedProgram != currentProgram())
    {
        comparedEdits.clear();   // another program came: the edits of the one compared went with it
        showComparing();
        showPanels (*programEditOf (midi, channel));
    }
    if (const auto* edit = programEditOf (midi, channel))
    {
        showHeader (*edit);
        showPanels (*edit);
    }
    midi.getStore().requestProgramBlock (channel, 0);   // the reply brings the instrument's own values
}

void ProgramEditorBase::showHeader (const ProgramEditBuffer& edit)
{
    const int category = edit.getCategory(), sub = edit.getSubCategory();
    nameDisplay.setTexts (currentProgram(), category, sub, edit.getName(), "Ch. " + juce::String (channel + 1), NameDisplay::categoryLine (category, sub),
                          edit.isOrganProgram() ? "TW3" : "ZEPH");
    fx.loadFromProgram (channel);
}

//==============================================================================
void ProgramEditorBase::postCommand (int code, int arg)
{
    // Each command carries the channel as its target and the program number the channel plays.
    pending.push (command::make (code, arg, command::channelTarget (page::KIND_PROGRAM, channel), currentProgram()));
    sendChangeMessage();
}

void ProgramEditorBase::buttonClicked (KitButton*, int id)
{
    switch (id)
    {
        case CLOSE_ID: postCommand (command::CLOSE, 0); break;
        case INFO_ID: postCommand (command::INFO_PAGE, 0); break;
        case WRITE_ID: postCommand (command::WRITE, 0); break;
        case SECOND_COPY_ID: postCommand (command::COPY_SECOND_MODE, 0); break;
        case ARP_ID: openArpeggiator(); break;
        case COMPARE_ID: toggleCompare(); break;
        case UNDO_ID: undo.undo(); break;
        case REDO_ID: undo.redo(); break;
        default: break;
    }
}

//==============================================================================
void ProgramEditorBase::addUndoButtons (juce::Rectangle<int> undoBounds, juce::Rectangle<int> redoBounds)
{
    // The undo object keeps both buttons so that it can enable or disable them.
    undo.setButtons (addButton ("UNDO", UNDO_ID, undoBounds), addButton ("REDO", REDO_ID, redoBounds));
}

void ProgramEditorBase::showUndoneChange()
{
    // The page shows what the channel's program now holds; an open arpeggiator asks the instrument.
    if (auto* edit = programEditOf (midi, channel))
    {
        showHeader (*edit);
        showPanels (*edit);
    }
    if (arpeggiator != nullptr && arpeggiator->isVisible())
        arpeggiator->getPanel().askForData();
}

void ProgramEditorBase::toggleCompare()
{
    auto* edit = programEditOf (midi, channel);
    if (edit == nullptr)
        return;
    if (isComparing())
    {
        // exchange empties comparedEdits before the put, so the showComparing call inside it
        // already sees comparing as ended.
        putIntoEditBuffer (std::exchange (comparedEdits, {}));
        return;
    }
    // The stored record under the program number the channel plays.
    const auto stored = midi.getStore().programs.bank.getRecord (currentProgram());
    if (stored.empty())
        return;                     // nothing stored under the ID to compare with
    midi.carryDrawbars (channel);   // the edited side keeps the registration the player hears
    // Saved before the put, so showComparing sees comparing as started and mutes the page.
    comparedEdits = edit->getRecord();
    comparedProgram = currentProgram();
    putIntoEditBuffer (stored);
}

void ProgramEditorBase::putIntoEditBuffer (const Bytes& record)
{
    midi.putIntoEditBuffer (channel, record);
    // The buffer is looked up again after the put and then shown.
    auto* edit = programEditOf (midi, channel);
    showComparing();
    showHeader (*edit);
    showPanels (*edit);
}

void ProgramEditorBase::showComparing()
{
    const bool comparing = isComparing();
    // Every child but the name display, COMPARE and CLOSE is muted while comparing.
    muteWhileComparing (*this, comparing,
                        [this] (juce::Component& child)
                        {
                            const auto* button = dynamic_cast<KitButton*> (&child);
                            return &child == &nameDisplay || (button != nullptr && (button->getId() == COMPARE_ID || button->getId() == CLOSE_ID));
                        });
    if (auto* compare = getButton (COMPARE_ID))
        compare->setLit (comparing);
    undo.updateButtons();
}

void ProgramEditorBase::openArpeggiator()
{
    // The context is set before the popup loads, so its data refers to this channel's program.
    midi.setArpContext ({ InstrumentState::ARP_PROGRAM, channel });
    if (arpeggiator == nullptr)
    {
        arpeggiator = std::make_unique<ArpEditor> (midi);
        arpeggiator->addChangeListener (this);
        // Arpeggiator edits join the page's undo history.
        arpeggiator->getPanel().setEditRecorder (undo.recorder());
        addChildComponent (*arpeggiator);
    }
    // Refit on each open, since the page may have been resized meanwhile.
    arpeggiator->fitToOwner (getWidth(), getHeight());
    arpeggiator->setVisible (true);
    arpeggiator->toFront (false);
    if (auto* close = getButton (CLOSE_ID))
        close->setVisible (false);   // the popup's own CLOSE takes its place
}

void ProgramEditorBase::closeArpeggiator()
{
    if (arpeggiator == nullptr)
        return;
    // Listening stops before the deferred delete, so a popup that is being removed sends nothing
    // more to the page.
    arpeggiator->removeChangeListener (this);
    // Closing can start in the popup's own broadcast, so it is not deleted while that event is
    // still running.
    deleteAfterThisEvent (arpeggiator);
    if (auto* close = getButton (CLOSE_ID))
        close->setVisible (true);
}

bool ProgramEditorBase::closeTopPopup()
{
    if (arpeggiator == nullptr)
        return false;
    // A preset list that was open is closed first; only when none was open does the popup itself
    // go.
    if (! arpeggiator->closePresetChooser())
        closeArpeggiator();
    return true;
}

void ProgramEditorBase::forward (EditPanel& panel)
{
    // A change message is sent only when words were actually queued.
    if (forwardWords (panel, pending, currentControl))
        sendChangeMessage();
}

void ProgramEditorBase::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Order of tests: the FX panel, then the arpeggiator, then the subclass panels, and last the
    // program object.
    if (source == &fx)
        return forward (fx);
    if (arpeggiator != nullptr && source == arpeggiator.get())
        return arpeggiator->isClosing() ? closeArpeggiator() : forward (*arpeggiator);
    if (panelChanged (source))
        return;

    auto* edit = programEditOf (midi, channel);
    // Broadcasts from other channels' buffers, or any that arrive while the page is closed, are
    // ignored.
    if (! open || source != edit)
        return;
    const int status = edit->changeStatus;
    if (status == ProgramEditBuffer::EXTRA_BLOCK_RECEIVED)
    {
        if (arpeggiator != nullptr)
            arpeggiator->refresh();   // the instrument's arpeggiator data for this channel
    }
    else if (status == ProgramEditBuffer::COMMON_RECEIVED || status == ProgramEditBuffer::BLOCK4_RECEIVED)
        showHeader (*edit);   // the instrument's own name and FX routing
    // The subclass sees every status after the header has been handled.
    programChanged (*edit, status);
}

//==============================================================================
void ProgramEditorBase::paint (juce::Graphics& g)
{
    if (! open)
        return;
    g.fillAll (juce::Colour (palette::page));
    for (auto* b : buttons)
        if (b->isVisible())
            panelframes::paintFrame (g, b->getX() - 4, b->getY() - 4, b->getWidth() + 8, b->getHeight() + 8);
}
