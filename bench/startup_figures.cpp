// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/startup_figures.h"

#include "bench/spread.h"
#include "bench/startup_probe.h"

namespace bench {

namespace {

// A start takes some 20 ms, and a busy machine stretches single starts by a third either way:
// each repeat's figure is the median of a few starts, taken in turns.
constexpr int kStartsPerRepeat = 5;

// A repeat's starts of one probe.
struct Starts {
    std::vector<double> milliseconds;
    std::vector<double> peakMiB;

    void add(const StartupRun& run) {
        milliseconds.push_back(run.milliseconds);
        peakMiB.push_back(run.peakMiB);
    }
};

void addRepeat(StartupFigures& figures, const Starts& program, const Starts& bare,
               const Starts& button) {
    figures.programMs.push_back(spreadOf(program.milliseconds).median);
    figures.bareMs.push_back(spreadOf(bare.milliseconds).median);
    figures.buttonMs.push_back(spreadOf(button.milliseconds).median);
    figures.programMiB.push_back(spreadOf(program.peakMiB).median);
    figures.bareMiB.push_back(spreadOf(bare.peakMiB).median);
    figures.buttonMiB.push_back(spreadOf(button.peakMiB).median);
    figures.overButton.push_back(figures.programMs.back() / figures.buttonMs.back());
    figures.rssOverButton.push_back(figures.programMiB.back() / figures.buttonMiB.back());
    figures.overBare.push_back(figures.programMs.back() / figures.bareMs.back());
    figures.rssOverBare.push_back(figures.programMiB.back() / figures.bareMiB.back());
}

} // namespace

StartupFigures measureStartup(int repeats) {
    // The first start of each reads the files from disk.
    startProbe(NUPERA_STARTUP_PROGRAM);
    startProbe(NUPERA_STARTUP_MINIMAL);
    startProbe(NUPERA_STARTUP_MINIMAL, "--with-button");
    StartupFigures figures;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        Starts program, bare, button;
        for (int start = 0; start < kStartsPerRepeat; ++start) {
            program.add(startProbe(NUPERA_STARTUP_PROGRAM));
            bare.add(startProbe(NUPERA_STARTUP_MINIMAL));
            button.add(startProbe(NUPERA_STARTUP_MINIMAL, "--with-button"));
        }
        addRepeat(figures, program, bare, button);
    }
    return figures;
}

} // namespace bench
