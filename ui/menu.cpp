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

Menu::Menu(Window& owner, const MenuLayout& layout)
    : widget_(new QMenu(detail::WindowWidgets::surfaceOf(owner))) {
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
    const QWidget* surface = detail::WindowWidgets::surfaceOf(window);
    // From the keyboard the first item is ready to pick with Enter.
    if (!widget_->actions().isEmpty()) {
        widget_->setActiveAction(widget_->actions().constFirst());
    }
    popupAt(surface->mapToGlobal(QPoint(surface->width() / 4, surface->height() / 4)));
}

void Menu::popupAt(const QPoint& where) {
    picked_ = nullptr;
    // The handler that opens the menu waits here; the menu takes the input meanwhile.
    const detail::HandlerGate::Wait wait(this);
    widget_->exec(where);
    // The pick runs once the menu has left the screen, as the menu's handler.
    if (MenuItem* item = std::exchange(picked_, nullptr); item != nullptr && item->clickHandler_) {
        detail::handlerGate.run(this, item->clickHandler_);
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
