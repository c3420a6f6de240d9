// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench/options.h"

#include <vector>

namespace bench {

class PassBench;

// Frames timed inside passes, a figure each repeat.
struct FramesFigures {
    std::vector<double> fps;
    std::vector<double> paintedUs;   // a step that showed a frame, painted
    std::vector<double> unpaintedUs; // the same with the window's updates off
    std::vector<double> frameUs;     // what painting added to a frame: the difference
    // Per cent of the pass: in the frames' own steps, lost between frames (the display server's
    // work on the pass's CPU, say) painted less unpainted, and the two together.
    std::vector<double> framesCost;
    std::vector<double> betweenCost;
    std::vector<double> paintCost;

    // A repeat's frames: its frame rate, its frames' steps painted and unpainted, and the shares
    // of the frame-timing passes lost elsewhere.
    void add(double framesPerSecond, double paintedSeconds, double unpaintedSeconds,
             double paintedElsewhere, double unpaintedElsewhere);
};

// The frames at both scales, one and two device pixels a pixel: the run's own, and the other's
// from a child process.
struct ScaledFrames {
    FramesFigures at1;
    FramesFigures at2;
    bool ownAtOne = true;

    const FramesFigures& own() const { return ownAtOne ? at1 : at2; }
};

// Runs this benchmark again at the other scale of the two (2 if `own` was measured at `scale`
// 1, else 1) for its frames only, on `cpu` (-1: wherever it likes), and puts what it measured
// beside `own`. A child that measures nothing ends the benchmark.
ScaledFrames withOtherScale(const FramesFigures& own, double scale, const Options& options,
                            int cpu);

// The child's side (--frames-only): a few repeats of rounds on `passes`, each repeat's frames
// printed as the line its parent reads.
void printFramesOfRepeats(PassBench& passes, const Options& options);

} // namespace bench
