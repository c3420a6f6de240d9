// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/x11/connection.h"

#include "ui/core/failure.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

// Last: its macros (None, True, KeyPress, …) would rewrite the toolkit's names.
#include <X11/Xlib.h>

namespace ui::detail {

namespace {

// Reaches the X11 side of the running Qt application. The toolkit lookups go through toolkitX11(),
// which is null before an application exists or on another platform, and they pass that on as null
// or 0. Nothing is cached, so each call asks Qt anew.
QNativeInterface::QX11Application* toolkitX11() {
    return qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                              : nullptr;
}

} // namespace

xcb_connection_t* toolkitConnection() {
    QNativeInterface::QX11Application* x11 = toolkitX11();
    return x11 != nullptr ? x11->connection() : nullptr;
}

const char* toolkitDisplayName() {
    QNativeInterface::QX11Application* x11 = toolkitX11();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    return display != nullptr ? DisplayString(display) : nullptr;
}

// One round trip on the caller's connection; the length goes along, so the name needs no
// terminator.
std::uint32_t internAtom(xcb_connection_t* connection, std::string_view name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        fail("look up window-manager atom", name);
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Zero means either a working connection or none at all.
int brokenConnectionError() {
    xcb_connection_t* connection = toolkitConnection();
    return connection != nullptr ? xcb_connection_has_error(connection) : 0;
}

} // namespace ui::detail
