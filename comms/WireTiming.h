#pragma once

#include <algorithm>
#include <cmath>

/** How long the instrument's answers take on the wire. The transfer engine
    starts from a 5-pin cable's rate, the slowest a player is likely to use,
    and learns the real one from the replies it times: it slows down at once
    when a reply took longer than the rate said, and speeds up step by step,
    so one quick answer never makes it impatient. A request waits as long as
    its bytes take at that rate, twice over, plus a margin for latency (hubs,
    interfaces, a busy message thread). */
class WireTiming
{
public:
    static constexpr double ASSUMED_BYTES_PER_SECOND = 3125.0;   // 31250 baud, 10 bits a byte
    static constexpr double LATENCY_MARGIN_MS = 250.0;
    /** Below this nothing is a cable: a time taken that long is a stall, not the wire. */
    static constexpr double SLOWEST_BYTES_PER_SECOND = 20.0;

    /** The milliseconds to wait for a reply when request and reply together are this many bytes. */
    double waitMs (size_t wireBytes) const { return LATENCY_MARGIN_MS + 2000.0 * (double) wireBytes / rate; }

    /** The wire bytes one reply may take so that it lasts at most a second at the slower of
        the assumed and the measured rate. */
    size_t replyBudget() const { return (size_t) std::min (rate, ASSUMED_BYTES_PER_SECOND); }

    /** A reply of this many bytes (with its request) arrived this long after the request first went out. */
    void measured (size_t wireBytes, double elapsedMs)
    {
        if (wireBytes == 0)
            return;
        const double sample = std::max (SLOWEST_BYTES_PER_SECOND, 1000.0 * (double) wireBytes / std::max (elapsedMs, 0.001));
        // The time taken includes the latency, so a sample never overstates the wire.
        rate = sample < rate ? sample : std::sqrt (rate * sample);
    }

    double bytesPerSecond() const { return rate; }

private:
    double rate = ASSUMED_BYTES_PER_SECOND;
};
