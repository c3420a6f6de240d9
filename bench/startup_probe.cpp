// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/startup_probe.h"

#include <sys/wait.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <string>
#include <string_view>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

template <typename Number>
bool readNumber(std::string_view said, std::string_view key, Number& value) {
    const std::size_t at = said.find(key);
    if (at == std::string_view::npos) {
        return false;
    }
    const char* begin = said.data() + at + key.size();
    return std::from_chars(begin, said.data() + said.size(), value).ec == std::errc();
}

} // namespace

StartupRun startProbe(const char* path, const char* argument) {
    int output[2];
    if (pipe(output) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    char* arguments[] = {const_cast<char*>(path), const_cast<char*>(argument), nullptr};

    pid_t child = 0;
    const std::int64_t started = monotonicNanoseconds();
    if (posix_spawn(&child, path, &actions, nullptr, arguments, environ) != 0) {
        std::perror(path);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string said;
    char chunk[4096];
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;) {
        said.append(chunk, static_cast<std::size_t>(got));
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);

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
