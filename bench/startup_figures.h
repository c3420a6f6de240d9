// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <vector>

namespace bench {

// Start-up to the first frame on the screen, a figure each repeat: the program against a bare
// Qt window and the same with one captioned button, in time and in peak resident memory.
struct StartupFigures {
    std::vector<double> programMs;
    std::vector<double> bareMs;
    std::vector<double> buttonMs;
    std::vector<double> programMiB;
    std::vector<double> bareMiB;
    std::vector<double> buttonMiB;
    // The program's over the windows'.
    std::vector<double> overButton;
    std::vector<double> rssOverButton;
    std::vector<double> overBare;
    std::vector<double> rssOverBare;
};

// `repeats` repeats of the start-up probes, on whichever CPUs the system picks for them.
StartupFigures measureStartup(int repeats);

} // namespace bench
