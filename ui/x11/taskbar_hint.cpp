// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/x11/taskbar_hint.h"

#include "ui/core/failure.h"
#include "ui/x11/connection.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

namespace ui::detail {

// Writes the two skip states as the window's whole _NET_WM_STATE list, replacing what was there,
// and waits for the server's answer so that a refusal is reported here. Without an X connection it
// does nothing. Once a window is mapped, the window manager keeps this property and expects
// changes as messages instead.
void skipTaskbarAndPager(QWidget* window) {
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr) {
        return;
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

} // namespace ui::detail
