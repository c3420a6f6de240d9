// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/core/frame_presenter.h"
#include "ui/frames/toolkit_presenter.h"

#include <memory>

namespace ui::detail {

// Which way a window's frames reach the screen while a busy handler runs, by one rule: the
// display server's own way (ui/x11/frames.h, ui/wayland/frames.h) where it shows the frame as the
// toolkit would paint it, else the toolkit's. The choice is made at a handler's first frame. When
// the display server's way no longer fits the window (made anew, moved to another density) or
// fails, the toolkit shows the rest of that handler's frames, and the next handler chooses again.
class FrameRoute {
public:
    explicit FrameRoute(QWidget& window);
    ~FrameRoute();
    FrameRoute(const FrameRoute&) = delete;
    FrameRoute& operator=(const FrameRoute&) = delete;

    // A handler is about to run: its way is chosen now, with what the display server is asked,
    // rather than in its first frame. `frame` is the window as it stands.
    void prepare(const Frame& frame, std::span<const QPixmap* const> pictures);
    void present(const Frame& frame);

    // The handler is over: the toolkit shows the window from now on. Yields whether another way
    // had shown it, in which case the toolkit has just painted the whole window.
    bool handBack();

private:
    FramePresenter& choose(const Frame& frame);
    // Where the display server shows the window, the toolkit paints it whole and takes over.
    void leaveDisplayServer();

    QWidget& window_;
    ToolkitPresenter toolkit_;
    // Kept from handler to handler while it fits: it holds the pictures the display server has.
    std::unique_ptr<FramePresenter> displayServer_;
    FramePresenter* current_ = nullptr; // this handler's way; none before its first frame
    bool shownByDisplayServer_ = false; // the toolkit's own copy of the window is behind
};

} // namespace ui::detail
