// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace ui::detail {

// The pictures compiled into the program, each decoded once and shared by every window and
// holder that shows it, so that showing a picture is a pointer store. Pictures are made for
// the densest screen, so that painting them is a plain copy.
class PictureStore {
public:
    // Decoded at once: a picture the first frame shows.
    const QPixmap* picture(std::string_view resource);
    // The same picture, its pixels left for decodeDeferred(): a picture held for later. The
    // pointer is the one picture() gives; until decoded the picture is null.
    const QPixmap* deferredPicture(std::string_view resource);
    // Decodes every picture left for later.
    void decodeDeferred();

    // What a window must repaint when its picture `from` gives way to `to`, both drawn at their
    // own size from the top-left: where the two differ, in layout pixels. Worked out once for
    // each pair; a picture not decoded yet, or none, counts as differing everywhere.
    QRect changedArea(const QPixmap* from, const QPixmap* to);

private:
    struct Entry {
        QString resource; // the render for this density
        qreal renderRatio = 1;
        QSize size; // in layout pixels
        QPixmap pixmap;
        bool decoded = false;
    };
    Entry& entry(std::string_view resource);
    void decode(Entry& entry);

    std::map<std::string, Entry, std::less<>> pictures_;
    std::map<std::pair<const QPixmap*, const QPixmap*>, QRect> changedAreas_; // the lower first
};

} // namespace ui::detail
