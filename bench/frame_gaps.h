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

// Which of a pass's long gaps showed frames, their lengths in the order found. The frame pacer
// looks whether a frame is due once every `cycle` steps, so the steps that showed frames are a
// whole number of cycles apart; the machine's interruptions (timer ticks, a host's exits, other
// work) land on any step. The frames' place in the cycle is the one most long gaps share.
std::vector<std::int64_t> frameGaps(std::span<const ReadingGap> gaps, int cycle);

} // namespace bench
