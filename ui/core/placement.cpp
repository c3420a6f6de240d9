// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/core/placement.h"

#include "ui/core/display_server.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace ui::detail {

QPoint centredOn(const QRect& area, QSize size) {
    return {area.left() + (area.width() - size.width()) / 2,
            area.top() + (area.height() - size.height()) / 2};
}

QPoint centredOver(const QRect& owner, QSize size, const QRect& area) {
    const QPoint centred = centredOn(owner, size);
    // Right and bottom first, so that a window too large for the area keeps its top-left in it.
    const int x = std::max(std::min(centred.x(), area.right() + 1 - size.width()), area.left());
    const int y = std::max(std::min(centred.y(), area.bottom() + 1 - size.height()), area.top());
    return {x, y};
}

QScreen* screenForNewWindow() {
    // A Wayland client learns nothing of the pointer before it has a window, and its windows go
    // where the compositor puts them.
    if (displayServer() != DisplayServer::Wayland) {
        if (QScreen* underPointer = QGuiApplication::screenAt(QCursor::pos())) {
            return underPointer;
        }
    }
    return QGuiApplication::primaryScreen();
}

} // namespace ui::detail
