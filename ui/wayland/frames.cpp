// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/wayland/frames.h"

#include "ui/core/pixel_grid.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <sys/mman.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unistd.h>
#include <viewporter-client-protocol.h>
#include <wayland-client.h>

namespace ui::detail {

namespace {

constexpr std::size_t kBuffersPerLabel = 3;

wl_surface* toolkitSurface(const QWidget& window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QWindow* handle = window.windowHandle();
    return native != nullptr && handle != nullptr
               ? static_cast<wl_surface*>(native->nativeResourceForWindow("surface", handle))
               : nullptr;
}

// `value` rounded down, or up, to a multiple of `step`.
int downTo(int value, int step) {
    return value - ((value % step) + step) % step;
}
int upTo(int value, int step) {
    return downTo(value + step - 1, step);
}

// Whether the layout pixel `point` falls on the corner of a device pixel.
bool onDevicePixel(QPoint point, qreal scale) {
    const qreal x = point.x() * scale;
    const qreal y = point.y() * scale;
    return x == std::floor(x) && y == std::floor(y);
}

} // namespace

WaylandFrames::Buffer::~Buffer() {
    if (buffer != nullptr) {
        wl_buffer_destroy(buffer);
    }
    if (memory != nullptr) {
        munmap(memory, bytes);
    }
}

struct WaylandFrames::WindowPixels {
    qreal scale;     // device pixels to a layout pixel
    int bufferScale; // device pixels to a surface pixel, where it is whole; else 0
    QSize surface;   // the window surface's size, in its own coordinates
    QSize devices;   // its buffer's size: the window's device pixels
    QPoint client;   // the client area's first device pixel, inside the toolkit's decorations
};

std::optional<WaylandFrames::Place> WaylandFrames::placeFor(QRect area,
                                                            const WindowPixels& window) {
    // The area's first pixel is drawn as the toolkit draws it only where both start on the same
    // device pixel: the toolkit draws it at its fraction of a pixel, the frames at none.
    if (!onDevicePixel(area.topLeft(), window.scale)) {
        return std::nullopt;
    }
    QRect pixels = devicePixelsOf(area, window.scale).translated(window.client);
    Place place;
    if (window.bufferScale > 0) {
        // A surface of its own size, on whole surface pixels: the device pixels it covers
        // rounded out to them, within the window.
        const int step = window.bufferScale;
        if (pixels.x() % step != 0 || pixels.y() % step != 0) {
            return std::nullopt;
        }
        pixels.setRight(upTo(pixels.right() + 1, step) - 1);
        pixels.setBottom(upTo(pixels.bottom() + 1, step) - 1);
        pixels &= QRect(QPoint(0, 0), window.devices);
        place.position = pixels.topLeft() / step;
        place.buffer = pixels.size();
        place.drawn = QRect(QPoint(0, 0), pixels.size());
        place.origin = pixels.topLeft();
        place.opaque = QRect(QPoint(0, 0), pixels.size() / step);
    } else {
        // As large as the window, its buffer scaled to the window's size as the toolkit's is.
        pixels &= QRect(QPoint(0, 0), window.devices);
        place.destination = window.surface;
        place.buffer = window.devices;
        place.drawn = pixels;
        // The surface pixels that only its drawn part's pixels fall in.
        const auto surfaceX = [&](int x, auto round) {
            return static_cast<int>(
                round(static_cast<qreal>(x) * window.surface.width() / window.devices.width()));
        };
        const auto surfaceY = [&](int y, auto round) {
            return static_cast<int>(
                round(static_cast<qreal>(y) * window.surface.height() / window.devices.height()));
        };
        const auto up = [](qreal value) { return std::ceil(value); };
        const auto down = [](qreal value) { return std::floor(value); };
        place.opaque = QRect(QPoint(surfaceX(pixels.x(), up), surfaceY(pixels.y(), up)),
                             QPoint(surfaceX(pixels.right() + 1, down) - 1,
                                    surfaceY(pixels.bottom() + 1, down) - 1));
    }
    if (place.drawn.isEmpty()) {
        return std::nullopt;
    }
    return place;
}

std::unique_ptr<WaylandFrames> WaylandFrames::forWindow(QWidget& window, const Frame& frame) {
    // The compositor's pixel formats are little-endian words.
    if (std::endian::native != std::endian::little || frame.picture == nullptr) {
        return nullptr;
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display =
        native != nullptr
            ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
            : nullptr;
    wl_surface* parent = toolkitSurface(window);
    QWindow* handle = window.windowHandle();
    if (display == nullptr || parent == nullptr || handle->handle() == nullptr) {
        return nullptr;
    }
    const QPlatformWindow& platform = *handle->handle();
    const qreal platformScale = platform.devicePixelRatio();
    const int bufferScale = static_cast<int>(platformScale);
    const bool fractional = platformScale != bufferScale;
    if (bufferScale < 1) {
        return nullptr;
    }
    // The toolkit's surface: its size in its own coordinates, with any decorations the toolkit
    // draws on it, and its buffer, as the toolkit sizes it. Where the toolkit draws decorations
    // into a buffer that a viewport scales, where its client area starts is its own rounding.
    const QMargins margins = platform.frameMargins();
    if (fractional && !margins.isNull()) {
        return nullptr;
    }
    const QSize surface = platform.geometry().size().grownBy(margins);
    WindowPixels pixels{.scale = window.devicePixelRatioF(),
                        .bufferScale = fractional ? 0 : bufferScale,
                        .surface = surface,
                        .devices =
                            fractional ? QSize(surface) * platformScale : surface * bufferScale,
                        .client = QPoint(margins.left(), margins.top()) * bufferScale};
    QRect area(QPoint(0, 0), frame.picture->deviceIndependentSize().toSize());
    for (const QRect& rect : frame.labels) {
        area |= rect;
    }
    const std::optional<Place> picturePlace = placeFor(area, pixels);
    std::vector<Place> labelPlaces;
    for (const QRect& rect : frame.labels) {
        const std::optional<Place> place = placeFor(rect, pixels);
        if (!place) {
            return nullptr;
        }
        labelPlaces.push_back(*place);
    }
    if (!picturePlace) {
        return nullptr;
    }
    std::unique_ptr<WaylandFrames> frames(
        new WaylandFrames(display, parent, pixels.scale, fractional ? 1 : bufferScale, area));
    if (!frames->bind() || (fractional && frames->viewporter_ == nullptr)) {
        return nullptr;
    }
    frames->makeSurface(frames->picture_, *picturePlace, true);
    for (const Place& place : labelPlaces) {
        frames->makeSurface(frames->labels_.emplace_back().surface, place, false);
    }
    // The new surfaces and their places are the window surface's state: they take effect when
    // it is committed, with what the toolkit last put there.
    wl_surface_commit(parent);
    return frames;
}

WaylandFrames::WaylandFrames(wl_display* display, wl_surface* parent, qreal scale, int bufferScale,
                             QRect pictureArea)
    : display_(display), parent_(parent), scale_(scale), bufferScale_(bufferScale),
      pictureArea_(pictureArea) {}

WaylandFrames::~WaylandFrames() {
    for (Label& label : labels_) {
        label.buffers.clear();
        destroySurface(label.surface);
    }
    pictures_.clear();
    destroySurface(picture_);
    if (viewporter_ != nullptr) {
        wp_viewporter_destroy(viewporter_);
    }
    if (shm_ != nullptr) {
        wl_shm_destroy(shm_);
    }
    if (subcompositor_ != nullptr) {
        wl_subcompositor_destroy(subcompositor_);
    }
    if (compositor_ != nullptr) {
        wl_compositor_destroy(compositor_);
    }
    wl_display_flush(display_);
    if (queue_ != nullptr) {
        wl_event_queue_destroy(queue_);
    }
}

bool WaylandFrames::bind() {
    // The globals on a queue of the frames' own: the toolkit dispatches its own queue, and the
    // frames' events (a buffer given back) wait on this one until a frame looks.
    queue_ = wl_display_create_queue(display_);
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), queue_);
    wl_registry* registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    static const wl_registry_listener listener = {
        .global =
            [](void* data, wl_registry* globals, std::uint32_t name, const char* interface,
               std::uint32_t version) {
                auto& frames = *static_cast<WaylandFrames*>(data);
                const std::string_view named(interface);
                if (named == wl_compositor_interface.name && version >= 4) {
                    frames.compositor_ = static_cast<wl_compositor*>(
                        wl_registry_bind(globals, name, &wl_compositor_interface, 4));
                } else if (named == wl_subcompositor_interface.name) {
                    frames.subcompositor_ = static_cast<wl_subcompositor*>(
                        wl_registry_bind(globals, name, &wl_subcompositor_interface, 1));
                } else if (named == wl_shm_interface.name) {
                    frames.shm_ =
                        static_cast<wl_shm*>(wl_registry_bind(globals, name, &wl_shm_interface, 1));
                } else if (named == wp_viewporter_interface.name) {
                    frames.viewporter_ = static_cast<wp_viewporter*>(
                        wl_registry_bind(globals, name, &wp_viewporter_interface, 1));
                }
            },
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, this);
    const bool answered = wl_display_roundtrip_queue(display_, queue_) >= 0;
    wl_registry_destroy(registry);
    return answered && compositor_ != nullptr && subcompositor_ != nullptr && shm_ != nullptr;
}

void WaylandFrames::makeSurface(Surface& made, const Place& place, bool opaque) {
    made.place = place;
    made.surface = wl_compositor_create_surface(compositor_);
    made.subsurface = wl_subcompositor_get_subsurface(subcompositor_, made.surface, parent_);
    wl_subsurface_set_position(made.subsurface, place.position.x(), place.position.y());
    wl_subsurface_set_desync(made.subsurface);
    wl_surface_set_buffer_scale(made.surface, bufferScale_);
    if (!place.destination.isEmpty()) {
        made.viewport = wp_viewporter_get_viewport(viewporter_, made.surface);
        wp_viewport_set_destination(made.viewport, place.destination.width(),
                                    place.destination.height());
    }
    // Input goes through to the window underneath, which the toolkit knows.
    wl_region* none = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(made.surface, none);
    wl_region_destroy(none);
    if (opaque) {
        wl_region* covered = wl_compositor_create_region(compositor_);
        wl_region_add(covered, place.opaque.x(), place.opaque.y(), place.opaque.width(),
                      place.opaque.height());
        wl_surface_set_opaque_region(made.surface, covered);
        wl_region_destroy(covered);
    }
}

void WaylandFrames::destroySurface(Surface& surface) {
    if (surface.viewport != nullptr) {
        wp_viewport_destroy(surface.viewport);
    }
    if (surface.subsurface != nullptr) {
        wl_subsurface_destroy(surface.subsurface);
    }
    if (surface.surface != nullptr) {
        wl_surface_destroy(surface.surface);
    }
}

template <typename Kind>
std::unique_ptr<Kind> WaylandFrames::newBuffer(const Place& place, bool opaque) {
    const QSize pixels = place.buffer;
    const int stride = pixels.width() * 4;
    auto made = std::make_unique<Kind>();
    made->bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(pixels.height());
    const int memory = memfd_create("nupera-bench-frame", MFD_CLOEXEC);
    if (memory < 0 || ftruncate(memory, static_cast<off_t>(made->bytes)) != 0) {
        if (memory >= 0) {
            close(memory);
        }
        return nullptr;
    }
    made->memory = mmap(nullptr, made->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    if (made->memory == MAP_FAILED) {
        made->memory = nullptr;
        close(memory);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, memory, static_cast<std::int32_t>(made->bytes));
    made->buffer =
        wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride,
                                  opaque ? WL_SHM_FORMAT_XRGB8888 : WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(memory);
    if constexpr (std::is_same_v<Kind, LabelBuffer>) {
        static const wl_buffer_listener listener = {
            .release = [](void* data,
                          wl_buffer*) { static_cast<LabelBuffer*>(data)->held = false; },
        };
        wl_buffer_add_listener(made->buffer, &listener, made.get());
    }
    // Its pixels begin clear: a buffer drawn in part is clear around what is drawn.
    made->image =
        QImage(static_cast<uchar*>(made->memory) + place.drawn.y() * stride + place.drawn.x() * 4,
               place.drawn.width(), place.drawn.height(), stride,
               opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    made->image.setDevicePixelRatio(scale_);
    return made;
}

WaylandFrames::PictureBuffer* WaylandFrames::pictureBuffer(const Frame& frame) {
    const qint64 key = frame.picture->cacheKey();
    for (const std::unique_ptr<PictureBuffer>& known : pictures_) {
        if (known->cacheKey == key) {
            return known.get();
        }
    }
    // Opaque where it covers its surface whole; else clear around the area.
    const Place& place = picture_.place;
    std::unique_ptr<PictureBuffer> made =
        newBuffer<PictureBuffer>(place, place.drawn.size() == place.buffer);
    if (made == nullptr) {
        return nullptr;
    }
    made->cacheKey = key;
    // Drawn once: the window's picture and what lies around it, without the labels, over every
    // device pixel the area touches.
    frame.painter.paintArea(
        made->image,
        QRect(pictureArea_.topLeft(),
              QRectF(QPointF(0, 0), made->image.deviceIndependentSize()).toAlignedRect().size()),
        false);
    return pictures_.emplace_back(std::move(made)).get();
}

WaylandFrames::LabelBuffer* WaylandFrames::freeBuffer(Label& label) {
    // The compositor's word that it gave a buffer back waits on the frames' own queue.
    wl_display_dispatch_queue_pending(display_, queue_);
    for (const std::unique_ptr<LabelBuffer>& buffer : label.buffers) {
        if (!buffer->held) {
            return buffer.get();
        }
    }
    if (label.buffers.size() == kBuffersPerLabel) {
        return nullptr;
    }
    std::unique_ptr<LabelBuffer> made = newBuffer<LabelBuffer>(label.surface.place, false);
    return made != nullptr ? label.buffers.emplace_back(std::move(made)).get() : nullptr;
}

QRect WaylandFrames::inBuffer(QRect area, const Place& place) const {
    return devicePixelsOf(area, scale_).translated(-place.origin).intersected(place.drawn);
}

void WaylandFrames::attach(wl_surface* surface, Buffer& buffer, QRect damaged) {
    wl_surface_attach(surface, buffer.buffer, 0, 0);
    wl_surface_damage_buffer(surface, damaged.x(), damaged.y(), damaged.width(), damaged.height());
    wl_surface_commit(surface);
}

bool WaylandFrames::present(const Frame& frame) {
    if (frame.labels.size() != labels_.size()) {
        return false;
    }
    const bool first = !pictureShown_;
    if (first || !frame.pictureChange.isEmpty()) {
        PictureBuffer* buffer = pictureBuffer(frame);
        if (buffer == nullptr) {
            return false;
        }
        attach(picture_.surface, *buffer,
               first ? picture_.place.drawn : inBuffer(frame.pictureChange, picture_.place));
        pictureShown_ = true;
    }
    for (std::size_t index = 0; index < labels_.size(); ++index) {
        Label& label = labels_[index];
        label.owed = label.owed || first || frame.labelsChange.intersects(frame.labels[index]);
        if (label.owed) {
            showLabel(frame, index);
        }
    }
    wl_display_flush(display_);
    return true;
}

// A label's text goes in one of its buffers that the compositor does not hold. Where it holds
// them all, the text stays owed, and the next frame that finds one free shows the newest text.
void WaylandFrames::showLabel(const Frame& frame, std::size_t index) {
    Label& label = labels_[index];
    LabelBuffer* buffer = freeBuffer(label);
    if (buffer == nullptr) {
        return;
    }
    buffer->image.fill(Qt::transparent);
    frame.painter.paintLabel(buffer->image, index);
    attach(label.surface.surface, *buffer, label.surface.place.drawn);
    buffer->held = true;
    label.owed = false;
}

void WaylandFrames::handBack() {
    wl_surface_attach(picture_.surface, nullptr, 0, 0);
    wl_surface_commit(picture_.surface);
    for (Label& label : labels_) {
        wl_surface_attach(label.surface.surface, nullptr, 0, 0);
        wl_surface_commit(label.surface.surface);
    }
    pictureShown_ = false;
    wl_display_flush(display_);
}

bool WaylandFrames::fits(const QWidget& window) const {
    return toolkitSurface(window) == parent_ && window.devicePixelRatioF() == scale_;
}

} // namespace ui::detail
