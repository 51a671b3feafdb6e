/*
 * Builds a program parameter page. On the left are controls laid out from one of two tables,
 * standard or organ; on the right, from CHOOSER_X on, is a compact ProgramChooser. showFor picks
 * the table from the program, then rebuilds one binding per control whose value slot exists for
 * the channel. Moved controls set and send their slot through valueReported. Outside changes
 * arrive in onParameterChange: they update the bound controls, and a program change on the shown
 * channel runs showFor again. The left-hand background is kept in a paint cache, which is cleared
 * only when the layout kind changes.
 */
#include "browse/ProgramParameterPage.h"
#include "widgets/PageCodes.h"
#include "comms/ObjectStore.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
// This is the width of the left control area: the panel and groups are painted up to it, and the
// chooser fills the page from here to the right edge.
constexpr int CHOOSER_X = 430;
// This value stands for the first entry of the chooser's category list, which turns off category
// filtering.
constexpr int ALL_CATEGORIES = 0;
constexpr int ORGAN = 1000;   // layout entries from here on name an organ control, not a channel slot

/** One control of a layout: a channel slot offset k (or ORGAN + organ control), its label and place. */
struct Placed
{
    // Holds either a channel-block slot index or ORGAN plus an organ control index; slotOf turns
    // it into the real slot for a channel.
    int what;
    const char* label;
    // Gives the control's bounds in page coordinates, plus its SlotControl style; paintBackground
    // also uses these to place the label.
    int x, y, w, h, style;
};

// clang-format off
const std::vector<Placed> standardSet = {
    { slots::INSERT_FX_CHAIN, "Insert", 24, 48, 250, 28, SlotControl::NAME },
    { slots::AUX1_FX_CHAIN, "Aux 1 FX", 24, 128, 250, 28, SlotControl::NAME },
    { slots::AUX1_LEVEL, "Aux 1 Send", 300, 112, 80, 66, SlotControl::KNOB },
    { slots::AUX2_FX_CHAIN, "Aux 2 FX", 24, 228, 250, 28, SlotControl::NAME },
    { slots::AUX2_LEVEL, "Aux 2 Send", 300, 212, 80, 66, SlotControl::KNOB },
    { slots::PAN, "Pan", 60, 400, 80, 66, SlotControl::KNOB },
    { slots::LEVEL, "Level", 300, 380, 50, 200, SlotControl::FADER },
};
// clang-format on

// clang-format off
const std::vector<Placed> organSet = {
    { ORGAN + 0, "16'", 24, 40, 40, 160, SlotControl::DRAWBAR },
    { ORGAN + 1, "5 1/3'", 67, 40, 40, 160, SlotControl::DRAWBAR },
    { ORGAN + 2, "8'", 110, 40, 40, 160, SlotControl::DRAWBAR },
    { ORGAN + 3, "4'", 153, 40, 40, 160, SlotControl::DRAWBAR },
    { ORGAN + 4, "2 2/3'", 196, 40, 40, 160, SlotControl::DRAWBAR },
    { ORGAN + 5, "2'", 239, 40, 40, 160, SlotControl::DRAWBAR },
    { ORGAN + 6, "1 3/5'", 282, 40, 40, 160, SlotControl::DRAWBAR },
    { ORGAN + 7, "1 1/3'", 325, 40, 40, 160, SlotControl::DRAWBAR },
    { ORGAN + 8, "1'", 368, 40, 40, 160, SlotControl::DRAWBAR },
    { ORGAN + slots::VIBRATO_ON, "On/Off", 24, 254, 60, 22, SlotControl::MIN_MAX_TOGGLE },
    { ORGAN + slots::CHORUS_OR_VIBRATO, "Chor/Vib", 84, 254, 60, 22, SlotControl::MIN_MAX_TOGGLE },
    { ORGAN + slots::VIBRATO_DEPTH, "Depth", 144, 240, 60, 66, SlotControl::KNOB },
    { ORGAN + slots::BRAKE, "Brake", 24, 316, 60, 22, SlotControl::MIN_MAX_TOGGLE },
    { ORGAN + slots::PERCUSSION_LOUD, "Loud/Soft", 230, 254, 60, 22, SlotControl::MIN_MAX_TOGGLE },
    { ORGAN + slots::PERCUSSION_DECAY, "Decay F/S", 290, 254, 60, 22, SlotControl::MIN_MAX_TOGGLE },
    { ORGAN + slots::PERCUSSION_PITCH, "Pitch H/L", 350, 254, 60, 22, SlotControl::MIN_MAX_TOGGLE },
    { ORGAN + slots::KEY_CLICK, "Key Click", 230, 316, 60, 22, SlotControl::MIN_MAX_TOGGLE },
    { slots::INSERT_FX_CHAIN, "Insert", 24, 400, 180, 26, SlotControl::NAME },
    { slots::AUX1_FX_CHAIN, "Aux 1 FX", 24, 456, 180, 26, SlotControl::NAME },
    { slots::AUX2_FX_CHAIN, "Aux 2 FX", 24, 512, 180, 26, SlotControl::NAME },
    { slots::AUX1_LEVEL, "Aux 1 Send", 214, 420, 60, 66, SlotControl::KNOB },
    { slots::AUX2_LEVEL, "Aux 2 Send", 214, 512, 60, 66, SlotControl::KNOB },
    { slots::PAN, "Pan", 284, 440, 60, 66, SlotControl::KNOB },
    { slots::LEVEL, "Level", 360, 396, 44, 186, SlotControl::FADER },
};
// clang-format on

struct Group
{
    const char* title;
    int x, y, w, h;
};

// The group boxes of each layout are drawn behind the controls; their titles sit 4 px below each
// box's top edge.
const std::vector<Group> standardGroups = { { "Effects", 10, 10, 410, 300 }, { "Mix", 10, 330, 410, 258 } };
const std::vector<Group> organGroups = { { "Drawbars", 10, 10, 410, 200 },
                                         { "Chorus / Vibrato", 10, 220, 205, 130 },
                                         { "Percussion", 220, 220, 200, 130 },
                                         { "Channel", 10, 360, 410, 228 } };

int slotOf (int what, int channel)
{
    // For example, ORGAN + 3 gives organSlot(channel, 3), while slots::PAN gives
    // channelSlot(channel, slots::PAN).
    return what >= ORGAN ? slots::organSlot (channel, what - ORGAN) : slots::channelSlot (channel, what);
}

bool isFxChainSlot (int k)
{
    // Only these three channel-block fields open the FX chain selector when clicked.
    return k == slots::INSERT_FX_CHAIN || k == slots::AUX1_FX_CHAIN || k == slots::AUX2_FX_CHAIN;
}

std::unique_ptr<BankGrid> compactGrid (const BankIndex& bank)
{
    // The grid matches the program browser's grid but with 36 px rows, to fit the narrower
    // chooser.
    auto grid = std::make_unique<ProgramGrid> (&bank);
    grid->setIds (0, 11);
    grid->rowHeight = 36;
    return grid;
}
}

//==============================================================================
ProgramChooser::ProgramChooser (ArrangementProcessor& p)
    : ObjectBrowser (p, p.getMidi().getStore().programs.bank, compactGrid (p.getMidi().getStore().programs.bank), page::KIND_PROGRAM, Favourites::PROGRAM,
                     "Find a program by name")
{
    // Names and values are parallel: entry 0 is ALL CATEGORIES with value 0, and entries 1 to 14
    // carry their category numbers.
    juce::StringArray names { "ALL CATEGORIES" };
    juce::Array<int> values { ALL_CATEGORIES };
    for (int category = 1; category <= 14; ++category)
    {
        names.add (categoryName (category));
        values.add (category);
    }
    categories.setItems (names, values);
    categories.select (0, false);
    // Category choices come back through changeListenerCallback, which tells them apart from the
    // base class's broadcasters.
    categories.addChangeListener (this);
    addAndMakeVisible (categories);

    addBankButtons ({ 280, 322 }, { 78, 0 }, { 72, 30 });
    addKeypad ({ 280, 360 }, { 466, 406, 50, 38 }, { 466, 452, 50, 38 });
    addButton (ownButtons, "CLOSE", CLOSE_ID, { 280, 546, 236, 38 }, 13.0f);
    setListMode (ALL, false);
}

void ProgramChooser::showCurrentInLcd()
{
    ProgramBrowser::showProgram (lcd, bank, getChannel(), midi.getChannelProgram (getChannel()));
}

void ProgramChooser::ownButtonClicked (int id)
{
    if (id == CLOSE_ID)
        emitCode (command::CLOSE, midi.getChannelProgram (getChannel()));
}

void ProgramChooser::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Every other broadcaster is handed to the ObjectBrowser base.
    if (source != &categories)
    {
        ObjectBrowser::changeListenerCallback (source);
        return;
    }
    // All pending words are taken in order, so if several choices arrive between callbacks, the
    // last one decides the list mode.
    for (const auto word : categories.pending.takeAll())
    {
        const int category = command::value (word);
        // Value 0 gives setListMode(ALL, false), while category 5 gives setListMode(5, true).
        setListMode (category == ALL_CATEGORIES ? ALL : category, category != ALL_CATEGORIES);
    }
}

void ProgramChooser::resized()
{
    grid->setBounds (0, 10, 270, getHeight() - 20);
    lcd.setTopLeftPosition (280, 10);
    search.setBounds (280, 126, 236, 28);
    categories.setBounds (280, 160, 236, 150);
}

//==============================================================================
ProgramParameterPage::ProgramParameterPage (ArrangementProcessor& p)
    : processor (p),
      midi (p.getMidi()),
      chooser (p)
{
    // The chooser's words are forwarded to this page's listeners, so a CLOSE from the chooser
    // reaches prgSelCommand.
    chooser.onCommand = [this] (juce::int64 word) { emit (word); };
    addAndMakeVisible (chooser);
    setSize (950, 598);
}

void ProgramParameterPage::showFor (int newChannel, int newProgram)
{
    // The channel is clamped to 0 to 15 (for example, 20 becomes 15); the program is taken as
    // given.
    channel = juce::jlimit (0, 15, newChannel);
    program = newProgram;
    const bool organ = midi.getStore().programs.isOrganProgram (program);
    if (organ != organLayout)
    {
        organLayout = organ;
        // Clearing the cache makes the next paint draw the other layout's groups and labels.
        background.clear();   // the other layout's groups and labels
        repaint();
    }
    // The controls are rebuilt on every call, even when the layout stays the same, because the
    // channel decides which slots they bind.
    rebuildControls();

    chooser.showFor (channel);
    ProgramBrowser::showProgram (chooser.getLcd(), midi.getStore().programs.bank, channel, program);
    // The chooser scrolls to the shown program without choosing it.
    chooser.reveal (program);
    open = true;
    setVisible (true);
    toFront (false);
}

void ProgramParameterPage::hide()
{
    open = false;
    chooser.hide();
    setVisible (false);
}

void ProgramParameterPage::rebuildControls()
{
    // Destroying the old controls also takes them off the page, since a JUCE component leaves its
    // parent when it is deleted.
    bindings.clear();
    const auto& layout = organLayout ? organSet : standardSet;
    for (const auto& placed : layout)
        addControl (slotOf (placed.what, channel), placed.label, { placed.x, placed.y, placed.w, placed.h }, placed.style);
}

void ProgramParameterPage::addControl (int slot, const juce::String& label, juce::Rectangle<int> bounds, int style)
{
    // A slot missing from the value table gets no control, so a binding's index can differ from
    // its layout entry's index.
    if (! midi.getSlots().exists (slot))
        return;
    const auto& info = midi.getSlots().info (slot);
    Binding binding { slot, std::make_unique<SlotControl>() };
    // The control's index is its position among the bindings, and its range comes from the slot's
    // minimum and maximum.
    binding.control->configure ((int) bindings.size(), label, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), info.minimum, info.maximum,
                                style);
    binding.control->setIds ((int) bindings.size(), 0, channel);
    binding.control->addListener (this);
    addAndMakeVisible (*binding.control);
    // The control shows the slot's current value before it is stored. The binding owns it through
    // a unique_ptr, so the control's address stays fixed when the vector grows.
    showSlot (binding, midi.getValue (slot));
    bindings.push_back (std::move (binding));
}

void ProgramParameterPage::showSlot (Binding& binding, int value)
{
    binding.control->setValue (value, midi.formatValue (value, midi.getSlots().info (binding.slot).displayCode));
}

SlotControl* ProgramParameterPage::controlFor (int slot) const
{
    // This is a linear search in which the first binding for the slot wins; it returns nullptr
    // when the current layout has no control for the slot.
    for (const auto& binding : bindings)
        if (binding.slot == slot)
            return binding.control.get();
    return nullptr;
}

void ProgramParameterPage::onParameterChange (int slot, int value)
{
    const auto& info = midi.getSlots().info (slot);
    // A program change on this page's own channel can need the other layout, so it rebuilds the
    // whole page through showFor; for example, a switch to an organ program brings in the
    // drawbars.
    if (info.kind == slots::KIND_CHANNEL_BLOCK && info.index == slots::PROGRAM && info.channel == channel)
    {
        showFor (channel, value);   // another program may need the other layout
        return;
    }
    // Every binding of the slot follows the new value; slots without a control are ignored.
    for (auto& binding : bindings)
        if (binding.slot == slot)
            showSlot (binding, value);
}

void ProgramParameterPage::valueReported (SlotControl* control, juce::int64 message)
{
    // The method finds the binding of the control that reported; reports from any other control
    // are ignored.
    for (auto& binding : bindings)
    {
        if (binding.control.get() != control)
            continue;
        const auto& info = midi.getSlots().info (binding.slot);
        switch (command::code (message))
        {
            case SlotControl::DRAGGED:
            case SlotControl::STEPPED:
            case SlotControl::TOGGLED:
                // The value is shown before it is sent, so the display follows the drag at once.
                showSlot (binding, command::value (message));
                processor.setAndSend (binding.slot, command::value (message));
                break;
            case SlotControl::FIELD_CLICKED:
                // A click on a field opens the selector only for an FX chain name; the word
                // carries the chain index, the channel's target and the control's current value.
                if (info.kind == slots::KIND_CHANNEL_BLOCK && isFxChainSlot (info.index))
                    emit (command::make (command::OPEN_SELECTOR, info.index, command::channelTarget (info.index, channel), control->getValue()));
                break;
            default: break;
        }
        // Only one binding handles a report.
        return;
    }
}

void ProgramParameterPage::emit (juce::int64 word)
{
    // The BailOutChecker stops the calls if a listener deletes the page.
    listeners.callChecked (juce::Component::BailOutChecker (this), [word] (ProgramParameterPageListener& l) { l.prgSelCommand (word); });
}

//==============================================================================
void ProgramParameterPage::paintBackground (juce::Graphics& g)
{
    // The panel covers only the left area; the chooser paints the rest.
    panelframes::paintPanel (g, CHOOSER_X, getHeight(), juce::Colour (palette::panelTint));

    const auto& groups = organLayout ? organGroups : standardGroups;
    for (const auto& group : groups)
    {
        g.setColour (juce::Colour (palette::field));
        g.fillRoundedRectangle ((float) group.x, (float) group.y, (float) group.w, (float) group.h, 6.0f);
        g.setColour (juce::Colour (palette::frame));
        // The half-pixel offset and the 1 px narrower size keep the 1 px outline on whole pixels
        // inside the filled box.
        g.drawRoundedRectangle ((float) group.x + 0.5f, (float) group.y + 0.5f, (float) group.w - 1, (float) group.h - 1, 6.0f, 1.0f);
        g.setColour (juce::Colour (palette::title));
        g.setFont (juce::Font ("Arial", 13.0f, juce::Font::bold));
        g.drawText (group.title, group.x + 10, group.y + 4, group.w - 20, 16, juce::Justification::centredLeft);
    }

    g.setColour (juce::Colour (palette::caption));
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    const auto& layout = organLayout ? organSet : standardSet;
    for (const auto& placed : layout)
    {
        // Drawbar footages stand under the bars; every other label above its control.
        const int y = placed.style == SlotControl::DRAWBAR ? placed.y + placed.h : placed.y - 14;
        // Each label box is 20 px wider than its control and centred on it. For example, Pan at
        // (60, 400) gets a label at x 50 to 150, y 386, and the 16' drawbar's label sits at y 200,
        // just under its bar.
        g.drawText (placed.label, placed.x - 10, y, placed.w + 20, 14, juce::Justification::centred, false);
    }
}

void ProgramParameterPage::paint (juce::Graphics& g)
{
    // Kept between repaints; painted again when the layout kind changes.
    background.draw (g, { 0, 0, CHOOSER_X, getHeight() }, [this] (juce::Graphics& b) { paintBackground (b); });
}

void ProgramParameterPage::resized()
{
    // The chooser takes everything right of CHOOSER_X; on the 950-wide page that is 520 px.
    chooser.setBounds (CHOOSER_X, 0, getWidth() - CHOOSER_X, getHeight());
}
