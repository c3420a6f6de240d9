// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/child_process.h"

#include "ui/core/clock.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <unistd.h>

namespace bench {

// Runs a program to its end with its output caught in a pipe. The spawn's file actions put the
// child's output on the pipe's write end, and the parent reads the other end until nothing holds
// the write end open. Only then does it wait for the child, because a child with more to say than
// the pipe holds would block for ever if it were waited for first.
ChildRun runChild(const char* path, char* const arguments[], char* const environment[],
                  bool withStandardError) {
    int output[2];
    if (pipe(output) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (withStandardError) {
        posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    }
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);

    ChildRun run;
    pid_t child = 0;
    run.startedNs = ui::monotonicNanoseconds();
    if (posix_spawn(&child, path, &actions, nullptr, arguments, environment) != 0) {
        std::perror(path);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own copy of the write end has to go before the loop below, or read() would
    // never return 0.
    close(output[1]);
    char chunk[4096];
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;) {
        run.said.append(chunk, static_cast<std::size_t>(got));
    }
    close(output[0]);
    waitpid(child, &run.status, 0);
    return run;
}

} // namespace bench
