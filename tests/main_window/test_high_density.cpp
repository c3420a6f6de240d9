// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The main window on a denser screen (run with QT_SCALE_FACTOR=2 or 1.5, and 1 for the
// baseline): the same layout in layout pixels, the pictures drawn from the twice-size renders.

#include "main_window/form1.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "windows.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <cmath>
#include <cstdlib>

namespace {

// The device pixel ratio the application runs at, 1 for the baseline. Sizes and tolerances below
// are derived from it, so one binary serves every scale.
qreal density() {
    return qApp->devicePixelRatio();
}

// The grab comes back in device pixels, so the result is as large as the layout times density():
// 450 by 514 for the 225 by 257 window at 2.
QImage grabClient(Form1&) {
    return rgb(mainWindow()->grab().toImage());
}

// The window as a 96 dpi screen shows it, painted by the same widgets.
QImage renderAtOneX(Form1&) {
    // The image has the window's layout size and a ratio of 1, so painting into it goes through
    // the widgets' 1x path even while the application itself runs at a higher ratio.
    QImage image(mainWindow()->size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    // A new QImage holds undefined pixels. Filling it first keeps anything the widgets leave
    // unpainted from changing between runs.
    image.fill(Qt::white);
    mainWindow()->render(&image);
    return rgb(image);
}

// The result has exactly the asked size, which difference() needs. Keeping the aspect ratio could
// miss it by a pixel: at 1.5 the window rounds to 338 by 386, which is not quite the shape of 225
// by 257.
QImage scaledSmoothly(const QImage& image, QSize size) {
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

struct Difference {
    double mean = 0; // per channel, 0..255
    int worst = 0;
};

// Compares channel by channel. Two pixels of which one is off by 30 in red alone give a mean of 30
// / 6 = 5 and a worst of 30. Both images must hold 32 bits per pixel, as their rows are read as
// QRgb.
Difference difference(const QImage& a, const QImage& b) {
    Difference result;
    // Images of different sizes count as completely different, so a wrong size fails whatever
    // tolerance the caller applies, and the loops never read past the smaller one.
    if (a.size() != b.size()) {
        result.mean = 255;
        result.worst = 255;
        return result;
    }
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (const int channel : {std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                                      std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                                      std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))}) {
                sum += channel;
                result.worst = std::max(result.worst, channel);
            }
        }
    }
    // Three channels per pixel share the sum, so the mean stays on the 0 to 255 scale of one
    // channel.
    result.mean = static_cast<double>(sum) / (3.0 * a.width() * a.height());
    return result;
}

// Kept in the build folder's screenshots, to look at.
void saveForLooking(const QImage& image, const char* what) {
    // Without the variable nothing is written, and a folder that cannot be created is passed over,
    // so saving never decides a test's outcome.
    const QString folder = qEnvironmentVariable("NUPERA_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        // The density is part of the name, so runs at different scales do not overwrite each
        // other: at 1.5 the first picture is offscreen-scale-1.5-shown.png.
        image.save(QStringLiteral("%1/offscreen-scale-%2-%3.png")
                       .arg(folder, QString::number(density()), QLatin1String(what)));
    }
}

// The picture part of the window in device pixels: 224 layout pixels square.
QRect pictureArea() {
    // Whole numbers at the scales in use: 224 at 1, 336 at 1.5 and 448 at 2.
    const int side = qRound(224 * density());
    return QRect(0, 0, side, side);
}

// What the picture area must show: the render made for this density, or the twice-size
// render scaled smoothly to it.
QImage expectedPicture(int frame) {
    const QString plain = QStringLiteral(":/pictures/frame%1.png").arg(frame);
    const QString doubled = QStringLiteral(":/pictures/frame%1@2x.png").arg(frame);
    // At 1 and 2 a render exists at exactly the needed size, so it is returned unscaled and the
    // caller can demand equality.
    if (qFuzzyCompare(density(), 1.0)) {
        return rgb(QImage(plain));
    }
    const QImage source = rgb(QImage(doubled));
    if (qFuzzyCompare(density(), 2.0)) {
        return source;
    }
    // At 1.5 this shrinks the twice-size render from 448 to 336 pixels a side.
    return scaledSmoothly(source, pictureArea().size());
}

} // namespace

// Each test builds its own Form1 and reads the real window through mainWindow(). The expected
// values come from three sources: the layout size times density(), the picture files, and the same
// window rendered at 1x. None of the tests starts a pass, so the clocks get an empty script.
class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Checked before the other tests because QtTest skips them when initTestCase fails.
        // Otherwise a run without the variable, or one where it had no effect, would pass as a 1x
        // run and say nothing about denser screens.
        const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
        QVERIFY2(!asked.isEmpty(), "run with QT_SCALE_FACTOR set");
        QCOMPARE(density(), asked.toDouble());
    }

    void windowIsTheLayoutSizeInLayoutPixelsAndScaledInDevicePixels() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QCOMPARE(mainWindow()->size(), QSize(225, 257));
        const QPixmap shot = mainWindow()->grab();
        QCOMPARE(shot.devicePixelRatio(), density());
        // Rounded the way Qt rounds: at 1.5 the window is 337.5 by 385.5, which gives 338 by 386.
        QCOMPARE(shot.size(), QSize(qRound(225 * density()), qRound(257 * density())));
        if (qFuzzyCompare(density(), 2.0)) {
            // Plain numbers this time, so the check does not rest on the formula above.
            QCOMPARE(shot.size(), QSize(450, 514));
        }
    }

    void eachFrameFillsThePictureAreaFromTheRenderForThisDensity_data() {
        QTest::addColumn<int>("frame");
        QTest::newRow("frame 0") << 0;
        QTest::newRow("frame 1") << 1;
        QTest::newRow("frame 2") << 2;
    }
    void eachFrameFillsThePictureAreaFromTheRenderForThisDensity() {
        QFETCH(int, frame);
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        // The frame is put up directly, so no pass has to run to reach it.
        form.setBackgroundPicture(form.Image1[static_cast<std::size_t>(frame)]);
        const QImage shown = grabClient(form).copy(pictureArea());
        const QImage expected = expectedPicture(frame);
        if (qFuzzyCompare(density(), 1.0) || qFuzzyCompare(density(), 2.0)) {
            QCOMPARE(shown, expected); // a plain copy, pixel for pixel
            return;
        }
        // At an in-between scale the window and the expected picture may be resampled by different
        // routes, so small differences are allowed.
        const Difference off = difference(shown, expected);
        qInfo(
            "scale %.2f: the picture differs from the scaled render by %.3f on average, %d at most",
            density(), off.mean, off.worst);
        QVERIFY2(off.mean < 0.5, qPrintable(QStringLiteral("mean difference %1").arg(off.mean)));
        // The far corner too: a picture left at its pixel size would leave it empty.
        const QRect corner(pictureArea().width() - 40, pictureArea().height() - 40, 40, 40);
        // Checked apart because the corner is only 1600 of the 112896 pixels at 1.5. An error of
        // 30 there would move the whole mean by about 0.43, which the limit of 0.5 lets through.
        const Difference cornerOff = difference(shown.copy(corner), expected.copy(corner));
        QVERIFY2(cornerOff.mean < 3,
                 qPrintable(QStringLiteral("corner differs by %1").arg(cornerOff.mean)));
    }

    void theIconIsDrawnForThisDensity() {
        ScriptedClock clock({});
        Form1 form(clock);
        // The size is in layout pixels and the ratio is given apart, so at 1.5 the pixmap should
        // hold 48 by 48 pixels.
        const QPixmap icon = mainWindow()->windowIcon().pixmap(QSize(32, 32), density());
        QCOMPARE(icon.devicePixelRatio(), density());
        QCOMPARE(icon.size(), QSize(qRound(32 * density()), qRound(32 * density())));
        if (qFuzzyCompare(density(), 2.0)) {
            // The 64-pixel render itself, not the 32-pixel one blown up.
            const QImage render = QImage(QStringLiteral(":/pictures/icon@2x.png"))
                                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // Both sides are in the same format, so only a difference in the pixels can fail this.
            QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), render);
        }
    }

    void picturesAreSharedAndMeasuredInLayoutPixels() {
        ScriptedClock clock({});
        Form1 first(clock);
        Form1 second(clock);
        for (std::size_t frame = 0; frame < 3; ++frame) {
            const QPixmap* picture = first.Image1[frame].picture();
            // Compares addresses, not contents: two equal copies would fail here.
            QCOMPARE(second.Image1[frame].picture(), picture); // one picture, stored once
            // Pixels divided by ratio. Twice-size pixels carrying a ratio of 1 would measure 448
            // and be drawn too large.
            QCOMPARE(picture->deviceIndependentSize(), QSizeF(224, 224));
            QCOMPARE(picture->devicePixelRatio(), density());
        }
    }

    void windowLooksLikeTheOneXWindowScaledUp() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        form.Label1.setText("1234杯たべたよ☆");
        const QImage shown = grabClient(form);
        // Taken after the label text is set, so both images show the same state of the window.
        const QImage oneX = renderAtOneX(form);
        QCOMPARE(oneX.size(), QSize(225, 257));
        const QImage enlarged = scaledSmoothly(oneX, shown.size());
        saveForLooking(shown, "shown");
        saveForLooking(enlarged, "one-x-enlarged");
        const Difference off = difference(shown, enlarged);
        qInfo("scale %.2f: the window differs from the 1x window scaled up by %.2f on average",
              density(), off.mean);
        // Text is drawn at the denser size rather than enlarged, so its edges differ a little.
        QVERIFY2(off.mean < 8, qPrintable(QStringLiteral("mean difference %1").arg(off.mean)));
        // Stops at row 184, where the result line begins, so that text does not blur the
        // measurement. That allows a tighter limit than for the whole window. At 1.5 the area is
        // 336 by 276.
        const QRect picture(0, 0, pictureArea().width(), qRound(184 * density()));
        const Difference pictureOff = difference(shown.copy(picture), enlarged.copy(picture));
        QVERIFY2(pictureOff.mean < 4,
                 qPrintable(QStringLiteral("picture differs by %1").arg(pictureOff.mean)));
    }
};

int main(int argc, char** argv) {
    // Has to exist before any widget does, and density() reads its ratio through qApp.
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    HighDensityTest test;
    // The result is not zero when a test fails, which is how the caller of the program learns of
    // it.
    return QTest::qExec(&test, argc, argv);
}

#include "test_high_density.moc"
