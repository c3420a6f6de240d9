// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets/minimise_refusal.h"

#include <QEvent>
#include <QWidget>

namespace ui::detail {

MinimiseRefusal::MinimiseRefusal(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

bool MinimiseRefusal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange &&
        window_.isMinimized()) {
        QMetaObject::invokeMethod(
            this, [this] { window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized); },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui::detail
