// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench/options.h"

#include <string>
#include <vector>

namespace bench {

// One repeat's frames: the medians of its rounds.
struct RepeatFrames {
    double framesPerSecond = 0; // painted during the pass
    // The step that showed a frame in the painted frame-timing passes and in the unpainted ones.
    double paintedFrameSeconds = 0;
    double unpaintedFrameSeconds = 0;
    // The share of those passes lost in the long gaps that showed no frame, painted and
    // unpainted: what painting adds to it is the frames' cost that lands between frames.
    double paintedElsewhereShare = 0;
    double unpaintedElsewhereShare = 0;
    // Of the painted frames, those whose picture the toolkit painted (PaintCounter).
    double toolkitPictureShare = 0;
};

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
    std::vector<double> toolkitPictureShare; // of the painted frames

    void add(const RepeatFrames& repeat);
};

// The frames at both scales, one and two device pixels a pixel: the run's own, and the other's
// from a child process.
struct ScaledFrames {
    FramesFigures at1;
    FramesFigures at2;
    bool ownAtOne = true;

    const FramesFigures& own() const { return ownAtOne ? at1 : at2; }
};

// How a child that measures frames at another scale is run: passes as long as its parent's, so
// many repeats (fewer if its time runs out), on the parent's CPU (-1: wherever it likes).
struct ChildFrames {
    int passSeconds = 1;
    int repeats = 1;
    int cpu = -1;
};

// Runs `program` (this benchmark) with QT_SCALE_FACTOR=`scale` for its frames only (--frames-only)
// and reads what it measured. A child that measures nothing ends the benchmark.
FramesFigures framesAtScale(const char* program, const std::string& scale,
                            const ChildFrames& child);

// Runs this benchmark again at the other scale of the two (2 if `own` was measured at `scale`
// 1, else 1) for its frames only, on `cpu`, and puts what it measured beside `own`.
ScaledFrames withOtherScale(const FramesFigures& own, double scale, const Options& options,
                            int cpu);

// The child's side: a repeat's frames, as the line its parent reads back.
void printFramesLine(const RepeatFrames& frames);

} // namespace bench
