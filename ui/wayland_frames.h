// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <utility>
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
class WaylandFrames {
public:
    // Frames for `window` (a top-level widget, shown) over `area` (layout pixels: the picture
    // and the labels, all of it opaque) and one label surface over each of `labels`; null where
    // the compositor cannot take them: not Wayland, or a compositor without sub-surfaces.
    static std::unique_ptr<WaylandFrames> forWindow(QWidget& window, QRect area,
                                                    const std::vector<QRect>& labels);

    ~WaylandFrames();
    WaylandFrames(const WaylandFrames&) = delete;
    WaylandFrames& operator=(const WaylandFrames&) = delete;

    // Device pixels to a layout pixel.
    qreal scale() const { return scale_; }
    // Whether the frames still sit on the window's surface as the toolkit has it now.
    bool onSurface(QWidget& window) const;

    // Shows the area as the window paints it with `picture` as its picture, drawn once for that
    // picture by `draw` into the image given (the area at the scale); `changed` (layout pixels)
    // is where it differs from the picture shown before. Yields whether it could.
    template <typename Draw> bool showPicture(const QPixmap& picture, QRect changed, Draw draw) {
        Buffer* buffer = pictureBuffer(picture);
        if (buffer == nullptr) {
            return false;
        }
        if (!buffer->drawn) {
            draw(buffer->image);
            buffer->drawn = true;
        }
        const QRect whole(QPoint(0, 0), area_.size());
        attach(pictureSurface_, *buffer,
               std::exchange(pictureShown_, true) ? changed.intersected(whole) : whole);
        return true;
    }

    std::size_t labelCount() const { return labels_.size(); }

    // Shows label `index` as `draw` draws it on clear pixels into the image given (the label at
    // the scale). Where the compositor still holds every buffer, the label waits a frame.
    template <typename Draw> void showLabel(std::size_t index, Draw draw) {
        Label& label = labels_[index];
        Buffer* buffer = freeBuffer(label);
        if (buffer == nullptr) {
            return;
        }
        buffer->image.fill(Qt::transparent);
        draw(buffer->image);
        attach(label.surface, *buffer, QRect(QPoint(0, 0), label.area.size()));
    }

    // Sends what was asked for.
    void flush();

    // Takes the frames off the window, to be shown again, whole, by the next.
    void hide();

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
        bool busy = false; // the compositor holds it until it says otherwise
        bool drawn = false;
        const QPixmap* picture = nullptr;
    };
    struct Label {
        QRect area;
        wl_surface* surface = nullptr;
        wl_subsurface* subsurface = nullptr;
        std::vector<std::unique_ptr<Buffer>> buffers;
    };

    WaylandFrames(wl_display* display, wl_surface* parent, qreal scale, int bufferScale,
                  qreal surfaceScale, QRect area);
    bool bind();
    void makeSurface(QRect area, bool opaque, wl_surface*& surface, wl_subsurface*& subsurface);
    std::unique_ptr<Buffer> newBuffer(QSize size, bool opaque);
    Buffer* pictureBuffer(const QPixmap& picture);
    Buffer* freeBuffer(Label& label);
    void attach(wl_surface* surface, Buffer& buffer, QRect changed);
    static void released(void* data, wl_buffer* buffer);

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
    std::vector<std::unique_ptr<Buffer>> pictures_;
    std::vector<Label> labels_;
};

} // namespace ui::detail
