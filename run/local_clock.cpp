// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "run/local_clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>

namespace run {

namespace {

constexpr char digit(int value) {
    return static_cast<char>('0' + value);
}

// A clock that cannot be read is a failed operation of the program: one line, status 1.
[[noreturn]] void clockFailed(const char* detail) {
    std::fprintf(stderr, "nupera-bench: read the clock failed: %s\n", detail);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

TimeOfDayText localTimeOfDay(std::time_t instant) {
    std::tm local{};
    errno = 0;
    if (localtime_r(&instant, &local) == nullptr) {
        char detail[96];
        std::snprintf(detail, sizeof detail, "no local time for the instant %lld (%s)",
                      static_cast<long long>(instant), std::strerror(errno));
        clockFailed(detail);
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

void LocalClock::convert(std::time_t now) {
    if (now == static_cast<std::time_t>(-1)) {
        clockFailed("time() returned -1");
    }
    // Once a second: pick up a change of the system's time zone made while we run.
    tzset();
    second_ = secondsOf(localTimeOfDay(now));
    convertedSecond_ = now;
}

} // namespace run
