// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench/frames_at_scale.h"
#include "bench/pass_bench.h"
#include "ui/core/clock.h"

#include <cstdint>
#include <vector>

namespace bench {

inline constexpr int kRoundsPerRepeat = 3;

// The monotonic instant `seconds` from now, in nanoseconds: the end of a run's retakes.
inline std::int64_t secondsFromNow(double seconds) {
    return ui::monotonicNanoseconds() + static_cast<std::int64_t>(seconds * 1e9);
}

// What one repeat measured: the medians of its rounds.
struct RepeatFigures {
    double stepLimitNs = 0; // a step
    double passNs = 0;
    double unpaintedPassNs = 0;
    double passOverStepLimit = 0;
    double unpaintedOverStepLimit = 0;
    std::vector<double> pairedPaintCostsPct; // each counted round's
    RepeatFrames frames;
    std::vector<double> endLateMs; // each pass's
};

// One round: the pass with and without painting, held against the step limit around them.
struct Round {
    double limit = 0; // the mean of the step limit just before and just after the round
    PassRun painted;
    PassRun unpainted;
    // Frames and the gaps between them timed inside a pass of each kind, right after its
    // untimed pass, so that they meet the machine at the speed the round's passes met it
    // (in the first round).
    TimedGaps paintedGaps;
    TimedGaps unpaintedGaps;
    bool steady = false; // the machine's speed held under it
};

// A repeat's rounds: those in which the machine's speed held, and the others.
struct RepeatRounds {
    std::vector<Round> steady;
    std::vector<Round> other;
};

// The pass against the step limit, in rounds. A round is the pass with and without painting,
// in an order that turns from one round to the next, each followed by a pass of its kind whose
// frames are timed; it is held against the mean of the step limit just before and just after it.
// A round in which the machine's speed moved under it is taken again, a few times at most and
// only until `retakeUntil` (monotonic nanoseconds), and counts only if none of its repeat held
// steady.
class Rounds {
public:
    Rounds(PassBench& passes, int passSeconds, std::int64_t retakeUntil);

    // A few rounds, and their medians.
    RepeatFigures nextRepeat();
    int takenAgain() const { return takenAgain_; }
    // Whether the time ran out on a repeat before it had its steady rounds.
    bool cutShort() const { return cutShort_; }

private:
    double runStepLimit();
    // Rounds until a repeat's count held steady, or its tries or the time ran out.
    RepeatRounds takeRounds();
    // One round, its passes in this round's turn; with `timingFrames`, each kind's frames too.
    Round takeRound(bool timingFrames);

    PassBench& passes_;
    int passSeconds_;
    double limitBefore_ = 0;
    int rounds_ = 0;
    std::int64_t retakeUntil_;
    int takenAgain_ = 0;
    bool cutShort_ = false;
};

} // namespace bench
