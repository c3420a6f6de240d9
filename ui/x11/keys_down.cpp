// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/x11/keys_down.h"

#include "ui/x11/connection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace ui::detail {

// Asks the X server for its keymap and waits for the reply, then copies the 32 bytes unchanged;
// without a connection or a reply every bit stays clear.
KeysDown keysDownNow() {
    KeysDown down;
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr) {
        return down;
    }
    xcb_query_keymap_reply_t* reply =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (reply != nullptr) {
        static_assert(sizeof(reply->keys) == sizeof(down.bits));
        // Key code 38, for example, is bit 6 of byte 4.
        std::memcpy(down.bits.data(), reply->keys, sizeof(reply->keys));
        std::free(reply);
    }
    return down;
}

} // namespace ui::detail
