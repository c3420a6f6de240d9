// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

namespace ui::detail {

// The display server the toolkit talks to. Every part that works differently on one asks here.
enum class DisplayServer {
    X11,     // the xcb platform
    Wayland, // any of the Wayland platforms (wayland, wayland-egl, …)
    Other,   // offscreen, and whatever else the toolkit may run on
};

// Asked of the toolkit once it has connected; the same answer for the program's life.
DisplayServer displayServer();

} // namespace ui::detail
