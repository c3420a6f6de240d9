// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/application_state.h"
#include "ui/label_widget.h"
#include "ui/windowing.h"

#include <string>

namespace ui {

Label::Label(Window& owner, const LabelLayout& layout)
    : owner_(&owner), geometry_(layout.geometry),
      widget_(new detail::LabelWidget(owner.surface(), *this, layout,
                                      detail::application().fonts.toQFont(layout.font))) {
    setText(layout.text);
    owner.addLabel(*this);
}

Label::~Label() {
    owner_->removeLabel(*this);
    static_cast<detail::LabelWidget*>(widget_)->labelGone();
}

void Label::failTooLong(std::string_view text) {
    fail("set label text",
         std::to_string(text.size()) + " bytes, more than a label holds: " + std::string(text));
}

} // namespace ui
