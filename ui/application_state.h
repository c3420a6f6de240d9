// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/core/handler_gate.h"
#include "ui/core/message_hook.h"
#include "ui/drawing/fonts.h"
#include "ui/drawing/pictures.h"
#include "ui/input/held_keys.h"
#include "ui/input/input_drain.h"
#include "ui/x11/server_clock.h"

#include <QApplication>
#include <QPoint>

#include <functional>
#include <optional>
#include <vector>

namespace ui::detail {

class SurfaceWidget;

// What lives as long as the application object. Private to ui/.
struct ApplicationState {
    ApplicationState(int& argc, char** argv);

    // Runs a program handler of `owner` (a window's surface, or a menu for its picks) unless the
    // gate refuses it: the handler runs with its frames paced; if it kept the event thread busy,
    // the input made meanwhile is drained; then what it changed goes on the screen. Yields whether
    // it ran.
    bool runHandler(const void* owner, const std::function<void()>& handler);
    // The running handler waits on `owner`, a menu or a modal window's surface, while `wait`
    // runs.
    void waitOn(const void* owner, const std::function<void()>& wait);

    // A window on the screen other than `besides`, if there is one.
    const QWidget* otherShownWindow(const QWidget* besides) const;

    // What changed on every window goes on the screen through the event loop.
    void showChanges();

    MessageHook messages; // first: it watches `application` connect
    QApplication application;
    PictureStore pictures;
    FontFaces fonts;
    std::vector<SurfaceWidget*> windows; // every window's client area alive
    HandlerGate handlers;                // one program handler at a time
    X11ServerClock serverClock;
    InputDrain inputDrain;
    HeldKeys heldKeys;
    // While a press's handler runs: where the press was made, on the screen.
    std::optional<QPoint> pressedAt;

private:
    void presentFrame();
};

// The state of the application object; the program fails when there is none.
ApplicationState& application();

} // namespace ui::detail
