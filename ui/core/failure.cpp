// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/core/failure.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

void fail(std::string_view operation, std::string_view detail) {
    std::fprintf(stderr, "nupera-bench: %.*s failed: %.*s\n", static_cast<int>(operation.size()),
                 operation.data(), static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void endProgram() {
    // At once: no window is closed or told, no handler runs on the way out.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace ui
