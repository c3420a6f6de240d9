// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace ui {

// A failed window operation ends the program: one line on standard error naming the
// operation, and exit status 1.
[[noreturn]] void fail(std::string_view operation, std::string_view detail);

// Ends the program at once with exit status 0: every window goes with it and none is told.
[[noreturn]] void endProgram();

} // namespace ui
