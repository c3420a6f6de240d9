// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/rounds.h"

#include "bench/limit_loop.h"
#include "bench/spread.h"
#include "ui/core/clock.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace bench {

namespace {

// The step limit before and after a round, and the pass with and without painting, within this
// of each other: the machine's speed held.
constexpr double kBracketAgreement = 0.05;
// The painted and the unpainted pass within this of each other: painting costs well under it,
// and a round whose passes met the CPU at two speeds would say more of the speeds than of it.
constexpr double kPassesAgreement = 0.02;
// A repeat takes this many rounds more than it counts, for each, at most.
constexpr int kTriesPerRound = 4;
bool agree(double a, double b, double within = kBracketAgreement) {
    return std::max(a, b) / std::min(a, b) <= 1 + within;
}

} // namespace

Rounds::Rounds(PassBench& passes, int passSeconds, std::int64_t retakeUntil)
    : passes_(passes), passSeconds_(passSeconds), limitBefore_(runStepLimit()),
      retakeUntil_(retakeUntil) {}

double Rounds::runStepLimit() {
    startEarlyInASecond();
    const LoopRun loop = runStepLimitLoop(passSeconds_);
    return loop.seconds * 1e9 / static_cast<double>(loop.steps);
}

RepeatFigures Rounds::nextRepeat() {
    struct Round {
        double limit;
        PassRun painted, unpainted;
        // Frames and the gaps between them timed inside a pass of each kind, right after its
        // untimed pass, so that they meet the machine at the speed the round's passes met it
        // (in the first round).
        TimedGaps paintedGaps, unpaintedGaps;
    };
    std::vector<Round> steadyRounds, otherRounds;
    constexpr int kMostRounds = kRoundsPerRepeat * (1 + kTriesPerRound);
    for (int round = 0; round < kMostRounds && std::ssize(steadyRounds) < kRoundsPerRepeat;
         ++round, ++rounds_) {
        // Past its time, a repeat takes no round again: it counts what it has.
        if (round >= kRoundsPerRepeat && ui::monotonicNanoseconds() >= retakeUntil_) {
            cutShort_ = true;
            break;
        }
        Round taken;
        // Frames are timed in a repeat's first round alone: every round that times them takes
        // two passes more, and the paired figure wants as many rounds as the time allows.
        const auto runPass = [&](bool painting) {
            const PassRun run = passes_.run(painting);
            if (round == 0) {
                passes_.timeFrames(painting, painting ? taken.paintedGaps : taken.unpaintedGaps);
            }
            return run;
        };
        if (rounds_ % 2 == 0) {
            taken.painted = runPass(true);
            taken.unpainted = runPass(false);
        } else {
            taken.unpainted = runPass(false);
            taken.painted = runPass(true);
        }
        const double limitAfter = runStepLimit();
        taken.limit = (limitBefore_ + limitAfter) / 2;
        // The two passes differ by what painting costs, a per cent or two.
        const bool steady = agree(limitBefore_, limitAfter) &&
                            agree(taken.painted.nanosecondsPerStep(),
                                  taken.unpainted.nanosecondsPerStep(), kPassesAgreement);
        limitBefore_ = limitAfter;
        // On a shared machine a CPU slows for a second or three now and then, under others'
        // work on the same core: a round that met such a change is taken again, and counts
        // only if no round of the repeat held steady.
        (steady ? steadyRounds : otherRounds).push_back(std::move(taken));
        if (!steady) {
            ++takenAgain_;
        }
    }
    const std::vector<Round>& counted = steadyRounds.empty() ? otherRounds : steadyRounds;
    std::vector<double> limits, passes, unpaintedPasses, ratios, unpaintedRatios, pairedCosts,
        framesPerSecond;
    TimedGaps paintedGaps, unpaintedGaps;
    RepeatFigures figures;
    for (const Round& round : counted) {
        const double pass = round.painted.nanosecondsPerStep();
        const double unpainted = round.unpainted.nanosecondsPerStep();
        limits.push_back(round.limit);
        passes.push_back(pass);
        unpaintedPasses.push_back(unpainted);
        ratios.push_back(pass / round.limit);
        unpaintedRatios.push_back(unpainted / round.limit);
        pairedCosts.push_back((1.0 - unpainted / pass) * 100.0);
        framesPerSecond.push_back(round.painted.framesPerSecond());
        figures.endLateMs.push_back(round.painted.endLateMs);
        figures.endLateMs.push_back(round.unpainted.endLateMs);
    }
    // The frames, steady round or not: a frame's cost is a difference within one round.
    const auto addGaps = [](TimedGaps& to, const TimedGaps& from) {
        to.frameSeconds.insert(to.frameSeconds.end(), from.frameSeconds.begin(),
                               from.frameSeconds.end());
        to.elsewhereShares.insert(to.elsewhereShares.end(), from.elsewhereShares.begin(),
                                  from.elsewhereShares.end());
    };
    for (const std::vector<Round>* rounds : {&steadyRounds, &otherRounds}) {
        for (const Round& round : *rounds) {
            addGaps(paintedGaps, round.paintedGaps);
            addGaps(unpaintedGaps, round.unpaintedGaps);
        }
    }
    figures.stepLimitNs = spreadOf(limits).median;
    figures.passNs = spreadOf(passes).median;
    figures.unpaintedPassNs = spreadOf(unpaintedPasses).median;
    figures.passOverStepLimit = spreadOf(ratios).median;
    figures.unpaintedOverStepLimit = spreadOf(unpaintedRatios).median;
    figures.pairedPaintCostsPct = pairedCosts;
    figures.framesPerSecond = spreadOf(framesPerSecond).median;
    figures.paintedFrameSeconds = spreadOf(paintedGaps.frameSeconds).median;
    figures.unpaintedFrameSeconds = spreadOf(unpaintedGaps.frameSeconds).median;
    figures.paintedElsewhereShare = spreadOf(paintedGaps.elsewhereShares).median;
    figures.unpaintedElsewhereShare = spreadOf(unpaintedGaps.elsewhereShares).median;
    // An unpainted frame still lets the window system's events through; what painting adds is
    // the difference.
    figures.frameSeconds = figures.paintedFrameSeconds - figures.unpaintedFrameSeconds;
    return figures;
}

} // namespace bench
