// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/limit_loop.h"

#include "run/pass.h"
#include "ui/core/clock.h"

#include <array>
#include <ctime>

namespace bench {

namespace {

// Stands in for a picture; the window stores which one is shown.
struct Picture {
    int index;
};

// The least a window can be for the pass's own step: three frames and the one shown. The shown
// one is volatile, so every store into it is a side effect the compiler has to make, as a
// window's shown picture is read by its painting.
struct BareWindow {
    std::array<Picture, 3> Image1 = {{{0}, {1}, {2}}};
    const Picture* volatile shown = nullptr;

    void setBackgroundPicture(const Picture& picture) { shown = &picture; }
};

BareWindow window;

} // namespace

LoopRun runStepLimitLoop(int seconds) {
    std::int64_t bowls = 0;
    int frameStep = 0;
    // time() is an opaque call into the C library, made anew each step; its result decides
    // whether the loop goes on, so no step can be folded away.
    const std::time_t stopSecond = time(nullptr) + seconds;
    const std::int64_t began = ui::monotonicNanoseconds();
    std::time_t nowSecond = 0;
    do {
        run::takeStep(window, frameStep, bowls);
        nowSecond = time(nullptr);
    } while (nowSecond != stopSecond);
    // Eleven steps a bowl from a cycle position of 0, plus where the cycle stands.
    return {11 * bowls + frameStep, static_cast<double>(ui::monotonicNanoseconds() - began) / 1e9};
}

} // namespace bench
