// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/frame_gaps.h"

#include <algorithm>

namespace bench {

// Counts the long gaps by reading modulo cycle, then splits them on the fullest place; cycle must
// be above 0.
SortedGaps sortGaps(std::span<const ReadingGap> gaps, int cycle) {
    std::vector<int> gapsAt(static_cast<std::size_t>(cycle));
    for (const ReadingGap& gap : gaps) {
        ++gapsAt[static_cast<std::size_t>(gap.reading % cycle)];
    }
    // On a tie the earliest place wins. With cycle 4, readings 3, 7 and 9 give place 3.
    const auto framesAt = std::max_element(gapsAt.begin(), gapsAt.end()) - gapsAt.begin();
    SortedGaps sorted;
    for (const ReadingGap& gap : gaps) {
        if (gap.reading % cycle == framesAt) {
            sorted.frames.push_back(gap.nanoseconds);
        } else {
            sorted.elsewhereNanoseconds += gap.nanoseconds;
        }
    }
    return sorted;
}

} // namespace bench
