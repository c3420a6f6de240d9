// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

class QPixmap;
class QWidget;
struct xcb_connection_t;

namespace ui::detail {

// A busy handler's frames on X11, drawn by the X server: each picture is sent to it once, as a
// pixmap of its own, and a frame asks it to copy the part of the picture that changed into the
// window, then puts the few rows that the client drew itself (the labels over the picture) on
// top. A frame is then a few hundred bytes and one write, with no round trip: the toolkit's
// backing store would paint the picture's part itself and, with shared memory, wait for the
// server to have read its last frame before painting the next.
class X11Frames {
public:
    // Frames for `window` (a top-level widget, created), or null where the server cannot take
    // them as the window would paint them: not X11, a ratio of device pixels to layout pixels
    // that is not whole, or pixels laid out other than 32 bits of 8-bit red, green and blue.
    static std::unique_ptr<X11Frames> forWindow(const QWidget& window);

    ~X11Frames();
    X11Frames(const X11Frames&) = delete;
    X11Frames& operator=(const X11Frames&) = delete;

    // The ratio of device pixels to layout pixels that the frames are drawn at.
    int scale() const { return scale_; }

    // Copies `area` (layout pixels) of `picture`, which is drawn at the window's top-left at its
    // own size, into the window.
    void copyPicture(const QPixmap& picture, QRect area);
    // Puts `rows`, drawn by the client at the frames' scale, at `at` (layout pixels).
    void putImage(const QImage& rows, QPoint at);
    // Sends what was asked for.
    void flush();

private:
    X11Frames(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth, int scale);
    std::uint32_t pixmapOf(const QPixmap& picture);
    // `image` into `drawable` with its top-left at `at` (device pixels).
    void putRows(std::uint32_t drawable, const QImage& image, QPoint at);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint8_t depth_;
    int scale_;
    std::uint32_t gc_ = 0;
    std::uint32_t maxRequestBytes_;
    struct ServerPicture {
        const QPixmap* picture;
        std::uint32_t pixmap;
    };
    std::vector<ServerPicture> pictures_;
};

} // namespace ui::detail
