// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QWidget;

namespace ui::detail {

// A window of a fixed size keeps it on every monitor. Where the window system takes sizes in
// device pixels (X11), the toolkit keeps a window's size, and the size hints it gave the window
// manager, in the device pixels of the screen the window was on: moved to a monitor of another
// density, the window would show a part of itself, or itself in a corner, its layout size gone.
// The fixed size is then given again, for the new density, at the change of screen or at the
// resize that follows it, whichever finds the size gone (Qt 6.8 resizes first, Qt 6.4 after).
//
// Where the compositor scales the window (a Wayland output's scale) the size stays, and nothing
// is given again: hints given anew would reach the compositor with the new scale before a
// picture drawn for it, which the compositor takes as a fault of the program.
class ScreenRefit final : public QObject {
public:
    explicit ScreenRefit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the window its fixed size again where its size has given way; yields whether it did.
    bool refitIfLetGo();

    QWidget& window_;
    // The screen changed with the size still whole: the resize that follows is looked at.
    bool resizeDue_ = false;
};

} // namespace ui::detail
