// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/options.h"

#include "ui/windowing.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <string_view>

namespace bench {

namespace {

// Turns the command line into an Options, or prints the usage and exits with status 2 on anything
// it does not know. parseOptions() walks the arguments with an index that the value readers take
// by reference and leave on the value they used, so the walk goes on at the next option. None of
// the readers returns on a bad value, so a caller that gets a result has one within its range.
[[noreturn]] void usage() {
    std::fprintf(
        stderr,
        "usage: nupera-bench-benchmark [--pass-seconds N (1-10, default 1)]\n"
        "                              [--repeats N (default %d to %d: until min and median\n"
        "                              agree)]\n"
        "                              [--cpu N (default: the idlest)]\n"
        "                              [--one-pass | --one-step-limit-loop | --frames-only |\n"
        "                               --scales N,N,...]\n"
        "  --one-pass             run a single pass without painting, print steps=N\n"
        "  --one-step-limit-loop  run the step-limit loop once, print steps=N\n"
        "  --frames-only          the rounds, printing only their frames, one line a repeat\n"
        "  --scales 1,1.25,1.5,2  the frames alone at each QT_SCALE_FACTOR (%d repeats unless\n"
        "                         told), a table row each\n",
        kLeastRepeats, kMostRepeats, kFramesRepeats);
    std::exit(2);
}

int numberArgument(int argc, char** argv, int& at, int low, int high) {
    if (at + 1 >= argc) {
        usage();
    }
    // Steps onto the value, which the caller's loop then passes over.
    const std::string_view text = argv[++at];
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "5s" stops early at the s and is refused, and so is a
    // number too large for an int.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        usage();
    }
    return value;
}

// A comma-separated list of scale factors, each one QT_SCALE_FACTOR takes.
std::vector<std::string> scalesArgument(int argc, char** argv, int& at) {
    if (at + 1 >= argc) {
        usage();
    }
    const std::string_view text = argv[++at];
    std::vector<std::string> scales;
    // The <= lets the loop look once more after a final comma, so "1,2," ends in an empty piece
    // and is refused, as an empty list is.
    for (std::size_t from = 0; from <= text.size();) {
        // The last piece has no comma after it, and the text's size stands in. Left at npos, the +
        // 1 below would wrap to 0 and start the list again. In "1,1.25" the pieces begin at 0 and
        // 2, and from ends at 7, past the size of 6.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view scale = text.substr(from, comma - from);
        if (scale.empty() || ui::scaleFactorComplaint(scale)) {
            std::fprintf(stderr, "--scales: \"%.*s\" is no scale factor\n",
                         static_cast<int>(scale.size()), scale.data());
            usage();
        }
        scales.emplace_back(scale);
        from = comma + 1;
    }
    return scales;
}

} // namespace

// An option given twice keeps its last value, and modes are not checked against each other: main()
// takes the step-limit loop first, then one pass, frames only and the scales.
Options parseOptions(int argc, char** argv) {
    Options options;
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        if (argument == "--pass-seconds") {
            options.passSeconds = numberArgument(argc, argv, at, 1, 10);
        } else if (argument == "--repeats") {
            options.repeats = numberArgument(argc, argv, at, 1, 100);
        } else if (argument == "--cpu") {
            // The upper limit keeps the number inside a cpu_set_t, which pinToCpu() relies on.
            options.cpu = numberArgument(argc, argv, at, 0, CPU_SETSIZE - 1);
        } else if (argument == "--one-pass") {
            options.onePass = true;
        } else if (argument == "--one-step-limit-loop") {
            options.oneStepLimitLoop = true;
        } else if (argument == "--frames-only") {
            options.framesOnly = true;
        } else if (argument == "--scales") {
            options.scales = scalesArgument(argc, argv, at);
        } else {
            usage();
        }
    }
    return options;
}

} // namespace bench
