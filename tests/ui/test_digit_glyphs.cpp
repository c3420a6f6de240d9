// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The digits' glyphs shaped once draw a count exactly as Qt's own text layout draws it, pixel
// for pixel, at each density and wherever the label's alignment puts it; any other text is
// left to the text layout.

#include "ui/drawing/digit_glyphs.h"
#include "ui/drawing/fonts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <functional>

namespace {

// The result line's font, as the program resolves it.
QFont resultLineFont() {
    ui::detail::substituteJapaneseFonts();
    ui::detail::FontFaces faces;
    return faces.toQFont("ＭＳ Ｐゴシック", 21.75);
}

constexpr int kWidth = 225;
constexpr int kHeight = 33;

// The label's area at `density` device pixels a pixel, drawn by `draw` in black on white.
QImage rendered(qreal density, const std::function<void(QPainter&)>& draw) {
    QImage image(qRound(kWidth * density), qRound(kHeight * density), QImage::Format_RGB32);
    image.setDevicePixelRatio(density);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    draw(painter);
    return image;
}

} // namespace

class DigitGlyphsTest : public QObject {
    Q_OBJECT

private slots:
    // Drawn from the glyphs, a count looks as the text layout draws it, wherever the glyphs are
    // trusted. Glyphs shaped one by one miss what the layout adds between letters: a font that
    // spaces its letters is left to the layout, which draws a count as it draws any text.
    void aCountLooksAsTheTextLayoutDrawsIt_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<qreal>("density");
        QTest::addColumn<int>("spacingType");
        QTest::addColumn<qreal>("letterSpacing");
        QTest::addColumn<qreal>("wordSpacing");
        QTest::addColumn<bool>("trusted");
        const int absolute = QFont::AbsoluteSpacing;
        const int percentage = QFont::PercentageSpacing;
        for (const qreal density : {1.0, 1.5, 2.0}) {
            for (const char* count :
                 {"0", "7", "10", "1234567", "12345679", "9876543210", "111111111111"}) {
                QTest::addRow("%s at %g", count, density)
                    << QString::fromLatin1(count) << density << absolute << 0.0 << 0.0 << true;
            }
            const QString count = QStringLiteral("1234567890");
            QTest::addRow("letters 2 px further apart at %g", density)
                << count << density << absolute << 2.0 << 0.0 << false;
            QTest::addRow("letters 1 px closer at %g", density)
                << count << density << absolute << -1.0 << 0.0 << false;
            QTest::addRow("letters at 120 %% at %g", density)
                << count << density << percentage << 120.0 << 0.0 << false;
            // A count holds no space between words.
            QTest::addRow("words 8 px further apart at %g", density)
                << count << density << absolute << 0.0 << 8.0 << true;
        }
    }
    void aCountLooksAsTheTextLayoutDrawsIt() {
        QFETCH(QString, count);
        QFETCH(qreal, density);
        QFETCH(int, spacingType);
        QFETCH(qreal, letterSpacing);
        QFETCH(qreal, wordSpacing);
        QFETCH(bool, trusted);
        QFont font = resultLineFont();
        font.setLetterSpacing(static_cast<QFont::SpacingType>(spacingType), letterSpacing);
        font.setWordSpacing(wordSpacing);
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDevicePixelRatio(density);
        const ui::detail::DigitGlyphs digits(font, &device);
        const auto line = digits.layOut(count);
        QCOMPARE(line.has_value(), trusted);
        if (!line) {
            return;
        }

        QTextLayout layout(count, font, &device);
        layout.beginLayout();
        QTextLine textLine = layout.createLine();
        layout.endLayout();
        QCOMPARE(line->advance, textLine.naturalTextWidth());
        // Right-aligned, as the result line is: a fractional start.
        const QPointF start(kWidth - line->advance, 0);
        const QImage fromGlyphs = rendered(
            density, [&](QPainter& painter) { painter.drawGlyphRun(start, line->glyphs); });
        const QImage fromLayout =
            rendered(density, [&](QPainter& painter) { textLine.draw(&painter, start); });
        QCOMPARE(fromGlyphs, fromLayout);
        QVERIFY(fromGlyphs != rendered(density, [](QPainter&) {})); // something was drawn
    }

    void otherTextsAreLeftToTheTextLayout_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("the result") << QStringLiteral("1234杯たべたよ☆");
        QTest::newRow("a letter") << QStringLiteral("12a4");
        QTest::newRow("a space") << QStringLiteral("12 4");
        QTest::newRow("full-width digits") << QStringLiteral("１２３");
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢٣");
        QTest::newRow("below zero") << QStringLiteral("-1");
    }
    void otherTextsAreLeftToTheTextLayout() {
        QFETCH(QString, text);
        QImage device(1, 1, QImage::Format_RGB32);
        const ui::detail::DigitGlyphs digits(resultLineFont(), &device);
        QVERIFY(!digits.layOut(text));
    }
};

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    DigitGlyphsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_digit_glyphs.moc"
