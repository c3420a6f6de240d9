// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/touch_hold.h"

#include <QEventLoop>
#include <QPoint>
#include <QWidget>

namespace ui {
class Window;
}

namespace ui::detail {

// A window's client area: draws the window's background picture, hands presses on itself (a
// finger held on it as a right press) and the menu key to its window, moves a borderless window
// by dragging, and runs the wait of a modal show.
class SurfaceWidget final : public QWidget {
public:
    SurfaceWidget(Window& window, bool movesByDragging);

    // Returns when the widget closes.
    void waitUntilClosed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's handler for a press at `local`, made at `global` on the screen.
    void runMouseDown(int button, int shift, QPoint local, QPoint global);

    Window& window_;
    bool movesByDragging_;
    bool firstFrameShown_ = false;
    bool dragArmed_ = false;
    QPoint dragFrom_;
    TouchHold touchHold_;
    QEventLoop* modalLoop_ = nullptr;
};

} // namespace ui::detail
