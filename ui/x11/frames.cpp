// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/x11/frames.h"

#include "ui/core/pixel_grid.h"
#include "ui/x11/connection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace ui::detail {

namespace {

// Whether pixels of `visual` at `depth` are laid out as the toolkit's 32-bit RGB images are: 8
// bits each of red, green and blue in a 32-bit word, in this machine's byte order.
bool takesRgb32(const xcb_setup_t* setup, xcb_visualid_t visual, std::uint8_t depth) {
    const bool littleEndian = std::endian::native == std::endian::little;
    if (setup->image_byte_order !=
        (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST)) {
        return false;
    }
    bool wordPerPixel = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem != 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            wordPerPixel = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
        }
    }
    if (!wordPerPixel) {
        return false;
    }
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem != 0;
         xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem != 0;
             xcb_depth_next(&depths)) {
            if (depths.data->depth != depth) {
                continue;
            }
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t& found = *visuals.data;
                if (found.visual_id == visual) {
                    return found._class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           found.red_mask == 0xff0000 && found.green_mask == 0xff00 &&
                           found.blue_mask == 0xff;
                }
            }
        }
    }
    return false;
}

// Whether the server carried out the checked request; its error is dropped.
bool carriedOut(xcb_connection_t* connection, xcb_void_cookie_t request) {
    xcb_generic_error_t* error = xcb_request_check(connection, request);
    std::free(error);
    return error == nullptr;
}

} // namespace

std::unique_ptr<X11Frames> X11Frames::forWindow(QWidget& window) {
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created) ||
        window.windowHandle() == nullptr) {
        return nullptr;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), nullptr);
    std::unique_ptr<X11Frames> frames;
    if (geometry != nullptr && attributes != nullptr &&
        takesRgb32(xcb_get_setup(connection), attributes->visual, geometry->depth)) {
        frames.reset(new X11Frames(window, connection, geometry->depth, window.devicePixelRatioF(),
                                   QSize(geometry->width, geometry->height)));
        if (frames->gc_ == 0) {
            frames.reset();
        }
    }
    std::free(geometry);
    std::free(attributes);
    return frames;
}

X11Frames::X11Frames(QWidget& window, xcb_connection_t* connection, std::uint8_t depth, qreal scale,
                     QSize windowPixels)
    : connection_(connection), window_(static_cast<std::uint32_t>(window.winId())), depth_(depth),
      scale_(scale), windowPixels_(windowPixels),
      // A request's length is counted in four-byte words; its header comes on top.
      maxRequestBytes_(
          std::min<std::uint32_t>(xcb_get_maximum_request_length(connection) * 4, 256 * 1024) - 64),
      clientImage_(windowPixels, QImage::Format_RGB32) {
    clientImage_.setDevicePixelRatio(scale);
    rowsToSend_.resize(clientImage_.sizeInBytes());
    const xcb_gcontext_t gc = xcb_generate_id(connection_);
    // No exposure events back: nothing the frames copy is ever off the screen's pictures.
    const std::uint32_t noExposures = 0;
    if (carriedOut(connection_, xcb_create_gc_checked(connection_, gc, window_,
                                                      XCB_GC_GRAPHICS_EXPOSURES, &noExposures))) {
        gc_ = gc;
    }
    // An exposure while the frames show puts the toolkit's copy, soon older, on the screen.
    window.windowHandle()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Frames::~X11Frames() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    if (xcb_connection_has_error(connection_) != 0) {
        return;
    }
    for (const ServerPicture& picture : pictures_) {
        xcb_free_pixmap(connection_, picture.pixmap);
    }
    if (gc_ != 0) {
        xcb_free_gc(connection_, gc_);
    }
    xcb_flush(connection_);
}

bool X11Frames::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (event->response_type != 0) {
        return false;
    }
    const std::uint32_t resource = reinterpret_cast<const xcb_generic_error_t*>(event)->resource_id;
    const bool ours =
        resource == window_ || resource == gc_ ||
        std::any_of(pictures_.cbegin(), pictures_.cend(),
                    [resource](const ServerPicture& known) { return known.pixmap == resource; });
    if (ours) {
        refused_ = true;
    }
    return false; // the toolkit still says what went wrong
}

bool X11Frames::fits(const QWidget& window) const {
    return !refused_ && window.testAttribute(Qt::WA_WState_Created) && window.winId() == window_ &&
           qFuzzyCompare(window.devicePixelRatioF(), scale_);
}

bool X11Frames::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && showing_) {
        screenBehind_ = true;
    }
    return QObject::eventFilter(watched, event);
}

std::uint32_t X11Frames::pixmapOf(const QPixmap& picture) {
    const qint64 key = picture.cacheKey();
    for (const ServerPicture& known : pictures_) {
        if (known.cacheKey == key) {
            return known.pixmap;
        }
    }
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    // Checked once a picture: a server short of memory refuses it, and the toolkit paints.
    if (!carriedOut(connection_,
                    xcb_create_pixmap_checked(connection_, depth_, pixmap, window_,
                                              static_cast<std::uint16_t>(image.width()),
                                              static_cast<std::uint16_t>(image.height())))) {
        return 0;
    }
    putImage(pixmap, image, image.rect(), QPoint(0, 0));
    pictures_.push_back({key, pixmap});
    return pixmap;
}

void X11Frames::prepare(std::span<const QPixmap* const> pictures) {
    for (const QPixmap* picture : pictures) {
        if (qFuzzyCompare(picture->devicePixelRatio(), scale_) && !picture->isNull()) {
            pixmapOf(*picture);
        }
    }
    xcb_flush(connection_);
}

bool X11Frames::present(const Frame& frame) {
    const QPixmap& picture = *frame.picture;
    if (refused_ || !qFuzzyCompare(picture.devicePixelRatio(), scale_)) {
        return false;
    }
    const std::uint32_t pixmap = pixmapOf(picture);
    if (pixmap == 0) {
        return false;
    }
    showing_ = true;
    // In device pixels from here on: at a scale that is not whole a layout pixel's edges fall
    // inside device pixels, and every device pixel an area touches is drawn whole.
    const QRect window(QPoint(0, 0), windowPixels_);
    const QRect pictureArea = QRect(QPoint(0, 0), picture.size()).intersected(window);
    QRegion labelArea;
    for (const QRect& label : frame.labels) {
        labelArea += devicePixelsOf(label, scale_);
    }
    QRegion labelChange;
    for (const QRect& label : frame.labelsChange) {
        labelChange += devicePixelsOf(label, scale_);
    }
    const bool drawAll = std::exchange(screenBehind_, false);
    const QRect pictureChange = drawAll ? pictureArea : devicePixelsOf(frame.pictureChange, scale_);
    const QRect copied = pictureChange.intersected(pictureArea);
    if (!copied.isEmpty()) {
        copyArea(pixmap, copied);
    }
    // What the client draws: the changed labels, and whatever the copy overwrote of the others
    // or drew outside the picture.
    const QRegion clientToDraw = (drawAll ? labelArea : labelChange)
                                     .united(QRegion(pictureChange).subtracted(pictureArea))
                                     .united(labelArea.intersected(copied))
                                     .intersected(window);
    for (const QRect& pixels : clientToDraw) {
        drawFromClient(frame, pixels);
    }
    xcb_flush(connection_);
    return true;
}

void X11Frames::drawFromClient(const Frame& frame, QRect pixels) {
    // The layout pixels that hold `pixels`, painted in place into the window-sized image as
    // the toolkit paints them into its own: each device pixel of `pixels` is painted afresh.
    frame.painter.paintArea(clientImage_, layoutPixelsOf(pixels, scale_), true);
    putImage(window_, clientImage_, pixels, pixels.topLeft());
}

void X11Frames::handBack() {
    showing_ = false;
    screenBehind_ = false;
}

void X11Frames::copyArea(std::uint32_t pixmap, QRect pixels) {
    xcb_copy_area(connection_, pixmap, window_, gc_, static_cast<std::int16_t>(pixels.x()),
                  static_cast<std::int16_t>(pixels.y()), static_cast<std::int16_t>(pixels.x()),
                  static_cast<std::int16_t>(pixels.y()), static_cast<std::uint16_t>(pixels.width()),
                  static_cast<std::uint16_t>(pixels.height()));
}

void X11Frames::putImage(std::uint32_t drawable, const QImage& image, QRect from, QPoint at) {
    // The server takes rows side by side: a part narrower than the image is copied out first,
    // into room kept for the window's whole.
    const auto rowBytes = static_cast<std::uint32_t>(from.width()) * 4;
    const uchar* rows = image.constScanLine(from.top());
    if (from.width() != image.width()) {
        rowsToSend_.resize(
            std::max<std::size_t>(rowsToSend_.size(), std::size_t{rowBytes} * from.height()));
        for (int row = 0; row < from.height(); ++row) {
            std::memcpy(rowsToSend_.data() + std::size_t{rowBytes} * row,
                        image.constScanLine(from.top() + row) +
                            static_cast<std::size_t>(from.left()) * 4,
                        rowBytes);
        }
        rows = rowsToSend_.data();
    }
    const int rowsPerRequest = std::max<int>(1, static_cast<int>(maxRequestBytes_ / rowBytes));
    for (int top = 0; top < from.height(); top += rowsPerRequest) {
        const int count = std::min(rowsPerRequest, from.height() - top);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc_,
                      static_cast<std::uint16_t>(from.width()), static_cast<std::uint16_t>(count),
                      static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y() + top), 0,
                      depth_, rowBytes * static_cast<std::uint32_t>(count),
                      rows + std::size_t{rowBytes} * top);
    }
}

} // namespace ui::detail
