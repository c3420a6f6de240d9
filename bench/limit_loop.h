#pragma once

#include <cstdint>

namespace bench {

struct LoopRun {
    std::int64_t steps = 0;
    double seconds = 0; // measured with CLOCK_MONOTONIC around the loop
};

// The least a step can do, with no toolkit: advance the eleven-step cycle, store a frame
// pointer, write the count in decimal into a small buffer, read the kernel's coarse real-time
// clock and compare its seconds with the stop second. Runs until the clock's seconds reach
// the current second plus `seconds`.
LoopRun runLimitLoop(int seconds);

} // namespace bench
