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
// until the min and median of pass / step limit agree (bench/pass_figures.cpp); a run whose
// ratio still does not hold still says so beside its summary (noisy=1) instead of failing. The
// paired paint cost, which the machine's speed moves most, is the median of every round the repeats
// counted.
//
// With --scales it measures painting alone, at each scale it is given (its own, and the others
// in a child process each), and prints a table of a row a scale.
//
// Runs under Qt's offscreen platform unless DISPLAY names an X server.

#include "bench/frames_at_scale.h"
#include "bench/limit_loop.h"
#include "bench/machine.h"
#include "bench/options.h"
#include "bench/pass_bench.h"
#include "bench/pass_figures.h"
#include "bench/report.h"
#include "bench/scale_table.h"
#include "bench/startup_figures.h"
#include "ui/windowing.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kWarmUpSeconds = 3;

// --one-step-limit-loop, for a profiler: the step-limit loop once, with no toolkit.
int printOneStepLimitLoop(int passSeconds) {
    bench::startEarlyInASecond();
    const bench::LoopRun loop = bench::runStepLimitLoop(passSeconds);
    std::printf("steps=%lld\n", static_cast<long long>(loop.steps));
    return 0;
}

// --one-pass, for a profiler: a single pass without painting.
int printOnePass(bench::PassBench& passes) {
    const bench::PassRun pass = passes.run(false);
    std::printf("steps=%lld\n", static_cast<long long>(pass.steps));
    return 0;
}

// --frames-only, the child at another scale: its frames alone, a line a repeat.
int printFramesOfRepeats(bench::PassBench& passes, const bench::Options& options) {
    // Its CPU was busy with the benchmark that started it until now.
    bench::keepBusy(1);
    bench::measureFrames(passes, options.passSeconds, options.repeats, bench::printFramesLine);
    return 0;
}

// --scales: the frames alone at each scale, in a table. This run's own scale is measured here,
// on its pinned CPU, before the children at the others are started, each given every CPU as the
// child at the other scale is.
int printFramesAtScales(bench::PassBench& passes, const bench::Options& options, int cpu) {
    const char* written = std::getenv("QT_SCALE_FACTOR");
    const std::optional<double> ownFactor =
        written == nullptr || *written == '\0' ? 1.0 : ui::scaleFactorOf(written);
    const bench::ChildFrames child = {.passSeconds = options.passSeconds,
                                      .repeats = options.repeats > 0 ? options.repeats
                                                                     : bench::kFramesRepeats,
                                      .cpu = cpu};
    bench::keepBusy(kWarmUpSeconds);
    std::optional<bench::FramesFigures> own;
    if (std::ranges::any_of(options.scales, [&](const std::string& scale) {
            return ownFactor && ui::scaleFactorOf(scale) == ownFactor;
        })) {
        own = bench::measureFrames(passes, child.passSeconds, child.repeats);
    }
    bench::restoreCpus();
    const std::vector<bench::ScaleFrames> rows = bench::framesAtScales(
        options.scales, ownFactor.value_or(0), own ? &*own : nullptr, "/proc/self/exe", child);
    std::printf("\n%s",
                bench::scalesTable(rows, QGuiApplication::platformName().toStdString()).c_str());
    std::printf("load average at the end: %s\n", bench::readLoadAverage().c_str());
    return 0;
}

void useOffscreenWithoutDisplay() {
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || *display == '\0') && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

// Pins the benchmark's thread to the CPU the options name, else to the idlest; -1 if it stays
// where it was.
int pinnedCpu(const bench::Options& options) {
    const int cpu = options.cpu >= 0 ? options.cpu : bench::mostIdleCpu();
    if (cpu < 0 || !bench::pinToCpu(cpu)) {
        return -1;
    }
    return cpu;
}

} // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::parseOptions(argc, argv);
    if (options.oneStepLimitLoop) {
        return printOneStepLimitLoop(options.passSeconds);
    }
    useOffscreenWithoutDisplay();
    int qtArgc = 1;
    ui::Application application(qtArgc, argv,
                                {.name = "nupera-bench-benchmark", .version = "1.00"});
    // Pinned once the toolkit's own threads run, so that they stay free to go elsewhere.
    const bench::MachineState machine = bench::readMachineState();
    const std::string cpusAllowed = bench::allowedCpus();
    const int cpu = options.onePass ? -1 : pinnedCpu(options);
    bench::PassBench passes(options.passSeconds);
    if (options.onePass) {
        return printOnePass(passes);
    }
    if (options.framesOnly) {
        return printFramesOfRepeats(passes, options);
    }

    const double scale = qGuiApp->devicePixelRatio();
    bench::printHeading({.platform = QGuiApplication::platformName().toStdString(),
                         .scale = scale,
                         .passSeconds = options.passSeconds,
                         .machine = machine,
                         .cpu = cpu,
                         .cpusAllowed = cpusAllowed});
    if (!options.scales.empty()) {
        return printFramesAtScales(passes, options, cpu);
    }
    bench::keepBusy(kWarmUpSeconds);
    const bench::PassFigures passFigures = bench::measurePasses(passes, options);

    // The paint cost at the other scale of the two: 2 if this run is at 1, else 1. A child
    // inherits its parent's CPUs: given them all, it pins its own thread as this one did, once
    // its toolkit's threads run, and they stay free to go elsewhere.
    bench::restoreCpus();
    const bench::ScaledFrames frames =
        bench::withOtherScale(passFigures.frames, scale, options, cpu);
    // Start-up is measured as a user meets it: on whichever CPUs the system picks (as now).
    const bench::StartupFigures startup = bench::measureStartup(passFigures.repeats);

    bench::printTable(passFigures, frames, startup);
    bench::printSummary(passFigures, frames, startup);
    return 0;
}
