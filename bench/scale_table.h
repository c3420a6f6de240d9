// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench/frames_at_scale.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The frames measured at one QT_SCALE_FACTOR, as it was written.
struct ScaleFrames {
    std::string scale;
    FramesFigures frames;
};

// The frames at each of `scales`, in their order: for a scale that names `ownFactor`, this run's
// own, `own` (measured already, if it is not null); for every other, those of `program` run
// again at it (framesAtScale), one after another.
std::vector<ScaleFrames> framesAtScales(std::span<const std::string> scales, double ownFactor,
                                        const FramesFigures* own, const char* program,
                                        const ChildFrames& child);

// Which way frames went on `platform` (Qt's name for it), told from the share of them whose
// picture the toolkit painted: the toolkit, or the display server.
std::string shownBy(double toolkitPictureShare, std::string_view platform);

// A Markdown table of a row a scale: its frames' medians over the repeats, and which way they
// went.
std::string scalesTable(std::span<const ScaleFrames> rows, std::string_view platform);

} // namespace bench
