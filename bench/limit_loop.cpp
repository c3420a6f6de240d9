// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/limit_loop.h"

#include "bench/machine.h"

#include <array>
#include <ctime>

namespace bench {

namespace {

// Stands in for the three pictures; the loop stores which one is shown.
struct Picture {
    int index;
};
const std::array<Picture, 3> kFrames = {{{0}, {1}, {2}}};

// A volatile object: every store into it is a side effect the compiler has to make, as a
// window's shown picture is read by its painting.
const Picture* volatile shownFrame = nullptr;

// One step of the eating cadence; true when it counted a bowl.
inline bool eatingStep(int& frameStep) {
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
        return true;
    }
    return false;
}

} // namespace

LoopRun runStepLimitLoop(int seconds) {
    std::int64_t bowls = 0;
    int frameStep = 0;
    // time() is an opaque call into the C library, made anew each step; its result decides
    // whether the loop goes on, so no step can be folded away.
    const std::time_t stopSecond = time(nullptr) + seconds;
    const std::int64_t began = monotonicNanoseconds();
    std::time_t nowSecond = 0;
    do {
        if (eatingStep(frameStep)) {
            ++bowls;
        }
        nowSecond = time(nullptr);
    } while (nowSecond != stopSecond);
    // Eleven steps a bowl from a cycle position of 0, plus where the cycle stands.
    return {11 * bowls + frameStep, static_cast<double>(monotonicNanoseconds() - began) / 1e9};
}

} // namespace bench
