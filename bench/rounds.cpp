// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/rounds.h"

#include "bench/limit_loop.h"
#include "bench/spread.h"

#include <algorithm>

namespace bench {

namespace {

// The step limit before and after a round, and the pass with and without painting, within this
// of each other: the machine's speed held.
constexpr double kBracketAgreement = 0.05;
constexpr int kTriesPerRound = 4;
// Frames are timed in bursts, one after each pass of a round, so that they meet the machine at
// the speed the round's passes met it; a round taken again takes its bursts again.
constexpr int kFramesPerBurst = 50;

bool agree(double a, double b) {
    return std::max(a, b) / std::min(a, b) <= 1 + kBracketAgreement;
}

} // namespace

Rounds::Rounds(PassBench& passes, int passSeconds)
    : passes_(passes), passSeconds_(passSeconds), limitBefore_(runStepLimit()) {}

double Rounds::runStepLimit() {
    startEarlyInASecond();
    const LoopRun loop = runStepLimitLoop(passSeconds_);
    return loop.seconds * 1e9 / static_cast<double>(loop.steps);
}

RepeatFigures Rounds::nextRepeat() {
    std::vector<double> limits, passes, unpaintedPasses, ratios, unpaintedRatios, pairedCosts,
        framesPerSecond, frameTimes;
    RepeatFigures figures;
    for (int round = 0, tries = 0; round < kRoundsPerRepeat; ++rounds_) {
        std::vector<double> roundFrameTimes;
        const auto runPass = [&](bool painting) {
            const PassRun run = passes_.run(painting);
            passes_.timeFrames(kFramesPerBurst, roundFrameTimes);
            return run;
        };
        PassRun painted, unpainted;
        if (rounds_ % 2 == 0) {
            painted = runPass(true);
            unpainted = runPass(false);
        } else {
            unpainted = runPass(false);
            painted = runPass(true);
        }
        const double limitAfter = runStepLimit();
        const double limit = (limitBefore_ + limitAfter) / 2;
        // The two passes differ by what painting costs, a per cent or two.
        const bool steady = agree(limitBefore_, limitAfter) &&
                            agree(painted.nanosecondsPerStep(), unpainted.nanosecondsPerStep());
        limitBefore_ = limitAfter;
        // On a shared machine a CPU slows for a second or three now and then, under others'
        // work on the same core.
        if (!steady && ++tries <= kTriesPerRound) {
            ++takenAgain_;
            continue;
        }
        tries = 0;
        ++round;
        limits.push_back(limit);
        passes.push_back(painted.nanosecondsPerStep());
        unpaintedPasses.push_back(unpainted.nanosecondsPerStep());
        ratios.push_back(passes.back() / limit);
        unpaintedRatios.push_back(unpaintedPasses.back() / limit);
        pairedCosts.push_back((1.0 - unpaintedPasses.back() / passes.back()) * 100.0);
        framesPerSecond.push_back(painted.framesPerSecond());
        frameTimes.insert(frameTimes.end(), roundFrameTimes.begin(), roundFrameTimes.end());
        figures.endLateMs.push_back(painted.endLateMs);
        figures.endLateMs.push_back(unpainted.endLateMs);
    }
    figures.stepLimitNs = spreadOf(limits).median;
    figures.passNs = spreadOf(passes).median;
    figures.unpaintedPassNs = spreadOf(unpaintedPasses).median;
    figures.passOverStepLimit = spreadOf(ratios).median;
    figures.unpaintedOverStepLimit = spreadOf(unpaintedRatios).median;
    figures.pairedPaintCostPct = spreadOf(pairedCosts).median;
    figures.framesPerSecond = spreadOf(framesPerSecond).median;
    figures.frameSeconds = spreadOf(frameTimes).median;
    return figures;
}

} // namespace bench
