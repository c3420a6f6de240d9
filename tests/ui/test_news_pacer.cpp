// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// How often a control's text changes are told to screen readers, on a clock of the test's.

#include "ui/core/news_pacer.h"

#include <QTest>

#include <cstdint>

using ui::detail::NewsPacer;

namespace {

constexpr std::int64_t kMillisecond = 1'000'000;

} // namespace

class NewsPacerTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstChangeIsToldAtOnce() {
        const NewsPacer pacer;
        QCOMPARE(pacer.waitAt(0), 0);
        QCOMPARE(pacer.waitAt(-5 * kMillisecond), 0);
    }

    void aChangeWaitsForTheIntervalSinceTheLastOneTold_data() {
        QTest::addColumn<std::int64_t>("after");
        QTest::addColumn<std::int64_t>("wait");
        QTest::newRow("at once") << std::int64_t{0} << NewsPacer::kInterval;
        QTest::newRow("a frame later")
            << 17 * kMillisecond << NewsPacer::kInterval - 17 * kMillisecond;
        QTest::newRow("just before") << NewsPacer::kInterval - 1 << std::int64_t{1};
        QTest::newRow("at the interval") << NewsPacer::kInterval << std::int64_t{0};
        QTest::newRow("long after") << 60'000 * kMillisecond << std::int64_t{0};
    }
    void aChangeWaitsForTheIntervalSinceTheLastOneTold() {
        QFETCH(std::int64_t, after);
        QFETCH(std::int64_t, wait);
        NewsPacer pacer;
        const std::int64_t toldAt = 1'000 * kMillisecond;
        pacer.told(toldAt);
        QCOMPARE(pacer.waitAt(toldAt + after), wait);
    }

    // A change every frame for ten seconds, told whenever the pacer lets one through: two a
    // second at most, the first at once.
    void aPassOfChangesIsToldTwiceASecond() {
        NewsPacer pacer;
        int told = 0;
        std::int64_t firstAt = -1;
        for (std::int64_t now = 0; now < 10'000 * kMillisecond; now += 16'667'000) {
            if (pacer.waitAt(now) == 0) {
                pacer.told(now);
                firstAt = firstAt < 0 ? now : firstAt;
                ++told;
            }
        }
        QCOMPARE(firstAt, 0);
        QVERIFY2(told >= 19 && told <= 20, qPrintable(QString::number(told)));
    }
};

QTEST_APPLESS_MAIN(NewsPacerTest)
#include "test_news_pacer.moc"
