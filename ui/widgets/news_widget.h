// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QWidget>

namespace ui::detail {

// News for a screen reader: an object that draws nothing and takes no input, in the role of a
// notification, shown anew with each text it tells. Screen readers speak a notification as it
// shows, wherever the focus is, on every toolkit version (a focused control's new name or
// description is not spoken on all of them).
class NewsWidget final : public QWidget {
public:
    explicit NewsWidget(QWidget* parent);

    void tell(const QString& text);
    // Hidden until the next text: what it told is no news any more.
    void withdraw();
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace ui::detail
