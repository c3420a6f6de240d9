// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/activation_recall.h"

#include <QGuiApplication>
#include <QWindow>

namespace ui::detail {

ActivationRecall::ActivationRecall() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return; // X11 has its own (X11ModalRecall); elsewhere there is nothing to recall
    }
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                     [](const QWindow* focused) {
                         QWindow* modal = QGuiApplication::modalWindow();
                         if (focused != nullptr && modal != nullptr && focused != modal) {
                             modal->requestActivate();
                         }
                     });
}

} // namespace ui::detail
