// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The count's decimal text: what each write yields, in order, on one buffer.

#include "run/decimal_text.h"

#include <QTest>

#include <charconv>
#include <cstdint>
#include <limits>

using Writes = QList<qint64>;
using Suffixed = QList<bool>;

// Six characters of three UTF-8 bytes each, 18 bytes in all, so texts holding it are decoded with
// fromUtf8 before they are compared.
constexpr std::string_view kBowls = "杯たべたよ☆";

class DecimalTextTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is a sequence, not a single value, because what one write leaves behind could spoil
    // the next. The three lists run in parallel and the loop goes by the length of the values, so
    // the other two need an entry for every write.
    void eachWriteYieldsTheValueJustWritten_data() {
        QTest::addColumn<Writes>("values");
        QTest::addColumn<Suffixed>("suffixed"); // one per write: whether the bowls follow
        QTest::addColumn<QStringList>("texts");
        const bool none = false;
        const QString bowls = QString::fromUtf8(kBowls.data(), kBowls.size());
        QTest::newRow("zero first") << Writes{0} << Suffixed{none} << QStringList{"0"};
        QTest::newRow("a running count") << Writes{0, 0, 1, 1, 9, 10, 10, 11} << Suffixed(8, none)
                                         << QStringList{"0", "0", "1", "1", "9", "10", "10", "11"};
        QTest::newRow("back to zero")
            << Writes{3, 0} << Suffixed{none, none} << QStringList{"3", "0"};
        // Digits or a length left over from 12345 would show in the 7 that follows.
        QTest::newRow("shorter after longer")
            << Writes{12345, 7, 7} << Suffixed(3, none) << QStringList{"12345", "7", "7"};
        // The number stays 12 while the suffix comes and goes, so an unchanged value alone must
        // not mean unchanged text.
        QTest::newRow("the score, then the count again")
            << Writes{12, 12, 12, 13, 13} << Suffixed{none, true, none, true, none}
            << QStringList{"12", "12" + bowls, "12", "13" + bowls, "13"};
        QTest::newRow("a suffix on the first write")
            << Writes{0, 0} << Suffixed{true, none} << QStringList{"0" + bowls, "0"};
        // Steps such as 9 to 10 and 999 to 1000 add a digit, 109 to 110 carries within the same
        // length, and 11 to 99 is a jump rather than a step.
        QTest::newRow("counting up across carries")
            << Writes{8, 9, 10, 11, 99, 100, 101, 109, 110, 999, 1000, 1001} << Suffixed(12, none)
            << QStringList{"8",   "9",   "10",  "11",  "99",   "100",
                           "101", "109", "110", "999", "1000", "1001"};
        // The minimum has no positive counterpart in 64 bits, so its digits can't be had by simply
        // negating it.
        QTest::newRow("extremes") << Writes{std::numeric_limits<qint64>::max(),
                                            std::numeric_limits<qint64>::min(), 0}
                                  << Suffixed(3, none)
                                  << QStringList{"9223372036854775807", "-9223372036854775808",
                                                 "0"};
    }
    void eachWriteYieldsTheValueJustWritten() {
        QFETCH(Writes, values);
        QFETCH(Suffixed, suffixed);
        QFETCH(QStringList, texts);
        run::DecimalText text;
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Each text is checked before the next write, so the test doesn't need a returned view
            // to outlast it.
            const std::string_view written =
                suffixed[i] ? text.write(values[i], kBowls) : text.write(values[i]);
            QCOMPARE(QString::fromUtf8(written.data(), static_cast<qsizetype>(written.size())),
                     texts[i]);
        }
    }

    // A pass counts up one bowl at a time: every count it reaches reads as the number.
    void countingUpOneByOneWritesEveryCount() {
        run::DecimalText text;
        // Room to spare: the last count, 1000000, takes seven characters. std::to_chars adds no
        // terminator, so the length comes from the end pointer it returns.
        char expected[24];
        for (std::int64_t count = 0; count <= 1'000'000; ++count) {
            const std::string_view written = text.write(count);
            const auto end = std::to_chars(expected, expected + sizeof expected, count).ptr;
            if (written != std::string_view(expected, static_cast<std::size_t>(end - expected))) {
                // QFAIL returns from the test, so the first wrong count ends the loop, and the
                // message is built for that one alone.
                QFAIL(qPrintable(QStringLiteral("%1 written as %2")
                                     .arg(count)
                                     .arg(QString::fromLatin1(
                                         written.data(), static_cast<qsizetype>(written.size())))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(DecimalTextTest)
#include "test_decimal_text.moc"
