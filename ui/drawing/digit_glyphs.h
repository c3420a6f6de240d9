// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <optional>

class QPaintDevice;

namespace ui::detail {

// The ten digits' glyphs in one font, shaped once. A pass's count changes every frame, and
// shaped afresh each time it cost about as much as drawing it. Only a font that shapes every
// pair of digits as the two digits alone (checked once, on one string holding every pair) is
// trusted with it; for others, and for any text but digits, there is nothing.
class DigitGlyphs {
public:
    DigitGlyphs(const QFont& font, const QPaintDevice* device);

    struct Line {
        QGlyphRun glyphs; // from x = 0, on the baseline a text layout's first line has
        qreal advance = 0;
    };
    std::optional<Line> layOut(QStringView text) const;

private:
    Line lineOf(QStringView digits) const; // digits alone, trusted or not

    bool trusted_ = false;
    QRawFont rawFont_;
    qreal baseline_ = 0;
    std::array<quint32, 10> glyphIndexes_{};
    std::array<qreal, 10> advances_{};
};

} // namespace ui::detail
