// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/drawing/picture_difference.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace ui::detail {

namespace {

// Finds the bounding box of the pixels that differ between two images. Both are first brought to
// ARGB32, so that differingArea can read each row as an array of 32-bit pixels; an image already
// in that format is passed through unconverted.
QImage inOneFormat(const QImage& image) {
    return image.format() == QImage::Format_ARGB32 ? image
                                                   : image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QRect differingArea(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.rect().united(b.rect());
    }
    const QImage first = inOneFormat(a);
    const QImage second = inOneFormat(b);
    const auto rowBytes = static_cast<std::size_t>(first.width()) * sizeof(QRgb);
    // Starting values beyond either edge, so the first differing row replaces both; top below zero
    // means no difference yet.
    int left = first.width();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < first.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        if (std::memcmp(rowA, rowB, rowBytes) == 0) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        bottom = y;
        const QRgb* firstDifferent = std::mismatch(rowA, rowA + first.width(), rowB).first;
        left = std::min(left, static_cast<int>(firstDifferent - rowA));
        int last = first.width() - 1;
        // Needs no lower bound: the rows are known to differ, so it stops at firstDifferent at the
        // latest.
        while (rowA[last] == rowB[last]) {
            --last;
        }
        right = std::max(right, last);
    }
    if (top < 0) {
        return {};
    }
    // Both corners are inside the rectangle: columns 3 to 5 in row 2 alone give width 3 and height
    // 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace ui::detail
