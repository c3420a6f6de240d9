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

class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(LabelWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText), label_(*label) {}

    QString text(QAccessible::Text kind) const override {
        // The text shown, whenever a reader asks: only the news of changes is paced.
        if (kind == QAccessible::Name) {
            return label_.currentText();
        }
        return QAccessibleWidget::text(kind);
    }

private:
    const LabelWidget& label_; // the interface goes with its widget
};

class NewsAccessible final : public QAccessibleWidget {
public:
    explicit NewsAccessible(NewsWidget* news)
        : QAccessibleWidget(news, QAccessible::Notification), news_(*news) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return news_.text();
        }
        return QAccessibleWidget::text(kind);
    }

private:
    const NewsWidget& news_;
};

class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return widget()->windowTitle();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* label = dynamic_cast<LabelWidget*>(object)) {
        return new LabelAccessible(label);
    }
    if (auto* news = dynamic_cast<NewsWidget*>(object)) {
        return new NewsAccessible(news);
    }
    if (auto* surface = dynamic_cast<SurfaceWidget*>(object)) {
        return new WindowAccessible(surface);
    }
    return nullptr;
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(accessibleFor);
}

} // namespace ui::detail
