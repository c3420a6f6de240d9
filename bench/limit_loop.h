// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace bench {

struct LoopRun {
    std::int64_t steps = 0;
    double seconds = 0; // measured with CLOCK_MONOTONIC around the loop
};

// The least a step can do, with no toolkit: advance the eleven-step cycle, store a frame
// pointer, write the count in decimal into a small buffer, read the time of day in whole seconds
// from the cheapest kernel clock and compare them with the stop second. Runs until the clock's
// seconds reach the current second plus `seconds`. The clock is read with time(), which on
// Linux returns the coarse real-time clock's seconds straight from the vDSO.
LoopRun runLimitLoop(int seconds);

// The same loop reading clock_gettime(CLOCK_REALTIME_COARSE): the same seconds, through
// clock_gettime's wrapper.
LoopRun runCoarseClockLoop(int seconds);

} // namespace bench
