// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/frames/toolkit_presenter.h"

#include <QWidget>

namespace ui::detail {

bool ToolkitPresenter::present(const Frame& frame) {
    window_.repaint(frame.change());
    return true;
}

} // namespace ui::detail
