// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/wayland/modal_recall.h"

#include "ui/core/activation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>

namespace ui::detail {

namespace {

// Asks for the modal window to come back when the compositor took it off the screen while it
// still blocks a window (minimised: a suspended surface). KWin 6 then activates the blocked
// window without giving it the keyboard, so the toolkit's focus never moves to it.
class ModalExposureWatch final : public QObject {
public:
    explicit ModalExposureWatch(QObject* application) : QObject(application) {
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            auto* window = static_cast<QWindow*>(watched);
            if (window == QGuiApplication::modalWindow() && window->isVisible() &&
                !window->isExposed()) {
                requestActivation(window);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installWaylandModalRecall(QObject* application) {
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, application,
                     [](const QWindow* focused) {
                         QWindow* modal = QGuiApplication::modalWindow();
                         if (focused != nullptr && modal != nullptr && focused != modal) {
                             requestActivation(modal);
                         }
                     });
    new ModalExposureWatch(application);
}

} // namespace ui::detail
