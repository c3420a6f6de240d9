// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QWidget;

namespace ui::detail {

// A window of a fixed size keeps it on every monitor. The toolkit keeps a window's size, and the
// size hints it gave the window manager, in the device pixels of the screen the window was made
// on: moved to a monitor of another density, the window would show a part of itself, or itself
// in a corner. On each change of screen the fixed size is given again, for the new density.
class ScreenRefit final : public QObject {
public:
    explicit ScreenRefit(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};

} // namespace ui::detail
