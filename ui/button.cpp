// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/application_state.h"
#include "ui/core/qt_text.h"
#include "ui/widgets/news_widget.h"
#include "ui/widgets/surface_widget.h"
#include "ui/windowing.h"

#include <QAccessible>
#include <QLibraryInfo>
#include <QPushButton>
#include <QVersionNumber>

namespace ui {

namespace {

// From Qt 6.8 on a name change reaches screen readers with the new name, and they speak the
// focused button's new caption themselves; before, they could not read it from the change.
bool toolkitTellsNewNames() {
    static const bool tells = QLibraryInfo::version() >= QVersionNumber(6, 8);
    return tells;
}

} // namespace

Window::Button::Button(Window& owner, const ButtonLayout& layout)
    : caption_(layout.caption), widget_(new QPushButton(owner.surface_.get())) {
    widget_->setObjectName(detail::toQString(layout.name));
    widget_->setGeometry(layout.geometry.left, layout.geometry.top, layout.geometry.width,
                         layout.geometry.height);
    widget_->setText(detail::toQString(caption_));
    if (!layout.font.family.empty()) {
        widget_->setFont(
            detail::application().fonts.toQFont(layout.font.family, layout.font.pointSize));
    }
    // Enter presses the focused button as Space does.
    widget_->setAutoDefault(true);
    widget_->setFocusPolicy(Qt::StrongFocus);
    if (widget_->window()->focusWidget() == nullptr) {
        widget_->setFocus();
    }
    const detail::SurfaceWidget* window = owner.surface_.get();
    QObject::connect(widget_, &QPushButton::clicked, widget_, [this, window] {
        if (clickHandler_) {
            detail::application().runHandler(window, clickHandler_);
        }
    });
}

Window::Button::~Button() {
    delete news_;
    delete widget_;
}

void Window::Button::setCaption(std::string_view caption) {
    if (caption == caption_) {
        return;
    }
    caption_.assign(caption);
    widget_->setText(detail::toQString(caption_));
    if (widget_->hasFocus() && QAccessible::isActive() && !toolkitTellsNewNames()) {
        if (news_ == nullptr) {
            news_ = new detail::NewsWidget(widget_->parentWidget());
            news_->setObjectName(widget_->objectName() + QStringLiteral("News"));
        }
        news_->tell(widget_->text());
    }
}

void Window::Button::onClick(std::function<void()> handler) {
    clickHandler_ = std::move(handler);
}

} // namespace ui
