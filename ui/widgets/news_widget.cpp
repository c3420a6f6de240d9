// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets/news_widget.h"

namespace ui::detail {

NewsWidget::NewsWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // No room on the screen: showing it paints nothing.
    setGeometry(0, 0, 0, 0);
    hide();
}

void NewsWidget::tell(const QString& text) {
    text_ = text;
    hide();
    show();
}

void NewsWidget::withdraw() {
    if (!isHidden()) {
        hide();
    }
}

} // namespace ui::detail
