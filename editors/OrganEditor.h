#pragma once

#include "model/ProgramRecord.h"

#include "editors/ProgramEditorBase.h"

/** The nine drawbars of an organ program. Each is one MIDI controller of the
    channel, held in the controller state's value slots: moving a drawbar sends
    the controller, and controller values from the instrument move it. */
class DrawbarPanel : public juce::Component, private SlotControlListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int COUNT = program::DRAWBAR_COUNT;
    /** The controller each drawbar sends, 16' to 1'. */
    static constexpr const auto& controllers = program::DRAWBAR_CONTROLLERS;

    explicit DrawbarPanel (ArrangementProcessor& processor);

    /** Binds the drawbars to the channel's slots and shows what they hold. */
    void loadFromProgram (int channel);
    /** A slot changed: the drawbars bound to it follow, when it is on the panel's channel. */
    void showSlotValue (int slot, int value);

    SlotControl& getDrawbar (int index) { return *drawbars[index]; }

    /** Told of every drawbar move the player makes: its slot, the value before and after. */
    std::function<void (int slot, int oldValue, int newValue)> onEdit;

    void paint (juce::Graphics& g) override;

private:
    void valueReported (SlotControl* control, juce::int64 message) override;
    void bind (int newChannel);

    ArrangementProcessor& processor;
    InstrumentState& midi;
    int channel = 0;
    juce::OwnedArray<SlotControl> drawbars;
    float labelScale = 1.0f;
    pictures::PaintCache background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawbarPanel)
};

/** The page on which a player edits an organ program: its name display, the
    program FX panel and the drawbars. */
class OrganEditor : public ProgramEditorBase
{
public:
    explicit OrganEditor (ArrangementProcessor* processor);

    DrawbarPanel& getDrawbars() { return drawbars; }
    /** A controller slot changed, here or on the instrument: the drawbar bound to it follows. */
    void showSlotValue (int slot, int value) { drawbars.showSlotValue (slot, value); }

private:
    bool accepts (const ProgramEditBuffer& program) const override { return program.isOrganProgram(); }
    void showPanels (const ProgramEditBuffer& program) override;

    DrawbarPanel drawbars;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrganEditor)
};
