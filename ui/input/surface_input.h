// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/input/touch_hold.h"

#include <QPoint>
#include <Qt>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace ui::detail {

// A press on a window's own surface, where its controls are not.
struct SurfacePress {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    QPoint local;  // in the surface
    QPoint global; // on the screen
};

// What the user's input on a window's surface asks for: a press of a mouse button on it (a
// finger held on it as a right press), the keyboard's menu key (Menu, or Shift+F10), and, for a
// borderless window, a move by dragging it with the left button. The surface hands it its
// mouse and key events.
class SurfaceInput {
public:
    SurfaceInput(QWidget& surface, bool movesByDragging);
    SurfaceInput(const SurfaceInput&) = delete;
    SurfaceInput& operator=(const SurfaceInput&) = delete;

    void onPress(std::function<void(const SurfacePress&)> handler) {
        pressed_ = std::move(handler);
    }
    void onMenuKey(std::function<void()> handler) { menuKey_ = std::move(handler); }

    // The surface's events, handed on: a press the surface takes is accepted, one that belongs
    // to a control (or a button it ignores) is ignored.
    void mousePressed(QMouseEvent& event);
    void mouseMoved(const QMouseEvent& event);
    void mouseReleased();
    // Yields whether the key was the menu key, taken.
    bool keyPressed(const QKeyEvent& event);

private:
    QWidget& surface_;
    bool movesByDragging_;
    std::function<void(const SurfacePress&)> pressed_;
    std::function<void()> menuKey_;
    bool dragArmed_ = false;
    QPoint dragFrom_;
    TouchHold touchHold_;
};

} // namespace ui::detail
