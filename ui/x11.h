// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace ui::detail {

// On X11: keeps the window out of the task bar and the pager (call before it is mapped).
// Elsewhere the platform decides for itself.
void skipTaskbarAndPager(QWidget* window);

// On X11: asks the X server to send a held key's repeats as presses alone (XKB's detectable
// auto-repeat), with no release between them. The toolkit tells a repeat's release from a real
// one by the press queued behind it, which a busy machine has not read yet: each repeat would
// then be a press and release of its own. Yields whether the server agreed.
bool askForDetectableAutoRepeat();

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
