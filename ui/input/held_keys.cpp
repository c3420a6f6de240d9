// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/input/held_keys.h"

#include "ui/x11/keys_down.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWindow>

namespace ui::detail {

namespace {

// The code a key event's key is known by: the window system's, or the toolkit's key for an event
// that has none.
std::uint32_t keyOf(const QKeyEvent& event) {
    constexpr std::uint32_t kToolkitKey = 0x8000'0000;
    return event.nativeScanCode() != 0 ? event.nativeScanCode()
                                       : kToolkitKey | static_cast<std::uint32_t>(event.key());
}

class HeldKeysFilter final : public QObject {
public:
    HeldKeysFilter(QObject* application, HeldKeys& keys) : QObject(application), keys_(keys) {
        // A key whose press or release went to another window (one that closed on the press,
        // or none of the program's) is not held against the window that has the keyboard now.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { forgetReleased(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Judged once, where the window system delivers it: the window. Passed on to the
            // focused control and its parents, the same event is seen again.
            if (watched->isWindowType()) {
                const auto& key = static_cast<const QKeyEvent&>(*event);
                return keys_.repeated(event->type() == QEvent::KeyPress, keyOf(key),
                                      key.isAutoRepeat());
            }
            break;
        case QEvent::ApplicationStateChange:
            if (static_cast<const QApplicationStateChangeEvent&>(*event).applicationState() !=
                Qt::ApplicationActive) {
                forgetReleased();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void forgetReleased() {
        const KeysDown down = keysDownNow();
        keys_.forgetReleased([&down](std::uint32_t key) { return down.contains(key); });
    }

    HeldKeys& keys_;
};

} // namespace

void installHeldKeysFilter(QObject* application, HeldKeys& keys) {
    application->installEventFilter(new HeldKeysFilter(application, keys));
}

} // namespace ui::detail
