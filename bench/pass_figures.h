// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench/frames_at_scale.h"
#include "bench/options.h"

#include <functional>
#include <vector>

namespace bench {

class PassBench;

// The pass against the step limit, a figure each repeat (each repeat's runs side by side, in
// turns), and how the repeats went.
struct PassFigures {
    // Per step in nanoseconds, and their ratios.
    std::vector<double> stepLimitNs;
    std::vector<double> passNs;
    std::vector<double> unpaintedPassNs;
    std::vector<double> passOverStepLimit;
    std::vector<double> unpaintedOverStepLimit;
    std::vector<double> pairedPaintCostPct;       // the median of the repeat's rounds
    std::vector<double> roundsPairedPaintCostPct; // every round the repeats counted
    std::vector<double> endLateMs;                // every pass
    FramesFigures frames;                         // at this run's own scale

    int repeats = 0;
    bool settled = false;   // min and median of pass / step limit agree
    bool outOfTime = false; // the repeats' time ran out before they did
    int roundsTakenAgain = 0;
    bool roundsCutShort = false; // a repeat ran out of time before it had its steady rounds
};

// Repeats of rounds on `passes`, as many as `options` says or, by default, until min and median
// of pass / step limit agree or the time runs out; each printed as a line once it is done.
PassFigures measurePasses(PassBench& passes, const Options& options);

// Repeats of rounds on `passes` for their frames alone: `repeats` of them, as far as the time
// allows (the first one whatever it takes). What a child at another scale measures, and a run
// over several scales at its own; each repeat goes to `eachRepeat` as it is done.
FramesFigures measureFrames(PassBench& passes, int passSeconds, int repeats,
                            const std::function<void(const RepeatFrames&)>& eachRepeat = {});

} // namespace bench
