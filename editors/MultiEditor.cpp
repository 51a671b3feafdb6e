/*
 * Runs the multi edit page: a name display, zone tabs, page buttons that choose a MultiPage or the
 * arpeggiator, and buttons for write, import, duplicate, delete, undo, redo, compare and close.
 * Presses become commands pushed on pending with a change message, or block requests to the store.
 * The store's multi edit buffer reports back through changeListenerCallback, and multiChanged and
 * zoneArrived then reload the page, the tabs and the name. Duplicating or deleting a zone goes
 * through a message box: confirming sends the zone command, and a timer then updates the local
 * copy. After a delete, the moved zones are asked for again one by one behind a progress bar.
 * Compare loads the stored multi and keeps the edits so they can be put back.
 */
#include "editors/MultiEditor.h"
#include "comms/ValueSlots.h"
#include "comms/ObjectStore.h"
#include "widgets/DeleteSoon.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
struct PageButton
{
    const char* text;
    int id;
};
// Top to bottom.
// clang-format off
const PageButton pageOrder[] = {
    { "ZONE", MultiPage::ZONE }, { "MIX", MultiPage::MIX }, { "COMMON", MultiPage::COMMON }, { "MULTI FX", MultiPage::MULTI_FX },
    { "WHEEL", MultiPage::WHEEL }, { "PEDAL SW", MultiPage::PEDAL_SW }, { "CC PEDAL", MultiPage::CC_PEDAL },
    { "PRESSURE", MultiPage::PRESSURE }, { "SWITCH", MultiPage::SWITCH }, { "SLIDER", MultiPage::SLIDER },
    { "KNOB", MultiPage::KNOB }, { "KEYS", MultiPage::KEYS }, { "ARP", MultiPage::ARP },
};
// clang-format on
constexpr int TAB_X = 114, TAB_PITCH = 52, TAB_Y = 130, TAB_HEIGHT = 30;
}

MultiEditor::MultiEditor (InstrumentState& state)
    : midi (state),
      store (state.getStore()),
      undo (midi, { [this] {
                       // Undo history is kept per multi, keyed by the multi kind and the multi
                       // number.
                       return std::pair { (int) EditHistory::MULTI, multiNumber() };
                   },
                    [this]
                    {
                        // The page shows what the multi now holds, then what the instrument says it holds
                        // (a controller switched on or off changes the zone's shape); an open arpeggiator asks too.
                        if (page != nullptr)
                            page->reload();
                        // The page is reloaded first, and then the instrument is asked for the
                        // blocks this page shows.
                        requestPageData();
                        if (arpeggiator != nullptr)
                            arpeggiator->getPanel().askForData();
                    },
                    [this] { return isComparing(); } })
{
    setOpaque (true);
    addAndMakeVisible (nameDisplay);
    nameDisplay.setPositionAndScale (14, 14, 1.0f);
    // Placeholder text until open calls showName.
    nameDisplay.setTexts (0, 0, 0, "Nam", {}, {}, {});

    auto add = [this] (juce::OwnedArray<KitButton>& group, const juce::String& text, int id, juce::Rectangle<int> bounds, juce::Colour colour)
    {
        auto* b = group.add (new KitButton (text, id, false, 12.0f, bounds.getHeight() - 4));
        b->setBounds (bounds);
        b->textColour = colour;
        b->addListener (this);
        addAndMakeVisible (b);
        return b;
    };
    add (buttons, "CLOSE", CLOSE_ID, { 906, 643, 60, 38 }, juce::Colours::white);
    // WRITE stands right of the name display, not over it.
    add (buttons, "WRITE", WRITE_ID, { 470, 14, 100, 38 }, juce::Colours::white);
    add (buttons, "IMPORT ZONE", IMPORT_ZONE_ID, { 580, 14, 100, 38 }, juce::Colours::white);
    add (buttons, "DUPLICATE", DUPLICATE_ID, { 690, 14, 100, 38 }, juce::Colours::white);
    add (buttons, "DELETE ZONE", DELETE_ZONE_ID, { 800, 14, 100, 38 }, juce::Colours::white);
    undo.setButtons (add (buttons, "UNDO", UNDO_ID, { 250, 14, 90, 38 }, juce::Colours::white),
                     add (buttons, "REDO", REDO_ID, { 350, 14, 90, 38 }, juce::Colours::white));
    add (buttons, "COMPARE", COMPARE_ID, { 0, 0, 84, 38 }, juce::Colours::white);   // beside CLOSE: see resized()
    // Tabs beyond MIN_ZONES start hidden; updateTabs shows as many as the multi has.
    for (int zone = 0; zone < MAX_ZONES; ++zone)
        add (zoneTabs, juce::String (zone + 1), zone, { TAB_X + TAB_PITCH * zone, TAB_Y, 48, TAB_HEIGHT }, juce::Colour (palette::softWhite))
            ->setVisible (zone < MIN_ZONES);
    // The page buttons stack in pageOrder, 39 pixels apart from y 160.
    for (int k = 0; k < (int) std::size (pageOrder); ++k)
        add (pageButtons, pageOrder[k].text, pageOrder[k].id, { 10, 160 + 39 * k, 87, 38 }, juce::Colour (0xFFF0F0F0));

    // Removed again in the destructor; multiChanged ignores the messages while the page is closed.
    store.multiEdit.addChangeListener (this);
    showEditorPage (0, MultiPage::ZONE);
}

MultiEditor::~MultiEditor()
{
    store.multiEdit.removeChangeListener (this);
}

int MultiEditor::zoneCount() const
{
    // The store's zone count is clamped to 0..MAX_ZONES.
    return juce::jlimit (0, MAX_ZONES, store.multiEdit.getEditedZoneCount());
}

int MultiEditor::multiNumber() const
{
    const int number = midi.getValue (slots::MULTI);
    // A slot value of 0 or below is treated as multi 1.
    return number > 0 ? number : 1;
}

KitButton* MultiEditor::getButton (int id) const
{
    return buttonWithId (buttons, id);
}

KitButton* MultiEditor::getPageButton (int id) const
{
    return buttonWithId (pageButtons, id);
}

//==============================================================================
void MultiEditor::open (juce::Rectangle<int> bounds)
{
    midi.recordPage (KIND_MULTI);
    openFlag = true;
    setVisible (true);
    setBounds (bounds);
    // Each opening starts at zone 0, and selectZone also asks for the current page's data.
    selectZone (0);
    showName();
    repaint();
}

void MultiEditor::close()
{
    // Compare is undone first so the edits are back in the buffer before anything else closes.
    if (isComparing())
        toggleCompare();   // the edits come back before the page goes
    closeArpeggiator();
    // The instrument is already duplicating or deleting: the copy follows it now instead of staying behind.
    if (pendingZoneCommand != 0)
        finishZoneCommand (pendingZoneCommand);
    if (receiving)
    {
        // Nobody watches the progress once the page is closed: the zones that moved are asked for at once.
        for (int zone = currentZone + 1; zone < zoneCount(); ++zone)
            store.requestMultiBlock (2, zone);
        receiving = false;
        progressBar->removeChangeListener (this);
        progressBar.reset();
    }
    closeMessageBox();
    openFlag = false;
    setVisible (false);
    // Besides being hidden, the page is moved far off-screen.
    setBounds (-4150, -3000, 50, 50);
}

void MultiEditor::showName()
{
    const int count = zoneCount();
    // The zone count text is empty when the store holds no zones.
    nameDisplay.setTexts (multiNumber(), bytes::u8 (store.multiEdit.getCommon().block, 26), 0, store.multiEdit.getName(), "Multi",
                          count > 0 ? juce::String (count) + " zones" : juce::String(), "");
}

//==============================================================================
void MultiEditor::updateTabs (int count, int selected)
{
    for (int zone = 0; zone < MAX_ZONES; ++zone)
    {
        // A tab shows for each zone the multi has, and only the selected one is lit.
        zoneTabs[zone]->setVisible (zone < count);
        zoneTabs[zone]->setLit (zone == selected);
    }
    // Greyed, not hidden, when the multi cannot lose or gain a zone: the player sees why nothing
    // happens (a press asks nothing then). Disabling them instead kept the buttons beside from clicks.
    for (const auto& [id, possible] : { std::pair { DELETE_ZONE_ID, count > MIN_ZONES }, std::pair { DUPLICATE_ID, count < MAX_ZONES } })
        getButton (id)->setAlpha (possible ? 1.0f : GREYED_ALPHA);
    // The frames paint draws around the zone tabs depend on which tabs are visible.
    repaint();   // the frames around the zone buttons
}

void MultiEditor::selectZone (int zone)
{
    // For example, with 3 zones a request for zone 5 selects zone 2; with no zones it selects 0.
    currentZone = juce::jlimit (0, juce::jmax (0, zoneCount() - 1), zone);
    updateTabs (zoneCount(), currentZone);
    // An open arpeggiator is rebuilt for the new zone in place of the page.
    if (arpeggiator != nullptr)
        openArpeggiator (currentZone);   // the arpeggiator of the zone now current
    else if (page != nullptr)
        page->showZone (currentZone);
    requestPageData();
}

void MultiEditor::requestPageData()
{
    // COMMON asks for multi block 0 and global block 0, MULTI_FX for multi block 1, MIX for block
    // 2 of every zone, and every other page for block 2 of the current zone.
    if (pageId == MultiPage::COMMON)
    {
        store.requestMultiBlock (0, 0);
        store.requestGlobalBlock (0);
    }
    else if (pageId == MultiPage::MULTI_FX)
        store.requestMultiBlock (1, 0);
    else if (pageId == MultiPage::MIX)
        for (int zone = 0; zone < zoneCount(); ++zone)   // the mix shows every zone
            store.requestMultiBlock (2, zone);
    else
        store.requestMultiBlock (2, currentZone);
}

void MultiEditor::showEditorPage (int zone, int newPageId)
{
    // The old page and arpeggiator go before the new one is made.
    deletePage();
    closeArpeggiator();
    if (newPageId == MultiPage::ARP)
    {
        // Remembers the page to return to; choosing ARP again while it is open keeps the earlier
        // page.
        if (pageId != MultiPage::ARP)
            pageBeforeArpeggiator = pageId;
        pageId = newPageId;
        openArpeggiator (zone);
    }
    else
    {
        pageId = newPageId;
        page = makeMultiPage (newPageId, midi);
        if (page != nullptr)
        {
            page->setBounds (pageArea());
            page->addChangeListener (this);
            page->setEditRecorder (undo.recorder());
            addAndMakeVisible (*page);
            page->showZone (zone);
            // During construction the page is not yet open, so nothing is requested then.
            if (openFlag)
                requestPageData();   // a page shows what the instrument holds, not what it last happened to send
        }
    }
    lightPageButton();
    if (messageBox != nullptr)
        messageBox->toFront (false);
}

void MultiEditor::deletePage()
{
    if (page == nullptr)
        return;
    page->removeChangeListener (this);
    // currentControl is cleared so forwardWords never keeps a control of a deleted page.
    if (currentControl != nullptr && page->isParentOf (currentControl))
        currentControl = nullptr;
    page.reset();   // pages change from the frame's buttons, never from inside the page
}

void MultiEditor::lightPageButton()
{
    for (auto* b : pageButtons)
        b->setLit (b->getId() == pageId);
}

juce::Rectangle<int> MultiEditor::pageArea() const
{
    // The area below the tabs and right of the page buttons, leaving 52 pixels at the bottom: on a
    // 1000 by 700 editor it is {108, 166, 882, 482}.
    return { 108, 166, getWidth() - 118, getHeight() - 166 - 52 };
}

// The arpeggiator's top sits at 130 + 30 + 6 = 166.
juce::Rectangle<int> MultiEditor::arpeggiatorArea() const
{
    // The whole width below the zone tabs: the zone stays choosable, its own CLOSE leads back.
    return { 0, TAB_Y + TAB_HEIGHT + 6, getWidth(), getHeight() - (TAB_Y + TAB_HEIGHT + 6) };
}

//==============================================================================
void MultiEditor::openArpeggiator (int zone)
{
    closeArpeggiator();
    // The zone context is set before the ArpEditor is made from midi.
    midi.setArpContext ({ InstrumentState::ARP_ZONE, zone });
    arpeggiator = std::make_unique<ArpEditor> (midi);
    arpeggiator->addChangeListener (this);
    arpeggiator->getPanel().setEditRecorder (undo.recorder());
    addAndMakeVisible (*arpeggiator);
    arpeggiator->setBounds (arpeggiatorArea());
    arpeggiator->toFront (false);
    // The frame's CLOSE is hidden while the arpeggiator is shown.
    getButton (CLOSE_ID)->setVisible (false);   // the popup's own CLOSE takes its place
}

void MultiEditor::closeArpeggiator()
{
    if (arpeggiator == nullptr)
        return;
    arpeggiator->removeChangeListener (this);
    // Deletion waits until the current event ends, as this may run from the arpeggiator's own
    // change message.
    deleteAfterThisEvent (arpeggiator);
    getButton (CLOSE_ID)->setVisible (true);
}

bool MultiEditor::closeTopPopup()
{
    if (arpeggiator != nullptr)
    {
        // When there is no preset chooser to close, the arpeggiator itself closes back to the
        // earlier page. Either way the press is used up.
        if (! arpeggiator->closePresetChooser())
            showEditorPage (currentZone, pageBeforeArpeggiator);
        return true;
    }
    // Boxes that are waiting or showing progress stay open; only an unanswered question closes.
    if (messageBox != nullptr && messageBox->getCode() != WAIT_CODE && messageBox->getOkButton().isVisible())
    {
        closeMessageBox();   // a question not yet answered
        return true;
    }
    return false;
}

//==============================================================================
void MultiEditor::postCommand (int code, int kind, int arg, int value)
{
    // The page number, or any other value, travels as the command's value; the target is built
    // from the kind with channel 0.
    pending.push (command::make (code, arg, command::channelTarget (kind, 0), value));
    sendChangeMessage();
}

void MultiEditor::buttonClicked (KitButton* button, int id)
{
    // Tab ids are zone indexes, and page button ids are MultiPage values.
    if (zoneTabs.contains (button))
        return selectZone (id);
    if (pageButtons.contains (button))
        return showEditorPage (currentZone, id);

    const int count = zoneCount();
    switch (id)
    {
        case CLOSE_ID: postCommand (command::CLOSE, 0, 0, 0); break;
        case WRITE_ID: postCommand (command::WRITE, KIND_MULTI, 0, multiNumber()); break;
        case IMPORT_ZONE_ID: postCommand (command::IMPORT_LAYER, KIND_MULTI, currentZone, multiNumber()); break;
        case UNDO_ID: undo.undo(); break;
        case REDO_ID: undo.redo(); break;
        case COMPARE_ID: toggleCompare(); break;
        case DUPLICATE_ID:
            // At the limit the press asks nothing, matching the greyed button.
            if (count < MAX_ZONES)
                ask ("Duplicate Zone " + juce::String (currentZone + 1) + " ?", DUPLICATE_CODE);
            break;
        case DELETE_ZONE_ID:
            if (count > MIN_ZONES)
                ask ("Delete Zone " + juce::String (currentZone + 1) + " ?", DELETE_CODE);
            break;
        default: break;
    }
}

void MultiEditor::ask (const juce::String& question, int code)
{
    closeMessageBox();
    // The box covers the whole editor.
    messageBox = std::make_unique<MessageBox> (question, code, 0, 0, getWidth(), getHeight());
    messageBox->addListener (this);
    addAndMakeVisible (*messageBox);
    messageBox->toFront (true);
}

void MultiEditor::closeMessageBox()
{
    if (messageBox != nullptr)
        messageBox->stopTimer();
    deleteAfterThisEvent (messageBox);   // its own button or timer may be what called
}

void MultiEditor::messageConfirmed (MessageBox* box, int code)
{
    // Any other code, such as WAIT_CODE, is ignored here.
    const bool duplicate = code == DUPLICATE_CODE;
    if (! duplicate && code != DELETE_CODE)
        return;
    // The instrument does the work; the mirror follows once it has had the time it needs.
    box->setText (duplicate ? "Duplicating..." : "Deleting...");
    box->hideButtons();
    box->startTimer (duplicate ? DUPLICATE_WAIT_MS : DELETE_WAIT_MS);
    midi.sendZoneCommand (duplicate ? protocol::ZONE_DUPLICATE : protocol::ZONE_DELETE, currentZone);
    // Recorded so close can finish the command early if the page closes during the wait.
    pendingZoneCommand = code;
}

void MultiEditor::messageCancelled (MessageBox*, int)
{
    closeMessageBox();
}

void MultiEditor::messageTimedOut (MessageBox* box, int code)
{
    if (code == WAIT_CODE)
        return closeMessageBox();
    // After a duplicate, the box waits RECEIVING_MS more showing Receiving. After a delete, it
    // closes while the progress bar tracks the zone requests.
    finishZoneCommand (code);
    if (code == DUPLICATE_CODE)
    {
        box->setCode (WAIT_CODE);
        box->setText ("Receiving...");
        box->startTimer (RECEIVING_MS);
        return;
    }
    closeMessageBox();
}

void MultiEditor::finishZoneCommand (int code)
{
    pendingZoneCommand = 0;
    auto& multiObject = store.multiEdit;
    const int count = zoneCount();
    if (code == DUPLICATE_CODE)
    {
        // The local copy duplicates the zone, and the tabs show count + 1 because count was read
        // before the duplicate.
        multiObject.duplicateZone (currentZone);
        updateTabs (count + 1, currentZone);
        store.requestMultiBlock (0, 0);
        store.requestMultiBlock (2, currentZone);
        return;
    }

    multiObject.deleteZone (currentZone);
    const int newCount = zoneCount();
    // For example, deleting the last of 4 zones (index 3) leaves 3 zones, so zone 2 becomes
    // current.
    currentZone = juce::jmin (currentZone, newCount - 1);   // the last zone went: the one before is current
    updateTabs (newCount, currentZone);
    if (page != nullptr)
        page->showZone (currentZone);
    store.requestMultiBlock (0, 0);
    // The zones from the current one on moved down: each is asked for again, one after the other.
    progressBar = std::make_unique<SegmentedProgressBar> (newCount - currentZone, 300, 40);
    progressBar->addChangeListener (this);
    addAndMakeVisible (*progressBar);
    progressBar->setCentrePosition (getWidth() / 2, getHeight() / 2);
    receiving = true;
    store.requestMultiBlock (2, currentZone);
}

//==============================================================================
void MultiEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // changeStatus tells which part of the multi arrived.
    if (source == &store.multiEdit)
        return multiChanged (store.multiEdit.changeStatus);
    // A change from the progress bar ends the receiving, and the bar is deleted once this event is
    // over.
    if (progressBar != nullptr && source == progressBar.get())
    {
        receiving = false;
        progressBar->removeChangeListener (this);
        deleteAfterThisEvent (progressBar);
        return;
    }
    if (arpeggiator != nullptr && source == arpeggiator.get())
        return arpeggiator->isClosing() ? showEditorPage (currentZone, pageBeforeArpeggiator) : forward (*arpeggiator);
    if (page != nullptr && source == page.get())
        forward (*page);
}

void MultiEditor::forward (EditPanel& panel)
{
    // The change message goes out only when forwardWords reports that it queued something.
    if (forwardWords (panel, pending, currentControl))
        sendChangeMessage();
}

void MultiEditor::toggleCompare()
{
    // std::exchange empties comparedEdits as it hands the kept edits back to the buffer.
    if (isComparing())
        return putIntoEditBuffer (std::exchange (comparedEdits, {}));
    const auto stored = store.multis.bank.getRecord (multiNumber());
    if (stored.empty())
        return;   // nothing stored under the ID to compare with
    // The bytes after the zones are the stored multi's: the instrument took them when it was chosen.
    comparedEdits = store.editedMultiRecord (stored);
    // Kept so multiChanged can tell when a different multi has arrived.
    comparedMulti = multiNumber();
    putIntoEditBuffer (stored);
}

void MultiEditor::putIntoEditBuffer (const Bytes& record)
{
    midi.putMultiIntoEditBuffer (record);
    showComparing();
    showName();
    if (page != nullptr)
        page->reload();
    // Reselecting clamps the zone to the new count and asks for the page's data.
    selectZone (currentZone);   // the zone count may differ; the instrument is asked for what the page shows
}

void MultiEditor::showComparing()
{
    const bool comparing = isComparing();
    // While comparing, every child except the name display and the COMPARE and CLOSE buttons is
    // muted.
    muteWhileComparing (*this, comparing,
                        [this] (juce::Component& child)
                        {
                            const auto* button = dynamic_cast<KitButton*> (&child);
                            return &child == &nameDisplay
                                   || (button != nullptr && buttons.contains (button) && (button->getId() == COMPARE_ID || button->getId() == CLOSE_ID));
                        });
    if (auto* compare = getButton (COMPARE_ID))
        compare->setLit (comparing);
    undo.updateButtons();
}

void MultiEditor::multiChanged (int status)
{
    if (! openFlag)
        return;
    // Statuses from 0 to MAX_ZONES - 1 are zone numbers; the named statuses are above them.
    if (juce::isPositiveAndBelow (status, MAX_ZONES))
        return zoneArrived (status);
    if (status == MultiEditBuffer::NAME_PART_RECEIVED)
    {
        if (isComparing() && multiNumber() != comparedMulti)
        {
            comparedEdits.clear();   // another multi came: the edits of the one compared went with it
            showComparing();
        }
        // Another multi, or the instrument's answer after a zone command: the count may have changed.
        if (currentZone >= zoneCount())
            selectZone (zoneCount());
        else
            updateTabs (zoneCount(), currentZone);
        showName();
        if (page != nullptr && (pageId == MultiPage::COMMON || pageId == MultiPage::MIX))
            page->reload();
    }
    else if (status == MultiEditBuffer::MAIN_PART_RECEIVED && page != nullptr && pageId == MultiPage::MULTI_FX)
        page->reload();
}

void MultiEditor::zoneArrived (int zone)
{
    // Checked for the current zone whichever zone arrived.
    if (store.multiEdit.isResendPending (currentZone))
        store.sendZoneDump (currentZone);
    // MIX shows every zone, so it reloads on any arrival; other pages reload only for the current
    // zone.
    if (page != nullptr && (pageId == MultiPage::MIX || zone == currentZone))
        page->reload();
    if (arpeggiator != nullptr && zone == currentZone)
        arpeggiator->refresh();

    if (receiving && progressBar != nullptr)
    {
        // Each arrival asks for the next zone until the last one has come in.
        if (zone + 1 < zoneCount())
            store.requestMultiBlock (2, zone + 1);
        progressBar->setProgress (progressBar->getProgress() + 1);
    }
}

//==============================================================================
void MultiEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::page));
    panelframes::paintFrame (g, 8, 8, 224, 115);   // around the name display
    g.setColour (juce::Colour (0xFFD0D0D0));
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    g.drawText ("ZONE:", TAB_X - 60, TAB_Y, 60, TAB_HEIGHT, juce::Justification::centred);
    // Draws a frame around each visible button; the page buttons' frames are left out while the
    // arpeggiator covers them.
    for (auto* group : { &buttons, &zoneTabs, &pageButtons })
        for (auto* b : *group)
            if (b->isVisible() && (group != &pageButtons || arpeggiator == nullptr))   // the arpeggiator covers the page buttons
                panelframes::paintFrame (g, b->getX() - 4, b->getY() - 4, b->getWidth() + 8, b->getHeight() + 8);
}

void MultiEditor::resized()
{
    // CLOSE and COMPARE stay pinned to the bottom-right corner.
    getButton (CLOSE_ID)->setBounds (getWidth() - 67, getHeight() - 46, 60, 36);
    getButton (COMPARE_ID)->setBounds (getWidth() - 157, getHeight() - 46, 84, 36);
    if (page != nullptr)
        page->setBounds (pageArea());
    if (arpeggiator != nullptr)
        arpeggiator->setBounds (arpeggiatorArea());
    if (messageBox != nullptr)
        messageBox->setBounds (getLocalBounds());
    if (progressBar != nullptr)
        progressBar->setCentrePosition (getWidth() / 2, getHeight() / 2);
}
