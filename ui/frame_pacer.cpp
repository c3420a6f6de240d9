// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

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

void runHandler(const std::function<void()>& handler) {
    framePacer.enterHandler();
    handler();
    framePacer.leaveHandler();
}

void FramePacer::enterHandler() {
    if (busyHandlers_++ == 0) {
        // The handler's first change goes on the screen at once.
        nextFrameAt_ = 0;
        operationsUntilCheck_ = 1;
        presentedInHandler_ = false;
    }
}

void FramePacer::leaveHandler() {
    if (busyHandlers_ == 1 && presentedInHandler_) {
        // The handler kept the event thread busy, and whatever input arrived meanwhile is
        // still queued: let it reach the gate now and be thrown away, so nothing acts on it
        // afterwards. A handler that never needed a frame returns too soon for that: the
        // moves of a drag that follow its press are the user's next gesture, not stale input.
        syncWithWindowSystem();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    if (--busyHandlers_ == 0) {
        for (Window* window : liveWindows()) {
            window->scheduleRepaint();
        }
    }
}

void FramePacer::check() {
    operationsUntilCheck_ = kOperationsPerCheck;
    if (busyHandlers_ == 0) {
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
    // Exposures, the window manager's pings and closes get through; input is held by the
    // gate and thrown away.
    QCoreApplication::processEvents();
    presentedInHandler_ = true;
    if (painted) {
        ++framesPresented_;
    }
}

} // namespace ui::detail
