// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/core/activation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace ui::detail {

namespace {

bool onScreen(const QWindow* window) {
    return window != nullptr && window->isVisible() && window->handle() != nullptr;
}

// The toolkit's Wayland plugin asks for the activation token with the focus window's platform
// window, which it takes to exist.
bool focusCanAsk() {
    const QWindow* focused = QGuiApplication::focusWindow();
    return focused == nullptr || focused->handle() != nullptr;
}

constexpr int kMostDeferrals = 8;

void requestActivation(const QPointer<QWindow>& window, int deferrals) {
    if (!onScreen(window)) {
        return;
    }
    if (focusCanAsk()) {
        window->requestActivate();
        return;
    }
    if (deferrals < kMostDeferrals) {
        QTimer::singleShot(0, window,
                           [window, deferrals] { requestActivation(window, deferrals + 1); });
    }
}

} // namespace

void requestActivation(QWindow* window) {
    requestActivation(QPointer<QWindow>(window), 0);
}

} // namespace ui::detail
