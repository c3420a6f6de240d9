// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "run/clock.h"

#include <cstdint>
#include <ctime>
#include <time.h>

namespace run {

// The time of day "H:mm:ss" of an instant in the local time zone (daylight saving included),
// written in 24-hour form without any locale.
TimeOfDayText localTimeOfDay(std::time_t instant);

// Whole seconds of the kernel's coarse real-time clock, at most one tick (about 4 ms) behind.
// time() reads the same tick-updated seconds as clock_gettime(CLOCK_REALTIME_COARSE), and on
// Linux it goes straight to the vDSO without clock_gettime's wrapper: about half the cost.
struct CoarseRealtimeSeconds {
    std::time_t operator()() const { return time(nullptr); }
};

// A local clock over a source of whole seconds. One call costs one read of the source; the
// local conversion runs only when the second changes. It is final, so a pass that holds it by
// its own type reads it without a virtual call.
template <typename SecondsSource>
class BasicLocalClock final : public Clock {
public:
    explicit BasicLocalClock(SecondsSource source = {}) : source_(source) {}

    TimeOfDayText timeOfDay() override {
        const std::time_t now = source_();
        if (now != convertedSecond_) [[unlikely]] {
            convert(now);
        }
        return text_;
    }

private:
    [[gnu::noinline]] void convert(std::time_t now) {
        // Once a second: pick up a change of the system's time zone made while we run.
        tzset();
        convertedSecond_ = now;
        text_ = localTimeOfDay(now);
    }

    [[no_unique_address]] SecondsSource source_;
    std::time_t convertedSecond_ = -1;
    TimeOfDayText text_{};
};

// The machine's local clock, as the program reads it.
using LocalClock = BasicLocalClock<CoarseRealtimeSeconds>;

} // namespace run
