// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/handler_gate.h"

#include "ui/input_drain.h"
#include "ui/widgets_p.h"
#include "ui/windowing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>
#include <QObject>

namespace ui::detail {

bool HandlerGate::run(const void* owner, const std::function<void()>& handler) {
    if (busy_ || (waitingOn_ != nullptr && owner != waitingOn_)) {
        return false;
    }
    busy_ = true;
    framePacer.handlerEntered();
    const std::int64_t presentationsBefore = framePacer.presentations();
    handler();
    if (framePacer.presentations() != presentationsBefore) {
        // It kept the event thread busy; input made meanwhile never acts. A handler that let
        // no events through returned too soon for that: the moves of a drag that follow its
        // press are the user's next gesture, not stale input.
        inputDrain.handlerReturned();
    }
    busy_ = false;
    for (Window* window : liveWindows()) {
        window->scheduleRepaint();
    }
    return true;
}

HandlerGate::Wait::Wait(const void* owner)
    : wasBusy_(handlerGate.busy_), wasWaitingOn_(handlerGate.waitingOn_) {
    handlerGate.busy_ = false;
    handlerGate.waitingOn_ = owner;
}

HandlerGate::Wait::~Wait() {
    handlerGate.busy_ = wasBusy_;
    handlerGate.waitingOn_ = wasWaitingOn_;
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

// Holds user input back while a handler is busy, and throws away input that the drain finds
// stale afterwards.
class InputGate final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (isUserInput(event->type())) {
            const std::uint64_t stamp =
                event->isInputEvent() ? static_cast<QInputEvent*>(event)->timestamp() : 0;
            if (handlerGate.busy()) {
                inputDrain.held(stamp);
                return true;
            }
            if (inputDrain.stale(stamp)) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installInputGate() {
    auto* gate = new InputGate;
    gate->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(gate);
}

} // namespace ui::detail
