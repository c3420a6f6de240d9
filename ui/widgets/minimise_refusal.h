// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QWidget;

namespace ui::detail {

// A window with no task-bar entry refuses to be minimised: nothing would bring it back. Once the
// toolkit has taken in the window manager's change, the window is shown again.
class MinimiseRefusal final : public QObject {
public:
    explicit MinimiseRefusal(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};

} // namespace ui::detail
