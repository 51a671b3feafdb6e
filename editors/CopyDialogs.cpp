#include "editors/CopyDialogs.h"
#include "comms/ZK5Class.h"
#include "editors/LayerList.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
juce::String trimmed (const std::string& name)
{
    return juce::String (name).trimEnd();
}

juce::String editedProgramName (MidiCntrState& state, int channel)
{
    auto* edit = state.getStore().programEdit (channel);
    return edit != nullptr ? trimmed (edit->getName()) : juce::String();
}

juce::String editedMultiName (MidiCntrState& state)
{
    return trimmed (state.getStore().multiEdit.getName());
}
}

//==============================================================================
ButtonLayerSm::ButtonLayerSm (MidiCntrState& s, int i)
    : state (s),
      index (i)
{
    setSize (WIDTH, HEIGHT);
}

void ButtonLayerSm::load (const SubObjLayerClass& layer)
{
    const auto keymapName = state.formatValue (layer.getKeymap1(), 2700);
    name = layerstrip::shownName (juce::String (bytes::printable (layer.getBlock(), program::layer::NAME, 20)), keymapName).trimEnd();
    levelText = state.formatValue (layer.getLevel(), 784);
    zoneLow = layer.getZoneLow();
    zoneHigh = layer.getZoneHigh();
    repaint();
}

void ButtonLayerSm::paint (juce::Graphics& g)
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
    g.fillRect (242, 10, layerstrip::keyX (zoneLow), 14);
    const int highEnd = layerstrip::keyX (zoneHigh + 1);
    g.fillRect (242 + highEnd, 10, 301 - highEnd, 14);
}

//==============================================================================
LayerSumSm::LayerSumSm (MidiCntrState& state)
{
    for (int i = 0; i < STRIPS; ++i)
    {
        auto* strip = strips.add (new ButtonLayerSm (state, i));
        strip->addChangeListener (this);
        addChildComponent (strip);
    }
    scrollTo (0);
}

LayerSumSm::~LayerSumSm()
{
    for (auto* strip : strips)
        strip->removeChangeListener (this);
}

void LayerSumSm::load (ObjProgramEditClass& program)
{
    layerCount = juce::jlimit (0, STRIPS, program.getLayerCount());
    for (int i = 0; i < STRIPS; ++i)
    {
        if (i < layerCount)
            strips[i]->load (program.getLayer (i));
        strips[i]->setVisible (i < layerCount);
    }
    noHighlight = true;
    repaint();
}

void LayerSumSm::scrollTo (int newOffset)
{
    offset = newOffset;
    for (int i = 0; i < STRIPS; ++i)
        strips[i]->setBounds (0, PITCH * i - offset, ButtonLayerSm::WIDTH, ButtonLayerSm::HEIGHT);
    repaint();
}

void LayerSumSm::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int i = 0; i < layerCount; ++i)
        if (source == strips[i])
        {
            selected = i;
            noHighlight = false;
            sendChangeMessage();
            repaint();
        }
}

void LayerSumSm::paintOverChildren (juce::Graphics& g)
{
    if (noHighlight)
        return;
    const juce::Rectangle<float> band (0.0f, (float) (PITCH * selected - offset), (float) ButtonLayerSm::WIDTH, (float) ButtonLayerSm::HEIGHT);
    g.setColour (juce::Colour (palette::bandFill));
    g.fillRect (band);
    g.setColour (juce::Colour (palette::bandFrame));
    g.drawRect (band, 1.0f);
}

//==============================================================================
CopyDialog::CopyDialog (MidiCntrState& s, const BankIndex& bank, const juce::String& name, const juce::String& word, int t, juce::Point<int> offset,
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
    return "Copy to " + targetName + " " + unitWord + " " + juce::String (target + 1) + " From:";
}

void CopyDialog::showSourceArea (juce::Component& area)
{
    if (sourceAreaShown)
        return;
    area.setVisible (true);
    status.setVisible (true);
    sourceAreaShown = true;
    repaint();
}

void CopyDialog::buttonClicked (StsBut*, int id)
{
    if (id == CLOSE_ID || id == CANCEL_ID)
    {
        pending.push (command::make (command::CLOSE, 0, 0, 0));
        sendChangeMessage();
    }
}

void CopyDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &grid)
        return;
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
    if (! openFlag)
        return;
    feel::paintFrame (g, grid.getX() - 6, grid.getY() - 6, grid.getWidth() + 12, grid.getHeight() + 12);
    g.setColour (juce::Colour (palette::brightText));
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    g.drawText (getTitle(), titlePosition.x, titlePosition.y, 600, 16, juce::Justification::centredLeft, true);
}

//==============================================================================
Prg_Copy::Prg_Copy (MidiCntrState& s, int ch, int targetLayer)
    : CopyDialog (s, s.getStore().programs.bank, editedProgramName (s, ch), "Layer", juce::jlimit (0, LayerSumSm::STRIPS - 1, targetLayer), { 10, 80 },
                  { 40, 50 }),
      channel (juce::jlimit (0, 15, ch)),
      layers (s)
{
    setSize (992, 684);
    grid.setSize (274, 476);
    layers.setBounds (342, 84, 556, 560);
    layers.addChangeListener (this);
    addChildComponent (layers);
    scrollBar.configure (false, 920, 84, 36, 560, LscrollClass::SCROLL_BAR);
    scrollBar.maximum = 1300;
    scrollBar.addChangeListener (this);
    addChildComponent (scrollBar);
    status.setBounds (362, 50, 560, 24);
    closeButton.setBounds (820, 640, 80, 36);
}

void Prg_Copy::chooseSource (int programId)
{
    showSourceArea (layers);
    const auto& store = state.getStore();
    if (! store.programs.exists (programId))
        return;
    sourceProgram.loadRecord (store.programs.bank.getRecord (programId));
    // From 16 layers on the list scrolls.
    const bool scrolls = sourceProgram.getLayerCount() >= 16;
    scrollBar.maximum = 600;
    scrollBar.setValue (0);
    layers.scrollTo (0);
    scrollBar.setVisible (scrolls);
    sourceId = programId;
    sourceName = trimmed (store.programs.getName (programId));
    layers.load (sourceProgram);
    status.setText (statusText(), juce::dontSendNotification);
}

juce::String Prg_Copy::statusText()
{
    const int layer = layers.getSelected();
    if (layer < 0)
        return sourceName;
    return sourceName + ": layer " + juce::String (layer + 1) + ": " + layers.getStrip (layer).getShownName();
}

void Prg_Copy::copyLayer (int sourceLayer)
{
    status.setText (statusText(), juce::dontSendNotification);
    if (sourceId < 0 || sourceLayer < 0)
        return;
    const auto bytes = sourceProgram.getLayer (sourceLayer).getBlock();
    if (bytes.empty())
        return;
    // The channel's mirror first, so the program editor shows the layer when it comes back.
    if (auto* edit = state.getStore().programEdit (channel))
        edit->setLayer (target, bytes);
    state.sendSysEx (protocol::editBufferData (protocol::CMD_PROGRAM, channel, 1, target, 1, bytes));
    // What the instrument made of the block is what the channel holds from now on.
    state.sendSysEx (protocol::editBufferRequest (protocol::CMD_PROGRAM, channel, 1, target));
    state.markEdited (channel);   // only WRITE keeps the copied layer
    status.setText (statusText() + " - Copied.", juce::dontSendNotification);
}

void Prg_Copy::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &scrollBar)
        layers.scrollTo (scrollBar.getValue());
    else if (source == &layers)
        copyLayer (layers.getSelected());
    else
        CopyDialog::changeListenerCallback (source);
}

void Prg_Copy::paint (juce::Graphics& g)
{
    CopyDialog::paint (g);
    if (openFlag && sourceAreaShown)
        feel::paintFrame (g, layers.getX() - 4, layers.getY() - 4, layers.getWidth() + 8, layers.getHeight() + 8);
}

//==============================================================================
Stp_Copy::Stp_Copy (MidiCntrState& s, int targetZone)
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
    for (int zone = 0; zone < 16; ++zone)
    {
        auto* b = zoneButtons.add (new StsBut (juce::String (zone + 1), zone, false, 12.0f, 26));
        b->setBounds (342 + 38 * zone, 32, 36, 30);
        b->addListener (this);
        addChildComponent (b);
        b->setVisible (zone < targets);
    }
    zoneButtons[target]->setLit (true);
}

void Stp_Copy::chooseTarget (int zone)
{
    zoneButtons[target]->setLit (false);
    target = juce::jlimit (0, 15, zone);
    zoneButtons[target]->setLit (true);
    repaint();
}

void Stp_Copy::buttonClicked (StsBut* button, int id)
{
    if (zoneButtons.contains (button))
        return chooseTarget (id);
    CopyDialog::buttonClicked (button, id);
}

void Stp_Copy::chooseSource (int multiId)
{
    showSourceArea (zones);
    const auto& bank = state.getStore().multis.bank;
    if (! bank.exists (multiId))
        return;
    sourceId = multiId;
    sourceMulti.loadRecord (bank.getRecord (multiId));
    zones.clearSelection();
    zones.load (&sourceMulti);
    zones.setSize (ZonesArray::WIDTH, juce::jmax (136, zones.getZoneCount() * ZonesArray::ROW_PITCH + 20));
    sourceName = trimmed (sourceMulti.getName());
    status.setText (statusText(), juce::dontSendNotification);
}

juce::String Stp_Copy::statusText()
{
    const int zone = zones.getSelectedZone();
    if (zone < 0)
        return {};
    return sourceName + ": zone " + juce::String (zone + 1) + ": " + zones.getControl (zone, ZonesArray::PROGRAM).valueText().trimEnd();
}

void Stp_Copy::copyZone (int sourceZone)
{
    status.setText (statusText(), juce::dontSendNotification);
    if (sourceId < 0 || sourceZone < 0 || sourceZone > 15)
        return;
    const auto bytes = sourceMulti.getZoneBlock (sourceZone);
    if (bytes.empty())
        return;
    auto& store = state.getStore();
    auto& multi = store.multiEdit;
    if (target < multi.getEditedZoneCount())
    {
        // The zone keeps its own byte 3; the instrument gets the block the mirror now holds.
        const int kept = bytes::u8 (multi.getZoneBlock (target), 3);
        multi.setZone (target, bytes);
        multi.setValue (ZonesArray::GROUP, 3, target, kept);
        store.sendZoneDump (target);
        // The zone changed size on the instrument: its own block tells the new shape.
        store.requestMultiBlock (2, target);
        state.markEdited (MidiCntrState::MULTI_EDITS);   // only WRITE keeps the copied zone
    }
    status.setText (statusText() + " - Copied.", juce::dontSendNotification);
}

void Stp_Copy::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &zones)
        copyZone (zones.getSelectedZone());
    else
        CopyDialog::changeListenerCallback (source);
}
