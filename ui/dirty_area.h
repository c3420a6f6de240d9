// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/geometry.h"

#include <algorithm>

namespace ui::detail {

// The area of a window changed since it was last put on the screen.
struct DirtyArea {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    void add(const Rect& area) {
        if (empty()) {
            *this = {area.left, area.top, area.left + area.width, area.top + area.height};
            return;
        }
        left = std::min(left, area.left);
        top = std::min(top, area.top);
        right = std::max(right, area.left + area.width);
        bottom = std::max(bottom, area.top + area.height);
    }
};

} // namespace ui::detail
