// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/core/frame_presenter.h"

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace ui::detail {

// A busy handler's frames on X11, drawn by the X server: each picture is sent to it once, as a
// pixmap of its own, and a frame asks it to copy the part of the picture that changed into the
// window, then puts the few rows that the client drew itself (the labels over the picture) on
// top. A frame is then a few hundred bytes and one write, with no round trip: the toolkit's
// backing store would paint the picture's part itself and, with shared memory, wait for the
// server to have read its last frame before painting the next.
//
// The copies are not checked one by one, which would cost a round trip each: an error the server
// sends back about the frames' window, pictures or graphics context (a pixmap it had no memory
// for, say) reaches the toolkit's event loop, where the frames watch for it, and from then on
// they show nothing more: the toolkit paints the rest of the handler's frames, and the next
// handler makes frames afresh.
class X11Frames final : public QObject, public FramePresenter, public QAbstractNativeEventFilter {
public:
    // Frames for `window` (a top-level widget, created), or null where the server cannot take
    // them as the window would paint them: not X11, or pixels laid out other than 32 bits of
    // 8-bit red, green and blue.
    static std::unique_ptr<X11Frames> forWindow(QWidget& window);

    ~X11Frames() override;
    X11Frames(const X11Frames&) = delete;
    X11Frames& operator=(const X11Frames&) = delete;

    bool fits(const QWidget& window) const override;
    void prepare(std::span<const QPixmap* const> pictures) override;
    bool present(const Frame& frame) override;
    void handBack() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    X11Frames(QWidget& window, xcb_connection_t* connection, std::uint8_t depth, qreal scale,
              QSize windowPixels);
    // The server's pixmap of `picture`, sent once; 0 where the server refused it.
    std::uint32_t pixmapOf(const QPixmap& picture);
    // What the client draws of a frame: the window's `pixels` (device pixels) as the window
    // paints them, put over the window.
    void drawFromClient(const Frame& frame, QRect pixels);
    // Copies `pixels` (device pixels) of the picture in `pixmap` into the same place in the window.
    void copyArea(std::uint32_t pixmap, QRect pixels);
    // The part `from` of `image` into `drawable` with its top-left at `at` (device pixels), in
    // requests the server takes: a band of rows each.
    void putImage(std::uint32_t drawable, const QImage& image, QRect from, QPoint at);

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint8_t depth_;
    qreal scale_;        // device pixels to a layout pixel, whole or not
    QSize windowPixels_; // the window's size in device pixels
    std::uint32_t gc_ = 0;
    std::uint32_t maxRequestBytes_;
    bool refused_ = false; // the server sent back an error about the frames' requests
    bool showing_ = false;
    bool screenBehind_ = false;     // an exposure put the toolkit's older copy on the screen
    QImage clientImage_;            // the window at its device pixels, where the client draws
    std::vector<uchar> rowsToSend_; // a part of it narrower than the window, rows side by side
    struct ServerPicture {
        qint64 cacheKey; // the picture's, which a picture made anew never has again
        std::uint32_t pixmap;
    };
    std::vector<ServerPicture> pictures_;
};

} // namespace ui::detail
