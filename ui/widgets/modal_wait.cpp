// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets/modal_wait.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>

namespace ui::detail {

ModalWait::ModalWait(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

void ModalWait::untilClosed() {
    if (!window_.isVisible()) {
        return;
    }
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
}

void ModalWait::windowClosed() {
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

bool ModalWait::eventFilter(QObject* watched, QEvent* event) {
    if (loop_ != nullptr && watched == &window_ && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) {
            window_.close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui::detail
