// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The pass against the least a step may do and against itself without painting, what painting
// costs at one and at two device pixels a pixel, start-up against a bare Qt window with one
// captioned button, and how late a pass ends; each figure a few times, printed side by side.
//
// Noise is made to cancel rather than averaged away: the benchmark's thread stays on one CPU
// (the idlest at the start), kept busy from a warm-up on; the pass and the pass without
// painting take turns (in an order that turns each round), each round bracketed by the step
// limit before and after it and taken again if the machine's speed moved under it; every run
// begins early in a second so that it lasts its whole length, and ratios are taken within a
// round. A repeat is the median of a few steady rounds (bench/rounds.cpp), and repeats go on
// until the min and median of pass / step limit agree; a run whose ratio still does not hold
// still says so beside its summary (noisy=1) instead of failing. The paired paint cost, which
// the machine's speed moves most, is the median of every round the repeats counted.
//
// Runs under Qt's offscreen platform unless DISPLAY names an X server.

#include "bench/frames_at_scale.h"
#include "bench/limit_loop.h"
#include "bench/machine.h"
#include "bench/options.h"
#include "bench/pass_bench.h"
#include "bench/rounds.h"
#include "bench/spread.h"
#include "bench/startup_probe.h"
#include "ui/core/clock.h"
#include "ui/windowing.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::FramesFigures;
using bench::Options;
using bench::Spread;
using bench::spreadOf;

// Min and median within this of each other: more repeats would not move the figures.
constexpr double kAgreement = 0.02;
// A spread of the pass over the step limit beyond this makes the run noisy: a change to the pass
// of that size could not be told from the machine's moods.
constexpr double kNoisySpread = 0.15;
constexpr double kWarmUpSeconds = 3;
// How long the repeats may go on, by default: past it, rounds are no longer taken again and no
// repeat is begun, so that a run on a busy machine still ends within five minutes (start-up
// and the child at the other scale take most of a minute more). Scaled by the passes' length.
constexpr double kRepeatsSeconds = 150;

// --- Figures --------------------------------------------------------------------------------

// Min and median of the repeats agree: more repeats would not move the figures.
bool figuresSettled(const Spread& spread) {
    return spread.min > 0 && spread.median / spread.min - 1 <= kAgreement;
}

void printRow(const char* figure, const char* format, const Spread& spread) {
    char cells[3][32];
    std::snprintf(cells[0], sizeof cells[0], format, spread.min);
    std::snprintf(cells[1], sizeof cells[1], format, spread.median);
    std::snprintf(cells[2], sizeof cells[2], format, spread.max);
    std::printf("%-60s %10s %10s %10s\n", figure, cells[0], cells[1], cells[2]);
}

int pinnedCpu(const Options& options) {
    const int cpu = options.cpu >= 0 ? options.cpu : bench::mostIdleCpu();
    if (cpu < 0 || !bench::pinToCpu(cpu)) {
        return -1;
    }
    return cpu;
}

std::string scaleText(double scale) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = bench::parseOptions(argc, argv);
    if (options.oneStepLimitLoop) {
        bench::startEarlyInASecond();
        const bench::LoopRun loop = bench::runStepLimitLoop(options.passSeconds);
        std::printf("steps=%lld\n", static_cast<long long>(loop.steps));
        return 0;
    }
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || *display == '\0') && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    int qtArgc = 1;
    ui::Application application(qtArgc, argv,
                                {.name = "nupera-bench-benchmark", .version = "1.00"});
    // Pinned once the toolkit's own threads run, so that they stay free to go elsewhere.
    const bench::MachineState machine = bench::readMachineState();
    const std::string cpusAllowed = bench::allowedCpus();
    const int cpu = options.onePass ? -1 : pinnedCpu(options);
    bench::PassBench passes(options.passSeconds);

    if (options.onePass) {
        const bench::PassRun pass = passes.run(false);
        std::printf("steps=%lld\n", static_cast<long long>(pass.steps));
        return 0;
    }
    if (options.framesOnly) {
        bench::printFramesOfRepeats(passes, options);
        return 0;
    }

    const double scale = qGuiApp->devicePixelRatio();
    std::printf("nupera-bench benchmark: platform %s at scale %s, passes of %d s\n",
                qPrintable(QGuiApplication::platformName()), scaleText(scale).c_str(),
                options.passSeconds);
    std::printf("CPU %s, clock source %s; ", machine.cpuModel.c_str(), machine.clockSource.c_str());
    if (cpu >= 0) {
        std::printf("the benchmark's thread pinned to CPU %d (of %s)\n", cpu, cpusAllowed.c_str());
    } else {
        std::printf("not pinned (CPUs %s)\n", cpusAllowed.c_str());
    }
    std::printf("load average at the start: %s\n\n", machine.loadAverage.c_str());
    std::fflush(stdout);
    bench::keepBusy(kWarmUpSeconds);

    // Per step in nanoseconds; each repeat's runs side by side, in turns.
    std::vector<double> stepLimit, pass, unpaintedPass, passOverStepLimit, unpaintedOverStepLimit,
        pairedPaintCost, roundsPairedPaintCost, endLate;
    FramesFigures frames;
    const int least = options.repeats > 0 ? options.repeats : bench::kLeastRepeats;
    const int most = options.repeats > 0 ? options.repeats : bench::kMostRepeats;
    bool settled = false;
    bool outOfTime = false;
    int repeats = 0;
    const std::int64_t until = bench::secondsFromNow(kRepeatsSeconds * options.passSeconds);
    bench::Rounds rounds(passes, options.passSeconds, until);
    while (repeats < most) {
        const bench::RepeatFigures repeat = rounds.nextRepeat();
        ++repeats;
        stepLimit.push_back(repeat.stepLimitNs);
        pass.push_back(repeat.passNs);
        unpaintedPass.push_back(repeat.unpaintedPassNs);
        passOverStepLimit.push_back(repeat.passOverStepLimit);
        unpaintedOverStepLimit.push_back(repeat.unpaintedOverStepLimit);
        pairedPaintCost.push_back(spreadOf(repeat.pairedPaintCostsPct).median);
        roundsPairedPaintCost.insert(roundsPairedPaintCost.end(),
                                     repeat.pairedPaintCostsPct.begin(),
                                     repeat.pairedPaintCostsPct.end());
        endLate.insert(endLate.end(), repeat.endLateMs.begin(), repeat.endLateMs.end());
        frames.add(repeat.framesPerSecond, repeat.paintedFrameSeconds, repeat.unpaintedFrameSeconds,
                   repeat.paintedElsewhereShare, repeat.unpaintedElsewhereShare);
        std::printf("repeat %2d: step limit %.3f ns, pass %.3f ns (%.3f x), without painting "
                    "%.3f ns, %.1f frames/s, a frame %.1f us painted, %.1f us not\n",
                    repeats, stepLimit.back(), pass.back(), passOverStepLimit.back(),
                    unpaintedPass.back(), frames.fps.back(), frames.paintedUs.back(),
                    frames.unpaintedUs.back());
        std::fflush(stdout);
        settled = figuresSettled(spreadOf(passOverStepLimit));
        if (repeats >= least && (settled || options.repeats > 0)) {
            break;
        }
        if (options.repeats == 0 && ui::monotonicNanoseconds() >= until) {
            outOfTime = !settled;
            break;
        }
    }

    // The paint cost at the other scale of the two: 2 if this run is at 1, else 1. A child
    // inherits its parent's CPUs: given them all, it pins its own thread as this one did, once
    // its toolkit's threads run, and they stay free to go elsewhere.
    bench::restoreCpus();
    const bench::ScaledFrames scaled = bench::withOtherScale(frames, scale, options, cpu);
    const FramesFigures& framesAt1 = scaled.at1;
    const FramesFigures& framesAt2 = scaled.at2;

    // Start-up is measured as a user meets it: on whichever CPUs the system picks (as now).
    std::vector<double> startup, minimalStartup, buttonStartup, rss, minimalRss, buttonRss,
        startupOverButton, rssOverButton, startupOverBare, rssOverBare;
    // The first start of each reads the files from disk.
    bench::startProbe(NUPERA_STARTUP_PROGRAM);
    bench::startProbe(NUPERA_STARTUP_MINIMAL);
    bench::startProbe(NUPERA_STARTUP_MINIMAL, "--with-button");
    // A start takes some 20 ms, and a busy machine stretches single starts by a third either
    // way: each repeat's figure is the median of a few starts, taken in turns.
    constexpr int kStartsPerRepeat = 5;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        std::vector<double> oursMs, bareMs, buttonMs, oursMiB, bareMiB, buttonMiB;
        for (int start = 0; start < kStartsPerRepeat; ++start) {
            const bench::StartupRun ours = bench::startProbe(NUPERA_STARTUP_PROGRAM);
            const bench::StartupRun bareWindow = bench::startProbe(NUPERA_STARTUP_MINIMAL);
            const bench::StartupRun buttonWindow =
                bench::startProbe(NUPERA_STARTUP_MINIMAL, "--with-button");
            oursMs.push_back(ours.milliseconds);
            bareMs.push_back(bareWindow.milliseconds);
            buttonMs.push_back(buttonWindow.milliseconds);
            oursMiB.push_back(ours.peakMiB);
            bareMiB.push_back(bareWindow.peakMiB);
            buttonMiB.push_back(buttonWindow.peakMiB);
        }
        startup.push_back(spreadOf(oursMs).median);
        minimalStartup.push_back(spreadOf(bareMs).median);
        buttonStartup.push_back(spreadOf(buttonMs).median);
        rss.push_back(spreadOf(oursMiB).median);
        minimalRss.push_back(spreadOf(bareMiB).median);
        buttonRss.push_back(spreadOf(buttonMiB).median);
        startupOverButton.push_back(startup.back() / buttonStartup.back());
        rssOverButton.push_back(rss.back() / buttonRss.back());
        startupOverBare.push_back(startup.back() / minimalStartup.back());
        rssOverBare.push_back(rss.back() / minimalRss.back());
    }

    std::printf("\n%-60s %10s %10s %10s\n", "figure", "min", "median", "max");
    printRow("step limit: cadence, picture store, time() (ns/step)", "%.3f", spreadOf(stepLimit));
    printRow("pass (ns/step)", "%.3f", spreadOf(pass));
    printRow("pass without painting (ns/step)", "%.3f", spreadOf(unpaintedPass));
    printRow("pass / step limit", "%.3f", spreadOf(passOverStepLimit));
    printRow("pass without painting / step limit", "%.3f", spreadOf(unpaintedOverStepLimit));
    printRow("paint cost, paired: pass against it without painting (%)", "%.2f",
             spreadOf(pairedPaintCost));
    printRow("the same, each round the repeats counted (%)", "%.2f",
             spreadOf(roundsPairedPaintCost));
    struct FramesRow {
        const char* figure;
        const char* format;
        std::vector<double> FramesFigures::*values;
    };
    static constexpr FramesRow kFramesRows[] = {
        {"frames painted per second", "%.1f", &FramesFigures::fps},
        {"a pass's step that showed a frame, painted (us)", "%.1f", &FramesFigures::paintedUs},
        {"the same with the window's updates off (us)", "%.1f", &FramesFigures::unpaintedUs},
        {"one painted frame, painted less unpainted (us)", "%.1f", &FramesFigures::frameUs},
        {"paint cost in the frames, frames/s x painted frame (%)", "%.2f",
         &FramesFigures::framesCost},
        {"paint cost between frames, painted less unpainted (%)", "%.2f",
         &FramesFigures::betweenCost},
        {"paint cost, direct: the two together (%)", "%.2f", &FramesFigures::paintCost},
    };
    for (const auto& [scaleName, figures] :
         {std::pair{"1x", &framesAt1}, std::pair{"2x", &framesAt2}}) {
        for (const FramesRow& row : kFramesRows) {
            const std::string figure = std::string("at ") + scaleName + ": " + row.figure;
            printRow(figure.c_str(), row.format, spreadOf(figures->*row.values));
        }
    }
    printRow("start-up to first frame, program (ms)", "%.1f", spreadOf(startup));
    printRow("start-up, bare window with a START button (ms)", "%.1f", spreadOf(buttonStartup));
    printRow("start-up, bare Qt window (ms)", "%.1f", spreadOf(minimalStartup));
    printRow("start-up ratio (program / button window)", "%.3f", spreadOf(startupOverButton));
    printRow("start-up ratio (program / bare window)", "%.3f", spreadOf(startupOverBare));
    printRow("peak RSS, program (MiB)", "%.1f", spreadOf(rss));
    printRow("peak RSS, bare window with a START button (MiB)", "%.1f", spreadOf(buttonRss));
    printRow("peak RSS, bare Qt window (MiB)", "%.1f", spreadOf(minimalRss));
    printRow("peak RSS ratio (program / button window)", "%.3f", spreadOf(rssOverButton));
    printRow("peak RSS ratio (program / bare window)", "%.3f", spreadOf(rssOverBare));
    printRow("pass ends after the stop second (ms)", "%.2f", spreadOf(endLate));

    const Spread limitSpread = spreadOf(stepLimit);
    const Spread ratioSpread = spreadOf(passOverStepLimit);
    // The step limit alone may spread far when the machine's speed moves between rounds; the
    // ratios, taken within a round, are what must hold still.
    const bool spread = ratioSpread.width() > kNoisySpread;
    const bool noisy = spread || outOfTime || rounds.cutShort();
    std::printf("\n%d repeat%s of %d rounds, %d round%s taken again as the machine's speed moved "
                "under %s; min and median of pass / step limit %s; load average at the end: %s\n",
                repeats, repeats == 1 ? "" : "s", bench::kRoundsPerRepeat, rounds.takenAgain(),
                rounds.takenAgain() == 1 ? "" : "s", rounds.takenAgain() == 1 ? "it" : "them",
                settled ? "agree" : "differ", bench::readLoadAverage().c_str());
    std::printf(
        "spread over the repeats: pass / step limit %.1f %%, the step limit itself %.1f %%\n",
        ratioSpread.width() * 100, limitSpread.width() * 100);
    if (spread) {
        std::printf("noisy: pass / step limit spread %.1f %% over %d repeats, more than %.0f %%: "
                    "the figures do not hold still\n",
                    ratioSpread.width() * 100, repeats, kNoisySpread * 100);
    }
    if (outOfTime || rounds.cutShort()) {
        std::printf("noisy: the run's time ran out before %s\n",
                    rounds.cutShort() ? "every repeat had its steady rounds"
                                      : "min and median of pass / step limit agreed");
    }
    const FramesFigures& own = scaled.own();
    std::printf("pass_over_step_limit=%.3f fps=%.0f paint_cost_pct=%.2f paint_cost_1x_pct=%.2f "
                "paint_cost_2x_pct=%.2f paint_cost_between_pct=%.2f paint_cost_paired_pct=%.2f "
                "frame_us=%.1f startup_ratio=%.2f rss_ratio=%.2f end_late_ms=%.1f noisy=%d\n",
                ratioSpread.median, spreadOf(own.fps).median, spreadOf(own.paintCost).median,
                spreadOf(framesAt1.paintCost).median, spreadOf(framesAt2.paintCost).median,
                spreadOf(own.betweenCost).median, spreadOf(roundsPairedPaintCost).median,
                spreadOf(own.frameUs).median, spreadOf(startupOverButton).median,
                spreadOf(rssOverButton).median, spreadOf(endLate).median, noisy ? 1 : 0);
    return 0;
}
