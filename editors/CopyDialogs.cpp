/*
 * Dialogs that copy one layer of a stored program into a layer of a channel's edited program, or
 * one zone of a stored multi into a zone of the edited multi. CopyDialog holds what both share:
 * the bank grid of existing records, the title, the hidden status line and the CLOSE handling.
 * Picking a record in the grid goes through chooseSource, which shows the source area once and
 * loads the record into a strip list or zone overview. Selecting a layer or zone there copies it
 * at once, first into the local edit mirror and then to the instrument. Closing is reported by
 * pushing a CLOSE command word and sending a change message for the owner to read.
 */
#include "editors/CopyDialogs.h"
#include "comms/ObjectStore.h"
#include "editors/LayerList.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
juce::String trimmed (const std::string& name)
{
    return juce::String (name).trimEnd();
}

// Returns an empty name when the store has no edit buffer for the channel.
juce::String editedProgramName (InstrumentState& state, int channel)
{
    auto* edit = state.getStore().programEdit (channel);
    return edit != nullptr ? trimmed (edit->getName()) : juce::String();
}

juce::String editedMultiName (InstrumentState& state)
{
    return trimmed (state.getStore().multiEdit.getName());
}
}

//==============================================================================
StoredLayerStrip::StoredLayerStrip (InstrumentState& s, int i)
    : state (s),
      index (i)
{
    setSize (WIDTH, HEIGHT);
}

void StoredLayerStrip::load (const ProgramLayer& layer)
{
    // The layer's name comes from its 20 name bytes, and shownName combines it with the formatted
    // keymap name.
    const auto keymapName = state.formatValue (layer.getKeymap1(), 2700);
    name = layerstrip::shownName (juce::String (bytes::printable (layer.getBlock(), program::layer::NAME, 20)), keymapName).trimEnd();
    levelText = state.formatValue (layer.getLevel(), 784);
    // Only the zone bounds are kept, and paint uses them to darken the keyboard.
    zoneLow = layer.getZoneLow();
    zoneHigh = layer.getZoneHigh();
    repaint();
}

void StoredLayerStrip::paint (juce::Graphics& g)
{
    using pictures::Id;
    g.fillAll (juce::Colour (0xFF070E12));
    g.setColour (juce::Colour (palette::dialogFrame));
    g.drawRect (0, 0, WIDTH, HEIGHT);
    pictures::draw (g, Id::layerNameBox, { 26, 6, 150, 20 }, { 0, 0, 160, 38 });
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::bold));
    g.drawText (name, 32, 6, 140, 20, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (palette::text));
    g.drawText (juce::String (index + 1) + ".", 8, 6, 100, 20, juce::Justification::centredLeft);
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    g.drawText (levelText, 186, 6, 50, 20, juce::Justification::centred, true);

    // The keys outside the layer's range are darkened.
    pictures::draw (g, Id::miniKeyboard, { 242, 10, 301, 14 }, { 0, 0, 301, 17 });
    g.setColour (juce::Colour (palette::dimmer));
    // The darkened left part runs from the keyboard's left edge up to where the zone's lowest key
    // starts.
    g.fillRect (242, 10, layerstrip::keyX (zoneLow), 14);
    // The right part starts just past the zone's highest key, which is why it takes zoneHigh + 1,
    // and reaches the keyboard's 301-pixel right edge.
    const int highEnd = layerstrip::keyX (zoneHigh + 1);
    g.fillRect (242 + highEnd, 10, 301 - highEnd, 14);
}

//==============================================================================
StoredLayerList::StoredLayerList (InstrumentState& state)
{
    // All strips are created up front and start hidden; load shows only as many as the program has
    // layers.
    for (int i = 0; i < STRIPS; ++i)
    {
        auto* strip = strips.add (new StoredLayerStrip (state, i));
        strip->addChangeListener (this);
        addChildComponent (strip);
    }
    scrollTo (0);
}

// The strips are owned by the array, but the listeners are removed explicitly before they go.
StoredLayerList::~StoredLayerList()
{
    for (auto* strip : strips)
        strip->removeChangeListener (this);
}

void StoredLayerList::load (ProgramEditBuffer& program)
{
    // The count is clamped so a program reporting more layers than there are strips never indexes
    // past the array.
    layerCount = juce::jlimit (0, STRIPS, program.getLayerCount());
    for (int i = 0; i < STRIPS; ++i)
    {
        if (i < layerCount)
            strips[i]->load (program.getLayer (i));
        strips[i]->setVisible (i < layerCount);
    }
    // A freshly loaded program shows no highlight until a strip is clicked.
    noHighlight = true;
    repaint();
}

void StoredLayerList::scrollTo (int newOffset)
{
    offset = newOffset;
    // Each strip sits at PITCH times its index, shifted up by the scroll offset, so
    // paintOverChildren must use the same formula for the band.
    for (int i = 0; i < STRIPS; ++i)
        strips[i]->setBounds (0, PITCH * i - offset, StoredLayerStrip::WIDTH, StoredLayerStrip::HEIGHT);
    repaint();
}

void StoredLayerList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only visible strips, those below layerCount, can become the selection.
    for (int i = 0; i < layerCount; ++i)
        if (source == strips[i])
        {
            selected = i;
            noHighlight = false;
            // The owner dialog reads the selection on this message and copies that layer.
            sendChangeMessage();
            repaint();
        }
}

void StoredLayerList::paintOverChildren (juce::Graphics& g)
{
    if (noHighlight)
        return;
    const juce::Rectangle<float> band (0.0f, (float) (PITCH * selected - offset), (float) StoredLayerStrip::WIDTH, (float) StoredLayerStrip::HEIGHT);
    g.setColour (juce::Colour (palette::bandFill));
    g.fillRect (band);
    g.setColour (juce::Colour (palette::bandFrame));
    g.drawRect (band, 1.0f);
}

//==============================================================================
CopyDialog::CopyDialog (InstrumentState& s, const BankIndex& bank, const juce::String& name, const juce::String& word, int t, juce::Point<int> offset,
                        juce::Point<int> titleAt)
    : state (s),
      grid (&bank),
      targetName (name),
      unitWord (word),
      target (t),
      gridOffset (offset),
      titlePosition (titleAt)
{
    grid.columnWidths = { 50, 180, 0, 0 };
    // Only records that exist are listed, so a pick always names a stored program or multi.
    grid.loadIds (BankIndex::LIST_EXISTING, 0);
    grid.addChangeListener (this);
    addAndMakeVisible (grid);

    status.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    status.setJustificationType (juce::Justification::centredLeft);
    status.setColour (juce::Label::textColourId, juce::Colour (palette::text));
    addChildComponent (status);

    closeButton.addListener (this);
    addAndMakeVisible (closeButton);
    cancelButton.addListener (this);
    addChildComponent (cancelButton);   // it does what CLOSE does and is not shown
}

// The grid is centred as if the dialog were 950 wide and then moved by the subclass's offset. For
// example, a width of 992 with an x offset of 10 puts it at 21 + 10 = 31.
void CopyDialog::open (int width, int left)
{
    openFlag = true;
    setVisible (true);
    setBounds (left, getY(), width, getHeight());
    grid.setTopLeftPosition ((width - 950) / 2 + gridOffset.x, gridOffset.y);
    repaint();
}

juce::String CopyDialog::getTitle() const
{
    // The target is shown one-based, so target 2 with the word "Layer" reads "Copy to <name> Layer
    // 3 From:".
    return "Copy to " + targetName + " " + unitWord + " " + juce::String (target + 1) + " From:";
}

void CopyDialog::showSourceArea (juce::Component& area)
{
    // The source area and status line appear on the first pick and then stay visible.
    if (sourceAreaShown)
        return;
    area.setVisible (true);
    status.setVisible (true);
    sourceAreaShown = true;
    repaint();
}

void CopyDialog::buttonClicked (KitButton*, int id)
{
    if (id == CLOSE_ID || id == CANCEL_ID)
    {
        // CLOSE and the hidden CANCEL both leave only a command word in pending; the owner takes
        // it on the change message and closes the dialog.
        pending.push (command::make (command::CLOSE, 0, 0, 0));
        sendChangeMessage();
    }
}

void CopyDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &grid)
        return;
    // Every queued grid word is taken, so a batch of selections ends on the last source chosen.
    for (const auto word : grid.pending.takeAll())
    {
        const int code = command::code (word);
        if (code == command::SELECTED || code == command::SELECTED_BY_PROGRAM)
            chooseSource (command::value (word));
    }
}

void CopyDialog::paint (juce::Graphics& g)
{
    g.fillAll (background);
    // Until open is called, only the background is drawn.
    if (! openFlag)
        return;
    panelframes::paintFrame (g, grid.getX() - 6, grid.getY() - 6, grid.getWidth() + 12, grid.getHeight() + 12);
    g.setColour (juce::Colour (palette::brightText));
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    g.drawText (getTitle(), titlePosition.x, titlePosition.y, 600, 16, juce::Justification::centredLeft, true);
}

//==============================================================================
ProgramCopyDialog::ProgramCopyDialog (InstrumentState& s, int ch, int targetLayer)
    : CopyDialog (s, s.getStore().programs.bank, editedProgramName (s, ch), "Layer", juce::jlimit (0, StoredLayerList::STRIPS - 1, targetLayer), { 10, 80 },
                  { 40, 50 }),
      channel (juce::jlimit (0, 15, ch)),
      layers (s)
{
    // The constructor's clamps keep the target within the strip count and the channel within 0 to
    // 15.
    setSize (992, 684);
    grid.setSize (274, 476);
    layers.setBounds (342, 84, 556, 560);
    layers.addChangeListener (this);
    addChildComponent (layers);
    scrollBar.configure (false, 920, 84, 36, 560, KitScrollBar::SCROLL_BAR);
    // This maximum applies until a source is chosen, and chooseSource then sets it to 600.
    scrollBar.maximum = 1300;
    scrollBar.addChangeListener (this);
    addChildComponent (scrollBar);
    status.setBounds (362, 50, 560, 24);
    closeButton.setBounds (820, 640, 80, 36);
}

void ProgramCopyDialog::chooseSource (int programId)
{
    // The layer area is shown even when the picked program no longer exists, in which case the
    // previous source stays loaded.
    showSourceArea (layers);
    const auto& store = state.getStore();
    if (! store.programs.exists (programId))
        return;
    sourceProgram.loadRecord (store.programs.bank.getRecord (programId));
    // From 16 layers on the list scrolls.
    const bool scrolls = sourceProgram.getLayerCount() >= 16;
    scrollBar.maximum = 600;
    // A new source always starts unscrolled, and the bar and the list are reset together so they
    // agree.
    scrollBar.setValue (0);
    layers.scrollTo (0);
    scrollBar.setVisible (scrolls);
    sourceId = programId;
    sourceName = trimmed (store.programs.getName (programId));
    layers.load (sourceProgram);
    status.setText (statusText(), juce::dontSendNotification);
}

juce::String ProgramCopyDialog::statusText()
{
    const int layer = layers.getSelected();
    // Before a layer is picked, the status shows just the program name.
    if (layer < 0)
        return sourceName;
    return sourceName + ": layer " + juce::String (layer + 1) + ": " + layers.getStrip (layer).getShownName();
}

void ProgramCopyDialog::copyLayer (int sourceLayer)
{
    // The status is updated first, so it names the picked layer even when nothing is copied.
    status.setText (statusText(), juce::dontSendNotification);
    if (sourceId < 0 || sourceLayer < 0)
        return;
    const auto bytes = sourceProgram.getLayer (sourceLayer).getBlock();
    if (bytes.empty())
        return;
    // The channel's mirror first, so the program editor shows the layer when it comes back.
    if (auto* edit = state.getStore().programEdit (channel))
        edit->setLayer (target, bytes);
    // The layer block goes to the target layer of the channel's edit buffer.
    state.sendSysEx (protocol::editBufferData (protocol::CMD_PROGRAM, channel, 1, target, 1, bytes));
    // What the instrument made of the block is what the channel holds from now on.
    state.sendSysEx (protocol::editBufferRequest (protocol::CMD_PROGRAM, channel, 1, target));
    state.markEdited (channel);   // only WRITE keeps the copied layer
    status.setText (statusText() + " - Copied.", juce::dontSendNotification);
}

// Scroll bar moves scroll the list, layer picks copy, and anything else, which is the grid, goes
// to the base class.
void ProgramCopyDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &scrollBar)
        layers.scrollTo (scrollBar.getValue());
    else if (source == &layers)
        copyLayer (layers.getSelected());
    else
        CopyDialog::changeListenerCallback (source);
}

void ProgramCopyDialog::paint (juce::Graphics& g)
{
    CopyDialog::paint (g);
    if (openFlag && sourceAreaShown)
        panelframes::paintFrame (g, layers.getX() - 4, layers.getY() - 4, layers.getWidth() + 8, layers.getHeight() + 8);
}

//==============================================================================
MultiCopyDialog::MultiCopyDialog (InstrumentState& s, int targetZone)
    : CopyDialog (s, s.getStore().multis.bank, editedMultiName (s), "Zone", juce::jlimit (0, 15, targetZone), { 30, 40 }, { 360, 8 }),
      zones (s, true)
{
    background = juce::Colour (palette::frameFill);
    setSize (992, 684);
    grid.setSize (274, 620);
    zones.setTopLeftPosition (342, 74);
    zones.addChangeListener (this);
    addChildComponent (zones);
    status.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    status.setBounds (362, 606, 439, 24);
    closeButton.setBounds (860, 600, 60, 36);
    cancelButton.setBounds (860, 550, 60, 36);

    // The zones of the multi being played can receive a copy.
    const int targets = juce::jlimit (1, 16, state.getStore().multiEdit.getEditedZoneCount());
    // All 16 buttons exist, but only the zones the edited multi has are shown. Each button's id is
    // its zone index, and buttonClicked relies on that.
    for (int zone = 0; zone < 16; ++zone)
    {
        auto* b = zoneButtons.add (new KitButton (juce::String (zone + 1), zone, false, 12.0f, 26));
        b->setBounds (342 + 38 * zone, 32, 36, 30);
        b->addListener (this);
        addChildComponent (b);
        b->setVisible (zone < targets);
    }
    // The constructor clamp keeps target in 0 to 15, so this index stays within the 16 buttons.
    zoneButtons[target]->setLit (true);
}

void MultiCopyDialog::chooseTarget (int zone)
{
    // The old target's button is unlit before the new one is lit, so at most one is lit.
    zoneButtons[target]->setLit (false);
    target = juce::jlimit (0, 15, zone);
    zoneButtons[target]->setLit (true);
    repaint();
}

void MultiCopyDialog::buttonClicked (KitButton* button, int id)
{
    // Zone buttons only retarget, and everything else falls through to CLOSE handling.
    if (zoneButtons.contains (button))
        return chooseTarget (id);
    CopyDialog::buttonClicked (button, id);
}

void MultiCopyDialog::chooseSource (int multiId)
{
    showSourceArea (zones);
    const auto& bank = state.getStore().multis.bank;
    if (! bank.exists (multiId))
        return;
    sourceId = multiId;
    sourceMulti.loadRecord (bank.getRecord (multiId));
    // The selection is cleared before loading so it cannot point into the previous multi.
    zones.clearSelection();
    zones.load (&sourceMulti);
    // The overview grows with the zone count, but never shrinks below 136 pixels.
    zones.setSize (ZoneOverview::WIDTH, juce::jmax (136, zones.getZoneCount() * ZoneOverview::ROW_PITCH + 20));
    sourceName = trimmed (sourceMulti.getName());
    status.setText (statusText(), juce::dontSendNotification);
}

juce::String MultiCopyDialog::statusText()
{
    const int zone = zones.getSelectedZone();
    // With no zone picked, the status is empty rather than showing the multi's name.
    if (zone < 0)
        return {};
    return sourceName + ": zone " + juce::String (zone + 1) + ": " + zones.getControl (zone, ZoneOverview::PROGRAM).valueText().trimEnd();
}

void MultiCopyDialog::copyZone (int sourceZone)
{
    status.setText (statusText(), juce::dontSendNotification);
    // Source zones outside 0 to 15 are ignored.
    if (sourceId < 0 || sourceZone < 0 || sourceZone > 15)
        return;
    const auto bytes = sourceMulti.getZoneBlock (sourceZone);
    if (bytes.empty())
        return;
    auto& store = state.getStore();
    auto& multi = store.multiEdit;
    // The mirror and the instrument are changed only when the target is a zone the edited multi
    // has.
    if (target < multi.getEditedZoneCount())
    {
        // The zone keeps its own byte 3; the instrument gets the block the mirror now holds.
        const int kept = bytes::u8 (multi.getZoneBlock (target), 3);
        multi.setZone (target, bytes);
        multi.setValue (ZoneOverview::GROUP, 3, target, kept);
        // The dump goes out after the mirror is patched, so the instrument gets the block with the
        // kept byte 3.
        store.sendZoneDump (target);
        // The zone changed size on the instrument: its own block tells the new shape.
        store.requestMultiBlock (2, target);
        state.markEdited (InstrumentState::MULTI_EDITS);   // only WRITE keeps the copied zone
    }
    status.setText (statusText() + " - Copied.", juce::dontSendNotification);
}

void MultiCopyDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A zone pick copies it, and grid picks go to the base class.
    if (source == &zones)
        copyZone (zones.getSelectedZone());
    else
        CopyDialog::changeListenerCallback (source);
}
