// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The texts the program draws on its own pictures keep their black ink under any palette a
// desktop theme hands the program, under Qt's offscreen platform.

#include "main_window/form1.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "version_window/pverinfo.h"
#include "windows.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>

namespace {

// The result line over the picture; the window's last column is its own background, which
// follows the theme.
const QRect kResultLine(0, 184, 224, 33);
const QRect kVersionLabel(8, 48, 81, 25);
constexpr int kDarkBelow = 96; // grey level under which a pixel counts as ink

QImage shown(const char* window, const QRect& area) {
    return rgb(windowNamed(window)->grab(area).toImage());
}

int darkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < kDarkBelow ? 1 : 0;
        }
    }
    return dark;
}

struct Drawn {
    QImage resultLine;
    QImage versionLabel;
};

// Both texts as the windows draw them under the application's palette now.
Drawn drawTexts() {
    ScriptedClock clock({});
    Form1 form(clock);
    form.show();
    form.setBackgroundPicture(form.Image1[2]);
    form.Label1.setText("1234杯たべたよ☆");
    Pverinfo verinfo;
    verinfo.show();
    return {shown("Form1", kResultLine), shown("Pverinfo", kVersionLabel)};
}

QPalette darkPalette(const QColor& text) {
    QPalette palette(QColor(0x30, 0x30, 0x30), QColor(0x24, 0x24, 0x24));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    return palette;
}

} // namespace

class DarkPaletteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        lightPalette_ = QApplication::palette();
        light_ = drawTexts();
        const QImage frame2 =
            rgb(QImage(QStringLiteral(":/pictures/frame2.png"))).copy(kResultLine);
        frameInk_ = darkPixels(frame2);
        // The light theme's text is what the pictures were made for: plainly dark ink.
        QVERIFY2(darkPixels(light_.resultLine) > frameInk_ + 150,
                 qPrintable(QStringLiteral("%1 dark pixels in the result line, %2 in the picture")
                                .arg(darkPixels(light_.resultLine))
                                .arg(frameInk_)));
        QVERIFY(darkPixels(light_.versionLabel) > 100);
    }

    void cleanup() { QApplication::setPalette(lightPalette_); }

    void theTextsKeepTheirInkUnderADarkPalette_data() {
        QTest::addColumn<QColor>("textColour");
        QTest::newRow("white text, as a dark qt6ct scheme") << QColor(Qt::white);
        QTest::newRow("pale grey text, as GNOME's dark style") << QColor(0xee, 0xee, 0xec);
        QTest::newRow("red text, any other colour") << QColor(Qt::red);
    }
    void theTextsKeepTheirInkUnderADarkPalette() {
        QFETCH(QColor, textColour);
        QApplication::setPalette(darkPalette(textColour));
        const Drawn dark = drawTexts();
        QCOMPARE(darkPixels(dark.resultLine), darkPixels(light_.resultLine));
        QCOMPARE(dark.resultLine, light_.resultLine);
        QCOMPARE(dark.versionLabel, light_.versionLabel);
    }

private:
    QPalette lightPalette_;
    Drawn light_;
    int frameInk_ = 0;
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    DarkPaletteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dark_palette.moc"
