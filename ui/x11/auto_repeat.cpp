// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/x11/auto_repeat.h"

#include "ui/x11/connection.h"

#include <xcb/xcb.h>
// The header names a field `explicit`, a keyword in C++; the toolkit includes it the same way.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace ui::detail {

bool askForDetectableAutoRepeat() {
    // On the toolkit's own connection: the flag is the client's, and the toolkit reads the keys.
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (xkb == nullptr || xkb->present == 0) {
        return false;
    }
    // A client names the version it speaks before any other XKB request. The toolkit has done
    // so on this connection already, and saying it again changes nothing; both requests go in
    // one round trip.
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_use_extension_cookie_t use =
        xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION);
    const xcb_xkb_per_client_flags_cookie_t flags =
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0);
    // Errors come back here rather than to the toolkit's event queue.
    xcb_generic_error_t* useError = nullptr;
    xcb_xkb_use_extension_reply_t* used = xcb_xkb_use_extension_reply(connection, use, &useError);
    xcb_generic_error_t* error = nullptr;
    xcb_xkb_per_client_flags_reply_t* reply =
        xcb_xkb_per_client_flags_reply(connection, flags, &error);
    const bool agreed =
        used != nullptr && used->supported != 0 && reply != nullptr && (reply->value & flag) != 0;
    std::free(used);
    std::free(useError);
    std::free(reply);
    std::free(error);
    return agreed;
}

} // namespace ui::detail
