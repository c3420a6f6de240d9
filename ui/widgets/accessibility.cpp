// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets/accessibility.h"

#include "ui/widgets/label_widget.h"
#include "ui/widgets/news_widget.h"
#include "ui/widgets/surface_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ui::detail {

namespace {

// A widget the layer draws itself, in the role it plays, named by what it shows: a label by its
// text (the text shown, whenever a reader asks: only the news of changes is paced), the news by
// what it tells, a window by its title.
template <typename Widget> class NamedAccessible final : public QAccessibleWidget {
public:
    using Name = QString (*)(const Widget&);

    NamedAccessible(Widget* widget, QAccessible::Role role, Name name)
        : QAccessibleWidget(widget, role), widget_(*widget), name_(name) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? name_(widget_) : QAccessibleWidget::text(kind);
    }

private:
    const Widget& widget_; // the interface goes with its widget
    Name name_;
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* label = dynamic_cast<LabelWidget*>(object)) {
        return new NamedAccessible<LabelWidget>(
            label, QAccessible::StaticText,
            [](const LabelWidget& shown) { return shown.currentText(); });
    }
    if (auto* news = dynamic_cast<NewsWidget*>(object)) {
        return new NamedAccessible<NewsWidget>(news, QAccessible::Notification,
                                               [](const NewsWidget& told) { return told.text(); });
    }
    if (auto* surface = dynamic_cast<SurfaceWidget*>(object)) {
        return new NamedAccessible<QWidget>(
            surface, QAccessible::Window,
            [](const QWidget& window) { return window.windowTitle(); });
    }
    return nullptr;
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(accessibleFor);
}

} // namespace ui::detail
