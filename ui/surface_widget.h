// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QEventLoop>
#include <QPoint>
#include <QWidget>

namespace ui {
class Window;
}

namespace ui::detail {

// A window's client area: draws the window's background picture, hands presses on itself and
// the menu key to its window, moves a borderless window by dragging, and runs the wait of a
// modal show. A window with no task-bar entry refuses to be minimised: nothing would bring it
// back.
class SurfaceWidget final : public QWidget {
public:
    SurfaceWidget(Window& window, bool movesByDragging, bool staysUnminimised)
        : window_(window), movesByDragging_(movesByDragging), staysUnminimised_(staysUnminimised) {
        // paintEvent covers every pixel of what it is asked to paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Returns when the widget closes.
    void waitUntilClosed();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Window& window_;
    bool movesByDragging_;
    bool staysUnminimised_;
    bool firstFrameShown_ = false;
    bool dragArmed_ = false;
    QPoint dragFrom_;
    QEventLoop* modalLoop_ = nullptr;
};

} // namespace ui::detail
