// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/core/frame_presenter.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPixmap;
class QWidget;
struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;
struct wp_viewport;
struct wp_viewporter;

namespace ui::detail {

// A busy handler's frames on Wayland, composed by the compositor: the picture and the labels
// over it are surfaces of their own above the window's (sub-surfaces, which take no input and
// commit on their own). Each picture is drawn once into a buffer of its own, so a new picture
// is one attach; a label's text is drawn alone, on clear pixels, into the label's few rows. The
// toolkit would paint the picture's part afresh and copy its whole previous buffer into the
// next while the compositor still holds that one.
//
// Each surface shows its device pixels where the toolkit's own buffer has the same pixels. At a
// whole number of device pixels a surface pixel (the buffer scale), a surface covers the device
// pixels the toolkit paints its area into, rounded out to whole surface pixels. At a fractional
// one the compositor scales the toolkit's buffer to the window's size by a viewport, by a ratio
// (281 pixels to 225 at 1.25) that no smaller surface at a whole position can share: there each
// surface is as large as the window, scaled by a viewport of its own the same way, and clear
// outside its area.
class WaylandFrames final : public FramePresenter {
public:
    // Frames for `window` (a top-level widget, shown) over the area of the frame's picture and
    // labels (all of it opaque), with one surface for each label; null where the compositor
    // cannot take them: a compositor without sub-surfaces (or, at a fractional scale, without
    // viewports), or a label that does not start on a device pixel (its text would be drawn at
    // another fraction of a pixel than the toolkit draws it).
    static std::unique_ptr<WaylandFrames> forWindow(QWidget& window, const Frame& frame);

    ~WaylandFrames() override;
    WaylandFrames(const WaylandFrames&) = delete;
    WaylandFrames& operator=(const WaylandFrames&) = delete;

    bool fits(const QWidget& window) const override;
    bool present(const Frame& frame) override;
    // Takes the frames off the window, to be shown again, whole, by the next.
    void handBack() override;

private:
    // How the toolkit's own surface takes the window's pixels.
    struct WindowPixels;
    // Where a surface is and what its buffer holds.
    struct Place {
        QPoint position;   // in the window surface's coordinates
        QSize destination; // its size there, where a viewport scales its buffer; else empty
        QSize buffer;      // in device pixels
        QRect drawn;       // the part of the buffer its picture or label is drawn into
        QPoint origin;     // the window's device pixel that the buffer's first pixel shows
        QRect opaque;      // in the surface's coordinates: what it covers whole
    };
    // A buffer in memory shared with the compositor, and the pixels drawn into as an image.
    struct Buffer {
        Buffer() = default;
        ~Buffer();
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;

        wl_buffer* buffer = nullptr;
        void* memory = nullptr;
        std::size_t bytes = 0;
        QImage image; // the place's drawn part
    };
    // A picture drawn once, with the window's other pixels around it, for the compositor to keep.
    struct PictureBuffer : Buffer {
        qint64 cacheKey = 0; // the picture's, which a picture made anew never has again
    };
    // One of the buffers a label's text takes turns in.
    struct LabelBuffer : Buffer {
        bool held = false; // by the compositor, until it gives the buffer back
    };
    // A sub-surface and where it is.
    struct Surface {
        Place place;
        wl_surface* surface = nullptr;
        wl_subsurface* subsurface = nullptr;
        wp_viewport* viewport = nullptr;
    };
    struct Label {
        Surface surface;
        std::vector<std::unique_ptr<LabelBuffer>> buffers;
        bool owed = false; // its newest text has not reached the screen yet
    };

    WaylandFrames(wl_display* display, wl_surface* parent, qreal scale, int bufferScale,
                  QRect pictureArea);
    // Where a surface for `area` (layout pixels) goes, or none where it cannot show that area's
    // pixels as the toolkit's surface does.
    static std::optional<Place> placeFor(QRect area, const WindowPixels& window);
    bool bind();
    void makeSurface(Surface& made, const Place& place, bool opaque);
    static void destroySurface(Surface& surface);
    template <typename Kind> std::unique_ptr<Kind> newBuffer(const Place& place, bool opaque);
    PictureBuffer* pictureBuffer(const Frame& frame);
    LabelBuffer* freeBuffer(Label& label);
    // The device pixels of `area` (layout pixels) in the buffer of a surface at `place`.
    QRect inBuffer(QRect area, const Place& place) const;
    void attach(wl_surface* surface, Buffer& buffer, QRect damaged);
    void showLabel(const Frame& frame, std::size_t index);

    wl_display* display_;
    wl_surface* parent_;
    qreal scale_;       // device pixels to a layout pixel
    int bufferScale_;   // device pixels to a pixel of the compositor's surfaces; 1 under viewports
    QRect pictureArea_; // the picture and the labels over it, in layout pixels
    wl_event_queue* queue_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    Surface picture_;
    bool pictureShown_ = false;
    std::vector<std::unique_ptr<PictureBuffer>> pictures_;
    std::vector<Label> labels_;
};

} // namespace ui::detail
