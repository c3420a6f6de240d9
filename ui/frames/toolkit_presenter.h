// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/core/frame_presenter.h"

namespace ui::detail {

// The toolkit's own way: it paints what changed into its copy of the window and shows that, on
// any platform and at any scale.
class ToolkitPresenter final : public FramePresenter {
public:
    explicit ToolkitPresenter(QWidget& window) : window_(window) {}

    bool fits(const QWidget&) const override { return true; }
    bool present(const Frame& frame) override;
    void handBack() override {}

private:
    QWidget& window_;
};

} // namespace ui::detail
