// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets/screen_refit.h"

#include <QEvent>
#include <QWidget>

namespace ui::detail {

ScreenRefit::ScreenRefit(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

bool ScreenRefit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::ScreenChangeInternal) {
            resizeDue_ = !refitIfLetGo();
        } else if (event->type() == QEvent::Resize && resizeDue_) {
            resizeDue_ = false;
            refitIfLetGo();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ScreenRefit::refitIfLetGo() {
    const QSize fixed = window_.minimumSize();
    if (fixed != window_.maximumSize() || fixed.isEmpty() || window_.size() == fixed) {
        return false;
    }
    // The same size again changes nothing: the hints are let go first.
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_.setFixedSize(fixed);
    window_.resize(fixed);
    return true;
}

} // namespace ui::detail
