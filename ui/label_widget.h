// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/digit_glyphs.h"
#include "ui/windowing.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace ui::detail {

// A label as its window draws it: the text is shaped only when painted, a count not even then.
class LabelWidget final : public QWidget {
public:
    LabelWidget(QWidget* surface, const Label& label, const LabelLayout& layout, QFont font);

    // Empty once the label is gone: the widget lives on with its window's surface.
    QString currentText() const;
    void labelGone() { label_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void announceIfChanged(const QString& text);
    void drawWrapped(QPainter& painter, const QString& text) const;
    QPointF placeLine(QPainter& painter, qreal advance) const;

    const Label* label_;
    QString announced_;
    QFont font_;
    Qt::Alignment alignment_;
    bool wordWrap_;
    std::optional<QColor> background_;
    std::optional<DigitGlyphs> digitGlyphs_; // once a text is painted
};

} // namespace ui::detail
