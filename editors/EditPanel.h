#pragma once

#include "widgets/ParameterControl.h"

#include <functional>

class EditPanel;

/** Copies the words a panel queued into another queue; a selector request (19) makes the
    panel's asking control the one that asked. Returns whether anything was copied. */
bool forwardWords (EditPanel& from, CommandQueue& to, ParameterControl*& askingControl);

/** What the editor pages' panels share: their value controls, built from one
    row of a table each, and the routing of the controls' command words. A
    value change (17) is the panel's own business; selector requests (18, 19)
    go up to the page, and the panel remembers which control asked. */
class EditPanel : public juce::Component, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    /** One control: its label, field, range, display code, group code, address, bit role, kind and bounds. */
    struct Binding
    {
        const char* label;
        int fieldId, min, max, displayCode, groupCode;
        int level, block, sub, param;
        int bitRole, kind;
        float x, y, width, height;
    };

    explicit EditPanel (InstrumentState& state);

    CommandQueue pending;

    int getControlCount() const { return controls.size(); }
    /** The control at an index; nullptr past the end. */
    ParameterControl* getControl (int index) const { return controls[index]; }
    /** The control whose selector request (code 19) went up last. */
    ParameterControl* getCurrentControl() const { return currentControl; }

    /** Where every control's user edits are reported (the page's undo history). */
    void setEditRecorder (const std::function<void (ParameterControl&, int, int, int)>& recorder);

    void paint (juce::Graphics& g) override;

protected:
    ParameterControl& addControl (const Binding& binding);
    /** Gives every control its channel; unit is the second address number (a layer strip's index). */
    void setChannelOfControls (int newChannel, int unit = 0);
    /** The background is painted again (after a layout change); it is kept between repaints. */
    void refreshBackground();
    virtual void paintBackground (juce::Graphics&) {}
    /** A control reported a value change the user made. */
    virtual void valueChanged (ParameterControl&) {}
    /** Copies a child panel's selector requests into this panel's queue. */
    void forwardFrom (EditPanel& child);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    InstrumentState& state;
    int channel = 0;
    juce::OwnedArray<ParameterControl> controls;
    ParameterControl* currentControl = nullptr;
    pictures::PaintCache background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditPanel)
};
