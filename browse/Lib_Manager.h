#pragma once

#include "arrange/ArrangementFiles.h"
#include "arrange/DaduRAAudioProcessor.h"
#include "comms/SysExFile.h"
#include "browse/LibWidgets.h"
#include "perform/KeyPlayClass.h"
#include "widgets/ScaledView.h"
#include "widgets/WinMovCan.h"

/** The LIBRARY list: library entries in order, one selected, the list's own
    file and whether it changed since it was loaded or saved. */
class StsFile : public juce::Component
{
public:
    explicit StsFile (juce::File ownFile);

    /** Replaces the entries with a library file's; false (list unchanged) when it is not one. */
    bool load (const juce::File& file);
    /** Writes the entries; an empty list writes nothing. */
    bool save (const juce::File& file);
    /** Loads the list's own file; one that is there but not a library is kept aside
        (never written over) before the list is first written to it. */
    bool loadOwn();
    /** Writes the list to its own file when that does not hold it yet. */
    bool saveOwn();

    void add (const juce::MemoryBlock& entry);
    void rename (int row, const juce::String& name);
    void remove (int row);
    void clear();

    const arrfiles::Library& getEntries() const { return entries; }
    juce::String nameOf (int row) const { return arrfiles::entryName (entries[row], "Untitled"); }
    bool isModified() const { return modified; }
    ArrangementRows& getRows() { return rows; }

    void resized() override { rows.setBounds (getLocalBounds()); }

private:
    void showNames();

    arrfiles::Library entries;
    juce::File ownFile;
    bool modified = false;
    bool ownFileUnreadable = false;
    bool ownFileHoldsList = false;
    ArrangementRows rows;
};

/** The page of the manager both pages share: a list, a column of buttons, the preview, a status line and the dialog. */
class ZK5Class;

class LibPage : public juce::Component,
                protected LibButListener,
                protected textmsgListener
{
public:
    enum Id { RENAME = 1203, DELETE = 1204, CLEAR_ALL = 1205, APPLY = 1206, ADD_CURRENT = 1207, SAVE = 1209, LOAD = 1211,
              LIST = 1213, SET_CURRENT = 1216, SAVE_PRESET = 1220, LOAD_PRESET = 1222 };

    explicit LibPage (DaduRAAudioProcessor& processor);

    TextInputCont* getDialog() const { return dialog.get(); }
    LibPreview& getPreview() { return preview; }
    const juce::String& getStatus() const { return status; }
    /** Where the status line is drawn: as many lines as it needs, at the foot of the page. */
    juce::Rectangle<int> getStatusArea() const;
    /** Presses a page button as the player would. */
    void press (int id) { libButClicked (nullptr, id); }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    void addButtons (std::initializer_list<std::pair<const char*, int>> buttons);
    void ask (int purpose, const juce::String& message, bool withField, const juce::String& preset,
              TextInputCont::Buttons buttons = TextInputCont::OK_CANCEL);
    /** The dialog's text, then the dialog is gone. */
    juce::String closeDialog();
    /** Recalls an arrangement, after asking when a program or the multi has unsaved edits. */
    void recallAfterAsking (std::function<void()> recall);
    /** Takes the answer to that question; false for any other dialog. */
    bool answeredRecall (int buttonId, int purpose);
    /** One line on the page when a chosen file was not of its form (form: "an arrangement bank", ...); cleared otherwise. */
    void reportRead (const juce::File& chosen, bool read, const juce::String& form);
    /** One line on the page when a chosen file could not be written; cleared otherwise. */
    void reportWrite (const juce::File& chosen, bool written);
    /** Says something at the foot of the page (empty: nothing); the page makes room for it. */
    void setStatus (const juce::String& text);
    /** The area under the list, down to the status line: the preview's. */
    juce::Rectangle<int> belowList() const;
    /** Lays out the list the page shows. */
    virtual juce::Component& list() = 0;

    DaduRAAudioProcessor& processor;
    ZK5Class& store;
    LibPreview preview;
    /** Where the column of buttons begins. */
    int buttonsTop = 10;

private:
    static constexpr int RECALL_QUESTION = 1250;

    WrappedText wrappedStatus() const;

    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<TextInputCont> dialog;
    std::function<void()> pendingRecall;
    int pendingWrite = 0;   // whose edits the recall question is about
    juce::String status;
};

/** The LIBRARY page: named arrangements in the default library file, added
    from the live state, recalled, renamed, deleted, loaded and saved. */
class LibClass : public LibPage
{
public:
    LibClass (DaduRAAudioProcessor& processor, const juce::File& defaultLibrary);
    /** Saves the list to its own file, as every change does. */
    ~LibClass() override;

    StsFile& getList() { return file; }

private:
    void libButClicked (juce::Component* source, int id) override;
    void textMessageAnswered (int buttonId, int purpose) override;
    juce::Component& list() override { return file; }
    void showSelected();
    void chooseAndLoad();
    bool chooseAndSave();
    void keepOwnFile();

    StsFile file;
};

/** The PRESET BANK list: the 64 slots of the bank by name. */
class Plugin_File : public juce::Component
{
public:
    explicit Plugin_File (PlugBank& arrangements) : bank (arrangements) { addAndMakeVisible (rows); refresh(); }
    void refresh();
    ArrangementRows& getRows() { return rows; }
    void resized() override { rows.setBounds (getLocalBounds()); }

private:
    PlugBank& bank;
    ArrangementRows rows;
};

/** The PRESET BANK page: recall, store, rename the 64 slots and exchange them with VST files. */
class Plugin_Bank : public LibPage
{
public:
    explicit Plugin_Bank (DaduRAAudioProcessor& processor);
    Plugin_File& getList() { return file; }

private:
    void libButClicked (juce::Component* source, int id) override;
    void textMessageAnswered (int buttonId, int purpose) override;
    juce::Component& list() override { return file; }
    void showSelected();
    void slotAction (int id, int slot);
    void loadBank();
    /** False when no file was chosen or it could not be written. */
    bool saveBank();
    void loadPreset (int slot);
    void savePreset (int slot);
    int selected() { return file.getRows().getSelectedRow(); }

    Plugin_File file;
    /** The 64 arrangements as last loaded from or saved to a bank file (or found on opening). */
    juce::MemoryBlock savedRecords;
};

/** The SYSEX page: the library's programs and multis of an ID range (the whole bank,
    the user IDs or any From..To) out to .syx files, and .syx files (written here, by
    other tools, or received from the instrument) into the library, which is saved at once. */
class SysExPage : public LibPage
{
public:
    enum SysExId { EXPORT_PROGRAMS = 1230, EXPORT_MULTIS = 1231, IMPORT_SYX = 1232, ALL_IDS = 1233, USER_IDS = 1234 };

    explicit SysExPage (DaduRAAudioProcessor& processor);
    /** What was written and read, a line each. */
    const juce::TextEditor& getLog() const { return log; }
    /** The IDs the exports take, From and To. */
    juce::TextEditor& getFromField() { return fromField; }
    juce::TextEditor& getToField() { return toField; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void libButClicked (juce::Component* source, int id) override;
    void textMessageAnswered (int buttonId, int purpose) override;
    juce::Component& list() override { return log; }
    void showRange (int first, int last);
    /** The From..To IDs, or nothing (and the page says why) when they are no range of the type. */
    std::optional<std::pair<int, int>> chosenRange (int typeCode);
    void exportBank (int typeCode);
    /** Reads the chosen file; one that would replace objects the library holds asks first. */
    void importFile();
    void takeImport();
    void addLine (const juce::String& line);

    juce::TextEditor log, fromField, toField;
    syxfile::Parsed pendingImport;
    juce::File pendingSource;
};


/** The HISTORY page: the versions the library kept of one object (a type and an ID,
    at first the program of the current channel), newest first, what the selected
    one differs in from the object now, and RESTORE, which puts it back into the
    library (the object it replaces is kept in turn). */
class HistoryPage : public LibPage
{
public:
    enum HistoryId { SHOW_VERSIONS = 1240, RESTORE = 1241 };

    explicit HistoryPage (DaduRAAudioProcessor& processor);

    /** Shows the versions of an object, as choosing its type and typing its ID and SHOW do. */
    void choose (int typeCode, int id);
    int getType() const;
    int getId() const { return idField.getText().getIntValue(); }
    ArrangementRows& getVersions() { return versions; }
    /** The selected version against the object now, a line per change. */
    const juce::TextEditor& getDiff() const { return diff; }

    void resized() override;

private:
    void libButClicked (juce::Component* source, int id) override;
    void textMessageAnswered (int, int) override {}
    juce::Component& list() override { return versions; }
    void showVersions();
    void showDiff();
    void restore();
    void playRestoredProgram (const Bytes& record);

    juce::ComboBox typeBox;
    juce::TextEditor idField, diff;
    ArrangementRows versions;
};

/** The manager's content: header, PRESET BANK / LIBRARY / SYSEX / HISTORY tabs, the page, DONE
    and the window tools. DONE and the close tool post 1113. */
class Lib_Manager_Comp : public juce::Component,
                         private LibButListener,
                         public juce::ChangeBroadcaster,
                         public winToolListener
{
public:
    enum Id { DONE = 1201, LIBRARY = 1217, PRESET_BANK = 1218, SYSEX = 1219, HISTORY = 1221, CLOSE_WINDOW = 1113 };

    explicit Lib_Manager_Comp (DaduRAAudioProcessor& processor);

    void showLibrary();
    void showPresetBank();
    void showSysEx();
    void showHistory();
    LibClass* getLibraryPage() const { return library.get(); }
    SysExPage* getSysExPage() const { return sysex.get(); }
    HistoryPage* getHistoryPage() const { return history.get(); }
    Plugin_Bank* getBankPage() const { return bank.get(); }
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
    void openPage (std::unique_ptr<Page>& page, const juce::String& name, LibBut& tab, Args&&... args);
    /** The page shown: its tab lit, the others dark. */
    void pageShown (const juce::String& name, LibBut& tab);

    DaduRAAudioProcessor& processor;
    LibBut presetBankButton { "PRESET BANK", PRESET_BANK }, libraryButton { "LIBRARY", LIBRARY }, sysexButton { "SYSEX", SYSEX },
        historyButton { "HISTORY", HISTORY }, doneButton { "DONE", DONE };
    WinMovCan tools;
    KeyPlayClass player;
    bool draggingWindow = false;
    juce::Point<int> windowAtPress, mouseAtPress;
    std::unique_ptr<LibClass> library;
    std::unique_ptr<Plugin_Bank> bank;
    std::unique_ptr<SysExPage> sysex;
    std::unique_ptr<HistoryPage> history;
    juce::String pageName;
};

/** The library manager's window; it owns its content. */
class Lib_Manager_Win : public ScaledWindow
{
public:
    explicit Lib_Manager_Win (DaduRAAudioProcessor& processor);
    Lib_Manager_Comp& getContent() { return *static_cast<Lib_Manager_Comp*> (getDesignContent()); }
    /** The owner is told by a change message when the window queued words for it (CLOSE_WINDOW). */
    void addOwner (juce::ChangeListener* owner) { getContent().addChangeListener (owner); }
    /** The words queued for the owner, when the change message is this window's; nullptr otherwise. */
    CommandQueue* wordsFrom (juce::ChangeBroadcaster* source) { return source == &getContent() ? &getContent().pending : nullptr; }
    void closeButtonPressed() override { getContent().winToolCommand (WinMovCan::QUIT); }
};
