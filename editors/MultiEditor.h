#pragma once

#include "editors/ArpEditor.h"
#include "editors/EditUndo.h"
#include "editors/MultiPages.h"
#include "widgets/Displays.h"

class ObjectStore;

/** The page on which a player edits the instrument's current multi: the
    name display, a tab per zone, a button per page, WRITE, IMPORT ZONE,
    DUPLICATE and DELETE ZONE, and one page at a time (or the zone's
    arpeggiator). Edits go to the instrument at once; the multi object mirrors
    the instrument's multi edit buffer and its change messages reload what
    is shown. Duplicating and deleting a zone is an exchange with the
    instrument: the zone command, a wait while the instrument works, then the
    mirror does the same and the changed zones are asked for again. */
class MultiEditor : public juce::Component, public MessageBoxListener, private juce::ChangeListener, private KitButtonListener, public juce::ChangeBroadcaster
{
public:
    enum ButtonId
    {
        CLOSE_ID = buttonid::CLOSE,
        WRITE_ID = 969,
        IMPORT_ZONE_ID = 968,
        DUPLICATE_ID = 970,
        DELETE_ZONE_ID = 1116,
        COMPARE_ID = 972,
        UNDO_ID = 9001,
        REDO_ID = 9002
    };
    enum MessageCode
    {
        DELETE_CODE = 27,
        WAIT_CODE = 28,
        DUPLICATE_CODE = 29
    };
    static constexpr int DUPLICATE_WAIT_MS = 2000, DELETE_WAIT_MS = 1200, RECEIVING_MS = 500;
    /** The fewest and the most zones the editor lets a multi have. */
    static constexpr int MIN_ZONES = 4, MAX_ZONES = 16;
    static constexpr int KIND_MULTI = 114;

    explicit MultiEditor (InstrumentState& state);
    ~MultiEditor() override;

    /** Shows the frame at zone 1 with the multi's name. */
    void open (juce::Rectangle<int> bounds);
    void close();
    bool isOpen() const { return openFlag; }

    /** Makes a zone current (clamped to the zone count) and asks the instrument for what the page shows. */
    void selectZone (int zone);
    /** Shows the page of a page id for a zone; the arpeggiator for id 11. */
    void showEditorPage (int zone, int pageId);
    /** Shows tabs for count zones with one pressed; DELETE ZONE and DUPLICATE as the count allows. */
    void updateTabs (int count, int selected);

    int getCurrentZone() const { return currentZone; }
    int getPageId() const { return pageId; }
    MultiPage* getPage() const { return page.get(); }
    ArpEditor* getArpeggiator() const { return arpeggiator.get(); }
    MessageBox* getMessageBox() const { return messageBox.get(); }
    SegmentedProgressBar* getProgressBar() const { return progressBar.get(); }
    bool isReceiving() const { return receiving; }
    KitButton* getButton (int id) const;
    KitButton& getZoneTab (int zone) const { return *zoneTabs[zone]; }
    KitButton* getPageButton (int id) const;
    NameDisplay& getNameDisplay() { return nameDisplay; }
    /** The edited mark, and UNDO / REDO as the multi now played has them (a WRITE plays the stored one). */
    void showEditMark()
    {
        nameDisplay.setEdited (midi.hasUnsavedEdits (InstrumentState::MULTI_EDITS));
        undo.updateButtons();
    }
    /** The control whose selector request went up last. */
    ParameterControl* getCurrentControl() const { return currentControl; }
    /** Escape: the arpeggiator's preset list, then the arpeggiator, then the question; false when none is up. */
    bool closeTopPopup();
    /** The edits made on every page and zone of the multi (its arpeggiators too) can be taken back and made again. */
    EditUndo& getUndo() { return undo; }
    /** COMPARE: the instrument's multi edit buffer and the page get the stored multi while the
        edited one is kept here; pressed again, the edited multi goes back, byte for byte.
        Edits are refused meanwhile; another multi ends the comparison, its edits gone with it. */
    void toggleCompare();
    bool isComparing() const { return ! comparedEdits.empty(); }

    /** Words for the main component: 13 close, 19 a selector for getCurrentControl(), 20 write, 22 import a zone. */
    CommandQueue pending;

    void messageConfirmed (MessageBox* box, int code) override;
    void messageCancelled (MessageBox* box, int code) override;
    void messageTimedOut (MessageBox* box, int code) override;
    /** Makes the copy follow a duplicate or delete the instrument has done. */
    void finishZoneCommand (int code);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (KitButton* button, int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void multiChanged (int status);
    void zoneArrived (int zone);
    void forward (EditPanel& panel);
    void postCommand (int code, int kind, int arg, int value);
    void ask (const juce::String& question, int code);
    void closeMessageBox();
    void openArpeggiator (int zone);
    void closeArpeggiator();
    void deletePage();
    void requestPageData();
    void showName();
    void lightPageButton();
    juce::Rectangle<int> pageArea() const;
    juce::Rectangle<int> arpeggiatorArea() const;
    int zoneCount() const;
    int multiNumber() const;
    void putIntoEditBuffer (const Bytes& record);
    void showComparing();

    InstrumentState& midi;
    ObjectStore& store;
    bool openFlag = false;
    juce::OwnedArray<KitButton> buttons, zoneTabs, pageButtons;
    NameDisplay nameDisplay { 0, 212, 103 };
    std::unique_ptr<MultiPage> page;
    std::unique_ptr<ArpEditor> arpeggiator;
    std::unique_ptr<MessageBox> messageBox;
    std::unique_ptr<SegmentedProgressBar> progressBar;
    bool receiving = false;
    /** The zone command sent to the instrument whose local half is still to come (0: none). */
    int pendingZoneCommand = 0;
    int currentZone = 0;
    int pageId = MultiPage::ZONE;
    /** The page shown before the arpeggiator, shown again when it closes. */
    int pageBeforeArpeggiator = MultiPage::ZONE;
    ParameterControl* currentControl = nullptr;
    EditUndo undo;
    Bytes comparedEdits;   // the edited multi while the stored one is heard
    int comparedMulti = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiEditor)
};
