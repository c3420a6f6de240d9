// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/core/scale_rule.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ui::detail {

namespace {

// The shortest text that reads back as `value`: in plain digits (2250000, 1.5) where they are
// few, else as 2.25e+33 or 1e-09.
std::string written(double value) {
    // 64 characters are ample: the range below limits the fixed form to 15 digits before the point
    // or a few zeros after it, and the other form uses an exponent when that is shorter.
    std::array<char, 64> text{};
    // The magnitude picks the form, so -1.5 is written as plainly as 1.5. Zero, infinity and NaN
    // fail the range test and take the general form.
    const double size = std::fabs(value);
    const auto result =
        size >= 1e-4 && size < 1e15
            ? std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed)
            : std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), result.ptr};
}

} // namespace

std::optional<std::string> ratioComplaint(double ratio) {
    // The finiteness test is needed for NaN, which compares false with everything and would pass
    // `ratio <= 0`.
    if (!std::isfinite(ratio) || ratio <= 0) {
        return "a scale of " + written(ratio) + " is not a positive number";
    }
    return std::nullopt;
}

std::optional<std::string> scaleComplaint(std::string_view name, QSize size, double ratio) {
    // The ratio is judged first, so the arithmetic below starts from a finite, positive scale.
    if (std::optional<std::string> complaint = ratioComplaint(ratio)) {
        return complaint;
    }
    // Halves round up: one layout pixel at 0.5 gives 1 and passes, while at 0.4 it gives 0 and is
    // refused as too small.
    const double width = std::round(size.width() * ratio);
    const double height = std::round(size.height() * ratio);
    const std::string pixels = "at a scale of " + written(ratio) + " the window " +
                               std::string(name) + " would be " + written(width) + "x" +
                               written(height) + " pixels";
    if (width < 1 || height < 1) {
        return pixels + ", too small to see";
    }
    // Either bound alone refuses. 4096x4096 is exactly 16777216 pixels and passes; 32767x513 keeps
    // to the side limit but comes to 16809471 pixels and is refused.
    if (width > kMostWindowSide || height > kMostWindowSide || width * height > kMostWindowPixels) {
        return pixels + ", more than a window may have (" + written(kMostWindowSide) + " a side, " +
               written(kMostWindowPixels) + " in all)";
    }
    return std::nullopt;
}

} // namespace ui::detail
