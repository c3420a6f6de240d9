// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// Which long gaps between a pass's clock readings the benchmark takes for frames: those at the
// frame pacer's place in its cycle of checks, however many interruptions land elsewhere; the
// others add up to the time the pass lost between frames.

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
        QTest::addColumn<qint64>("elsewhere");
        QTest::newRow("frames alone") << 8 << Gaps{{5, 100}, {13, 110}, {29, 120}} // 5 mod 8
                                      << Lengths{100, 110, 120} << qint64{0};
        QTest::newRow("more interruptions than frames, each elsewhere in the cycle")
            << 8 << Gaps{{1, 9},    {3, 40}, {5, 100}, {6, 7},    {10, 8},
                         {13, 110}, {15, 9}, {20, 8},  {21, 120}, {23, 12}}
            << Lengths{100, 110, 120} << qint64{9 + 40 + 7 + 8 + 9 + 8 + 12};
        QTest::newRow("frames at the cycle's start, a stall among them")
            << 4 << Gaps{{2, 5}, {4, 30}, {7, 6}, {8, 900}, {9, 5}, {16, 31}}
            << Lengths{30, 900, 31} << qint64{5 + 6 + 5};
        QTest::newRow("the pacer's own cycle")
            << 1024 << Gaps{{1000, 3}, {1124, 50}, {2148, 52}, {2500, 4}, {3172, 51}}
            << Lengths{50, 52, 51} << qint64{3 + 4};
        QTest::newRow("no long gaps") << 1024 << Gaps{} << Lengths{} << qint64{0};
    }

    void framesAreTheGapsAtOnePlaceInTheCycle() {
        QFETCH(int, cycle);
        QFETCH(Gaps, gaps);
        QFETCH(Lengths, frames);
        QFETCH(qint64, elsewhere);
        std::vector<bench::ReadingGap> found;
        for (const auto& [reading, nanoseconds] : gaps) {
            found.push_back({reading, nanoseconds});
        }
        const bench::SortedGaps sorted = bench::sortGaps(found, cycle);
        QCOMPARE(Lengths(sorted.frames.begin(), sorted.frames.end()), frames);
        QCOMPARE(sorted.elsewhereNanoseconds, elsewhere);
    }
};

QTEST_APPLESS_MAIN(FrameGapsTest)
#include "test_frame_gaps.moc"
