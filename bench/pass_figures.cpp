// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/pass_figures.h"

#include "bench/rounds.h"
#include "bench/spread.h"
#include "ui/core/clock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace bench {

namespace {

// Min and median within this of each other: more repeats would not move the figures.
constexpr double kAgreement = 0.02;
// How long the repeats may go on, by default: past it, rounds are no longer taken again and no
// repeat is begun, so that a run on a busy machine still ends within five minutes (start-up
// and the child at the other scale take most of a minute more). Scaled by the passes' length.
constexpr double kRepeatsSeconds = 150;
// How long the repeats for frames alone may go on, likewise.
constexpr double kFramesSeconds = 45;

// Min and median of the repeats agree: more repeats would not move the figures.
bool figuresSettled(const Spread& spread) {
    return spread.min > 0 && spread.median / spread.min - 1 <= kAgreement;
}

void addRepeat(PassFigures& figures, const RepeatFigures& repeat) {
    ++figures.repeats;
    figures.stepLimitNs.push_back(repeat.stepLimitNs);
    figures.passNs.push_back(repeat.passNs);
    figures.unpaintedPassNs.push_back(repeat.unpaintedPassNs);
    figures.passOverStepLimit.push_back(repeat.passOverStepLimit);
    figures.unpaintedOverStepLimit.push_back(repeat.unpaintedOverStepLimit);
    figures.pairedPaintCostPct.push_back(spreadOf(repeat.pairedPaintCostsPct).median);
    figures.roundsPairedPaintCostPct.insert(figures.roundsPairedPaintCostPct.end(),
                                            repeat.pairedPaintCostsPct.begin(),
                                            repeat.pairedPaintCostsPct.end());
    figures.endLateMs.insert(figures.endLateMs.end(), repeat.endLateMs.begin(),
                             repeat.endLateMs.end());
    figures.frames.add(repeat.frames);
}

// The repeat just added, as a line.
void printRepeat(const PassFigures& figures) {
    std::printf("repeat %2d: step limit %.3f ns, pass %.3f ns (%.3f x), without painting "
                "%.3f ns, %.1f frames/s, a frame %.1f us painted, %.1f us not\n",
                figures.repeats, figures.stepLimitNs.back(), figures.passNs.back(),
                figures.passOverStepLimit.back(), figures.unpaintedPassNs.back(),
                figures.frames.fps.back(), figures.frames.paintedUs.back(),
                figures.frames.unpaintedUs.back());
    std::fflush(stdout);
}

} // namespace

PassFigures measurePasses(PassBench& passes, const Options& options) {
    const int least = options.repeats > 0 ? options.repeats : kLeastRepeats;
    const int most = options.repeats > 0 ? options.repeats : kMostRepeats;
    const std::int64_t until = secondsFromNow(kRepeatsSeconds * options.passSeconds);
    Rounds rounds(passes, options.passSeconds, until);
    PassFigures figures;
    while (figures.repeats < most) {
        addRepeat(figures, rounds.nextRepeat());
        printRepeat(figures);
        figures.settled = figuresSettled(spreadOf(figures.passOverStepLimit));
        if (figures.repeats >= least && (figures.settled || options.repeats > 0)) {
            break;
        }
        if (options.repeats == 0 && ui::monotonicNanoseconds() >= until) {
            figures.outOfTime = !figures.settled;
            break;
        }
    }
    figures.roundsTakenAgain = rounds.takenAgain();
    figures.roundsCutShort = rounds.cutShort();
    return figures;
}

FramesFigures measureFrames(PassBench& passes, int passSeconds, int repeats,
                            const std::function<void(const RepeatFrames&)>& eachRepeat) {
    const std::int64_t until = secondsFromNow(kFramesSeconds * passSeconds);
    Rounds rounds(passes, passSeconds, until);
    FramesFigures figures;
    for (int repeat = 0;
         repeat < std::max(repeats, 1) && (repeat == 0 || ui::monotonicNanoseconds() < until);
         ++repeat) {
        const RepeatFrames frames = rounds.nextRepeat().frames;
        figures.add(frames);
        if (eachRepeat) {
            eachRepeat(frames);
        }
    }
    return figures;
}

} // namespace bench
