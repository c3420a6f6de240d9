// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <cstdint>

namespace ui::detail {

// Paces the frames shown while a handler keeps the event thread busy. Every control
// operation counts down; only when the count runs out is a coarse clock read to see whether
// a frame is due, so the cost per operation is one decrement.
class FramePacer {
public:
    static constexpr int kOperationsPerCheck = 1024;
    static constexpr std::chrono::nanoseconds kFrameInterval = std::chrono::microseconds(16'667);

    void tick() {
        if (--operationsUntilCheck_ == 0) [[unlikely]] {
            checkFrameDue();
        }
    }

    // A handler begins: its first change goes on the screen at once.
    void handlerEntered();

    // How many times a busy handler has let the event loop run so far: a handler that did so
    // kept the event thread busy.
    std::int64_t presentations() const { return presentations_; }

    void setLivePainting(bool on) { livePainting_ = on; }
    // Frames in which a busy handler's changes were painted and put on the screen.
    std::int64_t framesPresented() const { return framesPresented_; }

private:
    // Out of line and without arguments, so that a tick is one decrement and one branch.
    [[gnu::noinline]] static void checkFrameDue();
    void check();
    void presentFrame();

    int operationsUntilCheck_ = kOperationsPerCheck;
    bool livePainting_ = true;
    std::int64_t nextFrameAt_ = 0; // coarse monotonic nanoseconds
    std::int64_t presentations_ = 0;
    std::int64_t framesPresented_ = 0;
};

// Hidden: reached without the global offset table, one instruction less a step.
[[gnu::visibility("hidden")]] inline FramePacer framePacer;

} // namespace ui::detail
