// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace bench {

// A long gap between two readings of a pass's clock, and the number of the reading that ended it.
struct ReadingGap {
    std::int64_t reading = 0;
    std::int64_t nanoseconds = 0;
};

// A pass's long gaps, told apart.
struct SortedGaps {
    std::vector<std::int64_t> frames;      // the lengths of those that showed frames, in order
    std::int64_t elsewhereNanoseconds = 0; // all the others together
};

// Which of a pass's long gaps showed frames. The frame pacer looks whether a frame is due once
// every `cycle` steps, so the steps that showed frames are a whole number of cycles apart; the
// machine's interruptions (timer ticks, a host's exits, other tasks on the pass's CPU) land on
// any step. The frames' place in the cycle is the one most long gaps share.
SortedGaps sortGaps(std::span<const ReadingGap> gaps, int cycle);

} // namespace bench
