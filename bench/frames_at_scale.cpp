// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/frames_at_scale.h"

#include "bench/child_process.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Measures frames at another scale by running the benchmark again as a child, since Qt takes
// QT_SCALE_FACTOR when it starts. The parent builds an environment and a command line, and
// runChild() returns all that the child wrote. In the child printFramesLine() writes a line a
// repeat; in the parent readFramesLines() parses those lines and FramesFigures::add() derives the
// costs from them. The two line formats have to change together.
extern char** environ;

namespace bench {

namespace {

// This process's environment with QT_SCALE_FACTOR=`scale` in place of any it had.
std::vector<std::string> environmentAtScale(const std::string& scale) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with("QT_SCALE_FACTOR=")) {
            environment.emplace_back(*variable);
        }
    }
    // Any inherited setting was left out above, so the child finds just this one.
    environment.push_back("QT_SCALE_FACTOR=" + scale);
    return environment;
}

// The child's command line: its frames only.
std::vector<std::string> childArguments(const char* program, const ChildFrames& child) {
    // The child reads these through parseOptions(), so a value outside its ranges makes the child
    // exit with status 2, which ends the parent too.
    std::vector<std::string> arguments = {program,          "--frames-only",
                                          "--pass-seconds", std::to_string(child.passSeconds),
                                          "--repeats",      std::to_string(child.repeats)};
    // Without --cpu the child looks for the idlest CPU itself.
    if (child.cpu >= 0) {
        arguments.emplace_back("--cpu");
        arguments.push_back(std::to_string(child.cpu));
    }
    return arguments;
}

// The strings as exec takes them: pointers into them, null-terminated.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    // The pointers hold only while the strings are neither changed nor destroyed, so the caller
    // keeps the vector alive until the child has been spawned.
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

FramesFigures readFramesLines(const std::string& said) {
    FramesFigures figures;
    // Searches for the label instead of splitting lines, so other output around the figures does
    // no harm; ++at steps past the match just handled.
    for (std::size_t at = 0; (at = said.find("frames fps=", at)) != std::string::npos; ++at) {
        RepeatFrames repeat;
        double paintedUs = 0;
        double unpaintedUs = 0;
        // A line counts only if all six numbers were read; a cut or altered one is skipped.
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

} // namespace

// Each repeat adds one entry to every vector, so an index means the same repeat in all of them.
// For example, 20 frames a second at 500 us painted and 100 us unpainted give 400 us a frame and a
// framesCost of 0.8 per cent; elsewhere shares of 0.003 and 0.001 add 0.2, so paintCost is 1.0.
void FramesFigures::add(const RepeatFrames& repeat) {
    const double frameSeconds = repeat.paintedFrameSeconds - repeat.unpaintedFrameSeconds;
    fps.push_back(repeat.framesPerSecond);
    paintedUs.push_back(repeat.paintedFrameSeconds * 1e6);
    unpaintedUs.push_back(repeat.unpaintedFrameSeconds * 1e6);
    frameUs.push_back(frameSeconds * 1e6);
    framesCost.push_back(repeat.framesPerSecond * frameSeconds * 100.0);
    betweenCost.push_back((repeat.paintedElsewhereShare - repeat.unpaintedElsewhereShare) * 100.0);
    // Uses the two entries pushed just above, so it has to come after them.
    paintCost.push_back(framesCost.back() + betweenCost.back());
    toolkitPictureShare.push_back(repeat.toolkitPictureShare);
}

FramesFigures framesAtScale(const char* program, const std::string& scale,
                            const ChildFrames& child) {
    std::vector<std::string> environment = environmentAtScale(scale);
    std::vector<std::string> arguments = childArguments(program, child);
    std::vector<char*> envp = pointersTo(environment);
    std::vector<char*> argv = pointersTo(arguments);
    // Standard error is not caught, so the child's complaints go where the parent's own go.
    const ChildRun run = runChild(program, argv.data(), envp.data(), false);
    FramesFigures figures = readFramesLines(run.said);
    // WEXITSTATUS means something only after a normal exit, hence the order of the tests. A clean
    // exit without one readable line counts as a failure too.
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0 || figures.fps.empty()) {
        std::fprintf(stderr, "the benchmark at QT_SCALE_FACTOR=%s measured nothing:\n%s",
                     scale.c_str(), run.said.c_str());
        std::exit(1);
    }
    return figures;
}

ScaledFrames withOtherScale(const FramesFigures& own, double scale, const Options& options,
                            int cpu) {
    // Only exactly 1 counts as the lower scale. A run at 1.5 starts its child at 1 and puts its
    // own figures in at2.
    const bool atOne = scale == 1.0;
    // A brief run (one repeat) stays brief.
    const ChildFrames child = {.passSeconds = options.passSeconds,
                               .repeats = options.repeats == 1 ? 1 : kFramesRepeats,
                               .cpu = cpu};
    const FramesFigures other = framesAtScale("/proc/self/exe", atOne ? "2" : "1", child);
    return atOne ? ScaledFrames{own, other, true} : ScaledFrames{other, own, false};
}

void printFramesLine(const RepeatFrames& frames) {
    std::printf("frames fps=%.3f painted_us=%.3f unpainted_us=%.3f painted_elsewhere=%.6f "
                "unpainted_elsewhere=%.6f toolkit_pictures=%.6f\n",
                frames.framesPerSecond, frames.paintedFrameSeconds * 1e6,
                frames.unpaintedFrameSeconds * 1e6, frames.paintedElsewhereShare,
                frames.unpaintedElsewhereShare, frames.toolkitPictureShare);
    // Output to a pipe is buffered in full, so without this a finished repeat's line would wait in
    // the child.
    std::fflush(stdout);
}

} // namespace bench
