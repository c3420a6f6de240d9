// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/core/frame_pacer.h"

#include <utility>

namespace ui::detail {

FramePacer::Pacing::Pacing(FramePacer& pacer, std::function<void()> presentFrame)
    : pacer_(pacer),
      outerPresentFrame_(std::exchange(pacer.presentFrame_, std::move(presentFrame))),
      outerNextFrameAt_(pacer.nextFrameAt_), framesBefore_(pacer.framesPresented_) {
    pacer.nextFrameAt_ = 0;
    pacer.operationsUntilCheck_ = 1;
}

FramePacer::Pacing::~Pacing() {
    pacer_.presentFrame_ = std::move(outerPresentFrame_);
    pacer_.nextFrameAt_ = outerNextFrameAt_;
    if (!pacer_.presentFrame_) {
        pacer_.operationsUntilCheck_ = 1;
    }
}

void FramePacer::check() {
    if (!presentFrame_) {
        // No frames now: this change goes to the event loop at once, and so will the next.
        operationsUntilCheck_ = 1;
        if (showChanges_) {
            showChanges_();
        }
        return;
    }
    operationsUntilCheck_ = kOperationsPerCheck;
    const std::int64_t now = now_();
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
    ++framesPresented_;
    presentFrame_();
}

} // namespace ui::detail
