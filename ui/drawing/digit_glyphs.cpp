// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/drawing/digit_glyphs.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include <algorithm>

namespace ui::detail {

namespace {

// The glyphs of `text` on one line, as Qt shapes it; empty if they take more than one run.
QGlyphRun shapedAlone(const QString& text, const QFont& font, const QPaintDevice* device) {
    // The layout is given the device so that the glyphs are measured for its resolution. The
    // single line is left without a width, so nothing wraps.
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs.front() : QGlyphRun();
}

} // namespace

// Gathers one glyph and advance per digit, then compares a line built from them with Qt's own
// shaping. Each early return leaves trusted_ false, and layOut() then declines every text.
DigitGlyphs::DigitGlyphs(const QFont& font, const QPaintDevice* device) {
    for (int digit = 0; digit < 10; ++digit) {
        const QGlyphRun alone = shapedAlone(QString(QChar(u'0' + digit)), font, device);
        if (alone.glyphIndexes().size() != 1) {
            return;
        }
        // The digit 0 sets the font and the baseline that the other nine share in lineOf().
        if (digit == 0) {
            rawFont_ = alone.rawFont();
            baseline_ = alone.positions().front().y();
        } else if (alone.rawFont() != rawFont_) {
            return; // some digits from a fallback face
        }
        glyphIndexes_[static_cast<std::size_t>(digit)] = alone.glyphIndexes().front();
        advances_[static_cast<std::size_t>(digit)] =
            rawFont_.advancesForGlyphIndexes(alone.glyphIndexes()).front().x();
    }
    // Every pair of digits side by side: each glyph where the digits alone would put it.
    QString pairs;
    // Builds "00010203...9899", 200 characters holding all 100 ordered pairs, so one shaping
    // covers every neighbour a digit can have.
    for (int first = 0; first < 10; ++first) {
        for (int second = 0; second < 10; ++second) {
            pairs += QChar(u'0' + first);
            pairs += QChar(u'0' + second);
        }
    }
    const Line expected = lineOf(pairs);
    const QGlyphRun shaped = shapedAlone(pairs, font, device);
    // Kerning shows up as differing positions, and a contextual form as a differing glyph. If the
    // pairs take more than one run, shapedAlone() returns an empty run, which cannot match either.
    trusted_ = shaped.rawFont() == rawFont_ &&
               shaped.glyphIndexes() == expected.glyphs.glyphIndexes() &&
               shaped.positions() == expected.glyphs.positions();
}

// Only ASCII 0 to 9 qualify, so a sign, a separator or a full-width digit gives nullopt. Empty
// text needs its own test because all_of is true of an empty range.
std::optional<DigitGlyphs::Line> DigitGlyphs::layOut(QStringView text) const {
    const auto isDigit = [](QChar character) { return character >= u'0' && character <= u'9'; };
    if (!trusted_ || text.isEmpty() || !std::all_of(text.begin(), text.end(), isDigit)) {
        return std::nullopt;
    }
    return lineOf(text);
}

// Each character must be 0 to 9, since it indexes the tables directly. For "105", with advances
// a0, a1 and a5, the glyphs stand at 0, a1 and a1 + a0, and the line's advance is a1 + a0 + a5.
// The constructor calls this before trust is settled.
DigitGlyphs::Line DigitGlyphs::lineOf(QStringView digits) const {
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(digits.size());
    positions.reserve(digits.size());
    qreal x = 0;
    for (const QChar character : digits) {
        const auto digit = static_cast<std::size_t>(character.unicode() - u'0');
        indexes.push_back(glyphIndexes_[digit]);
        positions.push_back(QPointF(x, baseline_));
        x += advances_[digit];
    }
    Line line;
    line.glyphs.setRawFont(rawFont_);
    line.glyphs.setGlyphIndexes(indexes);
    line.glyphs.setPositions(positions);
    line.advance = x;
    return line;
}

} // namespace ui::detail
