// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets_p.h"
#include "ui/windowing.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <utility>

namespace ui {

Menu::Menu(Window& owner, const MenuLayout& layout) : widget_(new QMenu(owner.nativeWidget())) {
    widget_->setObjectName(detail::toQString(layout.name));
    widget_->setTitle(detail::toQString(layout.title));
}

Menu::~Menu() {
    delete widget_;
}

void Menu::popupAtPointer() {
    popupAt(QCursor::pos());
}

void Menu::popupOver(const Window& window) {
    const QWidget* surface = window.nativeWidget();
    // From the keyboard the first item is ready to pick with Enter.
    if (!widget_->actions().isEmpty()) {
        widget_->setActiveAction(widget_->actions().constFirst());
    }
    popupAt(surface->mapToGlobal(QPoint(surface->width() / 4, surface->height() / 4)));
}

void Menu::popupAt(const QPoint& where) {
    picked_ = nullptr;
    // The handler that opens the menu waits here; the menu takes the input meanwhile.
    detail::framePacer.releaseInput();
    widget_->exec(where);
    detail::framePacer.holdInput();
    // The pick runs once the menu has left the screen, as a handler of its own.
    if (MenuItem* item = std::exchange(picked_, nullptr); item != nullptr && item->clickHandler_) {
        detail::runHandler(item->clickHandler_);
    }
}

MenuItem::MenuItem(Menu& menu, const MenuItemLayout& layout)
    : action_(menu.widget_->addAction(detail::toQString(layout.text))) {
    action_->setObjectName(detail::toQString(layout.name));
    QObject::connect(action_, &QAction::triggered, action_, [this, &menu] { menu.picked_ = this; });
}

MenuItem::~MenuItem() {
    delete action_;
}

void MenuItem::onClick(std::function<void()> handler) {
    clickHandler_ = std::move(handler);
}

} // namespace ui
