// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <string_view>

namespace bench {

namespace {

[[noreturn]] void usage() {
    std::fprintf(
        stderr,
        "usage: nupera-bench-benchmark [--pass-seconds N (1-10, default 1)]\n"
        "                              [--repeats N (default %d to %d: until min and median\n"
        "                              agree)]\n"
        "                              [--cpu N (default: the idlest)]\n"
        "                              [--one-pass | --one-step-limit-loop | --frames-only]\n"
        "  --one-pass             run a single pass without painting, print steps=N\n"
        "  --one-step-limit-loop  run the step-limit loop once, print steps=N\n"
        "  --frames-only          the rounds, printing only their frames, one line a repeat\n",
        kLeastRepeats, kMostRepeats);
    std::exit(2);
}

int numberArgument(int argc, char** argv, int& at, int low, int high) {
    if (at + 1 >= argc) {
        usage();
    }
    const std::string_view text = argv[++at];
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        usage();
    }
    return value;
}

} // namespace

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        if (argument == "--pass-seconds") {
            options.passSeconds = numberArgument(argc, argv, at, 1, 10);
        } else if (argument == "--repeats") {
            options.repeats = numberArgument(argc, argv, at, 1, 100);
        } else if (argument == "--cpu") {
            options.cpu = numberArgument(argc, argv, at, 0, CPU_SETSIZE - 1);
        } else if (argument == "--one-pass") {
            options.onePass = true;
        } else if (argument == "--one-step-limit-loop") {
            options.oneStepLimitLoop = true;
        } else if (argument == "--frames-only") {
            options.framesOnly = true;
        } else {
            usage();
        }
    }
    return options;
}

} // namespace bench
