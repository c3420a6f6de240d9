// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The input drain's judgement of an input stamp against the moment a busy handler returned, on
// a millisecond clock that wraps at 32 bits.

#include "ui/input_drain.h"

#include <QTest>

class InputDrainTest : public QObject {
    Q_OBJECT

private slots:
    void stampsAreJudgedAcrossTheWrap_data() {
        QTest::addColumn<quint32>("stamp");
        QTest::addColumn<quint32>("moment");
        QTest::addColumn<bool>("noLater");
        QTest::newRow("made before") << 999u << 1000u << true;
        QTest::newRow("made in the same millisecond") << 1000u << 1000u << true;
        QTest::newRow("made after") << 1001u << 1000u << false;
        QTest::newRow("made before the wrap, returned after it") << 0xFFFF'FFF0u << 5u << true;
        QTest::newRow("returned before the wrap, made after it") << 5u << 0xFFFF'FFF0u << false;
        QTest::newRow("made a day before") << 1000u << 1000u + 86'400'000u << true;
        QTest::newRow("made a day after") << 1000u + 86'400'000u << 1000u << false;
    }
    void stampsAreJudgedAcrossTheWrap() {
        QFETCH(quint32, stamp);
        QFETCH(quint32, moment);
        QFETCH(bool, noLater);
        QCOMPARE(ui::detail::stampedNoLaterThan(stamp, moment), noLater);
    }
};

QTEST_GUILESS_MAIN(InputDrainTest)
#include "test_input_drain.moc"
