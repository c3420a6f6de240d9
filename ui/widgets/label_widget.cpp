// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets/label_widget.h"

#include "ui/core/clock.h"
#include "ui/core/qt_text.h"
#include "ui/widgets/surface_widget.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace ui::detail {

LabelWidget::LabelWidget(SurfaceWidget& surface, const TextRoom& text, Look look,
                         const HandlerGate& handlers)
    : QWidget(&surface), surface_(surface), text_(text), font_(std::move(look.font)),
      alignment_(look.alignment), wordWrap_(look.wordWrap), background_(look.background),
      handlers_(handlers) {
    setFont(font_);
    setObjectName(look.name);
    setGeometry(look.geometry);
    // Presses go through to the window underneath, as on the picture around the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    surface_.addLabel(this);
    newsTimer_.setSingleShot(true);
    // Its timeout comes from the event loop, which a busy handler runs at each frame.
    QObject::connect(&newsTimer_, &QTimer::timeout, this, [this] { bringScreenReadersUpToDate(); });
}

LabelWidget::~LabelWidget() {
    delete news_;
    surface_.removeLabel(this);
}

bool LabelWidget::takeChange() {
    const std::string_view text = text_.view();
    if (text.size() == shownLength_ &&
        std::memcmp(text.data(), shownBytes_.data(), shownLength_) == 0) {
        return false;
    }
    std::memcpy(shownBytes_.data(), text.data(), text.size());
    shownLength_ = text.size();
    shownText_ = toQString(text);
    return true;
}

void LabelWidget::announceSettledText() {
    if (news_ == nullptr) {
        news_ = new NewsWidget(&surface_);
        news_->setObjectName(objectName() + QStringLiteral("News"));
    }
    newsSettled_ = false;
    bringScreenReadersUpToDate();
}

// Screen readers hear of a new text when it reaches the screen, at the news pacer's pace.
void LabelWidget::bringScreenReadersUpToDate() {
    if (shownText_ != told_) {
        const std::int64_t now = monotonicNanoseconds();
        if (const std::int64_t wait = newsPacer_.waitAt(now); wait > 0) {
            if (!newsTimer_.isActive()) {
                newsTimer_.start(
                    std::chrono::ceil<std::chrono::milliseconds>(std::chrono::nanoseconds(wait)));
            }
            return;
        }
        newsPacer_.told(now);
        told_ = shownText_;
        newsSettled_ = news_ == nullptr;
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (newsSettled_ || news_ == nullptr) {
        return;
    }
    // The first text of a handler withdraws the news; the one it ends with is told.
    if (handlers_.busy()) {
        news_->withdraw();
        if (!newsTimer_.isActive()) {
            newsTimer_.start(std::chrono::milliseconds(NewsPacer::kInterval / 1'000'000));
        }
        return;
    }
    newsSettled_ = true;
    if (!told_.isEmpty()) {
        news_->tell(told_);
    }
}

void LabelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_) {
        painter.fillRect(rect(), *background_);
    }
    const QString text = currentText();
    bringScreenReadersUpToDate();
    if (text.isEmpty()) {
        return;
    }
    painter.setFont(font_);
    // The texts stand on the program's own pictures, made for black ink: a theme's text colour
    // (pale under a dark one) would vanish on them.
    painter.setPen(Qt::black);
    if (wordWrap_) {
        drawWrapped(painter, text);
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

// A text that wraps is broken where its script allows, a word whole where it can be; when its
// lines' ink does not fit the label (a fallback font wider or taller than the layout's), the
// whole text is drawn smaller until it does, rather than cut.
void LabelWidget::drawWrapped(QPainter& painter, const QString& text) const {
    QTextOption option(alignment_ & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFontMetricsF metrics(font_);
    // Lays the text out in lines `width` wide; yields whether its ink fits `room`.
    const auto layOut = [&](QTextLayout& layout, qreal width, QSizeF room) {
        layout.setTextOption(option);
        layout.beginLayout();
        bool fits = true;
        qreal top = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition({0, top});
            const QRectF ink =
                metrics.tightBoundingRect(text.mid(line.textStart(), line.textLength()));
            // The ink ends where it does on the screen: on a baseline at a whole pixel.
            fits = fits && line.naturalTextWidth() <= room.width() &&
                   std::round(top + line.ascent()) + ink.bottom() <= room.height();
            top += line.height();
        }
        layout.endLayout();
        return fits;
    };
    QTextLayout layout(text, font_, this);
    qreal scale = 1;
    if (!layOut(layout, width(), size())) {
        // The largest scale at which it fits, to a few hundredths.
        qreal fitting = 0;
        qreal failing = 1;
        for (int step = 0; step < 8; ++step) {
            const qreal tried = (fitting + failing) / 2;
            QTextLayout trial(text, font_, this);
            (layOut(trial, width() / tried, size() / tried) ? fitting : failing) = tried;
        }
        scale = std::max(fitting, 1.0 / 256);
        layOut(layout, width() / scale, size() / scale);
    }
    painter.scale(scale, scale);
    layout.draw(&painter, {0, 0});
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
