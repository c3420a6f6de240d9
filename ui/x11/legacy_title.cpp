// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/x11/legacy_title.h"

#include "ui/x11/connection.h"

#include <QWidget>

#include <xcb/xcb.h>

namespace ui::detail {

// Replaces the window's WM_NAME with its current title as UTF-8 bytes, or does nothing without an
// X connection.
void writeLegacyTitle(QWidget* window) {
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr) {
        return;
    }
    const QByteArray title = window->windowTitle().toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_NAME,
                        internAtom(connection, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(title.size()), title.constData());
    // xcb only queues the change; unflushed, it could sit in the client's buffer until something
    // else is sent.
    xcb_flush(connection);
}

} // namespace ui::detail
