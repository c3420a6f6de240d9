// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/wayland/modal_recall.h"

#include <QGuiApplication>
#include <QObject>
#include <QWindow>

namespace ui::detail {

void installWaylandModalRecall(QObject* application) {
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, application,
                     [](const QWindow* focused) {
                         QWindow* modal = QGuiApplication::modalWindow();
                         if (focused != nullptr && modal != nullptr && focused != modal) {
                             modal->requestActivate();
                         }
                     });
}

} // namespace ui::detail
