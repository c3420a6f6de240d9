// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

namespace bench {

struct StartupRun {
    double milliseconds = 0; // from starting the process to its first frame on the screen
    double peakMiB = 0;      // peak resident memory up to then
};

// Starts a start-up probe (bench/first_frame_report.cpp linked into a program) as a child
// process and reads what it reports; a probe that reports nothing ends the benchmark.
StartupRun startProbe(const char* path, const char* argument = nullptr);

} // namespace bench
