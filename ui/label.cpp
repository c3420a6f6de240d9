// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/application_state.h"
#include "ui/core/qt_text.h"
#include "ui/widgets/label_widget.h"
#include "ui/widgets/surface_widget.h"
#include "ui/windowing.h"

#include <QColor>

#include <optional>
#include <string>

namespace ui {

namespace {

// Builds a window's label as a widget on the owner's surface and deletes that widget with the
// label. The layout is first turned into Qt's types, with the font taken from the application's
// shared fonts.
Qt::Alignment toQtAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case Alignment::Left:
        // Left shares the final return with a value outside the enum.
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

detail::LabelWidget::Look lookOf(const LabelLayout& layout) {
    const Rect& place = layout.geometry;
    return {
        .name = detail::toQString(layout.name),
        .geometry = QRect(place.left, place.top, place.width, place.height),
        .font = detail::application().fonts.toQFont(layout.font.family, layout.font.pointSize),
        .alignment = toQtAlignment(layout.alignment),
        .wordWrap = layout.wordWrap,
        .background = layout.transparent ? std::nullopt
                                         : std::optional<QColor>(QColor(layout.background.red,
                                                                        layout.background.green,
                                                                        layout.background.blue)),
    };
}

} // namespace

Window::Label::Label(Window& owner, const LabelLayout& layout)
    : widget_(new detail::LabelWidget(*owner.surface_, text_, lookOf(layout),
                                      detail::application().handlers)) {
    // The widget was handed text_ before the layout's text was in it; this puts it there.
    setText(layout.text);
}

Window::Label::~Label() {
    // Qt takes a deleted widget out of its parent's children, so a parent destroyed later does not
    // delete it again.
    delete widget_;
}

void Window::Label::announceSettledText() {
    widget_->announceSettledText();
}

void Window::Label::failTooLong(std::string_view text) {
    // The size is in bytes, not characters: "abc" reads "3 bytes, more than a label holds: abc".
    fail("set label text",
         std::to_string(text.size()) + " bytes, more than a label holds: " + std::string(text));
}

} // namespace ui
