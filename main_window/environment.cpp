// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "main_window/environment.h"

#include "ui/windowing.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace startup {

// Checks the scale factor before the toolkit reads it: the first function judges the text and
// returns a complaint or nothing, and vetEnvironment() hands a complaint to ui::fail(). A value of
// spaces alone passes like an unset one.
std::optional<std::string> scaleFactorComplaint(const char* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string_view written(value);
    constexpr std::string_view kSpaces = " \t\n\v\f\r";
    const std::size_t first = written.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // from_chars refuses leading spaces, so they are cut off first: " 1.5 " becomes "1.5".
    written = written.substr(first, written.find_last_not_of(kSpaces) + 1 - first);
    double factor = 0;
    const auto [end, error] =
        std::from_chars(written.data(), written.data() + written.size(), factor);
    // from_chars stops quietly at text it cannot use and accepts "inf" and "nan", so "1.5x" fails
    // on the end check and "inf" on isfinite().
    if (error == std::errc() && end == written.data() + written.size() && std::isfinite(factor) &&
        factor > 0) {
        return std::nullopt;
    }
    return "QT_SCALE_FACTOR=" + std::string(value) + " is not a positive number";
}

void vetEnvironment() {
    if (const std::optional<std::string> complaint =
            scaleFactorComplaint(std::getenv("QT_SCALE_FACTOR"))) {
        ui::fail("scale the windows", *complaint);
    }
}

} // namespace startup
