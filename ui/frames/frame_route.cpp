// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/frames/frame_route.h"

#include "ui/core/display_server.h"
#include "ui/wayland/frames.h"
#include "ui/x11/frames.h"

#include <QPixmap>
#include <QWidget>

#include <utility>

namespace ui::detail {

namespace {

// The display server's way for `window`, or none where it cannot show frames as the toolkit
// paints them.
std::unique_ptr<FramePresenter> displayServerPresenter(QWidget& window, const Frame& frame) {
    switch (displayServer()) {
    case DisplayServer::X11:
        return X11Frames::forWindow(window);
    case DisplayServer::Wayland:
        return WaylandFrames::forWindow(window, frame);
    case DisplayServer::Other:
        break;
    }
    return nullptr;
}

} // namespace

FrameRoute::FrameRoute(QWidget& window) : window_(window), toolkit_(window) {}

FrameRoute::~FrameRoute() = default;

FramePresenter& FrameRoute::choose(const Frame& frame) {
    if (displayServer_ != nullptr && !displayServer_->fits(window_)) {
        displayServer_.reset();
    }
    if (displayServer_ == nullptr) {
        displayServer_ = displayServerPresenter(window_, frame);
    }
    if (displayServer_ != nullptr) {
        return *displayServer_;
    }
    return toolkit_;
}

void FrameRoute::present(const Frame& frame) {
    if (frame.picture == nullptr || frame.picture->isNull()) {
        // Nothing the display server could hold: the toolkit paints.
        leaveDisplayServer();
        current_ = &toolkit_;
    } else if (current_ == nullptr) {
        current_ = &choose(frame);
    }
    if (current_ != &toolkit_) {
        if (current_->fits(window_) && current_->present(frame)) {
            shownByDisplayServer_ = true;
            return;
        }
        // The rest of this handler's frames are the toolkit's; this one too, the whole window if
        // the display server had shown it.
        const bool paintedWhole = leaveDisplayServer();
        displayServer_.reset();
        current_ = &toolkit_;
        if (paintedWhole) {
            return;
        }
    }
    toolkit_.present(frame);
}

bool FrameRoute::handBack() {
    current_ = nullptr;
    return leaveDisplayServer();
}

bool FrameRoute::leaveDisplayServer() {
    if (!std::exchange(shownByDisplayServer_, false)) {
        return false;
    }
    // Shown before the display server's frames go, so that no older picture shows between.
    if (window_.isVisible()) {
        window_.repaint();
    } else {
        window_.update();
    }
    displayServer_->handBack();
    return true;
}

} // namespace ui::detail
