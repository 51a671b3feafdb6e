#pragma once

#include "comms/HandOverQueue.h"

#include <juce_core/juce_core.h>

#include <algorithm>

/** The 64-bit word by which pages, grids and controls report to their owner:
    code << 48 | arg << 32 | target << 16 | value, 16 bits each. */
namespace command
{
inline juce::int64 make (int code, int arg, int target, int value)
{
    return (juce::int64) (juce::uint16) code << 48 | (juce::int64) (juce::uint16) arg << 32 | (juce::int64) (juce::uint16) target << 16
           | (juce::int64) (juce::uint16) value;
}
inline int code (juce::int64 w)
{
    return (int) ((w >> 48) & 0xFFFF);
}
inline int arg (juce::int64 w)
{
    return (int) ((w >> 32) & 0xFFFF);
}
inline int target (juce::int64 w)
{
    return (int) ((w >> 16) & 0xFFFF);
}
/** The value as a signed 16-bit number. */
inline int value (juce::int64 w)
{
    return (int) (juce::int16) (w & 0xFFFF);
}

/** A target naming a channel and what of it a word is about (a value slot, a
    control group or an object kind): kind << 4, plus the channel. */
inline int channelTarget (int kind, int channel)
{
    return (kind << 4) + channel;
}
inline int targetChannel (juce::int64 w)
{
    return target (w) & 15;
}
inline int targetKind (juce::int64 w)
{
    return target (w) >> 4;
}

enum Code
{
    SELECTED = 7,
    CHANNEL_CHOSEN = 12,
    CLOSE = 13,
    SELECTED_BY_PROGRAM = 14,
    OPEN_EDITOR = 15,
    INFO_PAGE = 16,
    VALUE_CHANGED = 17,
    SELECTOR_SHOWN = 18,
    OPEN_SELECTOR = 19,
    WRITE = 20,
    RENAME = 21,
    IMPORT_LAYER = 22,
    COPY_SECOND_MODE = 23,
    OTHER_KIND_FAVOURITE = 24,
    PARAMETER_PAGE = 25,
    RIGHT_CLICK_THIRD_COLUMN = 88,
    RIGHT_CLICK = 91
};
}

/** Commands a widget queued for its owner; the owner takes them all at once. */
using CommandQueue = HandOverQueue<juce::int64>;
