/*
 * Builds a panel's value controls from binding rows and routes the command words they queue. Each
 * control reports to changeListenerCallback: a value change goes to valueChanged, while selector
 * requests are copied into the panel's own pending queue, the asking control is remembered, and
 * one change message tells the page. A parent panel passes a child's requests on with forwardFrom,
 * because it does not listen to the child's controls. Controls start on channel 0 and unit 0 until
 * setChannelOfControls is called.
 */
#include "editors/EditPanel.h"

EditPanel::EditPanel (InstrumentState& s)
    : state (s)
{
    // Not opaque, so JUCE paints the parent behind whatever the background leaves uncovered.
    setOpaque (false);
}

ParameterControl& EditPanel::addControl (const Binding& binding)
{
    auto* control = controls.add (new ParameterControl (&state));
    control->setup (binding.fieldId, binding.label, binding.min, binding.max, binding.displayCode);
    // The channel (and a layer's index) are filled in when a channel is shown.
    control->setAddress (binding.level, binding.groupCode, 0, 0, binding.block, binding.sub, binding.param);
    control->bitRole = binding.bitRole;
    control->setKindAndBounds (binding.kind, binding.x, binding.y, binding.width, binding.height);
    control->addChangeListener (this);
    addAndMakeVisible (control);
    return *control;
}

void EditPanel::setChannelOfControls (int newChannel, int unit)
{
    // Out-of-range channels are clamped, so 20 becomes 15.
    channel = juce::jlimit (0, 15, newChannel);
    for (auto* control : controls)
    {
        const auto a = control->getAddress();
        // Only the channel and unit change; level, group code, block, sub and param stay as the
        // binding set them.
        control->setAddress (a.level, control->getGroupCode(), channel, unit, a.block, a.sub, a.param);
    }
}

void EditPanel::setEditRecorder (const std::function<void (ParameterControl&, int, int, int)>& recorder)
{
    // Each control gets its own copy of the recorder, replacing any earlier one.
    for (auto* control : controls)
        control->onUserEdit = recorder;
    // Panels inside this one (a page's controller rows) report to the same place.
    for (auto* child : getChildren())
        if (auto* panel = dynamic_cast<EditPanel*> (child))
            panel->setEditRecorder (recorder);
}

void EditPanel::refreshBackground()
{
    // With the cache cleared, the next paint runs paintBackground again instead of reusing the
    // stored picture.
    background.clear();
    repaint();
}

void EditPanel::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds(), [this] (juce::Graphics& b) { paintBackground (b); });
}

bool forwardWords (EditPanel& from, CommandQueue& to, ParameterControl*& askingControl)
{
    bool copied = false;
    for (const auto word : from.pending.takeAll())
    {
        // The child's remembered control becomes the parent's asking control, so it names a
        // control inside the child panel.
        if (command::code (word) == command::OPEN_SELECTOR)
            askingControl = from.getCurrentControl();
        to.push (word);
        copied = true;
    }
    return copied;
}

void EditPanel::forwardFrom (EditPanel& child)
{
    if (forwardWords (child, pending, currentControl))
        sendChangeMessage();
}

void EditPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* control = dynamic_cast<ParameterControl*> (source);
    // Messages from anything but this panel's own controls, such as a child panel, are ignored
    // here; those come up through forwardFrom.
    if (control == nullptr || ! controls.contains (control))
        return;

    bool copied = false;
    for (const auto word : control->pending.takeAll())
    {
        switch (command::code (word))
        {
            case command::VALUE_CHANGED: valueChanged (*control); break;
            // A selector request is remembered, then queued just like SELECTOR_SHOWN.
            case command::OPEN_SELECTOR: currentControl = control; [[fallthrough]];
            case command::SELECTOR_SHOWN:
                pending.push (word);
                copied = true;
                break;
            // takeAll has emptied the control's queue, so any other word is dropped.
            default: break;
        }
    }
    // Several queued words still produce only one change message.
    if (copied)
        sendChangeMessage();
}
