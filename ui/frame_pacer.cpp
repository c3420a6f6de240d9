// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/frame_pacer.h"

#include "ui/widgets_p.h"
#include "ui/windowing.h"

#include <QCoreApplication>

#include <ctime>

namespace ui::detail {

namespace {
std::int64_t coarseMonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
} // namespace

void FramePacer::handlerEntered() {
    nextFrameAt_ = 0;
    operationsUntilCheck_ = 1;
}

void FramePacer::checkFrameDue() {
    framePacer.check();
}

void FramePacer::check() {
    operationsUntilCheck_ = kOperationsPerCheck;
    if (!handlerGate.busy()) {
        return;
    }
    const std::int64_t now = coarseMonotonicNanoseconds();
    if (now < nextFrameAt_) {
        return;
    }
    // The next frame is due one interval after this one was due, so that the coarse clock's
    // ticks (4 ms) do not stretch every interval to the next tick; after a stall the cadence
    // starts afresh.
    nextFrameAt_ += kFrameInterval.count();
    if (nextFrameAt_ <= now) {
        nextFrameAt_ = now + kFrameInterval.count();
    }
    presentFrame();
}

void FramePacer::presentFrame() {
    bool painted = false;
    if (livePainting_) {
        for (Window* window : liveWindows()) {
            painted = window->repaintNow() || painted;
        }
    }
    // Exposures, the window manager's pings and closes, and the accessibility bus get through;
    // input is held back by the handler gate, and other handlers are refused.
    QCoreApplication::processEvents();
    ++presentations_;
    if (painted) {
        ++framesPresented_;
    }
}

} // namespace ui::detail
