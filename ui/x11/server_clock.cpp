// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/x11/server_clock.h"

#include "ui/core/failure.h"
#include "ui/x11/connection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace ui::detail {

// Reads the server's time by provoking a property event on a private window and taking the
// timestamp it carries. The connection and the window are made on the first call of now() and kept
// for later ones; closing the connection here also makes the server destroy the window.
X11ServerClock::~X11ServerClock() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

void X11ServerClock::connect() {
    int screenNumber = 0;
    const char* display = toolkitDisplayName();
    connection_ = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        // A null display makes xcb_connect read DISPLAY, so the message names the same source.
        const char* named = display != nullptr ? display : std::getenv("DISPLAY");
        fail("read the X server's time", std::string("cannot connect to the X server again at ") +
                                             (named != nullptr ? named : "no display"));
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // A display such as :0.1 yields screen number 1, so one screen is skipped.
    for (int skip = 0; skip < screenNumber && screens.rem > 0; ++skip) {
        xcb_screen_next(&screens);
    }
    window_ = xcb_generate_id(connection_);
    // Without this mask the server would not announce the property change, and now() would wait
    // for ever.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
}

std::uint32_t X11ServerClock::now() {
    if (connection_ == nullptr) {
        connect();
    }
    // Appending nothing to a property changes nothing but is still announced, stamped with the
    // server's time.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    // Null means that the connection broke, which ends the loop.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
        const bool announced = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        const xcb_timestamp_t time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (announced) {
            return time;
        }
    }
    fail("read the X server's time", "the connection to the X server broke");
}

} // namespace ui::detail
