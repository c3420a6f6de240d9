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

void FrameRoute::prepare(const Frame& frame, std::span<const QPixmap* const> pictures) {
    if (current_ == nullptr && frame.picture != nullptr && !frame.picture->isNull()) {
        current_ = &choose(frame);
        current_->prepare(pictures);
    }
}

void FrameRoute::present(const Frame& frame) {
    // Nothing the display server could hold without a picture: the toolkit paints.
    const bool hasPicture = frame.picture != nullptr && !frame.picture->isNull();
    if (current_ == nullptr) {
        current_ = hasPicture ? &choose(frame) : &toolkit_;
    }
    if (current_ != &toolkit_) {
        if (hasPicture && current_->fits(window_) && current_->present(frame)) {
            shownByDisplayServer_ = true;
            return;
        }
        // The rest of this handler's frames are the toolkit's; this one too, which the whole
        // window painted afresh shows where the display server had shown the window.
        current_ = &toolkit_;
        const bool wasShown = shownByDisplayServer_;
        leaveDisplayServer();
        displayServer_.reset();
        if (wasShown) {
            return;
        }
    }
    toolkit_.present(frame);
}

bool FrameRoute::handBack() {
    current_ = nullptr;
    const bool wasShown = shownByDisplayServer_;
    leaveDisplayServer();
    return wasShown;
}

void FrameRoute::leaveDisplayServer() {
    if (!std::exchange(shownByDisplayServer_, false)) {
        return;
    }
    // Shown before the display server's frames go, so that no older picture shows between.
    if (window_.isVisible()) {
        window_.repaint();
    } else {
        window_.update();
    }
    displayServer_->handBack();
}

} // namespace ui::detail
