// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The environment the toolkit reads when the application object is made, vetted before it
// does where a value would do harm.

#include <optional>
#include <string>

namespace startup {

// What is wrong with a value of QT_SCALE_FACTOR, or nothing: the toolkit crashes on a negative
// factor and makes windows of no size on 0 or nan. Empty or unset (null) names no factor.
std::optional<std::string> scaleFactorComplaint(const char* value);

// Ends the program when the environment holds a value the program refuses: one line naming the
// variable and its value, exit status 1.
void vetEnvironment();

} // namespace startup
