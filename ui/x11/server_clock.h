// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace ui::detail {

// The X server's time, the clock it stamps input with, read by one round trip on a connection
// of its own to the display the toolkit opened (named by -display or by DISPLAY): on the
// toolkit's, the toolkit's reader thread would take the answer.
class X11ServerClock {
public:
    X11ServerClock() = default;
    ~X11ServerClock();
    X11ServerClock(const X11ServerClock&) = delete;
    X11ServerClock& operator=(const X11ServerClock&) = delete;

    std::uint32_t now();

private:
    void connect();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
};

} // namespace ui::detail
