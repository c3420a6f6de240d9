// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/report.h"

#include "bench/rounds.h"
#include "bench/spread.h"

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

namespace {

// A spread of the pass over the step limit beyond this makes the run noisy: a change to the pass
// of that size could not be told from the machine's moods.
constexpr double kNoisySpread = 0.15;

// Where a row's values are kept in `Figures`.
template <typename Figures> using ValuesOf = std::vector<double> Figures::*;

// A row of the table: the figure's name, its printf format, and its values in `Figures`.
template <typename Figures> struct Row {
    // Printed through %s, so a percent sign in a name such as "(%)" comes out as it stands.
    const char* figure;
    // Handed to snprintf with one double, so it must hold exactly one floating-point conversion;
    // the compiler cannot check this, as the format is not a literal where it is used.
    const char* format;
    // A pointer to a member, not to data: the table can be constexpr, and the same rows serve any
    // object of the type.
    ValuesOf<Figures> values;
};

constexpr Row<PassFigures> kPassRows[] = {
    {"step limit: cadence, picture store, time() (ns/step)", "%.3f", &PassFigures::stepLimitNs},
    {"pass (ns/step)", "%.3f", &PassFigures::passNs},
    {"pass without painting (ns/step)", "%.3f", &PassFigures::unpaintedPassNs},
    {"pass / step limit", "%.3f", &PassFigures::passOverStepLimit},
    {"pass without painting / step limit", "%.3f", &PassFigures::unpaintedOverStepLimit},
    {"paint cost, paired: pass against it without painting (%)", "%.2f",
     &PassFigures::pairedPaintCostPct},
    {"the same, each round the repeats counted (%)", "%.2f",
     &PassFigures::roundsPairedPaintCostPct},
};

// Printed once for each scale with a prefix in front of the name. The order matters: "the same"
// refers to the row above it, and the last row sums the two before it.
constexpr Row<FramesFigures> kFramesRows[] = {
    {"frames painted per second", "%.1f", &FramesFigures::fps},
    {"a pass's step that showed a frame, painted (us)", "%.1f", &FramesFigures::paintedUs},
    {"the same with the window's updates off (us)", "%.1f", &FramesFigures::unpaintedUs},
    {"one painted frame, painted less unpainted (us)", "%.1f", &FramesFigures::frameUs},
    {"paint cost in the frames, frames/s x painted frame (%)", "%.2f", &FramesFigures::framesCost},
    {"paint cost between frames, painted less unpainted (%)", "%.2f", &FramesFigures::betweenCost},
    {"paint cost, direct: the two together (%)", "%.2f", &FramesFigures::paintCost},
};

constexpr Row<StartupFigures> kStartupRows[] = {
    {"start-up to first frame, program (ms)", "%.1f", &StartupFigures::programMs},
    {"start-up, bare window with a START button (ms)", "%.1f", &StartupFigures::buttonMs},
    {"start-up, bare Qt window (ms)", "%.1f", &StartupFigures::bareMs},
    {"start-up ratio (program / button window)", "%.3f", &StartupFigures::overButton},
    {"start-up ratio (program / bare window)", "%.3f", &StartupFigures::overBare},
    {"peak RSS, program (MiB)", "%.1f", &StartupFigures::programMiB},
    {"peak RSS, bare window with a START button (MiB)", "%.1f", &StartupFigures::buttonMiB},
    {"peak RSS, bare Qt window (MiB)", "%.1f", &StartupFigures::bareMiB},
    {"peak RSS ratio (program / button window)", "%.3f", &StartupFigures::rssOverButton},
    {"peak RSS ratio (program / bare window)", "%.3f", &StartupFigures::rssOverBare},
};

// Formats in two steps, since each figure has its own precision but all share the columns: "%.3f"
// turns 1.0456 into "1.046", which is then padded on the left to ten characters. The widths must
// match those of the heading line in printTable. A name longer than 60 characters is not cut but
// pushes its columns to the right.
void printRow(const char* figure, const char* format, const Spread& spread) {
    char cells[3][32];
    std::snprintf(cells[0], sizeof cells[0], format, spread.min);
    std::snprintf(cells[1], sizeof cells[1], format, spread.median);
    std::snprintf(cells[2], sizeof cells[2], format, spread.max);
    std::printf("%-60s %10s %10s %10s\n", figure, cells[0], cells[1], cells[2]);
}

// The row count is deduced from the array, and Figures from both the rows and the object, so rows
// paired with figures of another type do not compile.
template <typename Figures, std::size_t count>
void printRows(const Row<Figures> (&rows)[count], const Figures& figures,
               const std::string& prefix = {}) {
    for (const Row<Figures>& row : rows) {
        const std::string figure = prefix + row.figure;
        // Member access binds tighter than .*, so this reads the vector of `figures` that
        // row.values points to.
        printRow(figure.c_str(), row.format, spreadOf(figures.*row.values));
    }
}

// %g drops trailing zeros: 1.0 gives "1" and 1.25 gives "1.25".
std::string scaleText(double scale) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

// The step limit alone may spread far when the machine's speed moves between rounds; the
// ratios, taken within a round, are what must hold still.
bool spreadTooFar(const PassFigures& passes) {
    // The width is a fraction, printed elsewhere times 100: 0.18 is noisy and shows as 18.0 %.
    return spreadOf(passes.passOverStepLimit).width() > kNoisySpread;
}

bool ranOutOfTime(const PassFigures& passes) {
    // outOfTime is set only when the number of repeats was left to the benchmark; roundsCutShort
    // can also be set with a fixed --repeats.
    return passes.outOfTime || passes.roundsCutShort;
}

// How the repeats went, and why the run is noisy if it is.
void printRepeatsNotes(const PassFigures& passes) {
    const int retaken = passes.roundsTakenAgain;
    // "differ" alone does not make the run noisy: the repeats may have reached their fixed or
    // greatest number with time to spare.
    std::printf("\n%d repeat%s of %d rounds, %d round%s taken again as the machine's speed moved "
                "under %s; min and median of pass / step limit %s; load average at the end: %s\n",
                passes.repeats, passes.repeats == 1 ? "" : "s", kRoundsPerRepeat, retaken,
                retaken == 1 ? "" : "s", retaken == 1 ? "it" : "them",
                passes.settled ? "agree" : "differ", readLoadAverage().c_str());
    const Spread ratioSpread = spreadOf(passes.passOverStepLimit);
    std::printf(
        "spread over the repeats: pass / step limit %.1f %%, the step limit itself %.1f %%\n",
        ratioSpread.width() * 100, spreadOf(passes.stepLimitNs).width() * 100);
    if (spreadTooFar(passes)) {
        std::printf("noisy: pass / step limit spread %.1f %% over %d repeats, more than %.0f %%: "
                    "the figures do not hold still\n",
                    ratioSpread.width() * 100, passes.repeats, kNoisySpread * 100);
    }
    // Both flags may be set at once; the message then names the rounds cut short. This line can
    // follow the one about the spread, as the two tests are independent.
    if (ranOutOfTime(passes)) {
        std::printf("noisy: the run's time ran out before %s\n",
                    passes.roundsCutShort ? "every repeat had its steady rounds"
                                          : "min and median of pass / step limit agreed");
    }
}

} // namespace

void printHeading(const Setting& setting) {
    std::printf("nupera-bench benchmark: platform %s at scale %s, passes of %d s\n",
                setting.platform.c_str(), scaleText(setting.scale).c_str(), setting.passSeconds);
    std::printf("CPU %s, clock source %s; ", setting.machine.cpuModel.c_str(),
                setting.machine.clockSource.c_str());
    // CPU 0 can be pinned to as well, so only a negative number means not pinned. Either branch
    // finishes the line begun above.
    if (setting.cpu >= 0) {
        std::printf("the benchmark's thread pinned to CPU %d (of %s)\n", setting.cpu,
                    setting.cpusAllowed.c_str());
    } else {
        std::printf("not pinned (CPUs %s)\n", setting.cpusAllowed.c_str());
    }
    std::printf("load average at the start: %s\n\n", setting.machine.loadAverage.c_str());
    // Piped output is buffered in full, so without this the heading would stay unseen while the
    // measuring goes on.
    std::fflush(stdout);
}

void printTable(const PassFigures& passes, const ScaledFrames& frames,
                const StartupFigures& startup) {
    std::printf("\n%-60s %10s %10s %10s\n", "figure", "min", "median", "max");
    printRows(kPassRows, passes);
    printRows(kFramesRows, frames.at1, "at 1x: ");
    printRows(kFramesRows, frames.at2, "at 2x: ");
    printRows(kStartupRows, startup);
    // Taken over every pass rather than one value a repeat, so it stands apart from the rows
    // above.
    printRow("pass ends after the stop second (ms)", "%.2f", spreadOf(passes.endLateMs));
}

void printSummary(const PassFigures& passes, const ScaledFrames& frames,
                  const StartupFigures& startup) {
    printRepeatsNotes(passes);
    // The same two tests decide the "noisy:" lines in printRepeatsNotes, so noisy=1 appears
    // exactly when at least one of those was printed.
    const bool noisy = spreadTooFar(passes) || ranOutOfTime(passes);
    const FramesFigures& own = frames.own();
    // Scripts read these keys, so a renamed key breaks them, and the arguments must keep the order
    // of the format. Every value but noisy is a median. The paired cost is the median over all
    // counted rounds, not over the repeats' medians, and the start-up and memory ratios are those
    // against the window with a button, not the bare one.
    std::printf("pass_over_step_limit=%.3f fps=%.0f paint_cost_pct=%.2f paint_cost_1x_pct=%.2f "
                "paint_cost_2x_pct=%.2f paint_cost_between_pct=%.2f paint_cost_paired_pct=%.2f "
                "frame_us=%.1f startup_ratio=%.2f rss_ratio=%.2f end_late_ms=%.1f noisy=%d\n",
                spreadOf(passes.passOverStepLimit).median, spreadOf(own.fps).median,
                spreadOf(own.paintCost).median, spreadOf(frames.at1.paintCost).median,
                spreadOf(frames.at2.paintCost).median, spreadOf(own.betweenCost).median,
                spreadOf(passes.roundsPairedPaintCostPct).median, spreadOf(own.frameUs).median,
                spreadOf(startup.overButton).median, spreadOf(startup.rssOverButton).median,
                spreadOf(passes.endLateMs).median, noisy ? 1 : 0);
}

} // namespace bench
