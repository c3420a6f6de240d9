// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <string_view>

namespace run {

// The seconds within the minute as two decimal digits, "00" to "59"; empty until first set.
struct SecondText {
    std::array<char, 2> digits{};

    constexpr std::string_view view() const { return {digits.data(), digits[0] ? 2u : 0u}; }
    friend constexpr bool operator==(const SecondText&, const SecondText&) = default;
};

// Ten seconds after the start second, wrapping at the end of the minute.
// cppcheck-suppress passedByValue ; two chars, passed in one register
constexpr SecondText ComputeStopSecond(SecondText start) {
    const int startValue = (start.digits[0] - '0') * 10 + (start.digits[1] - '0');
    if (startValue >= 50 && startValue <= 59) {
        return {{'0', static_cast<char>('0' + startValue - 50)}};
    }
    const int stopValue = startValue + 10;
    return {{static_cast<char>('0' + stopValue / 10), static_cast<char>('0' + stopValue % 10)}};
}

} // namespace run
