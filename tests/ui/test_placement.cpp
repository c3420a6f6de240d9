// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// Where a window stands: centred on a monitor's work area, or over its owner and kept on the
// owner's monitor.

#include "ui/core/placement.h"

#include <QTest>

// Checks the two placement functions on plain rectangles, so no screen or window is needed. Qt
// Test runs a slot once for each row that its _data partner adds, and the QFETCH names and types
// must match that table's columns. The last case has no table: its window cannot fit the area at
// all.
class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void aWindowIsCentredOnTheWorkArea_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("one screen")
            << QRect(0, 0, 1024, 768) << QSize(225, 257) << QPoint(399, 255);
        QTest::newRow("right of another")
            << QRect(1280, 0, 1920, 1080) << QSize(225, 257) << QPoint(2127, 411);
        // The spare width 1280 - 225 = 1055 halves to 527, and -1280 + 527 = -753; truncating the
        // sum -752.5 toward zero would give -752 instead.
        QTest::newRow("left of the origin")
            << QRect(-1280, 0, 1280, 1024) << QSize(225, 257) << QPoint(-753, 383);
        QTest::newRow("above the origin")
            << QRect(0, -768, 1024, 768) << QSize(225, 257) << QPoint(399, -513);
        QTest::newRow("less a panel on top")
            << QRect(0, 24, 1024, 744) << QSize(225, 257) << QPoint(399, 267);
        QTest::newRow("at twice the density")
            << QRect(1280, 0, 960, 540) << QSize(225, 257) << QPoint(1647, 141);
    }
    void aWindowIsCentredOnTheWorkArea() {
        QFETCH(QRect, area);
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeft);
        QCOMPARE(ui::detail::centredOn(area, size), topLeft);
    }

    void aWindowOverItsOwnerStaysOnTheOwnersMonitor_data() {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("topLeft");
        const QRect right(1280, 0, 1920, 1080);
        QTest::newRow("owner in the middle")
            << QRect(2127, 411, 225, 257) << right << QPoint(2141, 480);
        QTest::newRow("owner on a monitor left of the origin")
            << QRect(-753, 383, 225, 257) << QRect(-1280, 0, 1280, 1024) << QPoint(-739, 452);
        // Centring gives x = 1180 + (225 - 197) / 2 = 1194, left of the monitor, so 1280 is
        // expected; y keeps its centred 400 + 69.
        QTest::newRow("owner half off the left edge")
            << QRect(1180, 400, 225, 257) << right << QPoint(1280, 469);
        QTest::newRow("owner half off the bottom")
            << QRect(2000, 1000, 225, 257) << right << QPoint(2014, 961);
        // Centred x would be 3114; the last that fits is 1280 + 1920 - 197 = 3003.
        QTest::newRow("owner past the right edge")
            << QRect(3100, 0, 225, 257) << right << QPoint(3003, 69);
    }
    void aWindowOverItsOwnerStaysOnTheOwnersMonitor() {
        QFETCH(QRect, owner);
        QFETCH(QRect, area);
        QFETCH(QPoint, topLeft);
        const QSize size(197, 119);
        const QPoint placed = ui::detail::centredOver(owner, size, area);
        QCOMPARE(placed, topLeft);
        QVERIFY(area.contains(QRect(placed, size)));
    }

    void aWindowLargerThanTheAreaKeepsItsTopLeftInIt() {
        const QRect area(100, 50, 200, 100);
        // Centring gives (-25, -65), and the right-edge limit, 100 + 200 - 400 = -100, lies left
        // of the area too: the top-left limit must win.
        QCOMPARE(ui::detail::centredOver(QRect(150, 60, 50, 50), QSize(400, 300), area),
                 QPoint(100, 50));
    }
};

QTEST_GUILESS_MAIN(PlacementTest)
#include "test_placement.moc"
