// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/core/display_server.h"

#include <QGuiApplication>

namespace ui::detail {

// Sorts the toolkit's platform name into a display server on the first call and keeps the answer,
// so asking before the application object exists would fix Other for good.
DisplayServer displayServer() {
    static const DisplayServer server = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("xcb")) {
            return DisplayServer::X11;
        }
        if (platform.startsWith(QLatin1String("wayland"))) {
            return DisplayServer::Wayland;
        }
        return DisplayServer::Other;
    }();
    return server;
}

} // namespace ui::detail
