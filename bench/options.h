// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace bench {

// Without --repeats, repeats go on until min and median agree, within these.
inline constexpr int kLeastRepeats = 5;
inline constexpr int kMostRepeats = 9;
// The frames alone, at a scale of their own (in a child at the other scale, or with --scales),
// take this many repeats, unless told otherwise.
inline constexpr int kFramesRepeats = 3;

// The benchmark's command line.
struct Options {
    int passSeconds = 1;
    int repeats = 0; // 0: as many as it takes, within kLeastRepeats and kMostRepeats
    int cpu = -1;    // -1: the idlest
    bool onePass = false;
    bool oneStepLimitLoop = false;
    bool framesOnly = false;
    // QT_SCALE_FACTORs, as written: the frames at each of them alone, in a table.
    std::vector<std::string> scales;
};

// Reads the command line; one it does not know prints the usage and ends the benchmark.
Options parseOptions(int argc, char** argv);

} // namespace bench
