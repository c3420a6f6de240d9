// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The toolkit's own connection to the X server, and what every X11 part asks of it.

#include <cstdint>
#include <string_view>

struct xcb_connection_t;

namespace ui::detail {

// The toolkit's connection; null on other platforms.
xcb_connection_t* toolkitConnection();

// The display the toolkit opened, as its Xlib display names it; null (DISPLAY) when it tells none.
const char* toolkitDisplayName();

// The atom `name` stands for; a server that will not say is a failed operation.
std::uint32_t internAtom(xcb_connection_t* connection, std::string_view name);

// The error that broke the toolkit's connection (xcb's code), or 0 while it holds or off X11.
int brokenConnectionError();

} // namespace ui::detail
