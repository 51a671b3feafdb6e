#pragma once

#include "comms/InstrumentState.h"
#include "model/VirtualParams.h"
#include "widgets/Buttons.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Grids.h"
#include "widgets/ParameterControl.h"

/** The rows of a virtual parameter table: unique ID, parameter, sub system,
    assigned controller and entry value. A click on a cell selects it and posts
    CELL_CHOSEN (arg 0, target the column, value the row). */
class VirtualParamGrid : public juce::Component, public juce::ChangeBroadcaster
{
public:
    static constexpr int ROW_HEIGHT = 15, ROWS = VirtualParamModel::MAX_ROWS;
    static constexpr int CELL_CHOSEN = 6;
    enum Column
    {
        ID_COLUMN = 1,
        NAME_COLUMN,
        SUB_SYSTEM_COLUMN,
        ASSIGNED_COLUMN,
        ENTRY_COLUMN
    };

    VirtualParamGrid();

    /** The table shown: read at every paint, so it shows what the model holds now. */
    void show (const VirtualParamModel* model);

    void selectCell (int row, int column);
    int getSelectedRow() const { return selectedRow; }
    int getSelectedColumn() const { return selectedColumn; }

    void scrollTo (int row);
    int getTopRow() const { return topRow; }
    int getVisibleRows() const { return juce::jmax (1, getHeight() / ROW_HEIGHT); }
    /** The rows that can be scrolled past the top. */
    int getScrollableRows() const { return juce::jmax (0, ROWS - getVisibleRows()); }

    /** Left edge and width of a column (1..5) in grid coordinates. */
    juce::Range<int> columnSpan (int column) const;
    int columnAt (int x) const;
    /** The five texts of a row, in column order; empty past the table's rows. */
    juce::StringArray rowTexts (int row) const;

    CommandQueue pending;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    const VirtualParamModel* model = nullptr;
    // Unique ID, parameter, sub system, assigned to, entry value: 774 pixels in all.
    const std::array<int, 5> columnWidths { 96, 250, 140, 180, 108 };
    int selectedRow = -1, selectedColumn = 0, topRow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualParamGrid)
};

/** The page that shows a channel's virtual parameter table and edits its
    assignments and entry values: a cell of "Assigned to:" or "Entry Value"
    opens the value selector over a hidden control, which sends the change
    (EDIT does the same for the selected row); WRITE sends the program's
    controller lists, CLOSE posts 13. */
class VirtualParamPage : public juce::Component, private juce::ChangeListener, private KitButtonListener, public juce::ChangeBroadcaster
{
public:
    enum ButtonId
    {
        EDIT_ID = 968,
        WRITE_ID = 969,
        CLOSE_ID = buttonid::CLOSE
    };
    /** The hidden control's groups: which model column a change goes into. */
    enum Group
    {
        ENTRY_GROUP = 1,
        ASSIGNED_GROUP = 2
    };

    explicit VirtualParamPage (InstrumentState& state);

    void open (int channel, juce::Rectangle<int> bounds);
    /** Remembers the bounds and hides the page out of the way. */
    void close();
    bool isOpen() const { return openFlag; }
    int getChannel() const { return channel; }

    /** A cell chosen: the assigned and entry columns ask for the value selector (19 to the owner). */
    void editCell (int row, int column);

    VirtualParamGrid& getGrid() { return grid; }
    ParameterControl& getCellControl() { return cellControl; }
    KitScrollBar& getScrollBar() { return scrollBar; }
    KitButton* getButton (int id) { return buttonWithId (buttons, id); }

    CommandQueue pending;

    void paint (juce::Graphics& g) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (KitButton* button, int id) override;
    void post (int code);
    VirtualParamModel* channelModel() const;

    InstrumentState& state;
    int channel = 0;
    bool openFlag = false;
    juce::Rectangle<int> savedBounds;
    VirtualParamGrid grid;
    juce::OwnedArray<KitButton> buttons;
    ParameterControl cellControl;
    KitScrollBar scrollBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualParamPage)
};
