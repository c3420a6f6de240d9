// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/input/input_drain.h"

#include "ui/core/handler_gate.h"

#include <QEvent>
#include <QInputEvent>
#include <QObject>

namespace ui::detail {

// Drops user input made while a handler was busy, even when it is delivered later. The event
// filter hands each user input event to the drain: held back while the gate is busy, judged by its
// stamp otherwise. Both ways record the newest stamp, which checks or replaces the clock reading
// that handlerReturned() keeps as the cutoff for later events.
void InputDrain::see(std::uint64_t stamp) {
    const auto ms = static_cast<std::uint32_t>(stamp);
    // The newest stamp only moves forward, by wrapped difference: after 4294967290 a stamp of 5 is
    // 11 ms newer and replaces it.
    if (stamp != 0 && (!newestSeen_ || !stampedNoLaterThan(ms, *newestSeen_))) {
        newestSeen_ = ms;
    }
}

std::uint32_t InputDrain::inputClockNow() const {
    switch (clock_) {
    case InputClock::ServerTime:
        return readClock_();
    case InputClock::Monotonic: {
        const std::uint32_t now = readClock_();
        // With input last seen at 10000, a reading of 12000 is used. One of 9000 (behind) or
        // 200000 (190000 ahead, past the limit) gives way to 10000.
        const auto ahead = newestSeen_ ? static_cast<std::int32_t>(now - *newestSeen_) : 0;
        if (ahead >= 0 && ahead <= kLongestTrustedGapMs) {
            return now;
        }
        break;
    }
    case InputClock::None:
        break;
    }
    return newestSeen_.value_or(0);
}

void InputDrain::handlerReturned() {
    returnedAt_ = inputClockNow();
}

bool InputDrain::stale(std::uint64_t stamp) {
    see(stamp);
    // An event without a stamp leaves the cutoff in place, so it cannot end the wait for older
    // input still on its way.
    if (!returnedAt_ || stamp == 0) {
        return false;
    }
    if (stampedNoLaterThan(static_cast<std::uint32_t>(stamp), *returnedAt_)) {
        return true;
    }
    returnedAt_.reset(); // input arrives in order: what follows is newer still
    return false;
}

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

class InputFilter final : public QObject {
public:
    InputFilter(QObject* application, const HandlerGate& gate, InputDrain& drain)
        : QObject(application), gate_(gate), drain_(drain) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (isUserInput(event->type())) {
            // A Shortcut event is no QInputEvent and so counts as unstamped: dropped while the
            // gate is busy, let through afterwards.
            const std::uint64_t stamp =
                event->isInputEvent() ? static_cast<QInputEvent*>(event)->timestamp() : 0;
            if (gate_.busy()) {
                drain_.held(stamp);
                return true;
            }
            if (drain_.stale(stamp)) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const HandlerGate& gate_;
    InputDrain& drain_;
};

} // namespace

void installInputFilter(QObject* application, const HandlerGate& gate, InputDrain& drain) {
    application->installEventFilter(new InputFilter(application, gate, drain));
}

} // namespace ui::detail
