// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "run/local_clock.h"

#include <time.h>

namespace run {

namespace {
constexpr char digit(int value) {
    return static_cast<char>('0' + value);
}
} // namespace

TimeOfDayText localTimeOfDay(std::time_t instant) {
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr) {
        return {};
    }
    TimeOfDayText text;
    std::size_t at = 0;
    if (local.tm_hour >= 10) {
        text.chars[at++] = digit(local.tm_hour / 10);
    }
    text.chars[at++] = digit(local.tm_hour % 10);
    text.chars[at++] = ':';
    text.chars[at++] = digit(local.tm_min / 10);
    text.chars[at++] = digit(local.tm_min % 10);
    text.chars[at++] = ':';
    // A leap second (tm_sec 60) is shown as 59 so the text stays a time of day.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    text.chars[at++] = digit(second / 10);
    text.chars[at++] = digit(second % 10);
    text.length = static_cast<std::uint8_t>(at);
    return text;
}


} // namespace run
