// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>
#include <QTimer>

#include <functional>

namespace ui::detail {

// A finger held still on a window's surface. Touch desktops open a context menu on a press and
// hold, as a mouse does on its right button: after Qt's tap-and-hold time with the finger down
// and not moved as far as a drag, `held` runs with where the finger is, in the surface and on
// the screen. A release before then, or a move that starts a drag, holds nothing.
class TouchHold {
public:
    explicit TouchHold(std::function<void(QPoint local, QPoint global)> held);
    TouchHold(const TouchHold&) = delete;
    TouchHold& operator=(const TouchHold&) = delete;

    void pressed(QPoint local, QPoint global);
    void moved(QPoint local, QPoint global);
    void released() { timer_.stop(); }

private:
    std::function<void(QPoint, QPoint)> held_;
    QTimer timer_;
    QPoint pressedAt_; // on the screen
    QPoint local_;
    QPoint global_;
};

} // namespace ui::detail
