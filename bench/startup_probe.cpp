// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/startup_probe.h"

#include "bench/child_process.h"

#include <sys/wait.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Runs a probe as a child process and turns the two numbers in its captured output into a start-up
// time and a memory peak. The start comes from runChild() and the first frame from the child's own
// report, so both must be readings of one clock.
extern char** environ;

namespace bench {

namespace {

template <typename Number>
bool readNumber(std::string_view said, std::string_view key, Number& value) {
    // The first match anywhere in the text counts. The number must follow the key directly, since
    // from_chars skips no spaces, and it ends at the first character that cannot belong to it.
    const std::size_t at = said.find(key);
    if (at == std::string_view::npos) {
        return false;
    }
    const char* begin = said.data() + at + key.size();
    return std::from_chars(begin, said.data() + said.size(), value).ec == std::errc();
}

} // namespace

StartupRun startProbe(const char* path, const char* argument) {
    char* arguments[] = {const_cast<char*>(path), const_cast<char*>(argument), nullptr};
    const ChildRun run = runChild(path, arguments, environ, true);
    const std::string& said = run.said;
    const int status = run.status;
    const std::int64_t started = run.startedNs;

    long long firstFrame = 0;
    long peakKiB = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !readNumber(said, "first_frame_ns=", firstFrame) ||
        !readNumber(said, "peak_rss_kib=", peakKiB)) {
        std::fprintf(stderr, "%s did not report its first frame:\n%s", path, said.c_str());
        std::exit(1);
    }
    return {static_cast<double>(firstFrame - started) / 1e6, static_cast<double>(peakKiB) / 1024};
}

} // namespace bench
