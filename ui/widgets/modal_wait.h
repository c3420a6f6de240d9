// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QEventLoop;
class QWidget;

namespace ui::detail {

// The wait of a modal show: it returns when the window closes, however it closes. Meanwhile
// Escape closes the window, as it closes a dialog.
class ModalWait final : public QObject {
public:
    explicit ModalWait(QWidget& window);
    ModalWait(const ModalWait&) = delete;
    ModalWait& operator=(const ModalWait&) = delete;

    // Returns when the window closes; at once if it is not on the screen.
    void untilClosed();
    // The window closed: the wait returns.
    void windowClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QEventLoop* loop_ = nullptr;
};

} // namespace ui::detail
