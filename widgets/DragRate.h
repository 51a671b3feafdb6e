#pragma once

/** The one rule by which a mouse drag moves a value, for every control that is dragged
    (knobs, faders, sliders, value boxes, drawbars, the sequencer's lanes): the pointer's
    travel divided by the control's pixels per value step, each axis on its own, and
    FINE_DRAG_FACTOR times finer while Shift is held, so that every single value can be reached. */
namespace dragrate
{
constexpr float FINE_DRAG_FACTOR = 4.0f;

/** Whole value steps for a travel along one axis (pixels, positive towards larger values). */
inline int steps (float travel, float pixelsPerStep, bool fine)
{
    const float perStep = pixelsPerStep * (fine ? FINE_DRAG_FACTOR : 1.0f);
    return perStep > 0.0f ? (int) (travel / perStep) : 0;
}

/** One drag under way. Positions are in travel coordinates: both axes grow towards larger
    values (a control that grows upwards passes -y). The travel counts from where the drag
    began, or from where Shift was last pressed or let go, so the value never jumps when
    Shift changes in the middle of a drag. */
class Drag
{
public:
    void begin (float x, float y, int value, bool fine)
    {
        startX = x;
        startY = y;
        startValue = value;
        fineNow = fine;
    }

    /** The value for the pointer at (x, y); currentValue is where a change of Shift starts from. */
    int valueAt (float x, float y, int currentValue, float pixelsPerStep, bool fine)
    {
        // Shift held before the drag moved anything: the fine travel counts from the press.
        if (fine && ! fineNow && currentValue == startValue)
            fineNow = true;
        else if (fine != fineNow)
            begin (x, y, currentValue, fine);
        return startValue + steps (x - startX, pixelsPerStep, fine) + steps (y - startY, pixelsPerStep, fine);
    }

private:
    float startX = 0.0f, startY = 0.0f;
    int startValue = 0;
    bool fineNow = false;
};
}
