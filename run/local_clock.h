#pragma once

#include "run/clock.h"

#include <cstdint>
#include <ctime>
#include <time.h>

namespace run {

// The time of day "H:mm:ss" of an instant in the local time zone (daylight saving included),
// written in 24-hour form without any locale.
TimeOfDayText localTimeOfDay(std::time_t instant);

// The machine's local clock. One call costs one read of the kernel's coarse real-time clock
// (a few nanoseconds through the vDSO); the local conversion runs only when the second changes.
// It is final, so a pass that holds it as a LocalClock reads it without a virtual call.
class LocalClock final : public Clock {
public:
    // Whole seconds of the kernel's coarse real-time clock, at most one tick (about 4 ms) behind.
    // time() reads the same tick-updated seconds as clock_gettime(CLOCK_REALTIME_COARSE), and
    // on Linux it goes straight to the vDSO without clock_gettime's wrapper: about half the cost.
    static std::time_t coarseRealtimeSeconds() { return time(nullptr); }

    TimeOfDayText timeOfDay() override {
        const std::time_t now = coarseRealtimeSeconds();
        if (now != convertedSecond_) [[unlikely]] {
            convert(now);
        }
        return text_;
    }

private:
    void convert(std::time_t now);

    std::time_t convertedSecond_ = -1;
    TimeOfDayText text_{};
};

} // namespace run
