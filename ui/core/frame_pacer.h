// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/core/clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace ui {

// Control operations between two looks at the clock for a busy handler's next frame.
inline constexpr int kOperationsPerFrameCheck = 1024;

} // namespace ui

namespace ui::detail {

// Decides when what the controls changed goes on the screen. Every control operation ticks; in a
// busy handler a frame is due every interval, checked every kOperationsPerCheck ticks; outside
// one, every tick hands the change to the event loop (showChangesAtOnce).
class FramePacer {
public:
    static constexpr int kOperationsPerCheck = kOperationsPerFrameCheck;
    static constexpr std::chrono::nanoseconds kFrameInterval = std::chrono::microseconds(16'667);

    using Clock = std::int64_t (*)(); // monotonic nanoseconds

    explicit FramePacer(Clock now) : now_(now) {}

    void tick() {
        if (--operationsUntilCheck_ == 0) [[unlikely]] {
            check();
        }
    }

    // What every tick outside a Pacing runs: it hands what changed to the event loop.
    void showChangesAtOnce(std::function<void()> showChanges) {
        showChanges_ = std::move(showChanges);
    }

    // While it lasts, frames are due: `presentFrame` puts one on the screen when one is due,
    // the first at the first tick. Nests: an inner one paces until it ends, then the outer again.
    // An empty `presentFrame` shows no frames meanwhile (a handler waiting on a menu).
    class Pacing {
    public:
        Pacing(FramePacer& pacer, std::function<void()> presentFrame);
        ~Pacing();
        Pacing(const Pacing&) = delete;
        Pacing& operator=(const Pacing&) = delete;

        // Whether a frame was presented meanwhile: the handler kept the event thread busy.
        bool presentedAny() const { return pacer_.framesPresented_ != framesBefore_; }

    private:
        FramePacer& pacer_;
        std::function<void()> outerPresentFrame_;
        std::int64_t outerNextFrameAt_;
        std::int64_t framesBefore_;
    };

private:
    // Out of line, so that a tick stays one decrement and one branch.
    [[gnu::noinline]] void check();
    void presentFrame();

    Clock now_;
    int operationsUntilCheck_ = 1; // outside a Pacing, every tick checks
    std::function<void()> presentFrame_;
    std::function<void()> showChanges_;
    std::int64_t nextFrameAt_ = 0;
    std::int64_t framesPresented_ = 0;
};

inline std::int64_t coarseMonotonicNanoseconds() {
    return nanosecondsOf(CLOCK_MONOTONIC_COARSE);
}

// Global because every control operation ticks it inline; hidden, so that it is reached
// without the global offset table.
[[gnu::visibility("hidden")]] inline FramePacer framePacer{coarseMonotonicNanoseconds};

} // namespace ui::detail
