// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets_p.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

namespace ui::detail {

namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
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

} // namespace

void skipTaskbarAndPager(QWidget* window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return; // other platforms decide for themselves
    }
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skip = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                            internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    const auto cookie = xcb_change_property_checked(
        connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), state,
        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(skip.size()), skip.data());
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        std::free(error);
        fail("hide window from the task bar", "the X server refused _NET_WM_STATE");
    }
}

void setExactTitle(QWidget* window, std::string_view title) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return;
    }
    const auto cookie = xcb_change_property_checked(
        connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
        internAtom(connection, "_NET_WM_NAME"), internAtom(connection, "UTF8_STRING"), 8,
        static_cast<std::uint32_t>(title.size()), title.data());
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        std::free(error);
        fail("set window title", "the X server refused _NET_WM_NAME");
    }
}

void syncWithWindowSystem() {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return;
    }
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace ui::detail
