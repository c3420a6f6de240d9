// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/core/frame_presenter.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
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

namespace ui::detail {

// A busy handler's frames on Wayland, composed by the compositor: the picture and the labels
// over it are surfaces of their own above the window's (sub-surfaces, which take no input and
// commit on their own). Each picture is drawn once into a buffer of its own, so a new picture
// is one attach; a label's text is drawn alone, on clear pixels, into the label's few rows. The
// toolkit would paint the picture's part afresh and copy its whole previous buffer into the
// next while the compositor still holds that one.
class WaylandFrames final : public FramePresenter {
public:
    // Frames for `window` (a top-level widget, shown) over the area of the frame's picture and
    // labels (all of it opaque), with one surface for each label; null where the compositor
    // cannot take them: a compositor without sub-surfaces, or a scale at which the areas do not
    // fall on whole pixels.
    static std::unique_ptr<WaylandFrames> forWindow(QWidget& window, const Frame& frame);

    ~WaylandFrames() override;
    WaylandFrames(const WaylandFrames&) = delete;
    WaylandFrames& operator=(const WaylandFrames&) = delete;

    bool fits(const QWidget& window) const override;
    bool present(const Frame& frame) override;
    // Takes the frames off the window, to be shown again, whole, by the next.
    void handBack() override;

private:
    // A buffer in memory shared with the compositor, and its pixels as an image.
    struct Buffer {
        Buffer() = default;
        ~Buffer();
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;

        wl_buffer* buffer = nullptr;
        void* memory = nullptr;
        std::size_t bytes = 0;
        QImage image;
    };
    // A picture drawn once, with the window's other pixels around it, for the compositor to keep.
    struct PictureBuffer : Buffer {
        qint64 cacheKey = 0; // the picture's, which a picture made anew never has again
    };
    // One of the buffers a label's text takes turns in.
    struct LabelBuffer : Buffer {
        bool held = false; // by the compositor, until it gives the buffer back
    };
    struct Label {
        QRect area;
        wl_surface* surface = nullptr;
        wl_subsurface* subsurface = nullptr;
        std::vector<std::unique_ptr<LabelBuffer>> buffers;
        bool owed = false; // its newest text has not reached the screen yet
    };

    WaylandFrames(wl_display* display, wl_surface* parent, qreal scale, int bufferScale,
                  qreal surfaceScale, QRect area);
    bool bind();
    void makeSurface(QRect area, bool opaque, wl_surface*& surface, wl_subsurface*& subsurface);
    template <typename Kind> std::unique_ptr<Kind> newBuffer(QSize size, bool opaque);
    PictureBuffer* pictureBuffer(const Frame& frame);
    LabelBuffer* freeBuffer(Label& label);
    void attach(wl_surface* surface, Buffer& buffer, QRect changed);
    void showLabel(const Frame& frame, std::size_t index);

    wl_display* display_;
    wl_surface* parent_;
    qreal scale_;        // device pixels to a layout pixel
    int bufferScale_;    // device pixels to a pixel of the compositor's surfaces
    qreal surfaceScale_; // the compositor's surface pixels to a layout pixel
    QRect area_;
    wl_event_queue* queue_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_surface* pictureSurface_ = nullptr;
    wl_subsurface* pictureSubsurface_ = nullptr;
    bool pictureShown_ = false;
    std::vector<std::unique_ptr<PictureBuffer>> pictures_;
    std::vector<Label> labels_;
};

} // namespace ui::detail
