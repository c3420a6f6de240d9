// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/label_widget.h"

#include "ui/qt_text.h"
#include "ui/surface_widget.h"

#include <QAccessible>
#include <QPainter>
#include <QTextLayout>

#include <cstring>

namespace ui::detail {

namespace {
Qt::Alignment toQtAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}
} // namespace

LabelWidget::LabelWidget(SurfaceWidget& surface, const Label& label, const LabelLayout& layout,
                         QFont font)
    : QWidget(&surface), surface_(surface), label_(label), font_(std::move(font)),
      alignment_(toQtAlignment(layout.alignment)), wordWrap_(layout.wordWrap) {
    if (!layout.transparent) {
        background_ =
            QColor(layout.background.red, layout.background.green, layout.background.blue);
    }
    setFont(font_);
    setObjectName(toQString(layout.name));
    setGeometry(layout.geometry.left, layout.geometry.top, layout.geometry.width,
                layout.geometry.height);
    // Presses go through to the window underneath, as on the picture around the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    surface_.addLabel(this);
}

LabelWidget::~LabelWidget() {
    surface_.removeLabel(this);
}

bool LabelWidget::takeChange() {
    const std::string_view text = label_.text();
    if (text.size() == shownLength_ &&
        std::memcmp(text.data(), shownBytes_.data(), shownLength_) == 0) {
        return false;
    }
    std::memcpy(shownBytes_.data(), text.data(), text.size());
    shownLength_ = text.size();
    shownText_ = toQString(text);
    return true;
}

// Screen readers hear of a new text when it reaches the screen, at the display's pace.
void LabelWidget::announceIfChanged(const QString& text) {
    if (text == announced_) {
        return;
    }
    announced_ = text;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void LabelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_) {
        painter.fillRect(rect(), *background_);
    }
    const QString text = currentText();
    announceIfChanged(text);
    if (text.isEmpty()) {
        return;
    }
    painter.setFont(font_);
    // The texts stand on the program's own pictures, made for black ink: a theme's text colour
    // (pale under a dark one) would vanish on them.
    painter.setPen(Qt::black);
    if (wordWrap_) {
        painter.drawText(rect(), static_cast<int>(alignment_) | Qt::TextWrapAnywhere, text);
        return;
    }
    // A count is drawn from the digits' glyphs as they were shaped once; any other text is shaped,
    // then measured and drawn from the same layout.
    if (!digitGlyphs_) {
        digitGlyphs_.emplace(font_, this);
    }
    if (const std::optional<DigitGlyphs::Line> digits = digitGlyphs_->layOut(text)) {
        painter.drawGlyphRun(placeLine(painter, digits->advance), digits->glyphs);
        return;
    }
    QTextLayout layout(text, font_, this);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    line.draw(&painter, placeLine(painter, line.naturalTextWidth()));
}

// Where a line of `advance` starts under the label's alignment. A text wider than the label is
// narrowed to fit rather than cut: a score loses no digit.
QPointF LabelWidget::placeLine(QPainter& painter, qreal advance) const {
    if (advance > width()) {
        painter.scale(width() / advance, 1.0);
        return {0, 0};
    }
    if (alignment_.testFlag(Qt::AlignRight)) {
        return {width() - advance, 0};
    }
    if (alignment_.testFlag(Qt::AlignHCenter)) {
        return {(width() - advance) / 2, 0};
    }
    return {0, 0};
}

} // namespace ui::detail
