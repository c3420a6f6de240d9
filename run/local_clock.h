// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "run/second_text.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string_view>
#include <time.h>

namespace run {

// The local time of day as the clock shows it: "H:mm:ss" (7 characters) or "HH:mm:ss" (8).
struct TimeOfDayText {
    std::array<char, 8> chars{};
    std::uint8_t length = 0;

    constexpr std::string_view view() const { return {chars.data(), length}; }
};

// The time of day "H:mm:ss" of an instant in the local time zone (daylight saving included),
// written in 24-hour form without any locale. A failed conversion ends the program.
TimeOfDayText localTimeOfDay(std::time_t instant);

// The seconds digits of a time-of-day text, cut from where its length puts them.
constexpr SecondText secondsOf(const TimeOfDayText& now) {
    if (now.length == 8) {
        return {{now.chars[6], now.chars[7]}};
    }
    return {{now.chars[5], now.chars[6]}};
}

// Whole seconds since the epoch, read as time() reads them; -1 is a failed reading.
using SecondsSource = std::time_t (*)(std::time_t*);

// The local clock, as the pass reads it. Its seconds come from a source: by default the
// kernel's coarse real-time clock through time(), which on Linux is one read of the vDSO's
// tick-updated seconds. A reading costs one read of the source and one comparison: the local
// conversion runs only when the second changes, and its seconds digits are kept ready to
// compare. A clock that cannot be read ends the program.
class LocalClock {
public:
    explicit LocalClock(SecondsSource source = &::time) : source_(source) {}

    // The SecondText of the local clock at the moment of the call.
    SecondText ReadSecondText() {
        const std::time_t now = source_(nullptr);
        if (now != convertedSecond_) [[unlikely]] {
            convert(now);
        }
        return second_;
    }

    // Reads the clock again after a reading that gave `nowSecond`. When the clock has come to
    // another second, its SecondText goes into `nowSecond` and the answer is true; a reading in
    // the same second leaves `nowSecond` as it is, since it shows the same, and costs one
    // comparison.
    bool ReadNewSecondText(SecondText& nowSecond) {
        const std::time_t now = source_(nullptr);
        if (now == convertedSecond_) [[likely]] {
            return false;
        }
        convert(now);
        nowSecond = second_;
        return true;
    }

private:
    [[gnu::noinline]] void convert(std::time_t now);

    SecondsSource source_;
    std::time_t convertedSecond_ = std::numeric_limits<std::time_t>::min(); // none yet
    SecondText second_;
};

} // namespace run
