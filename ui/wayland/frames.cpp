// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/wayland/frames.h"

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

// Whether `length` layout pixels make whole device pixels and whole pixels of the surface.
bool whole(int length, qreal scale, int bufferScale) {
    const qreal pixels = length * scale;
    return pixels == std::round(pixels) && static_cast<int>(pixels) % bufferScale == 0;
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
    const qreal ratio = window.devicePixelRatioF();
    const qreal platformScale = handle->handle()->devicePixelRatio();
    const int bufferScale = static_cast<int>(platformScale);
    if (platformScale != bufferScale || bufferScale < 1) {
        return nullptr;
    }
    QRect area(QPoint(0, 0), frame.picture->deviceIndependentSize().toSize());
    for (const QRect& rect : frame.labels) {
        if (!whole(rect.x(), ratio, bufferScale) || !whole(rect.y(), ratio, bufferScale) ||
            !whole(rect.width(), ratio, bufferScale) || !whole(rect.height(), ratio, bufferScale)) {
            return nullptr;
        }
        area |= rect;
    }
    if (!whole(area.width(), ratio, bufferScale) || !whole(area.height(), ratio, bufferScale)) {
        return nullptr;
    }
    // The window's client area starts inside any decorations the toolkit draws on the surface.
    const QMargins margins = handle->frameMargins();
    std::unique_ptr<WaylandFrames> frames(
        new WaylandFrames(display, parent, ratio, bufferScale, ratio / bufferScale,
                          area.translated(margins.left(), margins.top())));
    if (!frames->bind()) {
        return nullptr;
    }
    frames->makeSurface(frames->area_, true, frames->pictureSurface_, frames->pictureSubsurface_);
    for (const QRect& rect : frame.labels) {
        Label& label = frames->labels_.emplace_back();
        label.area = rect.translated(margins.left(), margins.top());
        frames->makeSurface(label.area, false, label.surface, label.subsurface);
    }
    // The new surfaces and their places are the window surface's state: they take effect when
    // it is committed, with what the toolkit last put there.
    wl_surface_commit(parent);
    return frames;
}

WaylandFrames::WaylandFrames(wl_display* display, wl_surface* parent, qreal scale, int bufferScale,
                             qreal surfaceScale, QRect area)
    : display_(display), parent_(parent), scale_(scale), bufferScale_(bufferScale),
      surfaceScale_(surfaceScale), area_(area) {}

WaylandFrames::~WaylandFrames() {
    for (Label& label : labels_) {
        label.buffers.clear();
        if (label.subsurface != nullptr) {
            wl_subsurface_destroy(label.subsurface);
        }
        if (label.surface != nullptr) {
            wl_surface_destroy(label.surface);
        }
    }
    pictures_.clear();
    if (pictureSubsurface_ != nullptr) {
        wl_subsurface_destroy(pictureSubsurface_);
    }
    if (pictureSurface_ != nullptr) {
        wl_surface_destroy(pictureSurface_);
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
                }
            },
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, this);
    const bool answered = wl_display_roundtrip_queue(display_, queue_) >= 0;
    wl_registry_destroy(registry);
    return answered && compositor_ != nullptr && subcompositor_ != nullptr && shm_ != nullptr;
}

void WaylandFrames::makeSurface(QRect area, bool opaque, wl_surface*& surface,
                                wl_subsurface*& subsurface) {
    surface = wl_compositor_create_surface(compositor_);
    subsurface = wl_subcompositor_get_subsurface(subcompositor_, surface, parent_);
    wl_subsurface_set_position(subsurface, static_cast<std::int32_t>(area.x() * surfaceScale_),
                               static_cast<std::int32_t>(area.y() * surfaceScale_));
    wl_subsurface_set_desync(subsurface);
    wl_surface_set_buffer_scale(surface, bufferScale_);
    // Input goes through to the window underneath, which the toolkit knows.
    wl_region* none = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(surface, none);
    wl_region_destroy(none);
    if (opaque) {
        wl_region* all = wl_compositor_create_region(compositor_);
        wl_region_add(all, 0, 0, static_cast<std::int32_t>(area.width() * surfaceScale_),
                      static_cast<std::int32_t>(area.height() * surfaceScale_));
        wl_surface_set_opaque_region(surface, all);
        wl_region_destroy(all);
    }
}

template <typename Kind> std::unique_ptr<Kind> WaylandFrames::newBuffer(QSize size, bool opaque) {
    const QSize pixels = (QSizeF(size) * scale_).toSize();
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
    made->image = QImage(static_cast<uchar*>(made->memory), pixels.width(), pixels.height(), stride,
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
    std::unique_ptr<PictureBuffer> made = newBuffer<PictureBuffer>(area_.size(), true);
    if (made == nullptr) {
        return nullptr;
    }
    made->cacheKey = key;
    // Drawn once: the window's picture and what lies around it, without the labels.
    frame.painter.paintArea(
        made->image, QRect(QPoint(0, 0), made->image.deviceIndependentSize().toSize()), false);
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
    std::unique_ptr<LabelBuffer> made = newBuffer<LabelBuffer>(label.area.size(), false);
    return made != nullptr ? label.buffers.emplace_back(std::move(made)).get() : nullptr;
}

void WaylandFrames::attach(wl_surface* surface, Buffer& buffer, QRect changed) {
    wl_surface_attach(surface, buffer.buffer, 0, 0);
    const QRect pixels((QRectF(changed).topLeft() * scale_).toPoint(),
                       (QSizeF(changed.size()) * scale_).toSize());
    wl_surface_damage_buffer(surface, pixels.x(), pixels.y(), pixels.width(), pixels.height());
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
        const QRect whole(QPoint(0, 0), area_.size());
        attach(pictureSurface_, *buffer, first ? whole : frame.pictureChange.intersected(whole));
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
    attach(label.surface, *buffer, QRect(QPoint(0, 0), label.area.size()));
    buffer->held = true;
    label.owed = false;
}

void WaylandFrames::handBack() {
    wl_surface_attach(pictureSurface_, nullptr, 0, 0);
    wl_surface_commit(pictureSurface_);
    for (Label& label : labels_) {
        wl_surface_attach(label.surface, nullptr, 0, 0);
        wl_surface_commit(label.surface);
    }
    pictureShown_ = false;
    wl_display_flush(display_);
}

bool WaylandFrames::fits(const QWidget& window) const {
    return toolkitSurface(window) == parent_ && window.devicePixelRatioF() == scale_;
}

} // namespace ui::detail
