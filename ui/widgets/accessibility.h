// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

namespace ui::detail {

// Lets screen readers see what the layer draws itself: a label by its text, a window by its
// title.
void installAccessibility();

} // namespace ui::detail
