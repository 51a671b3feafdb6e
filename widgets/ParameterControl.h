#pragma once

#include "comms/InstrumentState.h"
#include "widgets/Buttons.h"
#include "widgets/DragRate.h"
#include "widgets/Grids.h"
#include "widgets/Palette.h"

/** The value control of the editor pages: one number in one of a dozen looks
    (field, switch, knob, fader, slider ...). It keeps its value inside its
    range, writes it through the value formatter, sends every change the user
    makes as one parameter-change run, and reports to its page with command
    words (17 value changed, 19 open the value selector). */
class ParameterControl : public juce::Component, public juce::ChangeBroadcaster
{
public:
    enum Kind
    {
        FIELD = 0,
        SWITCH = 1,
        KNOB = 3,
        FADER = 4,
        STEP_AREA = 5,
        LONG_FIELD = 8,
        DRAG_AREA = 9,
        STEP_AREA_2 = 13,
        SLIDER = 40,
        SMALL_BOX = 50,
        MINI_AB = 51,
        MINI_PRE_POST = 52,
        NAME_FIELD = 53,
        SELECTOR_FIELD = 54,
        FIELD_2 = 55,
        PICTURE_TOGGLE = 101,
        DIM_STEP = 203
    };

    explicit ParameterControl (InstrumentState* state);

    void setup (int fieldId, const juce::String& label, int min, int max, int displayCode);
    void setAddress (int level, int groupCode, int channel, int unit, int block, int sub, int param);
    void setKindAndBounds (int kind, float x, float y, float width, float height);
    void setRange (int min, int max);
    void setSelectorLook();

    /** The editors' silent set: clamps, repaints on a change; nothing is sent or reported. */
    void setValueSilently (int v);
    void setValue (int v, bool notify, bool send);
    int getValue() const { return value; }
    int getMin() const { return min; }
    int getMax() const { return max; }
    int getKind() const { return kind; }
    int getFrame() const { return frame; }
    int getFieldId() const { return fieldId; }
    int getChannel() const { return channel; }
    const juce::String& getLabel() const { return label; }
    protocol::ParamAddress getAddress() const { return { level, unit, block, sub, param }; }
    int getGroupCode() const { return groupCode; }
    int getDisplayCode() const { return displayCode; }

    juce::String valueText() const;
    /** Every value of the range with a text, for the value selector. */
    void listValues (juce::StringArray& texts, juce::Array<int>& values) const;

    /** Shows the multi's value of the control's field in a zone, or marks it absent where the zone ends before it. */
    void readFromMulti (int zone);
    /** An absent field (not in the record) shows "---", dimmed, and takes no edit. */
    void setAbsent (bool isAbsent);
    bool isAbsent() const { return absent; }

    CommandQueue pending;
    /** Told of every change the user makes on a sending control (not of silent sets):
        the old and the new value and the gesture, the same for every step of one drag. */
    std::function<void (ParameterControl&, int oldValue, int newValue, int gesture)> onUserEdit;
    /** The gesture onUserEdit is told for a value pushed along by another control's edit
        (a range's other end): one step of the history with that edit. */
    static constexpr int PUSHED_ALONG = -2;
    /** Sends a value pushed along by another control's user edit, and tells onUserEdit so. */
    void pushAlong (int v);
    int bitRole = 0;
    bool ownerDrawsLabel = true;
    bool linkedSend = false;
    bool reportOnly = false;
    /** setValue reports (and sends) its value even when it is the current one: for
        controls whose choice means more than the value, such as a favourite's assignment. */
    bool reportsUnchanged = false;
    bool valueBold = false;
    bool altKnob = false;
    juce::Colour labelColour { palette::softWhite }, valueColour { juce::Colours::white };
    float labelFontHeight = 13.0f, valueFontHeight = 13.0f;
    juce::Justification labelJustification { juce::Justification::centred }, valueJustification { juce::Justification::centred };

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    /** A value box: a click opens its selector (a step when the range is tiny), a drag moves it as a knob. */
    bool isValueBox() const;

private:
    /** Pointer travel a value box needs before a press counts as a drag, not a click. */
    static constexpr int BOX_DRAG_THRESHOLD = 3;

    void userSet (int v);
    void clickStep();
    bool hasTinyRange() const { return max - min < 4; }
    /** The pointer's place along the ways the control is dragged, growing towards larger values. */
    juce::Point<float> travelOf (const juce::MouseEvent& e) const;
    void send();
    void reportEdit (int old, int inGesture);
    void post (int code);
    void applyDefaultColours();
    void updateGeometry();
    int scaled (float length) const { return juce::roundToInt (length * scale); }
    void paintBody (juce::Graphics& g, int top);

    InstrumentState* state;
    float dragDivisor = 2.0f;
    int level = 0, groupCode = 0, channel = 0, unit = 0, block = 0, sub = 0, param = 0;
    int fieldId = 0;
    int value = 0;
    int min = 0, max = 0;
    bool stepUp = true;
    int kind = FIELD;
    juce::String label;
    int displayCode = 0;
    juce::Rectangle<float> bounds;
    float scale = 1.0f;
    dragrate::Drag drag;
    int trackX = 0;
    bool dragging = false;
    bool boxMoved = false;
    int gesture = 0;
    int frame = 0;
    int capPosition = 0;
    float travelPerPixel = 0.0f;
    int capSize = 0;
    bool selectorLook = false;
    bool absent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterControl)
};

/** A low / high pair (a key or velocity range): when the end that moved passes the other, the
    other follows and is sent as well, so the instrument never holds a low end above its high end
    (a range that plays nothing). Returns the end that followed, or nullptr. */
ParameterControl* coupleRange (const ParameterControl& moved, ParameterControl& low, ParameterControl& high);

/** The number keypads of the browsers and the value selector, from the computer keyboard. */
namespace keypad
{
constexpr int CLEAR = 99, ENTER = 100;
/** The keypad value a typed key stands for: a digit 0..9, CLEAR for Backspace, ENTER for
    Return; nothing for any other key, nor with Ctrl or Alt held. */
std::optional<int> valueOf (const juce::KeyPress& key);
}
