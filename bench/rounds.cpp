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

// The medians of the counted rounds' passes against their step limit.
RepeatFigures passFiguresOf(const std::vector<Round>& counted) {
    std::vector<double> limits, passes, unpaintedPasses, ratios, unpaintedRatios, pairedCosts,
        framesPerSecond, toolkitPictureShares;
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
        toolkitPictureShares.push_back(round.painted.toolkitPictureShare());
        figures.endLateMs.push_back(round.painted.endLateMs);
        figures.endLateMs.push_back(round.unpainted.endLateMs);
    }
    figures.stepLimitNs = spreadOf(limits).median;
    figures.passNs = spreadOf(passes).median;
    figures.unpaintedPassNs = spreadOf(unpaintedPasses).median;
    figures.passOverStepLimit = spreadOf(ratios).median;
    figures.unpaintedOverStepLimit = spreadOf(unpaintedRatios).median;
    figures.pairedPaintCostsPct = pairedCosts;
    figures.frames.framesPerSecond = spreadOf(framesPerSecond).median;
    figures.frames.toolkitPictureShare = spreadOf(toolkitPictureShares).median;
    return figures;
}

void addGaps(TimedGaps& to, const TimedGaps& from) {
    to.frameSeconds.insert(to.frameSeconds.end(), from.frameSeconds.begin(),
                           from.frameSeconds.end());
    to.elsewhereShares.insert(to.elsewhereShares.end(), from.elsewhereShares.begin(),
                              from.elsewhereShares.end());
}

// The frames of every round, steady or not: a frame's cost is a difference within one round.
void addFrameFigures(RepeatFigures& figures, const RepeatRounds& rounds) {
    TimedGaps paintedGaps, unpaintedGaps;
    for (const std::vector<Round>* taken : {&rounds.steady, &rounds.other}) {
        for (const Round& round : *taken) {
            addGaps(paintedGaps, round.paintedGaps);
            addGaps(unpaintedGaps, round.unpaintedGaps);
        }
    }
    // An unpainted frame still lets the window system's events through; what painting adds is
    // the difference (FramesFigures::add).
    figures.frames.paintedFrameSeconds = spreadOf(paintedGaps.frameSeconds).median;
    figures.frames.unpaintedFrameSeconds = spreadOf(unpaintedGaps.frameSeconds).median;
    figures.frames.paintedElsewhereShare = spreadOf(paintedGaps.elsewhereShares).median;
    figures.frames.unpaintedElsewhereShare = spreadOf(unpaintedGaps.elsewhereShares).median;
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
    const RepeatRounds rounds = takeRounds();
    // The steady rounds count; only if none held steady, the others do.
    RepeatFigures figures = passFiguresOf(rounds.steady.empty() ? rounds.other : rounds.steady);
    addFrameFigures(figures, rounds);
    return figures;
}

RepeatRounds Rounds::takeRounds() {
    RepeatRounds taken;
    constexpr int kMostRounds = kRoundsPerRepeat * (1 + kTriesPerRound);
    for (int round = 0; round < kMostRounds && std::ssize(taken.steady) < kRoundsPerRepeat;
         ++round, ++rounds_) {
        // Past its time, a repeat takes no round again: it counts what it has.
        if (round >= kRoundsPerRepeat && ui::monotonicNanoseconds() >= retakeUntil_) {
            cutShort_ = true;
            break;
        }
        // Frames are timed in a repeat's first round alone: every round that times them takes
        // two passes more, and the paired figure wants as many rounds as the time allows.
        Round next = takeRound(round == 0);
        // On a shared machine a CPU slows for a second or three now and then, under others'
        // work on the same core: a round that met such a change is taken again, and counts
        // only if no round of the repeat held steady.
        if (!next.steady) {
            ++takenAgain_;
        }
        (next.steady ? taken.steady : taken.other).push_back(std::move(next));
    }
    return taken;
}

Round Rounds::takeRound(bool timingFrames) {
    Round taken;
    const auto runPass = [&](bool painting) {
        const PassRun run = passes_.run(painting);
        if (timingFrames) {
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
    taken.steady = agree(limitBefore_, limitAfter) &&
                   agree(taken.painted.nanosecondsPerStep(), taken.unpainted.nanosecondsPerStep(),
                         kPassesAgreement);
    limitBefore_ = limitAfter;
    return taken;
}

} // namespace bench
