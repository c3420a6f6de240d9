// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The kernel's clocks in nanoseconds, for the layer and the tools around it alike.

#include <cstdint>
#include <ctime>

namespace ui {

// One reading of `clock` (CLOCK_MONOTONIC, CLOCK_MONOTONIC_COARSE, CLOCK_REALTIME, …).
inline std::int64_t nanosecondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline std::int64_t monotonicNanoseconds() {
    return nanosecondsOf(CLOCK_MONOTONIC);
}

} // namespace ui
