// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace ui::detail {

// Where a window of `size` stands centred on `area`, rounded up and to the left as the integer
// halves fall.
QPoint centredOn(const QRect& area, QSize size);

// Where a window of `size` stands centred over `owner`, moved the least way that keeps it
// within `area`, the owner's screen's work area: a window never straddles two monitors. A window
// larger than the area keeps its top-left corner in it.
QPoint centredOver(const QRect& owner, QSize size, const QRect& area);

// The monitor a new window opens on: the one under the pointer where the program places its
// own windows (X11); the primary one where the pointer is on none, or where the compositor
// places windows (Wayland). Null when there is no screen at all.
QScreen* screenForNewWindow();

} // namespace ui::detail
