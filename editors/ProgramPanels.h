#pragma once

#include "editors/EditPanel.h"
#include "model/ProgramObjects.h"

/** The channel's program edit object, or nullptr. */
ProgramEditBuffer* programEditOf (InstrumentState& state, int channel);

/** The program-wide parameters: pitch-bend ranges, output gain and pan, the
    voice flags (Monophonic, Portamento, Legato Play, Attack ...) and drum
    remap. The flags that only mean something in mono play are shown only then. */
class ProgramCommonPanel : public EditPanel
{
public:
    enum Index
    {
        PB_UP,
        PB_DOWN,
        RATE,
        OUT_GAIN,
        OUT_PAN_MODE,
        OUT_PAN,
        GLOBALS,
        MONOPHONIC,
        LEGATO,
        PORTAMENTO,
        ATTACK,
        DRUM_REMAP,
        SONG,
        MONO_XFADE,
        COUNT
    };

    explicit ProgramCommonPanel (InstrumentState& state);

    /** Every control from the channel's program object, silently; then the visibility rule. */
    void loadFromProgram (int channel);
    void applyVisibility();
    void paint (juce::Graphics& g) override;

private:
    void valueChanged (ParameterControl& control) override;
    void paintBackground (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramCommonPanel)
};

/** The program's FX routing: the insert chain and its output, the two aux
    sends with their chains, types, modulation, outputs and pre/post. */
class ProgramFxPanel : public EditPanel
{
public:
    enum Index
    {
        INSERT_FX,
        INSERT_OUTPUT,
        AUX1_SEND,
        AUX1_FX,
        AUX1_TYPE,
        AUX1_MOD,
        AUX1_OUTPUT,
        AUX1_PRE_POST,
        AUX2_SEND,
        AUX2_FX,
        AUX2_TYPE,
        AUX2_MOD,
        AUX2_OUTPUT,
        AUX2_PRE_POST,
        COUNT
    };

    explicit ProgramFxPanel (InstrumentState& state);

    void loadFromProgram (int channel);
    /** The field ids of the three chain fields; the main component maps them to the FX slots. */
    static constexpr int INSERT_FIELD = 84, AUX1_FIELD = 96, AUX2_FIELD = 108;

private:
    /** A send knob's range follows its aux type: 0..120 for type 0, 0..100 for type 1. */
    void rangeSend (int sendIndex, int type, int value);
    void valueChanged (ParameterControl& control) override;
    void paintBackground (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramFxPanel)
};
