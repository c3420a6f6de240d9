// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace run {

// The local time of day as the clock shows it: "H:mm:ss" (7 characters) or "HH:mm:ss" (8).
struct TimeOfDayText {
    std::array<char, 8> chars{};
    std::uint8_t length = 0;

    constexpr std::string_view view() const { return {chars.data(), length}; }
};

// Where the pass reads the time. The program uses LocalClock; tests script their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDayText timeOfDay() = 0;
};

} // namespace run
