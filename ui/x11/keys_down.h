// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>

namespace ui::detail {

// The keys down at one moment, by the window system's codes for them.
class KeysDown {
public:
    bool contains(std::uint32_t key) const {
        return key < 8 * bits.size() && ((bits[key / 8] >> (key % 8)) & 1) != 0;
    }

    std::array<std::uint8_t, 32> bits{}; // a bit a key code, as X's keymap lays them out
};

// The keys the X server has down now, wherever their presses went. Off X11 none: other platforms
// tell of the keys down only to the window that gets the keyboard.
KeysDown keysDownNow();

} // namespace ui::detail
