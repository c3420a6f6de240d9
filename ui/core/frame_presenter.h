// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The seam between a window and the ways its frames reach the screen while a busy handler keeps
// the event thread: the toolkit's own painting (ui/frames/), the X server's copies (ui/x11/) and
// Wayland sub-surfaces (ui/wayland/). ui/frames/frame_route.h chooses among them.

#include <QRect>
#include <QRegion>

#include <cstddef>
#include <span>

class QImage;
class QPixmap;
class QWidget;

namespace ui::detail {

// How the window paints itself, for a presenter that shows its frames without the toolkit:
// into an image at the frame's scale.
class WindowPainter {
public:
    // `area` (layout pixels) of the window as the toolkit paints it, with its labels or not,
    // into its place in `image`, whose top-left is the window's: at a scale that is not whole,
    // every pixel falls where the toolkit's own would.
    virtual void paintArea(QImage& image, QRect area, bool withLabels) = 0;
    // Label `index` alone, over the pixels the image holds.
    virtual void paintLabel(QImage& image, std::size_t index) = 0;

protected:
    ~WindowPainter() = default;
};

// What a frame shows, and what changed since the frame before it; in layout pixels.
struct Frame {
    const QPixmap* picture; // the window's background, at its own size from the top-left; or none
    QRect pictureChange;    // where it differs from the picture of the frame before
    std::span<const QRect> labels; // where each label is
    QRegion labelsChange;          // the labels whose text differs from the frame before's
    WindowPainter& painter;

    QRegion change() const { return labelsChange.united(pictureChange); }
};

// One way of putting a busy handler's frames on the screen.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;

    // Whether it can still show `window` as the window stands: the same native window and
    // surface, at the same scale, as it was made for.
    virtual bool fits(const QWidget& window) const = 0;
    // Before a handler runs: gives the display server what the handler's frames may show (the
    // window's pictures at its scale), so that the frames ask it for nothing they wait on.
    virtual void prepare(std::span<const QPixmap* const> pictures) { static_cast<void>(pictures); }
    // Puts `frame`, which has a picture, on the screen; false when it could not.
    virtual bool present(const Frame& frame) = 0;
    // The toolkit shows the window from now on, having painted it whole: what this presenter put
    // over it goes, and its next frame draws everything afresh.
    virtual void handBack() = 0;
};

} // namespace ui::detail
