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

// The least a step of a pass may do, with no toolkit: the pass's own step (run::takeStep, the
// eating cadence) on a window whose only work is one store of the shown picture's pointer where
// the compiler must keep it, and one read of the coarse real-time seconds with time(), which on
// Linux comes straight from the vDSO. Runs until the seconds reach the current second plus
// `seconds`. Kept out of line for profilers (bench/instructions_per_step.sh --step-limit).
[[gnu::noinline]] LoopRun runStepLimitLoop(int seconds);

} // namespace bench
