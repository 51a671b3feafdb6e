#pragma once

#include "arrange/ArrangementProcessor.h"
#include "editors/ArpEditor.h"
#include "editors/EditUndo.h"
#include "editors/ProgramPanels.h"
#include "widgets/Displays.h"

/** What the two pages that edit a channel's program share: the name display,
    the program FX panel, the CLOSE / INFO / ARP / WRITE buttons, the
    arpeggiator popup and the routing of their command words. The buttons only
    queue command words for the main component; ARP opens the popup here.
    A page is shown for the programs it accepts (organ programs or the others)
    and follows the channel's program object, which the instrument's replies
    keep current. */
class ProgramEditorBase : public juce::Component, protected KitButtonListener, protected juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    enum ButtonId
    {
        CLOSE_ID = buttonid::CLOSE,
        INFO_ID = 78,
        WRITE_ID = 969,
        IMPORT_LAYER_ID = 968,
        SECOND_COPY_ID = 970,
        ARP_ID = 971,
        COMPARE_ID = 972,
        UNDO_ID = 9001,
        REDO_ID = 9002
    };

    ~ProgramEditorBase() override;

    /** Opens the page for a channel whose program the page accepts; false (and nothing) otherwise. */
    bool openForChannel (int channel, juce::Rectangle<int> bounds);
    void closeEditor();
    /** Shows the channel (when it is the one edited) and asks the instrument for its edit buffer. */
    void loadChannel (int channel);

    bool isOpen() const { return open; }
    int getChannel() const { return channel; }
    void postCommand (int code, int arg);
    CommandQueue pending;
    /** The control whose selector request went up last. */
    ParameterControl* getCurrentControl() const { return currentControl; }

    /** COMPARE: the instrument's edit buffer and the page get the stored program while the
        edited one waits here, and the page takes no edits; pressed again, the edited program goes
        back, byte for byte. Closing the page or another program ends it the same way. */
    void toggleCompare();
    bool isComparing() const { return ! comparedEdits.empty(); }

    /** ARP: the arpeggiator of the channel's program over the page. */
    void openArpeggiator();
    /** The popup goes at once; it is deleted once the event that closed it is over. */
    void closeArpeggiator();
    /** Escape: the preset list if it is up, else the arpeggiator popup; false when neither is. */
    bool closeTopPopup();
    ArpEditor* getArpeggiator() const { return arpeggiator.get(); }

    /** The edits made on the page (its panels, its arpeggiator, its drawbars and the FX chains
        chosen for its channel) can be taken back and made again. */
    EditUndo& getUndo() { return undo; }

    /** Shows the channel's FX chains again from its program object (a chain chosen elsewhere). */
    void reloadFx() { fx.loadFromProgram (channel); }
    /** Marks the name as edited while the channel's program has unsaved edits. */
    void showEditMark() { nameDisplay.setEdited (midi.hasUnsavedEdits (channel)); }

    ProgramFxPanel& getFx() { return fx; }
    NameDisplay& getNameDisplay() { return nameDisplay; }
    KitButton* getButton (int id) const;

    void paint (juce::Graphics& g) override;

protected:
    ProgramEditorBase (ArrangementProcessor* processor, int pageCode);

    /** Whether the page edits a program of this kind. */
    virtual bool accepts (const ProgramEditBuffer& program) const = 0;
    /** The page's own panels, from the channel's program object. */
    virtual void showPanels (const ProgramEditBuffer& program) = 0;
    /** The channel's program object announced a change (its changeStatus); the name and FX are shown already. */
    virtual void programChanged (const ProgramEditBuffer& /*program*/, int /*status*/) {}
    /** A broadcast from one of the page's own panels. */
    virtual bool panelChanged (juce::ChangeBroadcaster*) { return false; }

    KitButton* addButton (const juce::String& text, int id, juce::Rectangle<int> bounds);
    void buttonClicked (KitButton* button, int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** Copies a panel's selector requests into the page's queue. */
    void forward (EditPanel& panel);
    /** The name display and the FX panel from the program object; nothing is asked of the instrument. */
    void showHeader (const ProgramEditBuffer& program);
    int currentProgram() const;
    /** UNDO and REDO at their places on the page. */
    void addUndoButtons (juce::Rectangle<int> undoBounds, juce::Rectangle<int> redoBounds);

    InstrumentState& midi;
    const int pageCode;
    int channel = 0;
    bool open = false;
    juce::Rectangle<int> savedBounds;

    ProgramFxPanel fx;
    NameDisplay nameDisplay { 0, 212, 103 };
    juce::OwnedArray<KitButton> buttons;
    ParameterControl* currentControl = nullptr;
    std::unique_ptr<ArpEditor> arpeggiator;
    EditUndo undo;

    /** Puts a whole program record into the instrument's edit buffer, block by block, and shows it. */
    void putIntoEditBuffer (const Bytes& record);

private:
    /** While comparing only COMPARE, CLOSE and the name display answer. */
    void showComparing();
    /** Shows what a step taken back or made again changed. */
    void showUndoneChange();

    Bytes comparedEdits;   // the edited program while the stored one is heard
    int comparedProgram = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramEditorBase)
};
