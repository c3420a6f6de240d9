// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>
#include <QRect>

#include <cmath>

// Areas carried between layout pixels and device pixels, `ratio` device pixels to a layout
// pixel, rounded outward: at a ratio that is not whole a pixel's edges fall inside pixels of the
// other kind, and every pixel an area touches is counted in.
namespace ui::detail {

namespace pixel_grid {

inline QRect scaledOutward(QRect area, qreal factor, bool dividing) {
    const auto scaled = [factor, dividing](int value) {
        return dividing ? value / factor : value * factor;
    };
    const QPoint topLeft(static_cast<int>(std::floor(scaled(area.x()))),
                         static_cast<int>(std::floor(scaled(area.y()))));
    const QPoint end(static_cast<int>(std::ceil(scaled(area.x() + area.width()))),
                     static_cast<int>(std::ceil(scaled(area.y() + area.height()))));
    return {topLeft, end - QPoint(1, 1)};
}

} // namespace pixel_grid

// The device pixels that `area` (layout pixels) touches.
inline QRect devicePixelsOf(QRect area, qreal ratio) {
    return pixel_grid::scaledOutward(area, ratio, false);
}

// The layout pixels that `pixels` (device pixels) touch.
inline QRect layoutPixelsOf(QRect pixels, qreal ratio) {
    return pixel_grid::scaledOutward(pixels, ratio, true);
}

} // namespace ui::detail
