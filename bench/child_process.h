// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

namespace bench {

// A child process run to its end: what it wrote, how it ended, and when it was started
// (monotonic nanoseconds, taken just before the spawn).
struct ChildRun {
    std::string said;
    int status = 0; // as waitpid() gives it
    std::int64_t startedNs = 0;
};

// Runs `path` with `arguments` (null-terminated, argv[0] first) in `environment`, reading its
// standard output, and its standard error too when `withStandardError`, to the end.
ChildRun runChild(const char* path, char* const arguments[], char* const environment[],
                  bool withStandardError);

} // namespace bench
