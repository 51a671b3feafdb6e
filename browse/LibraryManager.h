#pragma once

#include "arrange/ArrangementProcessor.h"
#include "browse/HistoryPage.h"
#include "browse/ArrangementLibraryPage.h"
#include "browse/LibraryWidgets.h"
#include "browse/PresetBankPage.h"
#include "browse/SysExPage.h"
#include "perform/KeyPlayer.h"
#include "widgets/ScaledView.h"
#include "widgets/WindowTools.h"

/** The manager's content: header, PRESET BANK / LIBRARY / SYSEX / HISTORY tabs, the page, DONE
    and the window tools. DONE and the close tool post 1113. */
class LibraryManager : public juce::Component, private LibraryButtonListener, public juce::ChangeBroadcaster, public WindowToolsListener
{
public:
    enum Id
    {
        DONE = 1201,
        LIBRARY = 1217,
        PRESET_BANK = 1218,
        SYSEX = 1219,
        HISTORY = 1221,
        CLOSE_WINDOW = 1113
    };

    explicit LibraryManager (ArrangementProcessor& processor);

    void showLibrary();
    void showPresetBank();
    void showSysEx();
    void showHistory();
    ArrangementLibraryPage* getLibraryPage() const { return library.get(); }
    SysExPage* getSysExPage() const { return sysex.get(); }
    HistoryPage* getHistoryPage() const { return history.get(); }
    PresetBankPage* getBankPage() const { return bank.get(); }
    const juce::String& getPageName() const { return pageName; }
    /** The header: what the window is, then the page shown. */
    juce::String getTitle() const { return "ZK7 LIBRARY MANAGER: " + pageName; }

    void winToolCommand (int code) override;
    CommandQueue pending;

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** Letter keys play the instrument here too (text fields keep theirs). */
    bool keyPressed (const juce::KeyPress& key) override { return player.keyPressed (key); }
    bool keyStateChanged (bool isKeyDown) override { return player.keyStateChanged (isKeyDown); }
    /** The header bar moves the window (it has no title bar of the system's). */
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

private:
    static constexpr int HEADER_HEIGHT = 20;

    void libButClicked (juce::Component*, int id) override;
    void post (int code);
    /** Closes the other pages and shows this one (made on first use) under its tab. */
    template <typename Page, typename... Args>
    void openPage (std::unique_ptr<Page>& page, const juce::String& name, LibraryButton& tab, Args&&... args);
    /** The page shown: its tab lit, the others dark. */
    void pageShown (const juce::String& name, LibraryButton& tab);

    ArrangementProcessor& processor;
    LibraryButton presetBankButton { "PRESET BANK", PRESET_BANK }, libraryButton { "LIBRARY", LIBRARY }, sysexButton { "SYSEX", SYSEX },
        historyButton { "HISTORY", HISTORY }, doneButton { "DONE", DONE };
    WindowTools tools;
    KeyPlayer player;
    bool draggingWindow = false;
    juce::Point<int> windowAtPress, mouseAtPress;
    std::unique_ptr<ArrangementLibraryPage> library;
    std::unique_ptr<PresetBankPage> bank;
    std::unique_ptr<SysExPage> sysex;
    std::unique_ptr<HistoryPage> history;
    juce::String pageName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryManager)
};

/** The library manager's window; it owns its content. */
class LibraryManagerWindow : public ScaledWindow
{
public:
    explicit LibraryManagerWindow (ArrangementProcessor& processor);
    LibraryManager& getContent() { return *static_cast<LibraryManager*> (getDesignContent()); }
    /** The owner is told by a change message when the window queued words for it (CLOSE_WINDOW). */
    void addOwner (juce::ChangeListener* owner) { getContent().addChangeListener (owner); }
    /** The words queued for the owner, when the change message is this window's; nullptr otherwise. */
    CommandQueue* wordsFrom (juce::ChangeBroadcaster* source) { return source == &getContent() ? &getContent().pending : nullptr; }
    void closeButtonPressed() override { getContent().winToolCommand (WindowTools::QUIT); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryManagerWindow)
};
