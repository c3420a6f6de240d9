// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets_p.h"
#include "ui/windowing.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace ui {

namespace detail {

namespace {
// Draws a window's text labels and builds its push buttons, all as child widgets of the window's
// surface. A label's widget asks its label for the text at every paint, and announces and draws
// what it gets. A label also enters itself in its window's list and takes itself off when
// destroyed. A button keeps a copy of its caption and sends clicks to the handler gate under its
// owning window.
Qt::Alignment toQtAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    // Left leaves the switch for the return below, so a value outside the enumeration is aligned
    // left as well.
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}
} // namespace

LabelWidget::LabelWidget(QWidget* parent, const Label& label, const LabelLayout& layout)
    : QWidget(parent), label_(label), font_(toQFont(layout.font)),
      alignment_(toQtAlignment(layout.alignment)), wordWrap_(layout.wordWrap) {
    // A transparent label leaves background_ empty; paintEvent then fills nothing and what lies
    // beneath shows through.
    if (!layout.transparent) {
        background_ =
            QColor(layout.background.red, layout.background.green, layout.background.blue);
    }
    setFont(font_);
    // Presses go through to the window underneath, as on the picture around the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString LabelWidget::currentText() const {
    return toQString(label_.text());
}

// Screen readers hear of a new text when it reaches the screen, at the display's pace.
void LabelWidget::announceIfChanged(const QString& text) {
    if (text == announced_) {
        return;
    }
    // Recorded even while no screen reader listens, so one started later hears of the next change,
    // not of a text already shown.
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
    // Fetched once, so that the text announced and the text drawn are the same.
    const QString text = currentText();
    announceIfChanged(text);
    // An emptied label has by now filled its background and been announced; only the drawing is
    // left out.
    if (text.isEmpty()) {
        return;
    }
    painter.setFont(font_);
    painter.setPen(palette().color(QPalette::WindowText));
    // Wrapped text may break between any two characters, so it is not narrowed as a single line
    // is.
    if (wordWrap_) {
        painter.drawText(rect(), static_cast<int>(alignment_) | Qt::TextWrapAnywhere, text);
        return;
    }
    // A text wider than the label is narrowed to fit rather than cut: a score loses no digit.
    const qreal advance = QFontMetricsF(font_).horizontalAdvance(text);
    if (advance > width()) {
        // For a label 80 pixels wide and a text of 100, narrowing is 0.8. The rectangle is then 80
        // / 0.8 = 100 units wide, which the scaled painter puts back on 80 pixels, so the
        // alignment still refers to the label's edges. The height is not scaled.
        const qreal narrowing = width() / advance;
        painter.scale(narrowing, 1.0);
        painter.drawText(QRectF(0, 0, width() / narrowing, height()), static_cast<int>(alignment_),
                         text);
        return;
    }
    painter.drawText(rect(), static_cast<int>(alignment_), text);
}

} // namespace detail

Label::Label(Window& owner, const LabelLayout& layout)
    : owner_(&owner), geometry_(layout.geometry) {
    setText(layout.text);
    owner.labels_.push_back(this);
    auto* widget = new detail::LabelWidget(detail::WindowWidgets::surfaceOf(owner), *this, layout);
    widget->setObjectName(detail::toQString(layout.name));
    widget->setGeometry(geometry_.left, geometry_.top, geometry_.width, geometry_.height);
    widget_ = widget;
}

// Reaches into the owner's list, so the window must still exist when a label is destroyed.
Label::~Label() {
    auto& labels = owner_->labels_;
    // The other labels keep their order.
    labels.erase(std::remove(labels.begin(), labels.end(), this), labels.end());
    delete widget_;
}

void Label::failTooLong(std::string_view text) {
    // The size is in bytes, so a multibyte character counts more than once.
    fail("set label text",
         std::to_string(text.size()) + " bytes, more than a label holds: " + std::string(text));
}

Button::Button(Window& owner, const ButtonLayout& layout)
    : owner_(&owner), caption_(layout.caption),
      widget_(new QPushButton(detail::WindowWidgets::surfaceOf(owner))) {
    widget_->setObjectName(detail::toQString(layout.name));
    widget_->setGeometry(layout.geometry.left, layout.geometry.top, layout.geometry.width,
                         layout.geometry.height);
    widget_->setText(detail::toQString(caption_));
    if (!layout.font.family.empty()) {
        widget_->setFont(detail::toQFont(layout.font));
    }
    // Enter presses the focused button as Space does.
    widget_->setAutoDefault(true);
    widget_->setFocusPolicy(Qt::StrongFocus);
    // Taking the focus only when the window has no focus widget keeps a later button from moving
    // it off an earlier one.
    if (widget_->window()->focusWidget() == nullptr) {
        widget_->setFocus();
    }
    QObject::connect(widget_, &QPushButton::clicked, widget_, [this] {
        // An empty handler makes the click do nothing; the member is read at click time, so
        // onClick may come after construction.
        if (clickHandler_) {
            detail::handlerGate.run(owner_, clickHandler_);
        }
    });
}

Button::~Button() {
    delete widget_;
}

void Button::setCaption(std::string_view caption) {
    // An unchanged caption leaves the widget alone, so repeating it costs one comparison.
    if (caption == caption_) {
        return;
    }
    caption_.assign(caption);
    widget_->setText(detail::toQString(caption_));
}

void Button::onClick(std::function<void()> handler) {
    clickHandler_ = std::move(handler);
}

} // namespace ui
