// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// Which long gaps between a pass's clock readings the benchmark takes for frames: those at the
// frame pacer's place in its cycle of checks, however many interruptions land elsewhere.

#include "bench/frame_gaps.h"

#include <QTest>

#include <cstdint>
#include <vector>

using Gaps = QList<QPair<qint64, qint64>>; // reading, nanoseconds
using Lengths = QList<qint64>;

class FrameGapsTest : public QObject {
    Q_OBJECT

private slots:
    void framesAreTheGapsAtOnePlaceInTheCycle_data() {
        QTest::addColumn<int>("cycle");
        QTest::addColumn<Gaps>("gaps");
        QTest::addColumn<Lengths>("frames");
        QTest::newRow("frames alone") << 8 << Gaps{{5, 100}, {13, 110}, {29, 120}} // 5 mod 8
                                      << Lengths{100, 110, 120};
        QTest::newRow("more interruptions than frames, each elsewhere in the cycle")
            << 8 << Gaps{{1, 9},    {3, 40}, {5, 100}, {6, 7},    {10, 8},
                         {13, 110}, {15, 9}, {20, 8},  {21, 120}, {23, 12}}
            << Lengths{100, 110, 120};
        QTest::newRow("frames at the cycle's start, a stall among them")
            << 4 << Gaps{{2, 5}, {4, 30}, {7, 6}, {8, 900}, {9, 5}, {16, 31}}
            << Lengths{30, 900, 31};
        QTest::newRow("the pacer's own cycle")
            << 1024 << Gaps{{1000, 3}, {1124, 50}, {2148, 52}, {2500, 4}, {3172, 51}}
            << Lengths{50, 52, 51};
        QTest::newRow("no long gaps") << 1024 << Gaps{} << Lengths{};
    }

    void framesAreTheGapsAtOnePlaceInTheCycle() {
        QFETCH(int, cycle);
        QFETCH(Gaps, gaps);
        QFETCH(Lengths, frames);
        std::vector<bench::ReadingGap> found;
        for (const auto& [reading, nanoseconds] : gaps) {
            found.push_back({reading, nanoseconds});
        }
        const std::vector<std::int64_t> taken = bench::frameGaps(found, cycle);
        QCOMPARE(Lengths(taken.begin(), taken.end()), frames);
    }
};

QTEST_APPLESS_MAIN(FrameGapsTest)
#include "test_frame_gaps.moc"
