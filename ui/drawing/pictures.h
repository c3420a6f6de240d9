// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui::detail {

// The pictures compiled into the program, each decoded once and shared by every window and
// holder that shows it, so that showing a picture is a pointer store. The pointer names the
// picture as made for the densest screen; a window on a screen of another density shows the same
// picture made for its own (atRatio), so that painting it is a plain copy wherever it is.
class PictureStore {
public:
    // Decoded at once: a picture the first frame shows.
    const QPixmap* picture(std::string_view resource);
    // The same picture, its pixels left for decodeDeferred(): a picture held for later. The
    // pointer is the one picture() gives; until decoded the picture is null.
    const QPixmap* deferredPicture(std::string_view resource);
    // Decodes every picture left for later, and makes each for every screen's density.
    void decodeDeferred();

    // `picture` (as picture() gives it) made for `ratio` device pixels a layout pixel: the render
    // for that density where there is one, else the nearest scaled smoothly; made once a ratio.
    const QPixmap& atRatio(const QPixmap* picture, qreal ratio);
    // Every picture decoded so far, made for `ratio`.
    std::vector<const QPixmap*> decodedAtRatio(qreal ratio);

    // What a window must repaint when its picture `from` gives way to `to`, both drawn at their
    // own size from the top-left: where the two differ, in layout pixels. Worked out once for
    // each pair; a picture not decoded yet, or none, counts as differing everywhere.
    QRect changedArea(const QPixmap* from, const QPixmap* to);

private:
    struct Entry {
        QString resource;   // the plain render
        QString doubleSize; // the twice-size render; empty where there is none
        QSize size;         // in layout pixels
        QPixmap pixmap;     // made for the densest screen
        bool decoded = false;
        std::deque<QPixmap> atOtherRatios; // kept where they are: their addresses are keys
    };
    Entry& entry(std::string_view resource);
    void decode(Entry& entry);
    static QPixmap made(const Entry& entry, qreal ratio);

    std::map<std::string, Entry, std::less<>> pictures_;
    std::map<const QPixmap*, Entry*> byPicture_;
    std::map<std::pair<const QPixmap*, const QPixmap*>, QRect> changedAreas_; // the lower first
};

} // namespace ui::detail
