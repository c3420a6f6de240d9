// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/input/touch_hold.h"

#include <QApplication>
#include <QGesture>

#include <utility>

namespace ui::detail {

TouchHold::TouchHold(std::function<void(QPoint, QPoint)> held) : held_(std::move(held)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { held_(local_, global_); });
}

void TouchHold::pressed(QPoint local, QPoint global) {
    pressedAt_ = global;
    local_ = local;
    global_ = global;
    // Read at each press: the time is Qt's setting, the one its own gesture waits for.
    timer_.start(QTapAndHoldGesture::timeout());
}

void TouchHold::moved(QPoint local, QPoint global) {
    if (!timer_.isActive()) {
        return;
    }
    // As far as a drag goes, the finger moves the window rather than holds it.
    if ((global - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        timer_.stop();
        return;
    }
    local_ = local;
    global_ = global;
}

} // namespace ui::detail
