// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/limit_loop.h"

#include <array>
#include <charconv>
#include <ctime>

namespace bench {

namespace {

std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::time_t timeSeconds() {
    return time(nullptr);
}

std::time_t coarseClockSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now.tv_sec;
}

// Makes the compiler keep every store into the buffer, as if something read it each step.
inline void keep(const void* written) {
    asm volatile("" : : "r"(written) : "memory");
}

const std::array<char, 3> kFrames = {0, 1, 2};
const char* volatile shownFrame = nullptr;

template <std::time_t (*readSeconds)()> LoopRun runLoop(int seconds) {
    std::array<char, 24> countText{};
    std::int64_t bowls = 0;
    int frameStep = 0;
    std::int64_t steps = 0;
    const std::time_t stopSecond = readSeconds() + seconds;
    const std::int64_t began = monotonicNanoseconds();
    std::time_t nowSecond = 0;
    do {
        if (frameStep <= 3) {
            shownFrame = &kFrames[0];
            ++frameStep;
        } else if (frameStep <= 6) {
            shownFrame = &kFrames[1];
            ++frameStep;
        } else if (frameStep <= 9) {
            shownFrame = &kFrames[2];
            ++frameStep;
        } else {
            frameStep = 0;
            ++bowls;
        }
        std::to_chars(countText.data(), countText.data() + 20, bowls);
        keep(countText.data());
        ++steps;
        nowSecond = readSeconds();
    } while (nowSecond != stopSecond);
    return {steps, static_cast<double>(monotonicNanoseconds() - began) / 1e9};
}

} // namespace

LoopRun runLimitLoop(int seconds) {
    return runLoop<&timeSeconds>(seconds);
}

LoopRun runCoarseClockLoop(int seconds) {
    return runLoop<&coarseClockSeconds>(seconds);
}

} // namespace bench
