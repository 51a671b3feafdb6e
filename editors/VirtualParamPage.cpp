/*
 * Shows and edits a channel's virtual parameter table. VirtualParamGrid paints up to ROWS striped
 * rows from the model and turns a click into a selected cell, queueing CELL_CHOSEN in its pending
 * queue and broadcasting a change. VirtualParamPage listens to the grid, its scroll bar and one
 * hidden ParameterControl. A chosen assigned or entry cell points that control at the row's
 * address and posts OPEN_SELECTOR, so the value selector works it. Each value change the control
 * then queues is written back into the model. WRITE asks the store to write the program, and CLOSE
 * hides the page and posts CLOSE.
 */
#include "editors/VirtualParamPage.h"
#include "comms/ObjectStore.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour selectedFill (palette::rowSelected), evenRow (palette::rowEven), oddRow (palette::rowOdd), textColour (palette::idText);
const juce::Colour pageColour (palette::page), titleColour (palette::text);

const char* const headers[] = { "Unique ID#", "Virtual Parameter", "Sub System", "Assigned to:", "Entry Value" };
}

VirtualParamGrid::VirtualParamGrid()
{
    setSize (774, 540);
}

void VirtualParamGrid::show (const VirtualParamModel* newModel)
{
    // Only the pointer is kept; rows are read from the model at each paint.
    model = newModel;
    selectedRow = -1;
    selectedColumn = 0;
    scrollTo (0);
    repaint();
}

void VirtualParamGrid::selectCell (int row, int column)
{
    // Rows are checked against ROWS, not the model's row count. A click left of or past the
    // columns gives column 0, so it is ignored.
    if (! juce::isPositiveAndBelow (row, ROWS) || column < ID_COLUMN || column > ENTRY_COLUMN)
        return;
    selectedRow = row;
    selectedColumn = column;
    repaint();
    // The command carries the column as target and the row as value; the page decodes them in that
    // order.
    pending.push (command::make (CELL_CHOSEN, 0, column, row));
    sendChangeMessage();
}

void VirtualParamGrid::scrollTo (int row)
{
    // Clamped to 0..getScrollableRows(); an unchanged top row skips the repaint.
    const int top = juce::jlimit (0, getScrollableRows(), row);
    if (top == topRow)
        return;
    topRow = top;
    repaint();
}

juce::Range<int> VirtualParamGrid::columnSpan (int column) const
{
    int left = 0;
    // Columns start at 1, so widths are indexed c - 1. Column 3 starts at 96 + 250 = 346 and spans
    // 346..486.
    for (int c = ID_COLUMN; c < column && c <= ENTRY_COLUMN; ++c)
        left += columnWidths[(size_t) c - 1];
    const int width = column >= ID_COLUMN && column <= ENTRY_COLUMN ? columnWidths[(size_t) column - 1] : 0;
    return { left, left + width };
}

int VirtualParamGrid::columnAt (int x) const
{
    // Spans include their start but not their end, so x = 774 or beyond, like a negative x,
    // returns 0.
    for (int c = ID_COLUMN; c <= ENTRY_COLUMN; ++c)
        if (columnSpan (c).contains (x))
            return c;
    return 0;
}

juce::StringArray VirtualParamGrid::rowTexts (int row) const
{
    // With no model, or a row past the model's rows, this is empty, and paint draws that row
    // striped but blank.
    if (model == nullptr || ! juce::isPositiveAndBelow (row, model->getRowCount()))
        return {};
    return { juce::String (model->getUniqueId (row)), juce::String (model->parameterName (row)), juce::String (model->subSystemText (row)),
             juce::String (model->assignedText (row)), juce::String (model->entryValueText (row)) };
}

void VirtualParamGrid::paint (juce::Graphics& g)
{
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    if (model == nullptr || model->getRowCount() == 0)
    {
        g.setColour (textColour);
        g.drawText ("This program has no virtual parameters.", getLocalBounds().removeFromTop (60), juce::Justification::centred);
    }
    // Every visible row up to ROWS is painted, whether or not the model has a row there.
    for (int i = 0; i < getVisibleRows() && topRow + i < ROWS; ++i)
    {
        const int row = topRow + i, y = i * ROW_HEIGHT;
        g.setColour (row == selectedRow ? selectedFill : (row % 2 == 0 ? evenRow : oddRow));
        g.fillRect (0, y, getWidth(), ROW_HEIGHT);
        // The chosen cell gets a stronger fill over the row's selected colour; column 0 highlights
        // only the row.
        if (row == selectedRow && selectedColumn > 0)
        {
            const auto span = columnSpan (selectedColumn);
            g.setColour (juce::Colour (palette::rowSelectedStrong));
            g.fillRect (span.getStart(), y, span.getLength(), ROW_HEIGHT);
        }
        g.setColour (textColour);
        const auto texts = rowTexts (row);
        for (int c = 0; c < texts.size(); ++c)
        {
            const auto span = columnSpan (c + 1);
            // Text is inset 6 pixels on each side and clipped; only the parameter name column is
            // left-aligned.
            g.drawText (texts[c], span.getStart() + 6, y, span.getLength() - 12, ROW_HEIGHT,
                        c == 1 ? juce::Justification::centredLeft : juce::Justification::centred, true);
        }
    }
}

void VirtualParamGrid::mouseDown (const juce::MouseEvent& e)
{
    // Example: with topRow 10, a click at y = 47 selects row 10 + 47 / 15 = 13.
    selectCell (topRow + e.y / ROW_HEIGHT, columnAt (e.x));
}

void VirtualParamGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    scrollTo (topRow + wheelRows (wheel));
    // The pending queue is empty here, so the page only syncs its scroll bar.
    sendChangeMessage();   // the page's scroll bar follows
}

//==============================================================================
VirtualParamPage::VirtualParamPage (InstrumentState& s)
    : state (s),
      cellControl (&s)
{
    grid.setTopLeftPosition (84, 56);
    grid.addChangeListener (this);
    addAndMakeVisible (grid);

    const std::pair<const char*, int> texts[] = { { "EDIT", EDIT_ID }, { "WRITE", WRITE_ID }, { "CLOSE", CLOSE_ID } };
    for (int i = 0; i < 3; ++i)
    {
        // The three buttons sit at x 685, 780 and 875.
        auto* b = buttons.add (new KitButton (texts[i].first, texts[i].second, false, 12.0f, 32));
        b->setBounds (685 + 95 * i, 620, 80, 32);
        b->addListener (this);
        addAndMakeVisible (b);
    }

    cellControl.setKindAndBounds (ParameterControl::FIELD, 0, 0, 86, 40);
    cellControl.addChangeListener (this);
    // The hidden control holds the address and value of the cell being edited. Its change messages
    // carry the new value back to the model.
    addChildComponent (cellControl);   // never shown: the value selector works it

    scrollBar.configure (false, 890, 56, 50, 540, KitScrollBar::SCROLL_BAR);
    // The bar's range 0..600 is a scale that changeListenerCallback maps to the grid's scrollable
    // rows.
    scrollBar.maximum = 600;
    scrollBar.addChangeListener (this);
    addAndMakeVisible (scrollBar);
}

VirtualParamModel* VirtualParamPage::channelModel() const
{
    auto* edit = state.getStore().programEdit (channel);
    // nullptr when the channel has no program edit buffer; every user checks for it.
    return edit != nullptr ? &edit->getControllerModel() : nullptr;
}

void VirtualParamPage::open (int newChannel, juce::Rectangle<int> bounds)
{
    // The channel is clamped to 0..15 before the model is fetched.
    channel = juce::jlimit (0, 15, newChannel);
    openFlag = true;
    grid.show (channelModel());
    scrollBar.setValue (0);
    setBounds (bounds);
    setVisible (true);
}

void VirtualParamPage::close()
{
    savedBounds = getBounds();
    openFlag = false;
    setVisible (false);
    // The page is moved far off-screen as well as hidden.
    setBounds (-4000, -3000, 50, 50);
}

void VirtualParamPage::editCell (int row, int column)
{
    const auto* model = channelModel();
    // Rows past the model's rows, including the -1 of no selection, are ignored.
    if (model == nullptr || ! juce::isPositiveAndBelow (row, model->getRowCount()))
        return;
    // The unique ID names the parameter; only its controller and entry value are edited.
    const bool assigned = column == VirtualParamGrid::ASSIGNED_COLUMN;
    if (! assigned && column != VirtualParamGrid::ENTRY_COLUMN)
        return;
    // The range is -1..127 for both columns; the label tells the selector which one is being
    // edited.
    cellControl.setup (2, assigned ? "MIDI CC" : "Entry Value", -1, 127, 783);
    // The row goes into the address's sub and the column into the group code;
    // changeListenerCallback reads both back to find the model cell.
    cellControl.setAddress (1, assigned ? ASSIGNED_GROUP : ENTRY_GROUP, channel, 0, virtualparams::BLOCK, row,
                            assigned ? virtualparams::ASSIGNED_PARAM : virtualparams::ENTRY_PARAM);
    cellControl.setValueSilently (assigned ? model->getAssigned (row) : model->getEntryValue (row));
    post (command::OPEN_SELECTOR);
}

void VirtualParamPage::post (int code)
{
    // The command's target is the page's channel.
    pending.push (command::make (code, 0, channel, 0));
    sendChangeMessage();
}

void VirtualParamPage::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &grid)
    {
        // Every queued choice is handled before the scroll bar is synced.
        for (const auto word : grid.pending.takeAll())
            if (command::code (word) == VirtualParamGrid::CELL_CHOSEN)
                editCell (command::value (word), command::target (word));
        const int scrollable = grid.getScrollableRows();
        // Example: 20 scrollable rows with top row 5 set the bar to 5 * 600 / 20 = 150.
        scrollBar.setValue (scrollable > 0 ? grid.getTopRow() * scrollBar.maximum / scrollable : 0);
    }
    else if (source == &scrollBar)
        grid.scrollTo (juce::roundToInt ((double) scrollBar.getValue() * grid.getScrollableRows() / scrollBar.maximum));
    else if (source == &cellControl)
    {
        auto* model = channelModel();
        for (const auto word : cellControl.pending.takeAll())
        {
            // With no model, queued changes are dropped, but the queue is still emptied.
            if (command::code (word) != command::VALUE_CHANGED || model == nullptr)
                continue;
            // The control has sent the change; the table shows it at once.
            const int row = cellControl.getAddress().sub;
            if (cellControl.getGroupCode() == ASSIGNED_GROUP)
                model->setAssigned (row, command::value (word));
            else
                model->setEntryValue (row, command::value (word));
            grid.repaint();
        }
    }
}

void VirtualParamPage::buttonClicked (KitButton*, int id)
{
    if (id == EDIT_ID)
    {
        // The selected row's cell: its entry value when that column is chosen, else its controller.
        const bool entry = grid.getSelectedColumn() == VirtualParamGrid::ENTRY_COLUMN;
        // With no row selected the row is -1, and editCell returns without opening the selector.
        editCell (grid.getSelectedRow(), entry ? VirtualParamGrid::ENTRY_COLUMN : VirtualParamGrid::ASSIGNED_COLUMN);
    }
    else if (id == WRITE_ID)
    {
        state.getStore().writeProgramFx (channel);
    }
    else if (id == CLOSE_ID)
    {
        // The page is hidden before the owner hears CLOSE.
        close();
        post (command::CLOSE);
    }
}

void VirtualParamPage::paint (juce::Graphics& g)
{
    g.fillAll (pageColour);
    // The frame sits 6 pixels outside the grid on every side.
    panelframes::paintFrame (g, grid.getX() - 6, grid.getY() - 6, grid.getWidth() + 12, grid.getHeight() + 12);
    g.setColour (titleColour);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    g.drawText ("Virtual Parameter Table", 44, 16, 200, 14, juce::Justification::centredLeft, true);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    for (int c = VirtualParamGrid::ID_COLUMN; c <= VirtualParamGrid::ENTRY_COLUMN; ++c)
    {
        const auto span = grid.columnSpan (c);
        // Headers use the same spans as the grid, shifted by its x, so they stay above their
        // columns if the widths change.
        g.drawText (headers[c - 1], grid.getX() + span.getStart(), 36, span.getLength(), 14, juce::Justification::centred, true);
    }
}
