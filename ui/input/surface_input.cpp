// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/input/surface_input.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>
#include <QWindow>

namespace ui::detail {

namespace {

// A press made by a finger on a touch screen, which Qt turns into a left-button press.
bool byFinger(const QMouseEvent& event) {
    const QPointingDevice* device = event.pointingDevice();
    return device != nullptr && device->type() == QInputDevice::DeviceType::TouchScreen;
}

bool isHandledButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace

SurfaceInput::SurfaceInput(QWidget& surface, bool movesByDragging)
    : surface_(surface), movesByDragging_(movesByDragging),
      touchHold_([this](QPoint local, QPoint global) {
          dragArmed_ = false; // the menu takes the finger from here
          if (pressed_) {
              pressed_({Qt::RightButton, QGuiApplication::keyboardModifiers(), local, global});
          }
      }) {}

void SurfaceInput::mousePressed(QMouseEvent& event) {
    const QPoint position = event.position().toPoint();
    // A button passes up the presses it ignores (all but the left); they are still its own.
    // Labels let presses through and are not found here.
    if (surface_.childAt(position) != nullptr || !isHandledButton(event.button())) {
        event.ignore();
        return;
    }
    const QPoint global = event.globalPosition().toPoint();
    if (event.button() == Qt::LeftButton && movesByDragging_) {
        dragArmed_ = true;
        dragFrom_ = global;
    }
    if (event.button() == Qt::LeftButton && byFinger(event)) {
        touchHold_.pressed(position, global);
    }
    event.accept();
    if (pressed_) {
        pressed_({event.button(), event.modifiers(), position, global});
    }
}

void SurfaceInput::mouseMoved(const QMouseEvent& event) {
    touchHold_.moved(event.position().toPoint(), event.globalPosition().toPoint());
    if (!dragArmed_ || !event.buttons().testFlag(Qt::LeftButton)) {
        dragArmed_ = false;
        return;
    }
    const QPoint moved = event.globalPosition().toPoint() - dragFrom_;
    if (moved.manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // The window manager moves the window from here on, as it moves any window by its title
    // bar. Where it cannot (a platform without the request), the window stays put.
    dragArmed_ = false;
    if (QWindow* handle = surface_.window()->windowHandle()) {
        handle->startSystemMove();
    }
}

void SurfaceInput::mouseReleased() {
    dragArmed_ = false;
    touchHold_.released();
}

bool SurfaceInput::keyPressed(const QKeyEvent& event) {
    const bool menuKey = (event.key() == Qt::Key_Menu && event.modifiers() == Qt::NoModifier) ||
                         (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
    if (!menuKey || !menuKey_) {
        return false;
    }
    menuKey_();
    return true;
}

} // namespace ui::detail
