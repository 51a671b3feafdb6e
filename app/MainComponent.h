#pragma once

#include "app/Shell.h"
#include "app/SidePanel.h"
#include "arrange/ArrangementProcessor.h"
#include "browse/FxChainSelector.h"
#include "browse/ObjectSelector.h"
#include "app/MidiSetupPanel.h"
#include "app/TransferDialog.h"
#include "browse/LibraryManager.h"
#include "browse/ProgramParameterPage.h"
#include "browse/MultiBrowser.h"
#include "browse/WriteDialog.h"
#include "browse/ProgramBrowser.h"
#include "perform/ChannelMixer.h"
#include "editors/CopyDialogs.h"
#include "editors/FxChainEditPage.h"
#include "editors/ProgramEditor.h"
#include "editors/OrganEditor.h"
#include "editors/MultiEditor.h"
#include "editors/VirtualParamPage.h"
#include "perform/KeyboardDrawer.h"
#include "perform/ControlsPage.h"
#include "widgets/Displays.h"
#include "widgets/ValueSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The component that fills the window: it owns every page, decides which is
    shown and routes the controller state's notifications to them. */
class MainComponent : public juce::AudioProcessorEditor,
                      private juce::ChangeListener,
                      public juce::ChangeBroadcaster,
                      public InstrumentStateListener,
                      private MidiSetupPanelListener,
                      public WindowToolsListener,
                      public ProgramBrowserListener,
                      public MultiBrowserListener,
                      public ProgramParameterPageListener,
                      private juce::Timer,
                      private juce::AsyncUpdater
{
public:
    static constexpr int MODE_DEBOUNCE_MS = 25;
    static constexpr int ABOUT_DELAY_MS = 1000;
    static constexpr int DRAWER_OPEN_THRESHOLD = 170;
    static constexpr int DRAWER_CLOSE_Y = 450;

    explicit MainComponent (ArrangementProcessor* processor);
    ~MainComponent() override;

    /** The window the window tools act on; the window sets it. */
    void setWindow (juce::DocumentWindow* w) { window = w; }

    /** Shows or hides a page by its code; object pages are chosen by objectType. */
    void showPage (int code, bool show, int objectType = 0, int index = 0, int value = 0);
    /** Hides the editors and the object pages, then re-applies the keyboard drawer. */
    void closeEditors();
    /** The rectangle in which pages are placed. */
    juce::Rectangle<int> contentArea() const;
    /** Shows one page again as it was: the editors, the mixer, the controls page, the browsers. */
    void restorePage (int code);
    /** After a page closed: the page before it (the mixer, the controls page or the multi
        browser), otherwise the mixer. */
    void showPageBefore (int before);

    /** 1 program mode, 2 multi mode: tells the instrument and shows the mode's browser. */
    void setMode (int mode);
    int getModeShown() const { return modeShown; }
    const juce::String& getStatusLine() const { return statusLine; }

    /** Drains both of the controller state's queues now (the async update does the same). */
    void drainPendingQueues();

    void stateQueued() override;
    void stateMessage (int word) override;
    void parameterMessage (int value, int address) override;
    /** A note from the drawer or the letter keys: its key lights and its channel's meter moves. */
    void notePlayed (int channel, int note, int velocity) override;
    void winToolCommand (int code) override;
    /** The program browser's commands: 7 choose and send, 14 choose silently, 13 hide. */
    void iPrgSelCommand (juce::int64 word) override;
    /** The multi browser's commands: 7 choose and send, 14 choose silently, 19 value selector, 24 a program favourite. */
    void stpSelCommand (juce::int64 word) override;
    /** The program parameter page's commands: as the program browser's, 13 returns to the browser. */
    void prgSelCommand (juce::int64 word) override;

    /** What the app bar's buttons do, with the bar's ordering rules. */
    void appBarCommand (int code);
    void footerCommand (int code, juce::Point<int> drag);

    AppBar& getAppBar() { return *appBar; }
    AppFooter& getFooter() { return *footer; }
    KeyboardDrawer& getKeyboard() { return *keyboard; }
    AboutPanel* getAboutPanel() const { return about.get(); }
    MidiSetupPanel* getMidiSetup() const { return midiSetup.get(); }
    ControlsPage* getControlsPage() const { return controls.get(); }
    ChannelMixer* getMixer() { return mixer.get(); }
    ProgramBrowser* getProgramBrowser() const { return programBrowser.get(); }
    MultiBrowser* getMultiBrowser() const { return multiBrowser.get(); }
    ProgramParameterPage* getProgramList() const { return programParameterPage.get(); }
    LibraryManagerWindow* getLibraryManager() const { return libraryManager.get(); }
    ValueSelector* getParameterSelector() const { return valueSelector.get(); }
    ProgramEditor* getProgramEditor() const { return programEditor.get(); }
    OrganEditor* getOrganEditor() const { return organEditor.get(); }
    MultiEditor* getMultiEditor() const { return multiEditor.get(); }
    CopyDialog* getCopyDialog() const { return copyDialog.get(); }
    /** A copy dialog over the page area in place of the editor; when it closes, reopen shows the editor again. */
    void showCopyDialog (std::unique_ptr<CopyDialog> dialog, std::function<void()> reopen);
    VirtualParamPage* getInfoPage() const { return infoPage.get(); }
    /** The channel's virtual parameter table over the page area; when it closes, reopen shows the page it stood in for. */
    void showInfoPage (int channel, std::function<void()> reopen);
    /** The table's words: 19 the value selector for the cell being edited, 13 close. */
    void infoPageCommand (juce::int64 word);
    /** The multi editor for the current multi, over the page area. */
    void openMultiEditor();
    /** The multi editor's words: 13 close, 19 a selector for its control, 20 / 21 the write dialog. */
    void multiEditorCommand (juce::int64 word);
    /** The program page shown (the program or the organ editor); nullptr when neither is. */
    ProgramEditorBase* openProgramPage() const;
    FxChainSelector* getFxSelector() const { return fxSelector.get(); }
    /** The object selector of a bank type, when it has been shown once; nullptr otherwise. */
    ObjectSelector* getObjectSelector (int typeCode) const;
    TransferDialog* getTransferDialog() const { return transferDialog.get(); }
    WriteDialog* getWriteDialog() const { return writeDialog.get(); }
    MidiMonitorPage* getMidiMonitor() const { return midiMonitor.get(); }
    /** The MIDI monitor over the page area, from the MIDI panel. */
    void showMidiMonitor();
    /** The write dialog over the whole component: mode 20 write, 21 rename; kind 11 program, 114 multi. */
    void showWriteDialog (int mode, int kind, int channel);

    /** Opens the editor of the channel's program: the organ editor for an organ program, else the program editor. */
    void openProgramEditor (int channel);
    /** A program page's words: 13 close, 19 a selector for its control, 20 / 21 the write dialog. */
    void programEditorCommand (ProgramEditorBase& page, juce::int64 word);
    /** Opens the FX chain selector for a channel's slot (0 insert, 3 aux 1, 6 aux 2). */
    void showFxSelector (int channel, int slot, int chain, bool fromEditor);
    /** The FX chain selector's words: 7 choose and send, 14 show, 13 close, 15 the FX chain page. */
    void fxSelectorCommand (juce::int64 word);

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** The program editor's undo keys first; digits, Return and Backspace work the shown browser's
        keypad; letter keys reach the footer's player from wherever the pointer last clicked (text
        fields keep theirs). */
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override { return footer->getPlayer().keyStateChanged (isKeyDown); }

    /** The answers of the question asked before unsaved edits go. */
    enum EditsAnswer
    {
        WRITE_FIRST = 0,
        DISCARD = 1,
        CANCEL_QUESTION = 2
    };
    /** The answers of the question asked before several unsaved edits go. */
    enum AllEditsAnswer
    {
        WRITE_ALL = 0,
        ONE_BY_ONE = 1,
        DISCARD_ALL = 2,
        CANCEL_ALL = 3
    };
    /** When the channel's program (or, for InstrumentState::MULTI_EDITS, the multi) has unsaved edits, asks
        "Channel 4: Night Bass has unsaved edits" (WRITE… / DISCARD / CANCEL) and goes on only on DISCARD;
        WRITE… opens the write dialog instead. Without unsaved edits it goes on at once. */
    void askBeforeEditsGo (int which, std::function<void()> proceed, std::function<void()> cancelled = {});
    /** Asks once about every unsaved edit, listed by channel and name (WRITE ALL… / ONE BY ONE… /
        DISCARD ALL / CANCEL); with one, asks as askBeforeEditsGo. Goes on only when none is left. */
    void askBeforeAllEditsGo (std::function<void()> proceed);
    /** WRITE for the edits of a channel's program, or of the multi (InstrumentState::MULTI_EDITS). */
    void showWriteDialogFor (int which);
    Question* getQuestion() const { return question.get(); }
    /** Quits, after the question when anything has unsaved edits (DISCARD quits). */
    void askBeforeQuit (std::function<void()> quit);

private:
    /** Shows the question over the whole window; it goes once answered. */
    void ask (const juce::String& text, const juce::StringArray& answers, std::function<void (int)> onAnswer);
    /** A question or a dialog lies over the pages: keys meant for a page go nowhere. */
    bool coversThePages() const;
    /** At start, says which library files could not be read whole and where they are kept. */
    void tellAboutDamagedFiles();
    /** The write dialog for a channel's program or the multi; when it closes, next goes on. */
    void writeThen (int which, std::function<void()> next);
    void writeAllThen (std::function<void()> proceed);
    void askEachThen (std::function<void()> proceed);

    /** The pages and overlays, one row each in the page table. The question is not among them:
        it answers through its callback and no other page hides it. */
    // clang-format off
    enum class PageId { controls, mixer, programBrowser, multiBrowser, programParameterPage, programEditor, organEditor, multiEditor,
                        fxSelector, fxEditPage, transferDialog, copyDialog, infoPage, midiMonitor,
                        about, midiSetup, writeDialog, valueSelector, libraryManager, count };
    // clang-format on

    /** A row of the page table: what the main component's loops need to know of one page. The
        page itself stays a typed member; the row reaches it through page(), and its other
        functions are called only while the page exists (make only while it does not). */
    struct PageEntry
    {
        /** The page while it exists; nullptr before it is made and after it went. */
        std::function<juce::Component*()> page;
        /** Makes it and listens to it; empty for a page that its show function makes from what it
            is shown for (the about panel, a copy dialog, the write dialog, the library manager). */
        std::function<void()> make;
        /** Where it sits when shown; empty for a page that places itself (the transfer and the write
            dialog, from the width they are given; the library manager, a window of its own). */
        std::function<juce::Rectangle<int>()> area;
        /** Whether it goes to its area again when the window changes size. */
        bool followsResize = false;
        /** Its words, when the change message is its own and its words count now (a hidden mixer's
            and a closed editor's wait); empty for a page that calls a listener of its own instead. */
        std::function<CommandQueue*(juce::ChangeBroadcaster*)> wordsFrom;
        /** What one of its words does. */
        std::function<void (juce::int64)> take;
        /** What showing another page does to it: hidden, or let go; empty for the overlays that stay. */
        std::function<void()> close;
    };

    PageEntry& row (PageId id) { return pages[(size_t) id]; }
    void buildPageTable();
    /** The row reaches the page through its member. */
    template <typename Page>
    PageEntry& addRow (PageId id, std::unique_ptr<Page>& page);
    /** Makes the page, hidden and listened to, when it does not exist yet. */
    void makeOnce (PageId id);
    /** Makes the page anew, for the pages made for each showing. */
    void makeAnew (PageId id);
    /** Puts the page in its area. */
    void place (PageId id);
    /** Hands the page's words to its handler, in order; a word that closes or replaces the page leaves the rest. */
    void takeWords (PageEntry& entry, CommandQueue& queue);
    /** The app bar, the footer, the keyboard drawer and its wheels. */
    void frameChanged (juce::ChangeBroadcaster* source);

    /** Leaving the start-up panel: the mode of the last session. */
    void enterStartUpMode();
    void timerCallback() override;
    void showReloadedLibrary();
    void handleAsyncUpdate() override { drainPendingQueues(); }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void midiSetupCommand (int code, int value) override;
    void showStatusOnLine();
    void showAbout (bool show, bool startUp);
    /** The about panel is done: it goes, and leaving the start-up panel enters the last session's mode. */
    void leaveAbout();
    void showMidiSetup (bool show);
    /** Escape on the question, the write dialog or the MIDI panel closes it; false when none is open. */
    bool closeTopOverlay();
    /** What a page calls to say something in the status line. */
    std::function<void (const juce::String&)> statusTeller();
    void setKeyboardOpen (bool open);
    void keyboardReleased();
    void lightModeButtons();
    /** The app bar lights the button of the page on top: ABOUT, MIDI, CONTROLS or MIXER. */
    void lightPageButton();
    void showProgramBrowser (int channel, int program);
    void showMixer (bool headerRowOnly);
    /** The mixer's header row above the program pages, or the mixer page above the footer and
        above the keyboard drawer when it is open. */
    juce::Rectangle<int> mixerArea() const;
    void placeMixer();
    /** Where the open keyboard drawer rests: on top of the footer, which stays in view. */
    juce::Point<int> drawerHome() const;
    void showMultiBrowser();
    void showProgramList (int channel, int program);
    /** The library manager's window: created over the arrangement state, or brought to front. */
    void showLibraryManager();
    /** Program mode: the mixer's header row stands above the program pages with the sixteen channels' programs. */
    void showHeaderRowInProgramMode();
    bool programListOpen() const { return programParameterPage != nullptr && programParameterPage->isOpen(); }
    /** Loads the multi being played from the multi bank and shows it in the multi browser. */
    void showCurrentMulti();
    /** Where the full-height pages go: below the app bar, above the footer. */
    juce::Rectangle<int> pageArea() const;
    juce::Rectangle<int> programBrowserArea() const;
    juce::Rectangle<int> midiSetupArea() const;
    bool controlsShown() const { return controls != nullptr && controls->isVisible(); }
    void mixerCommand (juce::int64 word);
    void selectChannel (int channel);
    void openParameterSelector (ParameterControl& control);
    /** The selector of the object type an editor control names (a key map, a song, a program ...),
        or the value selector for a control that names none. */
    void openSelectorFor (ParameterControl& control);
    /** An object selector's words: 7 the ID goes into the control that asked, 13 the selector goes,
        15 (a double-click) both. */
    void objectSelectorCommand (ObjectSelector& selector, juce::int64 word);
    void programChangedUnderEditor (ProgramEditorBase& editor, int channel);
    /** An editor just opened goes on top, under the footer and the keyboard drawer, and gets the keys. */
    void bringEditorToFront (juce::Component& editor);
    /** A selector or a dialog just shown goes on top, under the footer, which keeps the status line. */
    void bringUnderFooter (juce::Component& page);
    void hideFxSelector();
    void showFxEditPage (int slot, int channel, int chain);
    void closeFxEditPage();
    /** The FX chain edit page's words: 13 closes it and shows the page before it again. */
    void fxEditPageCommand (juce::int64 word);
    /** The copy dialog's words: 13 closes it, and the editor it stood in for comes back. */
    void copyDialogCommand (juce::int64 word);
    /** The receive / transmit dialog over the page area; 2012 receive, 2013 transmit. */
    void showTransferDialog (int direction);
    /** The write dialog's words: 13 close, 26 written and read back (shown again with the stored object). */
    void writeDialogCommand (juce::int64 word);
    void playStored (int kind, int channel, int id);
    void showEditMarks();
    void chooseProgram (int channel, int program, bool send);
    /** The browsers show the channel's program again (a choice the player took back). */
    void revealProgram (int channel, int program);
    juce::Rectangle<int> fxSelectorArea() const;
    /** A keypad key for the browser shown: the FX chain selector, the program list's chooser, the
        program or the multi browser, the first of them shown; false when none is. */
    bool pressBrowserKey (int value);

    ArrangementProcessor& processor;
    InstrumentState& midi;
    juce::DocumentWindow* window = nullptr;

    std::unique_ptr<SidePanel> leftSide, rightSide;
    std::unique_ptr<KeyboardDrawer> keyboard;
    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<AppFooter> footer;
    std::unique_ptr<AboutPanel> about;
    std::unique_ptr<MidiSetupPanel> midiSetup;
    std::unique_ptr<ChannelMixer> mixer;
    std::unique_ptr<ControlsPage> controls;
    std::unique_ptr<ProgramBrowser> programBrowser;
    std::unique_ptr<MultiBrowser> multiBrowser;
    std::unique_ptr<ProgramParameterPage> programParameterPage;
    std::unique_ptr<LibraryManagerWindow> libraryManager;
    std::unique_ptr<ValueSelector> valueSelector;
    std::unique_ptr<ProgramEditor> programEditor;
    std::unique_ptr<OrganEditor> organEditor;
    std::unique_ptr<MultiEditor> multiEditor;
    std::unique_ptr<CopyDialog> copyDialog;
    /** One selector per bank type, made on first use and kept; walked beside the page table. */
    std::map<int, std::unique_ptr<ObjectSelector>> objectSelectors;
    /** The control an object selector chooses for; gone with its page. */
    juce::Component::SafePointer<ParameterControl> selectorControl;
    std::function<void()> reopenAfterCopy;
    std::unique_ptr<VirtualParamPage> infoPage;
    std::function<void()> reopenAfterInfo;
    std::unique_ptr<FxChainSelector> fxSelector;
    std::unique_ptr<FxChainEditPage> fxEditPage;
    std::unique_ptr<TransferDialog> transferDialog;
    std::unique_ptr<WriteDialog> writeDialog;
    std::unique_ptr<Question> question;
    /** What a question's WRITE… goes on with once the write dialog closes. */
    std::function<void()> afterWriteDialog;
    std::unique_ptr<MidiMonitorPage> midiMonitor;
    /** Shows the full text of controls that cut it, such as long FX chain names. */
    juce::TooltipWindow tooltips { this, 500 };
    /** The page table, in the order in which showing another page hides them. */
    std::array<PageEntry, (size_t) PageId::count> pages;

    int pendingSlot = 0;
    int chainChoices = 0;   // numbers the undo steps of FX chain choices
    /** The multi whose bank record the multi object was last loaded with. */
    int mirroredMulti = 0;
    int modeShown = 0;
    bool uiBuilt = false;
    juce::String statusLine { "OFF-LINE" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
