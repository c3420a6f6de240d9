// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QSize>

#include <optional>
#include <string>
#include <string_view>

namespace ui::detail {

// The largest window the program makes, in device pixels: no side past the 32767 pixels the
// toolkit and X11 allow, and no more than 64 MiB of 32-bit pixels in all, so that whatever
// scale a desktop asks for, a window the machine cannot hold is refused before its pictures
// cost anything. A window larger than its screen but within these is shown.
inline constexpr double kMostWindowSide = 32767;
inline constexpr double kMostWindowPixels = 16.0 * 1024 * 1024;

// What is wrong with `ratio` as a scale, device pixels a layout pixel, or nothing: it is no
// positive number. The one rule for every scale, written by a user or set by a desktop.
std::optional<std::string> ratioComplaint(double ratio);

// What is wrong with the window `name` of `size` layout pixels at `ratio`, or nothing: a ratio
// that is no positive number, a window under one pixel, or one past the bound. The figures are
// worked out and written in doubles, whatever their size.
std::optional<std::string> scaleComplaint(std::string_view name, QSize size, double ratio);

} // namespace ui::detail
