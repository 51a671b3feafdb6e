/*
 * Reads and writes arpeggiator settings in their raw byte block by parameter number. Fixed fields
 * are found through the places table, where each entry gives a byte offset and a form that says
 * how to decode it. The four step lanes are found with laneStart, using the step count stored at
 * byte 51. readParameter and stepValue decode values, and applyParameter encodes them. A change of
 * step count goes through withSteps, which rebuilds the whole block so that each lane moves to its
 * new start.
 */
#include "model/ArpData.h"

namespace arp
{
namespace
{
// The step count sits at byte 51, and the note lane begins right after it at byte 52.
constexpr long STEP_COUNT_BYTE = 51, FIXED_PART = 52;
// The header bytes in front of each lane after the first.
constexpr long laneGap[LANE_COUNT] = { 0, 6, 6, 10 };

// Says how a field's bytes become a value. TEMPO and FRACTION share one 16-bit word at byte 16:
// the hundreds are the tempo and the last two digits are the fraction.
enum class Form
{
    u8,
    s8,
    mode,
    tempo,
    fraction
};

struct Place
{
    int param;
    long byte;
    Form form;
};

// clang-format off
const Place places[] = {
    { KEY_LOW, 4, Form::u8 },         { KEY_HIGH, 5, Form::u8 },        { STATE, 6, Form::u8 },
    { LATCH, 7, Form::u8 },           { PLAY_ORDER, 8, Form::u8 },      { VELOCITY_PATTERN, 11, Form::u8 },
    { BEATS, 13, Form::u8 },          { DURATION, 15, Form::u8 },       { TEMPO, 16, Form::tempo },
    { FRACTION, 16, Form::fraction }, { VELOCITY, 18, Form::u8 },       { FIXED_VELOCITY, 19, Form::u8 },
    { AMOUNT, 21, Form::s8 },         { SHIFT_LIMIT, 22, Form::u8 },    { LIMIT_OPTION, 23, Form::u8 },
    { SHIFT_MODE, 26, Form::u8 },     { DURATION_MODE, 37, Form::u8 },  { DURATION_PATTERN, 39, Form::s8 },
    { MODE, 41, Form::mode },         { SHIFT_PATTERN, 45, Form::u8 },
};
// clang-format on

const Place* placeOf (int param)
{
    // A linear search; SYNC_TYPE, NUMBER_STEPS and the lane parameters have no entry and give
    // nullptr.
    for (const auto& place : places)
        if (place.param == param)
            return &place;
    return nullptr;
}

// A step added by a longer sequence holds no transposition, the played velocity, half length, one beat.
// clang-format off
const LaneInfo lanes[LANE_COUNT] = {
    { NOTE_LANE, -127, 127, true, 0 },
    { VELOCITY_LANE, -128, 127, true, 0 },
    { DURATION_LANE, 0, 100, false, 50 },
    { BEAT_LANE, 0, 64, false, 1 },
};
// clang-format on

int laneOf (int param)
{
    for (int lane = 0; lane < LANE_COUNT; ++lane)
        if (lanes[lane].param == param)
            return lane;
    return -1;
}
}

const LaneInfo& laneInfo (int lane)
{
    // An out-of-range lane is clamped, so -1 reads the note lane and 9 reads the beat lane.
    return lanes[std::clamp (lane, 0, LANE_COUNT - 1)];
}

long laneStart (int lane, int steps)
{
    // Each earlier lane adds its n steps plus the following lane's header: with 16 steps, notes
    // start at 52, velocities at 74, durations at 96 and beats at 122.
    long start = FIXED_PART;
    for (int k = 1; k <= lane && k < LANE_COUNT; ++k)
        start += steps + laneGap[k];
    return start;
}

int storedSteps (const Bytes& data)
{
    return bytes::u8 (data, STEP_COUNT_BYTE);
}

int shownSteps (const Bytes& data)
{
    // A stored count of 60 shows as 48.
    return std::min (storedSteps (data), MAX_STEPS);
}

int stepValue (const Bytes& data, int lane, int step)
{
    // Lanes are laid out by the full stored count, even above 48, so a step beyond the shown ones
    // can still be read.
    if (lane < 0 || lane >= LANE_COUNT || step < 0 || step >= storedSteps (data))
        return 0;
    const long at = laneStart (lane, storedSteps (data)) + step;
    return lanes[lane].isSigned ? bytes::s8 (data, at) : bytes::u8 (data, at);
}

int readParameter (const Bytes& data, int param)
{
    if (param == NUMBER_STEPS)
        return storedSteps (data);
    const auto* place = placeOf (param);
    if (place == nullptr)
        return 0;
    switch (place->form)
    {
        case Form::s8: return bytes::s8 (data, place->byte);
        // Byte values above 127 read as -1.
        case Form::mode: return bytes::u8 (data, place->byte) > 127 ? -1 : bytes::u8 (data, place->byte);
        // A word of 12050 reads as tempo 120 and fraction 50.
        case Form::tempo: return bytes::u16 (data, place->byte) / 100;
        case Form::fraction: return bytes::u16 (data, place->byte) % 100;
        case Form::u8:
        default: return bytes::u8 (data, place->byte);
    }
}

bool applyParameter (Bytes& data, int param, int step, int value)
{
    if (param == NUMBER_STEPS)
    {
        data = withSteps (data, value);
        return true;
    }
    // Lane writes are limited to steps that are both stored and shown, and the value is clamped to
    // the lane's range: 200 on the duration lane stores 100.
    if (const int lane = laneOf (param); lane >= 0)
    {
        const int steps = storedSteps (data);
        if (step < 0 || step >= std::min (steps, MAX_STEPS))
            return false;
        const auto& info = lanes[lane];
        bytes::put8 (data, laneStart (lane, steps) + step, std::clamp (value, info.min, info.max));
        return true;
    }
    const auto* place = placeOf (param);
    if (place == nullptr)
        return false;
    // Tempo and fraction each rewrite only their own part of the shared word: tempo 90 on 12050
    // gives 9050, and fraction 25 on 12050 gives 12025.
    const int whole = bytes::u16 (data, place->byte);
    switch (place->form)
    {
        case Form::tempo: bytes::put16 (data, place->byte, std::clamp (value, 0, 655) * 100 + whole % 100); break;
        case Form::fraction: bytes::put16 (data, place->byte, whole / 100 * 100 + std::clamp (value, 0, 99)); break;
        case Form::u8:
        case Form::s8:
        // One-byte forms are written without clamping.
        case Form::mode: bytes::put8 (data, place->byte, value); break;
    }
    return true;
}

Bytes withSteps (const Bytes& data, int steps)
{
    const int oldSteps = storedSteps (data);
    // The new count is held to 1..48, while the old count, read unclamped, still locates the old
    // lanes.
    steps = std::clamp (steps, 1, MAX_STEPS);

    // The fixed part is copied and padded with zeros to 52 bytes, so a block holding only its
    // fixed fields gains a step count and lanes.
    Bytes out = bytes::slice (data, 0, FIXED_PART);
    out.resize ((size_t) FIXED_PART, 0);
    out[(size_t) STEP_COUNT_BYTE] = (uint8_t) steps;
    for (int lane = 0; lane < LANE_COUNT; ++lane)
    {
        const long oldStart = laneStart (lane, oldSteps);
        // Each lane's header bytes are copied from just before its old start; reads past the data
        // give 0.
        for (long k = oldStart - laneGap[lane]; k < oldStart; ++k)
            out.push_back ((uint8_t) bytes::u8 (data, k));
        // Steps that both counts share keep their values, and added steps take the lane's neutral
        // value: growing from 8 to 10 steps gives durations of 50 and beats of 1 at steps 8 and 9.
        for (int step = 0; step < steps; ++step)
            out.push_back ((uint8_t) (step < oldSteps ? bytes::u8 (data, oldStart + step) : lanes[lane].neutral & 0xFF));
    }
    // Whatever the block carries after the beat lane stays with it.
    const long tail = laneStart (BEATS_LANE, oldSteps) + oldSteps;
    // With 16 old steps, the tail starts at byte 138.
    if ((long) data.size() > tail)
        bytes::append (out, Bytes (data.begin() + tail, data.end()));
    return out;
}
}
