// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The one rule every source of scale is judged by: a window of the main window's layout size
// at each scale is made, or refused with figures that are the true ones, however large.

#include "ui/core/scale_rule.h"

#include <QTest>

#include <cmath>
#include <limits>

class ScaleBoundTest : public QObject {
    Q_OBJECT

private slots:
    void aWindowIsMadeOrRefusedByItsPixels_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("complaint"); // empty: the window is made
        const QString tooMany =
            QStringLiteral(" pixels, more than a window may have (32767 a side, 16777216 in all)");
        QTest::newRow("1") << 1.0 << QString();
        QTest::newRow("2") << 2.0 << QString();
        // Larger than any screen, and still made: 3825 x 4369 is 16711425 pixels.
        QTest::newRow("17, within the pixels") << 17.0 << QString();
        QTest::newRow("18, past the pixels")
            << 18.0 << "at a scale of 18 the window Form1 would be 4050x4626" + tooMany;
        // 145.6 sides of 225 and 257 make 32759 x 37419: the height alone is past a side.
        QTest::newRow("a side past 32767")
            << 145.6 << "at a scale of 145.6 the window Form1 would be 32760x37419" + tooMany;
        QTest::newRow("2000") << 2000.0
                              << "at a scale of 2000 the window Form1 would be 450000x514000" +
                                     tooMany;
        // Past what an int holds: the figures stay the true ones.
        QTest::newRow("1e7") << 1e7
                             << "at a scale of 10000000 the window Form1 would be "
                                "2250000000x2570000000" +
                                    tooMany;
        QTest::newRow("1e30") << 1e30
                              << "at a scale of 1e+30 the window Form1 would be "
                                 "2.25e+32x2.57e+32" +
                                     tooMany;
        QTest::newRow("1e-9") << 1e-9
                              << QStringLiteral("at a scale of 1e-09 the window Form1 would be "
                                                "0x0 pixels, too small to see");
        QTest::newRow("0") << 0.0 << QStringLiteral("a scale of 0 is not a positive number");
        QTest::newRow("-1") << -1.0 << QStringLiteral("a scale of -1 is not a positive number");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN()
                             << QStringLiteral("a scale of nan is not a positive number");
        QTest::newRow("inf") << std::numeric_limits<double>::infinity()
                             << QStringLiteral("a scale of inf is not a positive number");
    }
    void aWindowIsMadeOrRefusedByItsPixels() {
        QFETCH(double, ratio);
        QFETCH(QString, complaint);
        const std::optional<std::string> found =
            ui::detail::scaleComplaint("Form1", {225, 257}, ratio);
        QCOMPARE(found ? QString::fromStdString(*found) : QString(), complaint);
    }
};

QTEST_GUILESS_MAIN(ScaleBoundTest)

#include "test_scale_bound.moc"
