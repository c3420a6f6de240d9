// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/application_state.h"
#include "ui/core/qt_text.h"
#include "ui/widgets/surface_widget.h"
#include "ui/windowing.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <algorithm>

namespace ui {

Window::Menu::Menu(Window& owner, const MenuLayout& layout)
    : widget_(new QMenu(owner.surface_.get())) {
    widget_->setObjectName(detail::toQString(layout.name));
    widget_->setTitle(detail::toQString(layout.title));
}

Window::Menu::~Menu() {
    delete widget_;
}

void Window::Menu::popupAtPointer() {
    // The pointer of the press that asks for the menu, a mouse's or a finger's.
    popupAt(detail::application().pressedAt.value_or(QCursor::pos()));
}

void Window::Menu::popupOver(const Window& window) {
    const QWidget* surface = window.surface_.get();
    // From the keyboard the first item is ready to pick with Enter.
    if (!widget_->actions().isEmpty()) {
        widget_->setActiveAction(widget_->actions().constFirst());
    }
    popupAt(surface->mapToGlobal(QPoint(surface->width() / 4, surface->height() / 4)));
}

void Window::Menu::popupAt(const QPoint& where) {
    detail::ApplicationState& application = detail::application();
    // The handler that opens the menu waits here; the menu takes the input meanwhile, and the
    // pick runs once the menu has left the screen, as the menu's handler.
    application.waitOn(this, [&] {
        const QAction* picked = widget_->exec(where);
        const auto item = std::find_if(items_.cbegin(), items_.cend(), [picked](const auto& entry) {
            return picked != nullptr && entry.first == picked;
        });
        if (item != items_.cend() && *item->second) {
            application.runHandler(this, *item->second);
        }
    });
}

Window::Menu::Item::Item(Menu& menu, const MenuItemLayout& layout) {
    QAction* action = menu.widget_->addAction(detail::toQString(layout.text));
    action->setObjectName(detail::toQString(layout.name));
    menu.items_.emplace_back(action, &clickHandler_);
}

void Window::Menu::Item::onClick(std::function<void()> handler) {
    clickHandler_ = std::move(handler);
}

} // namespace ui
