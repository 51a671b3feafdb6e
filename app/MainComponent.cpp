/*
 * The editor's main component draws the header and footer frame, holds the app bar, the footer,
 * two side panels and a slide-up keyboard drawer, and switches among many pages that are built
 * only when first needed. A table of page rows, filled once in the constructor, gives each page
 * its factory, its area, its closing step, its resize rule and where its queued command words come
 * from; showPage, closeEditors, resized and changeListenerCallback all walk that table. Pages
 * report by broadcasting a change after queuing command words, and each word is routed to the
 * page's own command method, which opens the next page, sends values or asks a question. State and
 * parameter messages from the instrument are queued elsewhere and drained here on an async update,
 * then shown on whichever pages are open. Anything that would drop unsaved program or multi edits,
 * quitting included, first goes through the chain of questions and write dialogs in
 * askBeforeEditsGo and its relatives.
 */
#include "app/MainComponent.h"
#include "widgets/DeleteSoon.h"
#include "widgets/PageCodes.h"
#include "comms/VirtualInstrument.h"
#include "comms/ObjectStore.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Pictures.h"

namespace
{
const juce::Colour background (palette::page);
// Height of the header band that holds the app bar; every page area starts at this y, and paint
// frames exactly this band.
constexpr int HEADER_HEIGHT = 64;

/** A page's words, when the change message is the page's own. */
template <typename Page>
std::function<CommandQueue*(juce::ChangeBroadcaster*)> wordsOf (std::unique_ptr<Page>& page)
{
    // The lambda holds the unique_ptr by reference, so at callback time it sees whichever object
    // the pointer then holds, or none; a broadcaster that is not that object yields no queue.
    return [&page] (juce::ChangeBroadcaster* source) { return source == page.get() ? &page->pending : nullptr; };
}
}

MainComponent::MainComponent (ArrangementProcessor* p)
    : juce::AudioProcessorEditor (p),
      processor (*p),
      midi (p->getMidi())
{
    setOpaque (true);
    setWantsKeyboardFocus (true);   // clicks on pages that want no focus leave it here, for the key player
    // Only fills the table with lambdas; no page exists yet, so nothing here depends on the panels
    // created below.
    buildPageTable();

    leftSide = std::make_unique<SidePanel> (false);
    rightSide = std::make_unique<SidePanel> (true);
    addAndMakeVisible (*leftSide);
    addAndMakeVisible (*rightSide);

    // The drawer listens to the current MIDI state; it is added hidden and appears only through
    // setKeyboardOpen or a drag on the footer.
    keyboard = std::make_unique<KeyboardDrawer> (midi);
    // The drawer itself broadcasts when dragged and let go, and the two wheels when moved;
    // frameChanged tells the three apart.
    keyboard->addChangeListener (this);
    keyboard->getPitchWheel().addChangeListener (this);
    keyboard->getModWheel().addChangeListener (this);
    addChildComponent (*keyboard);

    appBar = std::make_unique<AppBar>();
    appBar->addChangeListener (this);
    appBar->getWindowTools().addListener (this);
    addAndMakeVisible (*appBar);

    footer = std::make_unique<AppFooter> (midi);
    footer->addChangeListener (this);
    addAndMakeVisible (*footer);

    // Set while uiBuilt is still false, so resized returns at once and nothing is laid out at this
    // size.
    setSize (1028, 730);
    // Sent before this component listens for state, so its reply waits in the queue until the
    // async update at the end of the constructor.
    midi.sendIdentityRequest();
    uiBuilt = true;

    // The mixer is made first and is never reset until destruction, because lightPageButton,
    // mixerArea, stateMessage and others use it without a null check.
    makeOnce (PageId::mixer);

    // The about panel appears by itself only on the first start; shown with startUp true, leaving
    // it later enters the last session's mode.
    if (! midi.isAboutShown())
    {
        showAbout (true, true);
        midi.setAboutShown (true);
    }
    lightModeButtons();
    // A size different from the first one, so JUCE calls resized, and now that uiBuilt is set the
    // bar, footer, side panels and followed pages are laid out.
    setSize (1024, 798);
    // Puts up a notice only when the store reports trouble with its files; otherwise nothing is
    // shown.
    tellAboutDamagedFiles();
    midi.addStateListener (this);

    // What was queued before we listened (the OFF-LINE of the identity request) is shown at once.
    triggerAsyncUpdate();
}

MainComponent::~MainComponent()
{
    // Listening stops first, and the timer and any pending async update are cancelled, so no
    // callback reaches pages that are being torn down.
    midi.removeStateListener (this);
    stopTimer();
    cancelPendingUpdate();
    // Pages go one by one before the frame pieces they are raised against; the app bar and footer
    // go last.
    mixer.reset();
    controls.reset();
    keyboard.reset();
    midiSetup.reset();
    about.reset();
    transferDialog.reset();
    writeDialog.reset();
    fxSelector.reset();
    valueSelector.reset();
    programBrowser.reset();
    multiBrowser.reset();
    programParameterPage.reset();
    libraryManager.reset();
    copyDialog.reset();
    objectSelectors.clear();
    multiEditor.reset();
    programEditor.reset();
    organEditor.reset();
    fxEditPage.reset();
    leftSide.reset();
    rightSide.reset();
    appBar.reset();
    footer.reset();
}

//==============================================================================
template <typename Page>
MainComponent::PageEntry& MainComponent::addRow (PageId id, std::unique_ptr<Page>& page)
{
    // Looked up by id; the row's page getter reads the unique_ptr each time, so it reports the
    // current object or null even after the page is replaced or reset.
    auto& entry = row (id);
    entry.page = [&page] { return page.get(); };
    return entry;
}

// One page a block, one field a line.
// clang-format off
void MainComponent::buildPageTable()
{
    // The object selectors, one per bank type, are walked beside the table.
    auto& c = addRow (PageId::controls, controls);
    // Controls are made once and only hidden on close, so their state survives page changes.
    c.make = [this] { controls = std::make_unique<ControlsPage> (midi); };
    c.area = [this] { return pageArea(); };
    c.followsResize = true;
    c.close = [this] { controls->setVisible (false); };

    auto& m = addRow (PageId::mixer, mixer);
    // The mixer is built on the processor and listened to for its channel choices.
    m.make = [this] { mixer = std::make_unique<ChannelMixer> (processor); mixer->addChangeListener (this); };
    m.area = [this] { return mixerArea(); };
    m.followsResize = true;
    // Words from the mixer are taken only while it is shown; a hidden mixer's queue waits.
    m.wordsFrom = [this, words = wordsOf (mixer)] (juce::ChangeBroadcaster* source) { return mixer->isShown() ? words (source) : nullptr; };
    m.take = [this] (juce::int64 word) { mixerCommand (word); };
    // Closing only hides the mixer; the object stays, which the unchecked uses of mixer elsewhere
    // rely on.
    m.close = [this] { if (mixer->isShown()) mixer->hideMixer(); };

    auto& pb = addRow (PageId::programBrowser, programBrowser);
    pb.make = [this]
    {
        programBrowser = std::make_unique<ProgramBrowser> (processor);
        programBrowser->addListener (this);
        // Status text goes to the footer through statusTeller.
        programBrowser->onStatus = statusTeller();
    };
    // The program browser and the program parameter list share the same centred 950-wide area.
    pb.area = [this] { return programBrowserArea(); };
    pb.followsResize = true;
    pb.close = [this] { if (programBrowser->isOpen()) programBrowser->hide(); };

    auto& mb = addRow (PageId::multiBrowser, multiBrowser);
    mb.make = [this]
    {
        multiBrowser = std::make_unique<MultiBrowser> (processor);
        multiBrowser->addListener (this);
        multiBrowser->onStatus = statusTeller();
    };
    mb.area = [this] { return pageArea(); };
    mb.followsResize = true;
    // Closing hides the browser and keeps it for the next time it is shown.
    mb.close = [this] { if (multiBrowser->isOpen()) multiBrowser->hide(); };

    auto& pl = addRow (PageId::programParameterPage, programParameterPage);
    pl.make = [this]
    {
        programParameterPage = std::make_unique<ProgramParameterPage> (processor);
        programParameterPage->addListener (this);
        // The parameter list takes its status teller through a setter rather than an onStatus
        // field.
        programParameterPage->setStatusTeller (statusTeller());
    };
    pl.area = [this] { return programBrowserArea(); };
    pl.followsResize = true;
    pl.close = [this] { if (programParameterPage->isOpen()) programParameterPage->hide(); };

    // The two program pages take words only while open; a closed page's wait for its next opening.
    auto& pe = addRow (PageId::programEditor, programEditor);
    pe.make = [this] { programEditor = std::make_unique<ProgramEditor> (&processor); programEditor->addChangeListener (this); };
    pe.area = [this] { return pageArea(); };
    pe.followsResize = true;
    pe.wordsFrom = [this, words = wordsOf (programEditor)] (juce::ChangeBroadcaster* source) { return programEditor->isOpen() ? words (source) : nullptr; };
    // Both program editors share one command method through their common base, ProgramEditorBase.
    pe.take = [this] (juce::int64 word) { programEditorCommand (*programEditor, word); };
    pe.close = [this] { if (programEditor->isOpen()) programEditor->closeEditor(); };

    auto& oe = addRow (PageId::organEditor, organEditor);
    oe.make = [this] { organEditor = std::make_unique<OrganEditor> (&processor); organEditor->addChangeListener (this); };
    oe.area = [this] { return pageArea(); };
    oe.followsResize = true;
    oe.wordsFrom = [this, words = wordsOf (organEditor)] (juce::ChangeBroadcaster* source) { return organEditor->isOpen() ? words (source) : nullptr; };
    oe.take = [this] (juce::int64 word) { programEditorCommand (*organEditor, word); };
    oe.close = [this] { if (organEditor->isOpen()) organEditor->closeEditor(); };

    auto& me = addRow (PageId::multiEditor, multiEditor);
    me.make = [this] { multiEditor = std::make_unique<MultiEditor> (midi); multiEditor->addChangeListener (this); };
    me.area = [this] { return pageArea(); };
    // No followsResize: the multi editor gets its bounds only when opened, and resized leaves it
    // alone.
    me.wordsFrom = wordsOf (multiEditor);
    me.take = [this] (juce::int64 word) { multiEditorCommand (word); };
    // Closing only when open, so closeEditors can call this on every page change without side
    // effects on a closed editor.
    me.close = [this] { if (multiEditor->isOpen()) multiEditor->close(); };

    auto& fs = addRow (PageId::fxSelector, fxSelector);
    fs.make = [this]
    {
        fxSelector = std::make_unique<FxChainSelector> (processor);
        fxSelector->addChangeListener (this);
        fxSelector->onStatus = statusTeller();
    };
    fs.area = [this] { return fxSelectorArea(); };
    fs.followsResize = true;
    // Its words are taken whenever a selector exists, without any open check, because a closed
    // selector is destroyed.
    fs.wordsFrom = wordsOf (fxSelector);
    fs.take = [this] (juce::int64 word) { fxSelectorCommand (word); };
    // Closing destroys the selector rather than hiding it; showFxSelector builds a new one each
    // time.
    fs.close = [this] { hideFxSelector(); };

    auto& fe = addRow (PageId::fxEditPage, fxEditPage);
    fe.make = [this] { fxEditPage = std::make_unique<FxChainEditPage> (midi); fxEditPage->addChangeListener (this); };
    // For a 1024 by 798 window this gives 16, 64, 992, 714, the same rectangle pageArea gives:
    // content height 734 less 20.
    fe.area = [this] { return contentArea().withTrimmedBottom (20); };
    fe.wordsFrom = wordsOf (fxEditPage);
    fe.take = [this] (juce::int64 word) { fxEditPageCommand (word); };
    fe.close = [this] { closeFxEditPage(); };

    auto& td = addRow (PageId::transferDialog, transferDialog);
    td.make = [this] { transferDialog = std::make_unique<TransferDialog> (midi); transferDialog->addChangeListener (this); };
    td.wordsFrom = wordsOf (transferDialog);
    // Reset at once on CLOSE; takeWords then finds the sender gone and drops any words queued
    // after it.
    td.take = [this] (juce::int64 word) { if (command::code (word) == command::CLOSE) transferDialog.reset(); };
    // While it runs a transfer its panel is modal, so no page change reaches here.
    td.close = [this] { transferDialog.reset(); };

    // This row has no factory: only showCopyDialog creates the dialog, with the program or multi
    // kind it needs, so makeOnce and makeAnew must not be used with it.
    auto& cd = addRow (PageId::copyDialog, copyDialog);
    cd.area = [this] { return pageArea(); };
    cd.wordsFrom = wordsOf (copyDialog);
    cd.take = [this] (juce::int64 word) { copyDialogCommand (word); };
    // A hidden dialog is left as it is; a visible one is deleted after the current event, as in
    // copyDialogCommand.
    cd.close = [this] { if (copyDialog->isVisible()) deleteAfterThisEvent (copyDialog); };

    auto& ip = addRow (PageId::infoPage, infoPage);
    ip.make = [this] { infoPage = std::make_unique<VirtualParamPage> (midi); infoPage->addChangeListener (this); };
    ip.area = [this] { return pageArea(); };
    ip.wordsFrom = wordsOf (infoPage);
    ip.take = [this] (juce::int64 word) { infoPageCommand (word); };
    // Closing always deletes the info page after the current event; showInfoPage builds a fresh
    // one each time.
    ip.close = [this] { deleteAfterThisEvent (infoPage); };

    auto& mm = addRow (PageId::midiMonitor, midiMonitor);
    // The monitor shows the traffic log kept in the MIDI state.
    mm.make = [this] { midiMonitor = std::make_unique<MidiMonitorPage> (midi.traffic); midiMonitor->addChangeListener (this); };
    mm.area = [this] { return pageArea(); };
    mm.wordsFrom = wordsOf (midiMonitor);
    mm.take = [this] (juce::int64 word) { if (command::code (word) == command::CLOSE) deleteAfterThisEvent (midiMonitor); };   // not inside its own broadcast
    // Reset at once here, since a close from closeEditors never runs inside the monitor's own
    // broadcast.
    mm.close = [this] { midiMonitor.reset(); };

    auto& ab = addRow (PageId::about, about);
    // Fixed at the design size whatever the window size; no factory or close step, since showAbout
    // builds it and page changes leave it up.
    ab.area = [] { return juce::Rectangle<int> (0, 0, 1024, 768); };
    ab.wordsFrom = wordsOf (about);
    ab.take = [this] (juce::int64 word) { if (command::code (word) == command::CLOSE) leaveAbout(); };

    auto& ms = addRow (PageId::midiSetup, midiSetup);
    // Made with the last status line, so ON-LINE or OFF-LINE shows as soon as the panel opens.
    ms.make = [this] { midiSetup = std::make_unique<MidiSetupPanel> (midi); midiSetup->addListener (this); midiSetup->setStatus (statusLine); };
    ms.area = [this] { return midiSetupArea(); };
    ms.followsResize = true;

    // No factory, area or close step: showWriteDialog builds and sizes each dialog, and page
    // changes leave it open.
    auto& wd = addRow (PageId::writeDialog, writeDialog);
    wd.wordsFrom = wordsOf (writeDialog);
    wd.take = [this] (juce::int64 word) { writeDialogCommand (word); };

    auto& ps = addRow (PageId::valueSelector, valueSelector);
    // The value selector covers the whole component.
    ps.make = [this] { valueSelector = std::make_unique<ValueSelector>(); };
    ps.area = [this] { return getLocalBounds(); };

    auto& lm = addRow (PageId::libraryManager, libraryManager);
    // The library manager is its own window and decides which of its broadcasters' queues a source
    // belongs to.
    lm.wordsFrom = [this] (juce::ChangeBroadcaster* source) { return libraryManager->wordsFrom (source); };
    lm.take = [this] (juce::int64 word)
    {
        // Only CLOSE_WINDOW is acted on; with no close step, page changes in the main window leave
        // it open.
        if (command::code (word) == LibraryManager::CLOSE_WINDOW)
            libraryManager.reset();   // its LIBRARY page saves the library
    };
}
// clang-format on

void MainComponent::makeOnce (PageId id)
{
    // Builds the page only when missing; later calls reuse it with whatever state it kept.
    if (row (id).page() == nullptr)
        makeAnew (id);
}

void MainComponent::makeAnew (PageId id)
{
    auto& entry = row (id);
    // The factory assigns to the unique_ptr, so a page that existed is destroyed only after its
    // replacement is built.
    entry.make();   // the one it replaces goes once the new one is there
    // Added hidden; callers show it, either with setVisible or through the page's own open method.
    addChildComponent (*entry.page());
}

void MainComponent::place (PageId id)
{
    auto& entry = row (id);
    // Needs a row with an area and an existing page; rows without an area, such as the transfer or
    // write dialog, are never placed this way.
    entry.page()->setBounds (entry.area());
}

void MainComponent::takeWords (PageEntry& entry, CommandQueue& queue)
{
    // Handling a word can destroy or replace the page that sent it, so the sender is watched: if
    // fxSelector queued CLOSE then SELECTED, CLOSE resets it, the pointer turns null and SELECTED
    // is dropped.
    const juce::Component::SafePointer<juce::Component> sender (entry.page());
    // The whole queue is taken before handling, so words queued while these run wait for the next
    // broadcast.
    for (const auto word : queue.takeAll())
    {
        entry.take (word);
        // A replaced page counts as gone too: its successor did not queue the remaining words.
        if (sender == nullptr || entry.page() != sender.getComponent())
            break;   // the page that queued the rest is gone
    }
}

//==============================================================================
void MainComponent::showPage (int code, bool show, int objectType, int index, int value)
{
    // These three are overlays or the drawer, toggled without closing the page underneath.
    switch (code)
    {
        case page::ABOUT: showAbout (show, false); return;
        case page::MIDI_SETUP: showMidiSetup (show); return;
        case page::KEYBOARD: setKeyboardOpen (show); return;
        default: break;
    }

    // Every other code closes all editors first, even when show is false, so showPage with false
    // amounts to closing them.
    closeEditors();
    if (! show)
        return;

    switch (code)
    {
        case page::CONTROLS:
            makeOnce (PageId::controls);
            controls->setVisible (true);
            place (PageId::controls);
            // Refreshed so the controls show the current values, then recorded as the page that
            // showPageBefore and restorePage can return to.
            controls->refresh();
            midi.recordPage (code);
            break;

        // The mixer as a full page, not only its header row.
        case page::MIXER: showMixer (false); break;

        // Returns here because openMultiEditor raises the keyboard itself and closeEditors inside
        // it already lit the page buttons.
        case page::MULTI_EDITOR: openMultiEditor(); return;

        default:
            // The code is often 0 here, as from mixerCommand; the object kind alone picks the
            // browser.
            if (objectType == page::KIND_PROGRAM)
                showProgramBrowser (index, value);
            else if (objectType == page::KIND_MULTI)
                showMultiBrowser();
            // A kind with no page of its own maps to 0 and is not recorded.
            if (const int shown = page::pageOfKind (objectType); shown != 0)
                midi.recordPage (shown);
            break;
    }
    // A newly shown page must not cover the open keyboard drawer.
    if (midi.isKeyboardOpen())
        keyboard->toFront (false);
    lightPageButton();
}

void MainComponent::closeEditors()
{
    // Only rows with a close step and an existing page; about, MIDI setup, the write dialog, the
    // library manager and the value selector are left as they are.
    for (auto& entry : pages)
        if (entry.close && entry.page() != nullptr)
            entry.close();
    // Object selectors are hidden, not destroyed, and reused by openSelectorFor.
    for (auto& [type, selector] : objectSelectors)
        if (selector != nullptr && selector->isOpen())
            selector->hide();
    // Reapplying the drawer state re-places the mixer and the drawer after the pages above
    // changed.
    setKeyboardOpen (midi.isKeyboardOpen());
    lightPageButton();
}

void MainComponent::showPageBefore (int before)
{
    // Never an empty window: the page before when it stands on its own, otherwise the mixer.
    if (before == page::MIXER || before == page::CONTROLS || before == page::MULTI_BROWSER)
        restorePage (before);
    else
        showPage (page::MIXER, true);
}

void MainComponent::lightPageButton()
{
    // One button at most, in this order of precedence; a browser or editor lights none, giving 0.
    const int shown = about != nullptr         ? AppBar::ABOUT
                      : midiSetup != nullptr   ? AppBar::MIDI
                      : controlsShown()        ? AppBar::CONTROLS
                      : mixer->isShownAsPage() ? AppBar::MIXER
                                               : 0;
    appBar->lightPage (shown);
}

void MainComponent::restorePage (int code)
{
    switch (code)
    {
        case page::PROGRAM_EDITOR:
            // An editor reopens only if one was ever made, on the channel it showed last.
            if (programEditor != nullptr)
                openProgramEditor (programEditor->getChannel());
            break;
        case page::ORGAN_EDITOR:
            if (organEditor != nullptr)
                openProgramEditor (organEditor->getChannel());
            break;
        case page::MULTI_EDITOR: openMultiEditor(); break;
        case page::MIXER: showPage (page::MIXER, true); break;
        case page::CONTROLS: showPage (page::CONTROLS, true); break;
        case page::PROGRAM_BROWSER:
            // The program browser returns on the current channel, revealing the program that
            // channel plays.
            showPage (code, true, page::KIND_PROGRAM, midi.getCurrentChannel(), midi.getChannelProgram (midi.getCurrentChannel()));
            break;
        case page::MULTI_BROWSER: showPage (code, true, page::KIND_MULTI, 0, midi.getMulti()); break;
        default: break;
    }
}

//==============================================================================
ProgramEditorBase* MainComponent::openProgramPage() const
{
    // The program editor wins when both report open; undo keys, fx reloads and program changes go
    // to the page this returns.
    if (programEditor != nullptr && programEditor->isOpen())
        return programEditor.get();
    if (organEditor != nullptr && organEditor->isOpen())
        return organEditor.get();
    return nullptr;
}

void MainComponent::openProgramEditor (int channel)
{
    const auto* edit = midi.getStore().programEdit (channel);
    // A channel with no edit buffer leaves the current page as it is, since nothing has been
    // closed yet.
    if (edit == nullptr)
        return;
    closeEditors();
    // Organ programs have an editor of their own.
    const bool organ = edit->isOrganProgram();
    const auto id = organ ? PageId::organEditor : PageId::programEditor;
    makeOnce (id);
    // The cast gives both branches the base type so one reference can hold either editor.
    ProgramEditorBase& editor = organ ? static_cast<ProgramEditorBase&> (*organEditor) : *programEditor;
    editor.openForChannel (channel, row (id).area());   // above the footer, which keeps the status line
    editor.showEditMark();
    bringEditorToFront (editor);
}

void MainComponent::bringEditorToFront (juce::Component& editor)
{
    // The order sets the stacking: the editor, then the footer over it, then the open drawer over
    // both.
    editor.toFront (false);
    footer->toFront (false);
    if (midi.isKeyboardOpen())
        keyboard->toFront (false);
    if (isShowing())
        grabKeyboardFocus();   // the editors' keys (undo, Escape) and the key player
}

void MainComponent::bringUnderFooter (juce::Component& page)
{
    // Unlike bringEditorToFront, the keyboard drawer is not raised and focus is not taken.
    page.toFront (false);
    footer->toFront (false);
}

void MainComponent::programChangedUnderEditor (ProgramEditorBase& editor, int channel)
{
    // Another program on the edited channel: shown on this page, or on the other one when it is of the other kind.
    const auto* edit = midi.getStore().programEdit (channel);
    // Example: the program editor shows channel 3 and an organ program arrives there;
    // isOrganProgram is true while this is not the organ editor, so the organ editor opens. With
    // the same kind, or no edit buffer, the page reloads in place.
    if (edit != nullptr && edit->isOrganProgram() != (&editor == organEditor.get()))
        openProgramEditor (channel);
    else
        editor.loadChannel (channel);
}

void MainComponent::programEditorCommand (ProgramEditorBase& editor, juce::int64 word)
{
    // The channel travels in the word itself, so a word queued before a channel switch still acts
    // on the channel it was made for.
    const int channel = command::targetChannel (word);
    switch (command::code (word))
    {
        // Closing returns to the program browser on that channel, with its current program.
        case command::CLOSE: showPage (page::PROGRAM_BROWSER, true, page::KIND_PROGRAM, channel, midi.getChannelProgram (channel)); break;
        case command::OPEN_SELECTOR:
            if (auto* control = editor.getCurrentControl())
            {
                switch (control->getFieldId())
                {
                    // The three fx fields open the chain selector with the field's value as the
                    // chain and fromEditor set, so closing it reloads the editor's fx.
                    case ProgramFxPanel::INSERT_FIELD: showFxSelector (channel, page::KIND_INSERT_CHAIN, control->getValue(), true); break;
                    case ProgramFxPanel::AUX1_FIELD: showFxSelector (channel, page::KIND_AUX1_CHAIN, control->getValue(), true); break;
                    case ProgramFxPanel::AUX2_FIELD: showFxSelector (channel, page::KIND_AUX2_CHAIN, control->getValue(), true); break;
                    // Any other field gets its object selector, or the value selector when its
                    // type has none.
                    default: openSelectorFor (*control); break;
                }
            }
            break;
        case command::WRITE:
        case command::RENAME: showWriteDialog (command::code (word), WriteDialog::PROGRAM, channel); break;
        case command::IMPORT_LAYER:
        case command::COPY_SECOND_MODE:
        {
            // Only IMPORT_LAYER carries a layer; COPY_SECOND_MODE passes 0.
            const int layer = command::code (word) == command::IMPORT_LAYER ? command::arg (word) : 0;
            // Once the dialog closes, the editor reopens on the same channel.
            showCopyDialog (std::make_unique<ProgramCopyDialog> (midi, channel, layer), [this, channel] { openProgramEditor (channel); });
            break;
        }
        case command::INFO_PAGE: showInfoPage (channel, [this, channel] { openProgramEditor (channel); }); break;
        default: break;
    }
}

void MainComponent::showInfoPage (int channel, std::function<void()> reopen)
{
    closeEditors();   // the page it stands in for is hidden while it is up
    // A fresh page every time; the earlier one, if any, is replaced.
    makeAnew (PageId::infoPage);
    // Kept until the page closes, then run once by infoPageCommand.
    reopenAfterInfo = std::move (reopen);
    infoPage->open (channel, row (PageId::infoPage).area());
    bringEditorToFront (*infoPage);
}

void MainComponent::infoPageCommand (juce::int64 word)
{
    if (command::code (word) == command::OPEN_SELECTOR)
        openParameterSelector (infoPage->getCellControl());
    else if (command::code (word) == command::CLOSE)
    {
        deleteAfterThisEvent (infoPage);   // not inside its own click
        // Moved out before it runs, so it runs once and may itself store a new callback without it
        // being overwritten afterwards.
        if (auto reopen = std::move (reopenAfterInfo))
            reopen();
    }
}

void MainComponent::openMultiEditor()
{
    closeEditors();
    makeOnce (PageId::multiEditor);
    // The area comes from the row, so the editor is sized only here.
    multiEditor->open (row (PageId::multiEditor).area());
    multiEditor->showEditMark();
    bringEditorToFront (*multiEditor);
}

void MainComponent::multiEditorCommand (juce::int64 word)
{
    switch (command::code (word))
    {
        // Closing returns to the multi browser on the multi now playing.
        case command::CLOSE: showPage (page::MULTI_BROWSER, true, page::KIND_MULTI, 0, midi.getMulti()); break;
        case command::OPEN_SELECTOR:
            if (auto* control = multiEditor->getCurrentControl())
                openSelectorFor (*control);
            break;
        case command::WRITE:
        case command::RENAME: showWriteDialog (command::code (word), WriteDialog::MULTI, 0); break;
        // The word's argument is the layer to import.
        case command::IMPORT_LAYER: showCopyDialog (std::make_unique<MultiCopyDialog> (midi, command::arg (word)), [this] { openMultiEditor(); }); break;
        default: break;
    }
}

void MainComponent::showCopyDialog (std::unique_ptr<CopyDialog> dialog, std::function<void()> reopen)
{
    closeEditors();   // the editor is hidden while the dialog is up
    // Any earlier dialog is replaced; the listener is added before it is shown so its first words
    // are not missed.
    copyDialog = std::move (dialog);
    reopenAfterCopy = std::move (reopen);
    copyDialog->addChangeListener (this);
    addAndMakeVisible (*copyDialog);
    const auto area = row (PageId::copyDialog).area();
    copyDialog->setBounds (area);
    // The dialog lays itself out from the width and left edge of its area.
    copyDialog->open (area.getWidth(), area.getX());
    bringEditorToFront (*copyDialog);
}

void MainComponent::copyDialogCommand (juce::int64 word)
{
    if (command::code (word) != command::CLOSE)
        return;
    // The dialog goes once its own click is over, and the editor it stood in for comes back.
    deleteAfterThisEvent (copyDialog);
    if (auto reopen = std::move (reopenAfterCopy))
        reopen();
}

void MainComponent::showMidiMonitor()
{
    makeOnce (PageId::midiMonitor);   // one monitor: asked again, the one open comes to the front
    midiMonitor->setVisible (true);
    place (PageId::midiMonitor);
    bringUnderFooter (*midiMonitor);
}

void MainComponent::showWriteDialog (int mode, int kind, int channel)
{
    writeDialog = std::make_unique<WriteDialog> (processor, kind, channel);
    writeDialog->addChangeListener (this);
    addAndMakeVisible (*writeDialog);
    writeDialog->show (0, getWidth(), mode);
    writeDialog->toFront (false);
}

void MainComponent::writeDialogCommand (juce::int64 word)
{
    // Everything needed is read before the dialog is destroyed on the next line.
    const int mode = writeDialog->getMode(), kind = writeDialog->getKind(), channel = writeDialog->getChannel();
    const auto typed = writeDialog->getName();
    // Destroyed inside its own broadcast; takeWords then finds the sender gone and drops any words
    // after this one.
    writeDialog.reset();
    // The instrument's answer to a store or rename: the word's value is the stored slot and its
    // argument the outcome.
    if (command::code (word) == WriteDialog::CODE_READ_BACK)
    {
        const int stored = command::value (word);
        const auto outcome = (WriteDialog::ReadBack) command::arg (word);
        // Only a store that took plays the stored object; a rename leaves the edit buffer
        // alone, so the channel keeps its sound and its edits.
        if (outcome == WriteDialog::STORED && mode == WriteDialog::WRITE)
            playStored (kind, channel, stored);
        // The mixer shows program and multi names, so it is refreshed whatever the outcome.
        mixer->refresh();   // names follow a store or a rename
        // Shown again over the refreshed bank, with what was stored selected.
        showWriteDialog (mode, kind, channel);
        if (outcome != WriteDialog::STORED)
            writeDialog->setName (typed);   // there to WRITE again
        writeDialog->showStored (stored, outcome);
    }
    else
    {
        if (isShowing())
            grabKeyboardFocus();
        // Any other close runs the pending continuation once; exchange clears it first, so a
        // continuation that sets a new one keeps it. A read-back keeps the continuation for the
        // dialog shown again.
        if (auto next = std::exchange (afterWriteDialog, nullptr))
            next();
    }
}

juce::Rectangle<int> MainComponent::fxSelectorArea() const
{
    // Centred within the 16-pixel margins: for a width of 1024, x is 16 + (1024 - 32 - 950) / 2 =
    // 37, with a height of the window's less 84.
    return { 16 + (getWidth() - 32 - 950) / 2, HEADER_HEIGHT, 950, getHeight() - 84 };
}

void MainComponent::showFxSelector (int channel, int slot, int chain, bool fromEditor)
{
    // A new selector every time, so openedByEditor and its state start fresh.
    makeAnew (PageId::fxSelector);
    fxSelector->openedByEditor = fromEditor;
    fxSelector->setVisible (true);
    place (PageId::fxSelector);
    // Here slot is the chain kind and chain the chain now assigned.
    fxSelector->showFor (channel, slot, chain);
    bringUnderFooter (*fxSelector);
}

void MainComponent::hideFxSelector()
{
    // Destroyed, not hidden: pressBrowserKey takes a non-null selector to mean an open one.
    fxSelector.reset();
}

void MainComponent::fxSelectorCommand (juce::int64 word)
{
    // The kind of chain travels as the word's target kind.
    const int channel = command::targetChannel (word), slot = command::targetKind (word), value = command::value (word);
    switch (command::code (word))
    {
        case command::CLOSE:
        {
            // Read before the selector is destroyed on the next line.
            const bool fromEditor = fxSelector->openedByEditor;
            hideFxSelector();
            if (auto* page = openProgramPage(); fromEditor && page != nullptr)
                page->reloadFx();
            break;
        }
        case command::SELECTED:
        case command::SELECTED_BY_PROGRAM:
        {
            const int valueSlot = slots::channelSlot (channel, slot);
            if (command::code (word) == command::SELECTED)
            {
                // The value before the change is kept so the editor's undo can restore it.
                const int before = midi.getValue (valueSlot);
                processor.setAndSend (valueSlot, value);   // stores the chain in the channel's program object too
                if (auto* page = openProgramPage(); page != nullptr && page->getChannel() == channel && fxSelector->openedByEditor)
                    page->getUndo().recordSlot (valueSlot, before, value, ++chainChoices);   // each choice is a step of its own
            }
            else if (mixer->isShown())
                mixer->showValue (valueSlot, value);
            // An open editor on the same channel shows the new chain whichever way it was chosen.
            if (auto* page = openProgramPage(); page != nullptr && page->getChannel() == channel)
                page->reloadFx();
            // The parameter list, when open, follows the chain too.
            if (programListOpen())
                programParameterPage->onParameterChange (valueSlot, value);
            break;
        }
        case command::OPEN_EDITOR:
            // The selector goes before the edit page opens; takeWords then drops any later words
            // from it.
            hideFxSelector();
            showFxEditPage (slot, channel, value);
            break;
        default: break;
    }
}

void MainComponent::showFxEditPage (int slot, int channel, int chain)
{
    // Made once and reused; it is hidden, not destroyed, when closed.
    makeOnce (PageId::fxEditPage);
    fxEditPage->openFor (slot, channel, chain, row (PageId::fxEditPage).area());
    fxEditPage->toFront (false);
}

void MainComponent::closeFxEditPage()
{
    if (fxEditPage != nullptr && fxEditPage->isOpen())
        fxEditPage->closePage();
}

void MainComponent::fxEditPageCommand (juce::int64 word)
{
    if (command::code (word) != command::CLOSE)
        return;
    closeFxEditPage();
    // Returns to the page recorded before the edit page, or to the mixer, browser or editor that
    // restorePage knows.
    restorePage (midi.getPreviousPage());
}

void MainComponent::showTransferDialog (int direction)
{
    makeAnew (PageId::transferDialog);
    // The direction is the MIDI setup panel's RECEIVE or TRANSMIT code.
    transferDialog->setMode (direction, getWidth(), getHeight() - 84);
    bringUnderFooter (*transferDialog);
}

bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    // The order matters: Escape first closes a question, a write dialog or the MIDI setup, before
    // any page sees it; undo keys, the value selector, popups and number keys follow, and the key
    // player gets what is left.
    if (key == juce::KeyPress::escapeKey && closeTopOverlay())
        return true;
    if (auto* page = openProgramPage(); page != nullptr && page->getUndo().handleKey (key))
        return true;
    if (multiEditor != nullptr && multiEditor->isOpen() && multiEditor->getUndo().handleKey (key))
        return true;
    if (valueSelector != nullptr && valueSelector->isOpen() && valueSelector->handleKey (key))
        return true;
    if (auto* page = openProgramPage(); page != nullptr && key == juce::KeyPress::escapeKey && page->closeTopPopup())
        return true;
    if (multiEditor != nullptr && multiEditor->isOpen() && key == juce::KeyPress::escapeKey && multiEditor->closeTopPopup())
        return true;
    // Number keys go to the open browser, or are swallowed while a dialog covers it.
    if (const auto value = keypad::valueOf (key); value && pressBrowserKey (*value))
        return true;
    // The octave before the key is compared with the octave after, since a letter key can shift
    // it.
    const int octave = midi.getOctave();
    const bool played = footer->getPlayer().keyPressed (key);
    if (midi.getOctave() != octave)
        keyboard->repaint();   // the drawer shows the octave the letter keys moved to
    return played;
}

void MainComponent::showEditMarks()
{
    // The mixer is refreshed because it marks edited channels as well.
    mixer->refresh();
    if (auto* page = openProgramPage())
        page->showEditMark();
    if (multiEditor != nullptr && multiEditor->isOpen())
        multiEditor->showEditMark();
}

void MainComponent::ask (const juce::String& text, const juce::StringArray& answers, std::function<void (int)> onAnswer)
{
    // One question at a time; a new one replaces any other.
    question = std::make_unique<Question> (text, answers,
                                           [this, onAnswer] (int answer)
                                           {
                                               // Gone after this click is over, unless another question took its place.
                                               juce::MessageManager::callAsync (
                                                   [safe = juce::Component::SafePointer<MainComponent> (this), asked = question.get()]
                                                   {
                                                       // Compared with the question answered, so a question
                                                       // asked from within onAnswer, as the edit chains do,
                                                       // is not thrown away.
                                                       if (safe != nullptr && safe->question.get() == asked)
                                                           safe->question.reset();
                                                   });
                                               // Hidden before onAnswer runs, so coversThePages and
                                               // closeTopOverlay no longer count it.
                                               question->setVisible (false);
                                               onAnswer (answer);
                                           });
    addAndMakeVisible (*question);
    question->setBounds (getLocalBounds());
    question->toFront (false);
}

void MainComponent::askBeforeEditsGo (int which, std::function<void()> proceed, std::function<void()> cancelled)
{
    // Nothing unsaved: the action goes ahead without a question.
    if (! midi.hasUnsavedEdits (which))
        return proceed();
    ask (midi.unsavedEditsText (which), juce::StringArray (juce::String::fromUTF8 ("WRITE\xe2\x80\xa6"), "DISCARD", "CANCEL"),
         [this, which, proceed, cancelled] (int answer)
         {
             // DISCARD only goes ahead; the proceed callbacks drop the edits themselves where that
             // is needed.
             if (answer == DISCARD)
                 return proceed();
             // Both CANCEL and WRITE run the cancel step, so the page the question came from can
             // show the old state again.
             if (cancelled)
                 cancelled();
             if (answer == WRITE_FIRST)
                 // Once the dialog closes the question is asked again: written, what the player was doing goes on.
                 writeThen (which, [this, which, proceed, cancelled] { askBeforeEditsGo (which, proceed, cancelled); });
         });
}

void MainComponent::askBeforeAllEditsGo (std::function<void()> proceed)
{
    const auto edited = midi.allUnsavedEdits();
    // With no edited buffer, 0 is passed and askBeforeEditsGo decides through hasUnsavedEdits;
    // with one, the single-buffer question is used.
    if (edited.size() <= 1)
        return askBeforeEditsGo (edited.empty() ? 0 : edited.front(), proceed);
    const auto ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
    ask (midi.unsavedEditsText (edited), { "WRITE ALL" + ellipsis, "ONE BY ONE" + ellipsis, "DISCARD ALL", "CANCEL" },
         [this, proceed] (int answer)
         {
             // CANCEL matches none of these, so the caller's action never runs.
             if (answer == WRITE_ALL)
                 writeAllThen (proceed);
             else if (answer == ONE_BY_ONE)
                 askEachThen (proceed);
             else if (answer == DISCARD_ALL)
             {
                 midi.discardAllEdits();
                 proceed();
             }
         });
}

void MainComponent::writeAllThen (std::function<void()> proceed)
{
    // Writes the first edited buffer, then starts again: with channel 2 and the multi edited,
    // channel 2 is written, then the multi, then the list is empty and the action goes ahead.
    const auto edited = midi.allUnsavedEdits();
    if (edited.empty())
        return proceed();
    const int which = edited.front();
    // A dialog closed without writing stops the round and asks about all again.
    writeThen (which, [this, which, proceed] { midi.hasUnsavedEdits (which) ? askBeforeAllEditsGo (proceed) : writeAllThen (proceed); });
}

void MainComponent::askEachThen (std::function<void()> proceed)
{
    const auto edited = midi.allUnsavedEdits();
    if (edited.empty())
        return proceed();
    // One question per edited buffer, first in the list; CANCEL ends the round without going
    // ahead.
    const int which = edited.front();
    askBeforeEditsGo (which,
                      [this, which, proceed]
                      {
                          // Discarded so the next round sees one buffer fewer.
                          midi.discardEdits (which);
                          askEachThen (proceed);
                      });
}

void MainComponent::writeThen (int which, std::function<void()> next)
{
    // The continuation runs when the dialog closes for any reason but a read-back.
    afterWriteDialog = std::move (next);
    showWriteDialogFor (which);
}

void MainComponent::tellAboutDamagedFiles()
{
    // The notice has one answer, and its callback does nothing.
    if (const auto text = midi.getStore().describeFileTroubles(); text.isNotEmpty())
        ask (text, { "OK" }, [] (int) {});
}

void MainComponent::showWriteDialogFor (int which)
{
    // A channel number, or MULTI_EDITS for the multi, which is written with channel 0.
    const bool isMulti = which == InstrumentState::MULTI_EDITS;
    showWriteDialog (WriteDialog::WRITE, isMulti ? WriteDialog::MULTI : WriteDialog::PROGRAM, isMulti ? 0 : which);
}

void MainComponent::askBeforeQuit (std::function<void()> quit)
{
    // When the transfer dialog takes the request, this call stops here; the callback it was handed
    // starts the question again.
    if (transferDialog != nullptr && transferDialog->askToStopAndQuit ([this, quit] { askBeforeQuit (quit); }))
        return;
    askBeforeAllEditsGo (std::move (quit));
}

void MainComponent::playStored (int kind, int channel, int id)
{
    // The channel (or the multi) plays what was stored, so an arrangement saved now points at it;
    // what the instrument loads is what it just stored, so the sound stays as it was.
    if (kind == WriteDialog::MULTI)
        midi.setValue (slots::MULTI, id, true);
    else
        midi.setChannelProgram (channel, id, true);
    // The buffer's edits count as written from here on.
    midi.editsWritten (kind == WriteDialog::MULTI ? InstrumentState::MULTI_EDITS : channel);
}

bool MainComponent::closeTopOverlay()
{
    // The last answer is CANCEL for an edits question, or OK for a notice.
    if (question != nullptr && question->isVisible())
        question->getAnswer (question->getAnswerCount() - 1).click();   // CANCEL, or a notice's OK
    else if (writeDialog != nullptr)
        writeDialog->escape();
    else if (midiSetup != nullptr)
        showMidiSetup (false);
    else
        return false;
    return true;
}

bool MainComponent::coversThePages() const
{
    // Generic, so it takes each overlay's own unique_ptr type.
    const auto shown = [] (const auto& overlay) { return overlay != nullptr && overlay->isVisible(); };
    return shown (question) || shown (writeDialog) || shown (midiSetup) || shown (transferDialog);
}

bool MainComponent::pressBrowserKey (int value)
{
    // A number typed while a dialog covers the browser is not the browser's: taken, and dropped.
    if (coversThePages())
        return true;
    // The fx selector comes first: it exists only while open.
    if (fxSelector != nullptr)
        fxSelector->pressKey (value);
    else if (programListOpen())
        programParameterPage->pressKey (value);
    else if (programBrowser != nullptr && programBrowser->isOpen())
        programBrowser->pressKey (value);
    else if (multiBrowser != nullptr && multiBrowser->isOpen())
        multiBrowser->pressKey (value);
    else
        return false;
    return true;
}

juce::Rectangle<int> MainComponent::pageArea() const
{
    // For a 1024 by 798 window: x 16, y 64, width 992, height 714.
    return { 16, HEADER_HEIGHT, getWidth() - 32, getHeight() - 84 };
}

juce::Rectangle<int> MainComponent::programBrowserArea() const
{
    // A fixed height below the mixer's header row, centred like the fx selector: x 37 for a width
    // of 1024.
    return { 16 + (getWidth() - 32 - 950) / 2, 126, 950, 598 };
}

juce::Rectangle<int> MainComponent::midiSetupArea() const
{
    // The full width, without the side margins the other pages keep.
    return { 0, HEADER_HEIGHT, getWidth(), getHeight() - 84 };
}

juce::Rectangle<int> MainComponent::contentArea() const
{
    // Runs to the bottom edge; the fx edit page trims 20 from it.
    return { 16, HEADER_HEIGHT, getWidth() - 32, getHeight() - HEADER_HEIGHT };
}

void MainComponent::setMode (int mode)
{
    // Remembered so the debounce timer can tell when the instrument switched mode by itself.
    modeShown = mode;
    processor.setInstrumentMode (mode);
    appBar->lightMode (mode);

    // Each mode opens its browser: program mode on the current channel and its program, multi mode
    // on the multi playing.
    if (mode == slots::PROGRAM_MODE)
        showPage (page::PROGRAM_BROWSER, true, page::KIND_PROGRAM, midi.getCurrentChannel(), midi.getChannelProgram (midi.getCurrentChannel()));
    else
        showPage (page::MULTI_BROWSER, true, page::KIND_MULTI, 0, midi.getMulti());
}

void MainComponent::enterStartUpMode()
{
    // The mode the instrument played when the editor last closed (program mode the first time).
    setMode (midi.getValue (slots::PLAYING_MODE) == slots::MULTI_MODE ? slots::MULTI_MODE : slots::PROGRAM_MODE);
}

std::function<void (const juce::String&)> MainComponent::statusTeller()
{
    // Captures this, so only pages owned by this component are handed it.
    return [this] (const juce::String& text) { footer->setStatus (text); };
}

void MainComponent::showProgramBrowser (int channel, int program)
{
    // Made once and placed each time, since the window may have changed size while it was closed.
    makeOnce (PageId::programBrowser);
    place (PageId::programBrowser);
    programBrowser->showFor (channel);
    programBrowser->refreshLcd (channel, program);
    programBrowser->reveal (program);
    // In program mode the mixer's header row sits above the browser; in multi mode there is none.
    showHeaderRowInProgramMode();
    footer->toFront (false);
    // Focus stays with the key player; the search field takes it when clicked.
    if (isShowing())
        grabKeyboardFocus();
}

void MainComponent::showHeaderRowInProgramMode()
{
    // Only the header row, not the full mixer page.
    if (processor.getInstrumentMode() == slots::PROGRAM_MODE)
        showMixer (true);
}

void MainComponent::showProgramList (int channel, int program)
{
    // Unlike showProgramBrowser, which is called after showPage has already closed the editors,
    // this one closes them itself.
    closeEditors();
    makeOnce (PageId::programParameterPage);
    place (PageId::programParameterPage);
    programParameterPage->showFor (channel, program);
    showHeaderRowInProgramMode();
    footer->toFront (false);
    if (midi.isKeyboardOpen())
        keyboard->toFront (false);
    if (isShowing())
        grabKeyboardFocus();   // letters keep playing; the search field takes the keys when clicked
}

void MainComponent::showLibraryManager()
{
    // A separate window made once; later calls only show and raise it.
    if (libraryManager == nullptr)
    {
        libraryManager = std::make_unique<LibraryManagerWindow> (processor);
        libraryManager->addOwner (this);
        // Placed at the main window's left edge and the top of the screen; without a window, at
        // this component's screen position.
        const auto origin = window != nullptr ? window->getPosition() : getScreenPosition();
        libraryManager->setTopLeftPosition (origin.x, 0);
    }
    libraryManager->setVisible (true);
    libraryManager->toFront (true);
}

void MainComponent::showMultiBrowser()
{
    makeOnce (PageId::multiBrowser);
    place (PageId::multiBrowser);
    // The multi browser is not per channel, so it always shows for 0.
    multiBrowser->showFor (0);
    showCurrentMulti();
    footer->toFront (false);
    if (isShowing())
        grabKeyboardFocus();
}

void MainComponent::showCurrentMulti()
{
    // The bank's copy of another multi stands in until the instrument's answer arrives;
    // the multi already mirrored keeps what was edited in it.
    if (midi.getMulti() != mirroredMulti)
    {
        auto& store = midi.getStore();
        store.multis.loadMulti (midi.getMulti(), store.multiEdit);
        mirroredMulti = midi.getMulti();
    }
    if (multiBrowser != nullptr && multiBrowser->isOpen())
        multiBrowser->showMulti();
}

void MainComponent::showMixer (bool headerRowOnly)
{
    // True shows the full page, false only the header row.
    mixer->showMixer (! headerRowOnly);
    placeMixer();
    mixer->toFront (false);
}

juce::Rectangle<int> MainComponent::mixerArea() const
{
    // The header row alone takes ChannelMixer::HEADER_HEIGHT; the full page ends at the drawer's
    // top while the keyboard is open.
    auto area = pageArea();
    if (! mixer->isShownAsPage())
        area.setHeight (ChannelMixer::HEADER_HEIGHT);
    else if (midi.isKeyboardOpen())
        area.setBottom (drawerHome().y);   // the strips scroll in what the drawer leaves
    return area;
}

void MainComponent::placeMixer()
{
    if (mixer->isShown())
        place (PageId::mixer);
}

juce::Point<int> MainComponent::drawerHome() const
{
    // The drawer's bottom edge meets the footer's top edge.
    return { 16, footer->getY() - keyboard->getHeight() };
}

void MainComponent::mixerCommand (juce::int64 word)
{
    // Any word from the mixer makes its channel the current one, even a word that is otherwise
    // ignored.
    const int channel = command::targetChannel (word), kind = command::targetKind (word);
    midi.setCurrentChannel (channel);
    if (command::code (word) != command::CHANNEL_CHOSEN)
        return;
    // Fx chain kinds open nothing here; any other kind shows its browser through showPage with
    // code 0.
    if (kind == page::KIND_PROGRAM)
        selectChannel (channel);
    else if (kind != slots::INSERT_FX_CHAIN && kind != slots::AUX1_FX_CHAIN && kind != slots::AUX2_FX_CHAIN)
        showPage (0, true, kind, channel);
}

void MainComponent::selectChannel (int channel)
{
    midi.setCurrentChannel (channel);
    // Only program mode tells the instrument which channel is selected.
    if (processor.getInstrumentMode() == slots::PROGRAM_MODE)
        midi.sendSysEx (protocol::selectChannel (channel));
    showPage (0, true, page::KIND_PROGRAM, channel, midi.getChannelProgram (channel));
}

void MainComponent::openParameterSelector (ParameterControl& control)
{
    // The selector is made once and placed over the whole component each time.
    makeOnce (PageId::valueSelector);
    place (PageId::valueSelector);
    valueSelector->open (control);
}

void MainComponent::openSelectorFor (ParameterControl& control)
{
    // One selector per object type, kept in a map; makeObjectSelector gives none for some types,
    // and those fall back to the value selector.
    const int type = ObjectSelector::typeOfDisplayCode (control.getDisplayCode());
    auto& slot = objectSelectors[type];
    // operator[] leaves a null entry for such a type, so the factory is tried again at each
    // request.
    if (slot == nullptr && (slot = makeObjectSelector (processor, type)) != nullptr)
    {
        slot->addChangeListener (this);
        slot->onStatus = statusTeller();
        addChildComponent (*slot);
    }
    if (slot == nullptr)
        return openParameterSelector (control);
    // Remembered so objectSelectorCommand can set the control; cleared when the selector closes.
    selectorControl = &control;
    slot->setBounds (fxSelectorArea());
    slot->showFor (control.getValue());
    bringUnderFooter (*slot);
}

ObjectSelector* MainComponent::getObjectSelector (int typeCode) const
{
    // find, not operator[], so asking never adds an entry.
    const auto found = objectSelectors.find (typeCode);
    return found != objectSelectors.end() ? found->second.get() : nullptr;
}

void MainComponent::objectSelectorCommand (ObjectSelector& selector, juce::int64 word)
{
    switch (command::code (word))
    {
        case command::SELECTED:
        case command::SELECTED_BY_PROGRAM:
            // As if the player had set the control: it sends, and its page and the mirror follow.
            if (selectorControl != nullptr)
                selectorControl->setValue (command::value (word), true, true);
            break;
        // A double-click sets the value, then falls through to close like CLOSE.
        case command::OPEN_EDITOR:   // a double-click: that one, and done
            if (selectorControl != nullptr)
                selectorControl->setValue (command::value (word), true, true);
            [[fallthrough]];
        case command::CLOSE:
            selector.hide();
            selectorControl = nullptr;
            break;
        default: break;
    }
}

void MainComponent::iPrgSelCommand (juce::int64 word)
{
    const int code = command::code (word), arg = command::arg (word);
    const int channel = command::targetChannel (word), kind = command::targetKind (word);
    const int value = command::value (word);

    switch (code)
    {
        case command::SELECTED:
        case command::SELECTED_BY_PROGRAM:
            // Another program, or the same one sent again (the instrument loads it as stored), drops the edits.
            if (kind == page::KIND_PROGRAM && arg == slots::PROGRAM && (value != midi.getChannelProgram (channel) || code == command::SELECTED))
                askBeforeEditsGo (
                    channel,
                    [this, channel, value, code]
                    {
                        // The same program chosen again drops its edits, so the instrument reloads
                        // it as stored.
                        if (value == midi.getChannelProgram (channel))
                            midi.discardEdits (channel);
                        chooseProgram (channel, value, code == command::SELECTED);
                    },
                    [this, channel] { revealProgram (channel, midi.getChannelProgram (channel)); });
            else if (kind == page::KIND_PROGRAM)
            {
                // Other channel values from the browser are sent only when the player chose them.
                midi.setValue (slots::channelSlot (channel, arg), value, code == command::SELECTED);
                if (programBrowser != nullptr)
                    programBrowser->refreshLcd (channel, value);
            }
            else if (code == command::SELECTED_BY_PROGRAM && mixer->isShown())
                mixer->showValue (slots::channelSlot (channel, arg), value);
            break;
        case command::OTHER_KIND_FAVOURITE:
            // A multi favourite pressed in the program browser: play that multi in multi mode.
            askBeforeEditsGo (InstrumentState::MULTI_EDITS,
                              [this, value]
                              {
                                  // The mode changes before the multi is set, so the multi browser
                                  // is what shows it.
                                  setMode (slots::MULTI_MODE);
                                  midi.setMulti (value, true);
                              });
            break;
        case command::CLOSE:
        {
            const int before = midi.getPreviousPage();
            // The program browser closes first, then the page before it comes back, or the mixer.
            showPage (page::PROGRAM_BROWSER, false, page::KIND_PROGRAM, channel);
            showPageBefore (before);
            break;
        }
        case command::OPEN_SELECTOR:
            if (programBrowser != nullptr && programBrowser->getCurrentControl() != nullptr)
                openParameterSelector (*programBrowser->getCurrentControl());
            break;
        // The parameter list opens on the channel's current program.
        case command::PARAMETER_PAGE: showProgramList (channel, midi.getChannelProgram (channel)); break;
        case command::OPEN_EDITOR: openProgramEditor (channel); break;
        case command::INFO_PAGE:
            showInfoPage (channel, [this, channel] { showPage (page::PROGRAM_BROWSER, true, page::KIND_PROGRAM, channel, midi.getChannelProgram (channel)); });
            break;
        default: break;
    }
}

void MainComponent::chooseProgram (int channel, int program, bool send)
{
    // send is false for values that came from the instrument and need only be recorded.
    midi.setValue (slots::programSlot (channel), program, send);
    if (programBrowser != nullptr)
        programBrowser->refreshLcd (channel, program);
}

void MainComponent::revealProgram (int channel, int program)
{
    // The browser and the parameter list are each updated only when open.
    if (programBrowser != nullptr && programBrowser->isOpen())
    {
        programBrowser->refreshLcd (channel, program);
        programBrowser->reveal (program);
    }
    if (programListOpen())
        programParameterPage->reveal (program);
}

void MainComponent::stpSelCommand (juce::int64 word)
{
    const int code = command::code (word), value = command::value (word);
    switch (code)
    {
        case command::SELECTED:
        case command::SELECTED_BY_PROGRAM:
            // Another multi, or the same one sent again (the instrument loads it as stored), drops the edits.
            if (value == midi.getMulti() && code != command::SELECTED)
                midi.setMulti (value, false);
            else
                askBeforeEditsGo (
                    InstrumentState::MULTI_EDITS,
                    [this, value, code]
                    {
                        // The same multi chosen again drops its edits, so the instrument reloads
                        // it as stored.
                        if (value == midi.getMulti())
                            midi.discardEdits (InstrumentState::MULTI_EDITS);
                        midi.setMulti (value, code == command::SELECTED);
                    },
                    [this]
                    {
                        // Cancelled: the browser shows the multi still playing.
                        if (multiBrowser != nullptr)
                            multiBrowser->reveal (midi.getMulti());
                    });
            break;
        case command::OTHER_KIND_FAVOURITE:
        {
            // A program favourite pressed in the multi browser: play it on the current channel in program mode.
            const int channel = midi.getCurrentChannel();
            askBeforeEditsGo (channel,
                              [this, channel, value]
                              {
                                  // The mode is set first so the program browser is the page shown
                                  // when the program arrives.
                                  setMode (slots::PROGRAM_MODE);
                                  midi.setValue (slots::programSlot (channel), value, true);
                                  if (programBrowser != nullptr)
                                  {
                                      programBrowser->refreshLcd (channel, value);
                                      programBrowser->reveal (value);
                                  }
                              });
            break;
        }
        case command::OPEN_SELECTOR:
            if (auto* control = multiBrowser != nullptr ? multiBrowser->getCurrentControl() : nullptr)
            {
                // The favourites' assign drawer keeps the value selector with its typed numbers.
                if (multiBrowser->isInFavourites (*control))
                    openParameterSelector (*control);
                else
                    openSelectorFor (*control);
            }
            break;
        case command::OPEN_EDITOR:
            // EDIT shows the multi editor, or takes it away again.
            if (multiEditor != nullptr && multiEditor->isOpen())
                showPage (page::MULTI_BROWSER, true, page::KIND_MULTI, 0, midi.getMulti());
            else
                openMultiEditor();
            break;
        default: break;
    }
}

void MainComponent::prgSelCommand (juce::int64 word)
{
    // CLOSE and OPEN_SELECTOR are handled here; everything else is treated like the program
    // browser's words.
    const int channel = command::targetChannel (word);
    switch (command::code (word))
    {
        case command::CLOSE: showPage (page::PROGRAM_BROWSER, true, page::KIND_PROGRAM, channel, midi.getChannelProgram (channel)); break;
        // Opened with fromEditor false, so closing it reloads no editor; the argument is the chain
        // kind and the value the chain.
        case command::OPEN_SELECTOR: showFxSelector (channel, command::arg (word), command::value (word), false); break;
        default: iPrgSelCommand (word); break;
    }
}

void MainComponent::lightModeButtons()
{
    // The buttons follow the instrument's playing mode, not the page shown.
    appBar->lightMode (midi.getValue (slots::PLAYING_MODE));
}

//==============================================================================
void MainComponent::showAbout (bool show, bool startUp)
{
    // Hiding destroys the panel after letting it close itself.
    if (! show)
    {
        if (about != nullptr)
        {
            about->closePanel();
            about.reset();
        }
        lightPageButton();
        return;
    }
    // Each show builds a new panel; the start-up one waits ABOUT_DELAY_MS before its content.
    about = std::make_unique<AboutPanel> (midi, startUp ? ABOUT_DELAY_MS : 0);
    about->onStatus = statusTeller();
    about->startUpInstance = startUp;
    about->addChangeListener (this);
    addAndMakeVisible (*about);
    place (PageId::about);
    about->toFront (false);
    appBar->toFront (false);   // ABOUT, and every other button, stays within reach
    lightPageButton();
}

void MainComponent::leaveAbout()
{
    // Read before the panel is destroyed by showAbout.
    const bool startUp = about->startUpInstance;
    showAbout (false, false);
    if (startUp)
        enterStartUpMode();
}

void MainComponent::showMidiSetup (bool show)
{
    if (! show)
    {
        midiSetup.reset();
        lightPageButton();
        return;
    }
    // A fresh panel each time it opens.
    makeAnew (PageId::midiSetup);
    midiSetup->setVisible (true);
    place (PageId::midiSetup);
    midiSetup->toFront (false);
    lightPageButton();
}

void MainComponent::setKeyboardOpen (bool open)
{
    // Recorded first, so mixerArea, called through placeMixer, already uses the new state.
    midi.setKeyboardOpen (open);
    placeMixer();
    if (! open)
    {
        keyboard->setVisible (false);
        return;
    }
    // The label shows the channel 1-based, as the player sees it.
    keyboard->setChannelLabel (midi.getCurrentChannel() + 1);
    keyboard->setTopLeftPosition (drawerHome());
    keyboard->toFront (false);
    keyboard->setVisible (true);
}

void MainComponent::keyboardReleased()
{
    // Let go at or below DRAWER_CLOSE_Y, the drawer closes; higher, it snaps back to its place
    // above the footer.
    if (keyboard->getY() >= DRAWER_CLOSE_Y)
        setKeyboardOpen (false);
    else
        keyboard->setTopLeftPosition (drawerHome());
}

void MainComponent::footerCommand (int code, juce::Point<int> drag)
{
    if (midi.isKeyboardOpen())
        return;   // while open, the keyboard's own top band is the handle

    switch (code)
    {
        case AppFooter::PRESS:
            // A press shows the drawer tucked at the footer, ready to be pulled up.
            keyboard->setTopLeftPosition (16, footer->getY());
            keyboard->setChannelLabel (midi.getCurrentChannel() + 1);
            keyboard->toFront (false);
            keyboard->setVisible (true);
            break;
        // It follows the drag upward, 20 pixels above the pointer's vertical offset.
        case AppFooter::DRAG: keyboard->setTopLeftPosition (16, footer->getY() + drag.y - 20); break;
        // The drag is negative upward: it opens only when pulled higher than
        // DRAWER_OPEN_THRESHOLD, and otherwise closes and hides again.
        case AppFooter::RELEASE: setKeyboardOpen (drag.y < -DRAWER_OPEN_THRESHOLD); break;
        default: break;
    }
}

//==============================================================================
void MainComponent::appBarCommand (int code)
{
    // Any click while the MIDI setup panel is open only closes it.
    if (midiSetup != nullptr)
    {
        showMidiSetup (false);
        return;
    }

    // Any other button closes the about panel first; leaving the start-up panel enters the last session's mode.
    if (about != nullptr && code != AppBar::ABOUT)
    {
        const bool startUp = about->startUpInstance;
        showAbout (false, false);
        // PROGRAM and MULTI set a mode themselves, so the start-up mode is entered only for other
        // buttons.
        if (startUp && code != AppBar::PROGRAM && code != AppBar::MULTI)
            enterStartUpMode();
    }

    switch (code)
    {
        case AppBar::PROGRAM: setMode (slots::PROGRAM_MODE); break;
        case AppBar::MULTI: setMode (slots::MULTI_MODE); break;
        case AppBar::MIDI: showPage (page::MIDI_SETUP, true); break;
        // KEYS toggles the drawer.
        case AppBar::KEYS: showPage (page::KEYBOARD, ! midi.isKeyboardOpen()); break;
        case AppBar::MIXER: showPage (page::MIXER, true); break;
        case AppBar::CONTROLS: showPage (page::CONTROLS, true); break;
        case AppBar::ABOUT:
            if (about != nullptr)
                leaveAbout();
            else
                showAbout (true, false);
            break;
        // The bar's drag moves the window through the same code as the window tools.
        case AppBar::DRAG: winToolCommand (WindowTools::MOVE); break;
        case AppBar::LIBRARY: showLibraryManager(); break;
        default: break;
    }
}

void MainComponent::winToolCommand (int code)
{
    // Resize codes are handled by resizeWindow, which reports whether it took the code.
    if (WindowTools::resizeWindow (window, code))
        return;
    switch (code)
    {
        case WindowTools::QUIT:
            if (juce::JUCEApplicationBase::isStandaloneApp())   // inside a host the host decides when to end
                askBeforeQuit ([] { juce::JUCEApplicationBase::quit(); });
            break;
        case WindowTools::MOVE:
            if (window != nullptr)
            {
                // The drag is measured in the interface's own pixels; the window moves in the screen's.
                const auto drag = (appBar->getDragPosition() - appBar->getPressPosition()).toFloat()
                                  * juce::Component::getApproximateScaleFactorForComponent (this);
                window->setTopLeftPosition (window->getPosition() + drag.roundToInt());
            }
            break;
        default: break;
    }
}

void MainComponent::midiSetupCommand (int code, int value)
{
    // Nothing happens when the panel was closed before the word arrived.
    if (midiSetup == nullptr)
        return;
    auto& ports = *midi.getPorts();

    switch (code)
    {
        case MidiSetupPanel::INPUT_CHOSEN:
        case MidiSetupPanel::OUTPUT_CHOSEN:
            if (code == MidiSetupPanel::INPUT_CHOSEN)
                ports.selectInput (value);
            else
                ports.selectOutput (value);
            // After a port change the panel is refreshed and placed again, the new port is asked
            // who is there, and the choice is saved.
            midiSetup->refresh();
            place (PageId::midiSetup);
            midi.sendIdentityRequest();
            midi.saveSettings();
            break;
        case MidiSetupPanel::POLL: midi.sendIdentityRequest(); break;
        case MidiSetupPanel::OK:
            showMidiSetup (false);
            midi.sendIdentityRequest();
            break;
        case MidiSetupPanel::RESET_VIRTUAL:
            // Only a driver that wraps the virtual instrument can reset it; with another driver
            // nothing happens.
            if (auto* driver = dynamic_cast<MidiDriverWithVirtualInstrument*> (&ports.getDriver()))
            {
                driver->getVirtualInstrument().resetToFactory();
                midiSetup->setStatus ("The virtual ZK7 holds its factory content again.");
            }
            break;
        case MidiSetupPanel::MONITOR:
            showMidiSetup (false);
            showMidiMonitor();
            break;
        case MidiSetupPanel::RECEIVE:
        case MidiSetupPanel::TRANSMIT:
            // The panel closes and the settings are saved before the transfer starts; the code
            // doubles as the direction.
            showMidiSetup (false);
            midi.saveSettings();
            showTransferDialog (code);
            break;
        default: break;
    }
}

//==============================================================================
void MainComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The first row that claims the source handles all its words, and nothing else is tried.
    for (auto& entry : pages)
        if (entry.wordsFrom && entry.page() != nullptr)
            if (auto* words = entry.wordsFrom (source))
                return takeWords (entry, *words);
    // Then the object selectors, each of whose words goes to objectSelectorCommand.
    for (auto& [type, selector] : objectSelectors)
        if (selector != nullptr && source == selector.get())
        {
            for (const auto word : selector->pending.takeAll())
                objectSelectorCommand (*selector, word);
            return;
        }
    // A source no page or selector claims is one of the frame's own broadcasters.
    frameChanged (source);
}

void MainComponent::frameChanged (juce::ChangeBroadcaster* source)
{
    // The drawer broadcasts when let go; while it is open that is the moment to close it or snap
    // it back.
    if (source == keyboard.get() && midi.isKeyboardOpen())
        keyboardReleased();
    else if (source == &keyboard->getModWheel() && midi.isKeyboardOpen())
    {
        // The MIDI channel is 1-based, and controller 1 is the mod wheel.
        midi.sendController (midi.getCurrentChannel() + 1, 1, (int) keyboard->getModWheel().getValue());
        if (controlsShown())
            controls->refresh();
    }
    else if (source == &keyboard->getPitchWheel() && midi.isKeyboardOpen())
    {
        // Sent with the pitch wheel's bend value on the 1-based channel.
        midi.sendPitchWheel (midi.getCurrentChannel() + 1, keyboard->getPitchWheel().getPitchBend());
        if (controlsShown())
            controls->refresh();
    }
    else if (source == appBar.get())
        appBarCommand (appBar->getCode());
    else if (source == footer.get())
        footerCommand (footer->getCode(), footer->getDragPosition());
}

//==============================================================================
void MainComponent::stateQueued()
{
    // Repeated triggers merge into one async callback on the message thread, so a burst of
    // messages is drained together.
    triggerAsyncUpdate();
}

void MainComponent::drainPendingQueues()
{
    // Both queues are taken whole before handling, so messages queued meanwhile wait for the next
    // update; states are shown before parameters.
    const auto states = midi.takePendingStates();
    const auto parameters = midi.takePendingParameters();

    for (const int word : states)
        stateMessage (word);
    for (const auto& pair : parameters)
        parameterMessage (pair.value, pair.address);
}

void MainComponent::stateMessage (int word)
{
    // The word packs channel in bits 16 to 19, first data byte in bits 8 to 14 and second in bits
    // 0 to 6: (3 << 16) | (1 << 8) | 64 gives channel 3, controller 1, value 64.
    const int channel = (word >> 16) & 15, data1 = (word >> 8) & 127, data2 = word & 127;
    const bool onCurrentChannel = channel == midi.getCurrentChannel();

    switch (state::status (word))
    {
        case state::ON_LINE: showStatusOnLine(); break;
        case state::OFF_LINE:
            statusLine = "OFF-LINE";
            footer->setStatus (statusLine);
            if (midiSetup != nullptr)
                midiSetup->setStatus (statusLine);
            break;
        case state::PITCH_BEND:
            if (onCurrentChannel)
                keyboard->getPitchWheel().setValue ((float) ((word >> 7) & 0xFF), false);
            if (controlsShown())
                controls->refresh();
            break;
        case state::CONTROLLER:
            // Only controller 1, the mod wheel, moves the drawer's wheel and refreshes the
            // controls.
            if (data1 == 1 && onCurrentChannel)
                keyboard->getModWheel().setValue ((float) data2, false);
            if (data1 == 1 && controlsShown())
                controls->refresh();
            break;
        case state::NOTE_ON:
            // Meters show the note's velocity on its channel while the mixer is up.
            if (mixer->isShown())
                mixer->meter (channel, data2);
            break;
        case state::EDITS: showEditMarks(); break;
        case state::WRITE_ASKED:
            // Eight bits, not the four used for channels above.
            showWriteDialogFor ((word >> 16) & 0xFF);   // a channel, or the multi past the sixteen
            break;
        case state::LIBRARY_RELOADED: showReloadedLibrary(); break;
        case state::CURRENT_CHANNEL:
            mixer->showCurrentChannel();
            // The label is 1-based.
            keyboard->setChannelLabel (channel + 1);
            break;
        case state::REFRESH:
            lightModeButtons();
            if (controlsShown())
                controls->refresh();
            mixer->refresh();
            break;
        default: break;
    }
}

void MainComponent::showReloadedLibrary()
{
    // Lists and names follow what another editor or the command-line tool stored.
    std::vector<ObjectBrowser*> browsers { programBrowser.get(), multiBrowser.get(), fxSelector.get() };
    if (programParameterPage != nullptr)
        browsers.push_back (&programParameterPage->getChooser());
    for (auto& [kind, selector] : objectSelectors)
        browsers.push_back (selector.get());
    for (auto* browser : browsers)
        if (browser != nullptr)
            browser->bankChanged();
    mixer->refresh();
}

void MainComponent::notePlayed (int channel, int note, int velocity)
{
    // A note-off, velocity 0, adds nothing to the meter but still clears the key on the drawer.
    if (velocity > 0 && mixer->isShown())
        mixer->meter (channel, velocity);
    if (channel == midi.getCurrentChannel())
        keyboard->showNote (note, velocity > 0);
}

void MainComponent::showStatusOnLine()
{
    // The device name and ON-LINE, with a warning added when the device is a member of another
    // model.
    statusLine = midi.getDeviceName() + ": ON-LINE";
    if (midi.isOtherMember())
        statusLine << " THIS VERSION WILL NOT WORK CORRECTLY WITH " << midi.getDeviceName();
    footer->setStatus (statusLine);

    if (midiSetup != nullptr)
    {
        // While a port scan runs, the panel refreshes its list with each answer.
        if (midi.isScanning())
            midiSetup->refresh();
        midiSetup->setStatus (statusLine);
    }
}

void MainComponent::parameterMessage (int value, int address)
{
    // Values from 32770 up are taken as negative 16-bit values: 65535 gives -1, 32770 gives
    // -32766; 32768 and 32769 stay positive.
    if (value >= 32770)
        value -= 65536;

    // The address's upper 16 bits name the message kind; only parameters are handled.
    if ((address >> 16) != state::PARAMETER_KIND)
        return;

    const int slot = address & 0xFFFF;
    if (slot == slots::PLAYING_MODE)
    {
        pendingSlot = slots::PLAYING_MODE;
        // Each mode message restarts the timer, so the check runs once the messages have stopped
        // for MODE_DEBOUNCE_MS.
        startTimer (MODE_DEBOUNCE_MS);
        return;
    }
    if (slot == slots::MULTI)
    {
        // Only an open multi browser follows the multi.
        if (multiBrowser != nullptr && multiBrowser->isOpen())
            showCurrentMulti();   // chosen here or on the instrument
        return;
    }
    // Slots the slot table does not know are ignored.
    if (! midi.getSlots().exists (slot))
        return;

    const auto& info = midi.getSlots().info (slot);
    // Controller and channel values both reach the open parameter list.
    if ((info.kind == slots::KIND_CONTROLLER || info.kind == slots::KIND_CHANNEL_BLOCK) && programListOpen())
        programParameterPage->onParameterChange (slot, value);
    if (info.kind == slots::KIND_CONTROLLER)
    {
        if (controlsShown())
            controls->refresh();
        if (organEditor != nullptr && organEditor->isOpen())
            organEditor->showSlotValue (slot, value);   // a drawbar moved here or on the instrument
    }
    else if (info.kind == slots::KIND_CHANNEL_BLOCK)
    {
        if (mixer->isShown())
            mixer->showValue (slot, value);
        if (info.index == slots::PROGRAM && programBrowser != nullptr && programBrowser->isOpen())
            programBrowser->refreshLcd (info.channel, value);
        // A new program on the edited channel reopens or reloads that channel's editor.
        if (auto* page = openProgramPage(); info.index == slots::PROGRAM && page != nullptr && page->getChannel() == info.channel)
            programChangedUnderEditor (*page, info.channel);
    }
}

void MainComponent::timerCallback()
{
    // One-shot: the timer stops as soon as it fires.
    stopTimer();
    pendingSlot = 0;

    // The instrument switched mode by itself: show the mixer rather than a browser of the wrong kind.
    if (midi.getValue (slots::PLAYING_MODE) != modeShown)
        showPage (page::MIXER, true);
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (background);

    // The header frame, then a black band 7 pixels inside it: for a width of 1024, 7, 7, 1010, 50.
    panelframes::paintFrame (g, 0, 0, getWidth(), HEADER_HEIGHT);
    g.setColour (juce::Colours::black);
    g.fillRect (7, 7, getWidth() - 14, HEADER_HEIGHT - 14);

    // The footer strip stretches a 10 by 20 piece of its picture across the width.
    pictures::draw (g, pictures::Id::footerStrip, { 0, getHeight() - 25, getWidth(), 20 }, { 0, 48, 10, 20 });
    // The logo is scaled from its 564 by 62 source to 225 by 24 at the right end of the header.
    pictures::draw (g, pictures::Id::headerLogo, { getWidth() - 261, 23, 225, 24 }, { 0, 0, 564, 62 });
}

void MainComponent::resized()
{
    // Sizes set before construction finishes are ignored; the constructor's second setSize lays
    // everything out.
    if (! uiBuilt)
        return;

    const int w = getWidth() - 32;
    appBar->setBounds (16, 0, w, HEADER_HEIGHT);
    // The footer keeps a fixed width of 1028 whatever the window width.
    footer->setBounds (16, getHeight() - 24, 1028, 20);
    if (midi.isKeyboardOpen())
        keyboard->setTopLeftPosition (drawerHome());
    // Only pages that follow resizes and are visible are re-bounded; the others get their area
    // when next opened.
    for (auto& entry : pages)
        if (entry.followsResize && entry.page() != nullptr && entry.page()->isVisible())
            entry.page()->setBounds (entry.area());

    auto& settings = midi.getSettings();
    // Every size change is written to the settings.
    settings.set (SettingsFile::WINDOW_WIDTH, juce::String (getWidth()));
    settings.set (SettingsFile::WINDOW_HEIGHT, juce::String (getHeight()));

    // While the about panel is up the side panels are neither moved nor raised.
    if (about == nullptr)
    {
        leftSide->setBounds (0, 0, 16, getHeight());
        rightSide->setBounds (getWidth() - 16, 0, 16, getHeight());
        leftSide->toFront (false);
        rightSide->toFront (false);
    }
}
