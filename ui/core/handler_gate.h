// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

namespace ui::detail {

// One program handler at a time. A handler runs inside a Busy scope, which the gate admits only
// while no other handler runs. A handler that waits on a popup menu or a modal window does so
// inside a Wait: then the gate admits the handlers of that menu or window alone, one at a time.
// Waits nest: a menu's pick may itself wait on a modal window.
class HandlerGate {
public:
    // Whether a handler is running and not waiting: input is held back meanwhile.
    bool busy() const { return busy_; }
    // Whether any handler is under way, running or waiting.
    bool underWay() const { return busy_ || waitingOn_ != nullptr; }
    // Whether a handler of `owner` (a window, or a menu for its picks) may run now.
    bool admits(const void* owner) const {
        return !busy_ && (waitingOn_ == nullptr || owner == waitingOn_);
    }

    // A handler running; it ends with the scope, however the handler leaves.
    class Busy {
    public:
        explicit Busy(HandlerGate& gate) : gate_(gate) { gate_.busy_ = true; }
        ~Busy() { gate_.busy_ = false; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        HandlerGate& gate_;
    };

    // While it lasts, the running handler waits on `owner`, a menu or a modal window.
    class Wait {
    public:
        Wait(HandlerGate& gate, const void* owner)
            : gate_(gate), wasBusy_(gate.busy_), wasWaitingOn_(gate.waitingOn_) {
            gate_.busy_ = false;
            gate_.waitingOn_ = owner;
        }
        ~Wait() {
            gate_.busy_ = wasBusy_;
            gate_.waitingOn_ = wasWaitingOn_;
        }
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

    private:
        HandlerGate& gate_;
        bool wasBusy_;
        const void* wasWaitingOn_;
    };

private:
    bool busy_ = false;
    const void* waitingOn_ = nullptr;
};

} // namespace ui::detail
