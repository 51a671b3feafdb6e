/*
 * Shows the MIDI port setup dialog and turns clicks on it into numbered commands for its owner.
 * refresh() copies the port names, the selected ports and their open state from the instrument
 * state's ports into the panel's own fields, and paint() draws only from that copy. Clicks on a
 * port box open a menu of port names, and each button click is passed to the listeners as a (code,
 * value) pair. The panel never changes the ports itself. RESET VIRTUAL ZK7 reports only after its
 * confirmation box is accepted.
 */
#include "app/MidiSetupPanel.h"
#include "comms/VirtualInstrument.h"
#include "widgets/ValueMenu.h"
#include "widgets/Palette.h"

namespace
{
// Hand-coded rectangles: mouseDown tests the same edges as literals, x 234..784 (234 + 550) and y
// 220..260 and 310..350, so these and those numbers must change together.
const juce::Rectangle<int> dialog (214, 120, 600, 425);
const juce::Rectangle<int> inputBox (234, 220, 550, 40), outputBox (234, 310, 550, 40);
}

// Each button's id is one of the panel's codes, so buttonClicked can forward the id unchanged as
// the reported code.
MidiSetupPanel::MidiSetupPanel (InstrumentState& state)
    : midi (state),
      okButton ("OK", OK, false, 14.0f, 32),
      pollButton ("POLL", POLL, false, 14.0f, 32),
      receiveButton ("RECEIVE DATA", RECEIVE, false, 14.0f, 32),
      transmitButton ("TRANSMIT DATA", TRANSMIT, false, 14.0f, 32),
      resetButton ("RESET VIRTUAL ZK7", RESET_VIRTUAL, false, 12.0f, 26),
      monitorButton ("MIDI MONITOR", MONITOR, false, 12.0f, 26)
{
    okButton.setBounds (684, 480, 100, 36);
    pollButton.setBounds (534, 480, 100, 36);
    receiveButton.setBounds (234, 480, 140, 36);
    transmitButton.setBounds (394, 480, 140, 36);
    resetButton.setBounds (604, 372, 180, 30);
    monitorButton.setBounds (234, 372, 150, 30);
    for (auto* b : { &okButton, &pollButton, &receiveButton, &transmitButton, &resetButton, &monitorButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    // POLL is built and listened to like the others but starts hidden.
    pollButton.setVisible (false);
    // Reads the ports once so the first paint already shows the current selection.
    refresh();
}

void MidiSetupPanel::refresh()
{
    // With no ports object, the earlier lists, selections and lamps stay as they were.
    if (auto* ports = midi.getPorts())
    {
        inputs = ports->getInputNames();
        outputs = ports->getOutputNames();
        // Shifted by one so that 0 means NONE, as in paint() and the menus; a port index of k
        // shows inputs[k], and -1 becomes 0.
        selectedInput = ports->getInputIndex() + 1;
        selectedOutput = ports->getOutputIndex() + 1;
        inputOpen = ports->isInputOpen();
        outputOpen = ports->isOutputOpen();
    }
    // Only the virtual instrument can be reset from here.
    resetButton.setVisible (MidiDriverWithVirtualInstrument::isVirtual (outputs[selectedOutput - 1]));
    repaint();
}

void MidiSetupPanel::setStatus (const juce::String& text)
{
    status = text;
    repaint();
}

void MidiSetupPanel::report (int code, int value)
{
    // The bail-out checker stops the calls to further listeners if one of them deletes this panel.
    listeners.callChecked (juce::Component::BailOutChecker (this), [code, value] (MidiSetupPanelListener& l) { l.midiSetupCommand (code, value); });
}

void MidiSetupPanel::buttonClicked (KitButton*, int id)
{
    // Every button except the reset one reports at once with value 0.
    if (id != RESET_VIRTUAL)
    {
        report (id, 0);
        return;
    }
    // The question covers the whole panel and carries RESET_VIRTUAL as its code; a new question
    // replaces any earlier one.
    resetQuestion = std::make_unique<MessageBox> ("Forget every program and multi stored in the virtual ZK7?", RESET_VIRTUAL, 0, 0, getWidth(), getHeight());
    resetQuestion->addListener (this);
    addAndMakeVisible (*resetQuestion);
}

void MidiSetupPanel::messageConfirmed (MessageBox*, int code)
{
    // The box is deleted before reporting, so getResetQuestion() is already null when the owner
    // acts on the code.
    resetQuestion.reset();
    report (code, 0);
}

void MidiSetupPanel::chooseFrom (const juce::StringArray& names, int code, juce::Rectangle<int> box)
{
    // "NONE" heads the list, so one port is already a choice.
    if (names.isEmpty())
        return;
    // Item ids start at 1000 because a dismissed menu returns 0. Subtracting firstId gives NONE as
    // 0 and each port as its position from 1. With names {A, B}, the items are 1000 NONE, 1001 "1.
    // A" and 1002 "2. B", and choosing B reports value 2.
    constexpr int firstId = 1000;
    auto menu = valuemenu::createValueMenu();
    menu->addItem (firstId, "NONE");
    for (int i = 0; i < names.size(); ++i)
        menu->addItem (firstId + i + 1, juce::String (i + 1) + ". " + names[i]);
    // The menu answers asynchronously, so the panel may be gone by then; the safe pointer becomes
    // null in that case.
    juce::Component::SafePointer<MidiSetupPanel> self (this);
    // The menu drops down from its box, wide as the box.
    const auto options = juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (box)).withMinimumWidth (box.getWidth());
    menu->showMenuAsync (options,
                         [self, code] (int chosen)
                         {
                             // Dismissing the menu gives 0, which is below firstId, so nothing is
                             // reported.
                             if (self != nullptr && chosen >= firstId)
                                 self->report (code, chosen - firstId);
                         });
}

void MidiSetupPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // Any x outside the boxes' shared width is ignored; the y ranges then pick the box.
    if (p.x < 234 || p.x > 784)
        return;
    if (p.y >= 220 && p.y <= 260)
        chooseFrom (inputs, INPUT_CHOSEN, inputBox);
    else if (p.y >= 310 && p.y <= 350)
        chooseFrom (outputs, OUTPUT_CHOSEN, outputBox);
    else if (p.y >= 400 && p.y <= 440)
        chooseFrom (inputs, INPUT_BAND_CHOSEN, { 234, 400, 550, 40 });
}

void MidiSetupPanel::paint (juce::Graphics& g)
{
    // Dims everything behind the dialog frame.
    g.fillAll (juce::Colour (palette::dimmer));
    g.setColour (juce::Colour (0xDD15222A));
    g.fillRoundedRectangle (dialog.toFloat(), 10.0f);
    g.setColour (juce::Colour (palette::dialogOutline));
    g.drawRoundedRectangle (dialog.toFloat(), 10.0f, 3.0f);

    g.setColour (juce::Colour (palette::brightText));
    g.setFont (juce::Font ("Arial", 17.0f, juce::Font::bold));
    g.drawText (status, 214, 130, 600, 40, juce::Justification::centred, true);

    // Draws the caption 24 px above the box and the port name clipped 50 px short of the right
    // edge. That space holds a 32x16 lamp, lit while the port is open.
    auto portBox = [&g] (const juce::String& caption, juce::Rectangle<int> box, const juce::String& name, bool open)
    {
        g.setColour (juce::Colour (palette::text));
        g.setFont (juce::Font ("Arial", 18.0f, juce::Font::plain));
        g.drawText (caption, box.getX(), box.getY() - 24, 300, 20, juce::Justification::bottomLeft);
        g.setColour (juce::Colour (0xFF282626));
        g.fillRect (box);
        g.setColour (juce::Colour (palette::mutedControl));
        g.drawRect (box, 1);
        g.setColour (juce::Colour (palette::brightText));
        g.setFont (juce::Font ("Arial", 16.0f, juce::Font::plain));
        g.drawText (name, box.reduced (12, 0).withTrimmedRight (50), juce::Justification::centredLeft, true);
        g.setColour (open ? juce::Colour (palette::lit) : juce::Colour (0xFF432D24));
        g.fillRoundedRectangle (juce::Rectangle<float> ((float) box.getRight() - 40.0f, (float) box.getY() + 10.0f, 32.0f, 16.0f), 3.0f);
    };
    // Selection 0 shows NONE; otherwise the name at selection minus one.
    portBox ("MIDI In Port", inputBox, selectedInput == 0 ? juce::String ("NONE") : inputs[selectedInput - 1], inputOpen);
    portBox ("MIDI Out Port", outputBox, selectedOutput == 0 ? juce::String ("NONE") : outputs[selectedOutput - 1], outputOpen);
}
