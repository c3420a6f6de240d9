// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/scale_table.h"

#include "bench/spread.h"
#include "ui/windowing.h"

#include <cstdio>

namespace bench {

namespace {

// Where the toolkit paints a busy handler's frames, it paints the picture in every frame whose
// picture changed, over half of them; where the display server shows them, the toolkit paints
// only the whole window as a pass ends (one frame in sixty) and each picture the first time the
// display server is given it.
constexpr double kToolkitPictures = 0.25;

std::string formatted(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string median(const std::vector<double>& values, const char* format) {
    return formatted(format, spreadOf(values).median);
}

} // namespace

std::vector<ScaleFrames> framesAtScales(std::span<const std::string> scales, double ownFactor,
                                        const FramesFigures* own, const char* program,
                                        const ChildFrames& child) {
    std::vector<ScaleFrames> rows;
    for (const std::string& scale : scales) {
        const bool itsOwn = own != nullptr && ui::scaleFactorOf(scale) == ownFactor;
        rows.push_back({scale, itsOwn ? *own : framesAtScale(program, scale, child)});
        const FramesFigures& frames = rows.back().frames;
        std::printf("at %sx%s: %zu repeat%s, a painted frame %.1f us, paint cost %.2f %%\n",
                    scale.c_str(), itsOwn ? " (this run's own)" : "", frames.frameUs.size(),
                    frames.frameUs.size() == 1 ? "" : "s", spreadOf(frames.frameUs).median,
                    spreadOf(frames.paintCost).median);
        std::fflush(stdout);
    }
    return rows;
}

std::string shownBy(double toolkitPictureShare, std::string_view platform) {
    if (toolkitPictureShare >= kToolkitPictures) {
        return "toolkit";
    }
    if (platform == "xcb") {
        return "X server";
    }
    if (platform.starts_with("wayland")) {
        return "Wayland sub-surfaces";
    }
    return "display server";
}

std::string scalesTable(std::span<const ScaleFrames> rows, std::string_view platform) {
    std::string table = "| scale | frames/s | one painted frame (µs) | paint cost, direct (%) | "
                        "of it between frames (%) | frames shown by |\n"
                        "|---|---|---|---|---|---|\n";
    for (const ScaleFrames& row : rows) {
        const FramesFigures& frames = row.frames;
        table += "| " + row.scale + "× | " + median(frames.fps, "%.0f") + " | " +
                 median(frames.frameUs, "%.1f") + " | " + median(frames.paintCost, "%.2f") + " | " +
                 median(frames.betweenCost, "%.2f") + " | " +
                 shownBy(spreadOf(frames.toolkitPictureShare).median, platform) + " |\n";
    }
    return table;
}

} // namespace bench
