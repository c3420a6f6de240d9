// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/application_state.h"
#include "ui/label_widget.h"
#include "ui/surface_widget.h"
#include "ui/windowing.h"

#include <string>

namespace ui {

// Builds the widget that draws a label on its owner's surface, then hands the layout's text to
// setText. The label deletes the widget itself, while the surface still exists, since the widget's
// destructor unregisters there.
Window::Label::Label(Window& owner, const LabelLayout& layout)
    : widget_(new detail::LabelWidget(*owner.surface_, *this, layout,
                                      detail::application().fonts.toQFont(layout.font))) {
    setText(layout.text);
}

Window::Label::~Label() {
    delete widget_;
}

void Window::Label::failTooLong(std::string_view text) {
    fail("set label text",
         std::to_string(text.size()) + " bytes, more than a label holds: " + std::string(text));
}

} // namespace ui
