// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "main_window/environment.h"

#include "ui/windowing.h"

#include <cstdlib>

namespace startup {

// Puts the variable's name and value before what ui::scaleFactorComplaint finds wrong, and
// vetEnvironment ends the program with that line.
std::optional<std::string> scaleFactorComplaint(const char* value) {
    if (value == nullptr) {
        // getenv yields null for an unset variable; leaving here keeps null from
        // std::string(value), which must not be given one.
        return std::nullopt;
    }
    if (const std::optional<std::string> complaint = ui::scaleFactorComplaint(value)) {
        return "QT_SCALE_FACTOR=" + std::string(value) + " " + *complaint;
    }
    return std::nullopt;
}

void vetEnvironment() {
    if (const std::optional<std::string> complaint =
            scaleFactorComplaint(std::getenv("QT_SCALE_FACTOR"))) {
        ui::fail("scale the windows", *complaint);
    }
}

} // namespace startup
