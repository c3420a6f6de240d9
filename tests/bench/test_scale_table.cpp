// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The frames at several scales in one table: a row a scale, in the order asked, each from the run
// at its own scale (this run's own figures for its own, a child started at each of the others),
// and which way the frames went. The children are a stand-in that prints the frames lines of
// the scale it was started at.

#include "bench/scale_table.h"
#include "ui/windowing.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace {

// Two repeats' frames at each scale it knows, and no frames at any other; it refuses a command
// line other than its parent's for a child's frames.
constexpr char kStandIn[] = R"(#!/bin/sh
[ "$*" = "--frames-only --pass-seconds 1 --repeats 2 --cpu 3" ] || exit 2
line() {
    echo "frames fps=$1 painted_us=$2 unpainted_us=$3 painted_elsewhere=$4 unpainted_elsewhere=$5 toolkit_pictures=$6"
}
case "$QT_SCALE_FACTOR" in
1.25) line 63.000 167.400 1.400 0.012000 0.010000 0.600000
      line 61.000 187.400 1.400 0.014000 0.010000 0.640000 ;;
1.5)  echo "repeat 1 of 2"
      line 64.000 231.000 1.000 0.020000 0.010000 0.550000
      line 62.000 251.000 1.000 0.022000 0.010000 0.570000 ;;
2)    line 60.000 76.500 1.500 0.010800 0.010000 0.017000
      line 60.000 76.500 1.500 0.011200 0.010000 0.018000 ;;
*)    exit 3 ;;
esac
)";

// This run's own frames at 1x: one repeat.
bench::FramesFigures ownFrames() {
    bench::FramesFigures own;
    own.add({.framesPerSecond = 62,
             .paintedFrameSeconds = 61.0e-6,
             .unpaintedFrameSeconds = 1.4e-6,
             .paintedElsewhereShare = 0.0101,
             .unpaintedElsewhereShare = 0.0100,
             .toolkitPictureShare = 0.017});
    return own;
}

QStringList lines(const std::string& text) {
    return QString::fromStdString(text).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class ScaleTableTest : public QObject {
    Q_OBJECT

private slots:
    void aRowPerScaleEachFromTheRunAtIt() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString standIn = folder.filePath(QStringLiteral("benchmark"));
        QFile file(standIn);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(kStandIn) == qint64(sizeof kStandIn - 1));
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner));
        // The children's scale is their own, whatever the parent's environment says.
        qputenv("QT_SCALE_FACTOR", "3");

        const std::vector<std::string> scales = {"1", "1.25", "1.5", "2"};
        const bench::FramesFigures own = ownFrames();
        const std::vector<bench::ScaleFrames> rows =
            bench::framesAtScales(scales, 1.0, &own, standIn.toLocal8Bit().constData(),
                                  {.passSeconds = 1, .repeats = 2, .cpu = 3});

        QCOMPARE(lines(bench::scalesTable(rows, "xcb")),
                 QStringList({
                     "| scale | frames/s | one painted frame (µs) | paint cost, direct (%) | of "
                     "it between frames (%) | frames shown by |",
                     "|---|---|---|---|---|---|",
                     "| 1× | 62 | 59.6 | 0.38 | 0.01 | X server |",
                     "| 1.25× | 62 | 176.0 | 1.39 | 0.30 | toolkit |",
                     "| 1.5× | 63 | 240.0 | 2.61 | 1.10 | toolkit |",
                     "| 2× | 60 | 75.0 | 0.55 | 0.10 | X server |",
                 }));
    }

    void whichWayTheFramesWent_data() {
        QTest::addColumn<double>("toolkitPictures");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("shownBy");
        const QString x11 = QStringLiteral("xcb");
        const QString wayland = QStringLiteral("wayland");
        const QString toolkit = QStringLiteral("toolkit");
        QTest::newRow("the toolkit on X11") << 0.6 << x11 << toolkit;
        QTest::newRow("the X server: only the pass's last frame painted by the toolkit")
            << 1.0 / 60 << x11 << QStringLiteral("X server");
        QTest::newRow("Wayland sub-surfaces")
            << 1.0 / 60 << wayland << QStringLiteral("Wayland sub-surfaces");
        QTest::newRow("the toolkit on Wayland") << 0.5 << wayland << toolkit;
        QTest::newRow("the toolkit, with a picture painted in a quarter of its frames")
            << 0.25 << x11 << toolkit;
        QTest::newRow("the toolkit offscreen") << 0.62 << QStringLiteral("offscreen") << toolkit;
        QTest::newRow("some other display server")
            << 0.0 << QStringLiteral("eglfs") << QStringLiteral("display server");
    }

    void whichWayTheFramesWent() {
        QFETCH(double, toolkitPictures);
        QFETCH(QString, platform);
        QFETCH(QString, shownBy);
        QCOMPARE(QString::fromStdString(bench::shownBy(toolkitPictures, platform.toStdString())),
                 shownBy);
    }

    void scaleFactorsAsWritten_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<double>("factor"); // 0: none
        QTest::newRow("a whole number") << QStringLiteral("2") << 2.0;
        QTest::newRow("a fraction") << QStringLiteral("1.25") << 1.25;
        QTest::newRow("with a trailing zero") << QStringLiteral("1.50") << 1.5;
        QTest::newRow("spaces around it") << QStringLiteral(" 1.5\t") << 1.5;
        QTest::newRow("a decimal comma") << QStringLiteral("1,5") << 0.0;
        QTest::newRow("a word") << QStringLiteral("two") << 0.0;
        QTest::newRow("nothing") << QString() << 0.0;
    }

    void scaleFactorsAsWritten() {
        QFETCH(QString, written);
        QFETCH(double, factor);
        const std::optional<double> read = ui::scaleFactorOf(written.toStdString());
        QCOMPARE(read.has_value(), factor != 0);
        if (read) {
            QCOMPARE(*read, factor);
        }
    }
};

QTEST_APPLESS_MAIN(ScaleTableTest)
#include "test_scale_table.moc"
