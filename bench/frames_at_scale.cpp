// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/frames_at_scale.h"

#include "bench/child_process.h"
#include "bench/pass_bench.h"
#include "bench/rounds.h"
#include "ui/core/clock.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern char** environ;

namespace bench {

namespace {

// The paint cost at the other scale is taken in a child process of a few repeats.
constexpr int kOtherScaleRepeats = 3;
// How long the child's repeats may go on, scaled by the passes' length.
constexpr double kOtherScaleSeconds = 45;

// This process's environment with QT_SCALE_FACTOR=`scale` in place of any it had.
std::vector<std::string> environmentAtScale(const char* scale) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with("QT_SCALE_FACTOR=")) {
            environment.emplace_back(*variable);
        }
    }
    environment.push_back(std::string("QT_SCALE_FACTOR=") + scale);
    return environment;
}

// The child's command line: its frames only, with passes as long as this run's.
std::vector<std::string> childArguments(const char* self, const Options& options, int cpu) {
    // A brief run (one repeat) stays brief.
    const int repeats = options.repeats == 1 ? 1 : kOtherScaleRepeats;
    std::vector<std::string> arguments = {
        self,        "--frames-only",        "--pass-seconds", std::to_string(options.passSeconds),
        "--repeats", std::to_string(repeats)};
    if (cpu >= 0) {
        arguments.emplace_back("--cpu");
        arguments.push_back(std::to_string(cpu));
    }
    return arguments;
}

// The strings as exec takes them: pointers into them, null-terminated.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// One repeat's frames, as the child prints them and its parent reads them back.
void printFramesLine(const RepeatFrames& frames) {
    std::printf("frames fps=%.3f painted_us=%.3f unpainted_us=%.3f painted_elsewhere=%.6f "
                "unpainted_elsewhere=%.6f toolkit_pictures=%.6f\n",
                frames.framesPerSecond, frames.paintedFrameSeconds * 1e6,
                frames.unpaintedFrameSeconds * 1e6, frames.paintedElsewhereShare,
                frames.unpaintedElsewhereShare, frames.toolkitPictureShare);
    std::fflush(stdout);
}

FramesFigures readFramesLines(const std::string& said) {
    FramesFigures figures;
    for (std::size_t at = 0; (at = said.find("frames fps=", at)) != std::string::npos; ++at) {
        RepeatFrames repeat;
        double paintedUs = 0;
        double unpaintedUs = 0;
        if (std::sscanf(said.c_str() + at,
                        "frames fps=%lf painted_us=%lf unpainted_us=%lf painted_elsewhere=%lf "
                        "unpainted_elsewhere=%lf toolkit_pictures=%lf",
                        &repeat.framesPerSecond, &paintedUs, &unpaintedUs,
                        &repeat.paintedElsewhereShare, &repeat.unpaintedElsewhereShare,
                        &repeat.toolkitPictureShare) == 6) {
            repeat.paintedFrameSeconds = paintedUs / 1e6;
            repeat.unpaintedFrameSeconds = unpaintedUs / 1e6;
            figures.add(repeat);
        }
    }
    return figures;
}

// Runs this benchmark again with QT_SCALE_FACTOR=`scale` for its frames only, on `cpu`, and
// reads what it measured.
FramesFigures framesAtScale(const char* self, const char* scale, const Options& options, int cpu) {
    std::vector<std::string> environment = environmentAtScale(scale);
    std::vector<std::string> arguments = childArguments(self, options, cpu);
    std::vector<char*> envp = pointersTo(environment);
    std::vector<char*> argv = pointersTo(arguments);
    const ChildRun run = runChild(self, argv.data(), envp.data(), false);
    FramesFigures figures = readFramesLines(run.said);
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0 || figures.fps.empty()) {
        std::fprintf(stderr, "the benchmark at QT_SCALE_FACTOR=%s measured nothing:\n%s", scale,
                     run.said.c_str());
        std::exit(1);
    }
    return figures;
}

} // namespace

void FramesFigures::add(const RepeatFrames& repeat) {
    const double frameSeconds = repeat.paintedFrameSeconds - repeat.unpaintedFrameSeconds;
    fps.push_back(repeat.framesPerSecond);
    paintedUs.push_back(repeat.paintedFrameSeconds * 1e6);
    unpaintedUs.push_back(repeat.unpaintedFrameSeconds * 1e6);
    frameUs.push_back(frameSeconds * 1e6);
    framesCost.push_back(repeat.framesPerSecond * frameSeconds * 100.0);
    betweenCost.push_back((repeat.paintedElsewhereShare - repeat.unpaintedElsewhereShare) * 100.0);
    paintCost.push_back(framesCost.back() + betweenCost.back());
    toolkitPictureShare.push_back(repeat.toolkitPictureShare);
}

ScaledFrames withOtherScale(const FramesFigures& own, double scale, const Options& options,
                            int cpu) {
    const bool atOne = scale == 1.0;
    const FramesFigures other = framesAtScale("/proc/self/exe", atOne ? "2" : "1", options, cpu);
    return atOne ? ScaledFrames{own, other, true} : ScaledFrames{other, own, false};
}

void printFramesOfRepeats(PassBench& passes, const Options& options) {
    // Its CPU was busy with the benchmark that started it until now.
    keepBusy(1);
    const std::int64_t until = secondsFromNow(kOtherScaleSeconds * options.passSeconds);
    Rounds rounds(passes, options.passSeconds, until);
    for (int repeat = 0; repeat < std::max(options.repeats, 1) &&
                         (repeat == 0 || ui::monotonicNanoseconds() < until);
         ++repeat) {
        printFramesLine(rounds.nextRepeat().frames);
    }
}

} // namespace bench
