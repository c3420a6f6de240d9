// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>

class QImage;

namespace ui::detail {

// The smallest rectangle, in the images' own pixels, outside which two images are the same; empty
// for equal images. Images of different sizes differ everywhere either covers.
QRect differingArea(const QImage& a, const QImage& b);

} // namespace ui::detail
