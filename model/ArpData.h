#pragma once

#include "model/Bytes.h"

/** An arpeggiator's settings as the instrument keeps them: a program's
    arpeggiator block (program block 6), a multi zone's text block, or an
    arpeggiator preset's record after its 20-byte name. Fixed fields lie in
    the first 52 bytes; the step sequencer's four lanes follow byte 51's step
    count n, each lane n bytes long with a small header before the next:

        notes 52 .. 51+n, velocities n+58 .., durations 2n+64 .., beats 3n+74 ..

    The editor and the virtual instrument both go through these functions, so
    what the instrument stores is what the editor reads back. Every read past
    the data gives 0. */
namespace arp
{
constexpr int MAX_STEPS = 48;
/** Bytes of a block with n steps: the beat lane ends the data. */
constexpr long sizeFor (int steps)
{
    return 4L * steps + 74;
}

/** Parameter numbers of the arpeggiator block; 37 in block 0 is the preset. */
enum Param
{
    KEY_LOW = 0,
    KEY_HIGH = 1,
    STATE = 2,
    LATCH = 3,
    PLAY_ORDER = 4,
    VELOCITY_PATTERN = 7,
    BEATS = 8,
    DURATION = 9,
    VELOCITY = 11,
    FIXED_VELOCITY = 12,
    AMOUNT = 14,
    SHIFT_LIMIT = 15,
    LIMIT_OPTION = 16,
    SHIFT_MODE = 18,
    SYNC_TYPE = 19,
    TEMPO = 24,
    FRACTION = 25,
    DURATION_MODE = 26,
    DURATION_PATTERN = 27,
    MODE = 28,
    SHIFT_PATTERN = 29,
    NUMBER_STEPS = 33,
    NOTE_LANE = 34,
    VELOCITY_LANE = 35,
    DURATION_LANE = 36,
    BEAT_LANE = 37,
    PRESET = 37
};

enum Lane
{
    NOTES = 0,
    VELOCITIES = 1,
    DURATIONS = 2,
    BEATS_LANE = 3,
    LANE_COUNT = 4
};

/** A lane's parameter number, value range, sign, and the value a step added to a sequence gets. */
struct LaneInfo
{
    int param, min, max;
    bool isSigned;
    int neutral;
};
const LaneInfo& laneInfo (int lane);
/** A lane's first byte for n steps. */
long laneStart (int lane, int steps);

/** The fields before the step count: all a block holds when it keeps no steps. */
constexpr long FIXED_SIZE = 51;
/** Whether a block holds a step sequence (a step count and lanes) after its fixed fields. */
inline bool holdsSteps (const Bytes& data)
{
    return (long) data.size() > FIXED_SIZE;
}
/** Parameters that change the step sequence: the step count and the four lanes. */
inline bool isStepParameter (int param)
{
    return param >= NUMBER_STEPS && param <= BEAT_LANE;
}

/** The step count byte 51 says (0..255, not limited). */
int storedSteps (const Bytes& data);
/** The steps an editor shows: the stored count, at most 48. */
int shownSteps (const Bytes& data);
/** One step of a lane, laid out by the stored count; 0 past the data. */
int stepValue (const Bytes& data, int lane, int step);

/** A parameter's value as stored; Sync Type and unknown numbers read 0. */
int readParameter (const Bytes& data, int param);

/** Applies a received parameter change. step is the step index a lane's value
    is for; a new step count lays the lanes out again, keeping the values of
    the steps both counts have. Returns false for a number it does not store. */
bool applyParameter (Bytes& data, int param, int step, int value);

/** The block laid out for another step count (1..48); new steps get a neutral value. */
Bytes withSteps (const Bytes& data, int steps);
}
