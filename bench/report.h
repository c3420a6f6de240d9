// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench/frames_at_scale.h"
#include "bench/machine.h"
#include "bench/pass_figures.h"
#include "bench/startup_figures.h"

#include <string>

namespace bench {

// Where a run measures: the figures mean little without it.
struct Setting {
    std::string platform;
    double scale = 1; // device pixels a pixel
    int passSeconds = 1;
    MachineState machine;
    int cpu = -1; // the benchmark's thread's; -1: not pinned
    std::string cpusAllowed;
};

// The lines above the figures.
void printHeading(const Setting& setting);

// Each figure's min, median and max over the repeats, a row each.
void printTable(const PassFigures& passes, const ScaledFrames& frames,
                const StartupFigures& startup);

// How the repeats went, whether the run is noisy, and the chief figures on one line of
// key=value pairs for scripts to read.
void printSummary(const PassFigures& passes, const ScaledFrames& frames,
                  const StartupFigures& startup);

} // namespace bench
