// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

namespace ui::detail {

// One program handler at a time. Every program handler enters through the gate, whichever way
// it was asked for: a click or a key, a screen reader's action, a queued call, a timer. While
// one runs, the gate refuses every other, and user input is held back.
//
// A handler that waits on a popup menu or a modal window does so in a Wait: then input flows,
// and the gate lets through the handlers of that menu or window alone, one at a time, each in
// turn holding input until it returns. Waits nest: a menu's pick may itself wait on a modal
// window.
class HandlerGate {
public:
    // Whether a handler is running and not waiting: input is held back meanwhile.
    bool busy() const { return busy_; }
    // Whether any handler is under way, running or waiting.
    bool underWay() const { return busy_ || waitingOn_ != nullptr; }

    // Runs `handler`, a handler of `owner` (a window, or a menu for its picks), unless another
    // handler is running or a handler waits on something else; yields whether it ran.
    bool run(const void* owner, const std::function<void()>& handler);

    // While it lasts, the running handler waits on `owner`, a menu or a modal window.
    class Wait {
    public:
        explicit Wait(const void* owner);
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

    private:
        bool wasBusy_;
        const void* wasWaitingOn_;
    };

private:
    bool busy_ = false;
    const void* waitingOn_ = nullptr;
};

inline HandlerGate handlerGate;

} // namespace ui::detail
