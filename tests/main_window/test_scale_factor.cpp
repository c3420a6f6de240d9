// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// QT_SCALE_FACTOR as the program vets it before the toolkit reads it: a positive finite number,
// or nothing at all.

#include "main_window/environment.h"

#include <QTest>

// Passes spellings of a scale factor to startup::scaleFactorComplaint and checks which are refused
// and, for those, the exact complaint. Qt Test runs the check once for each row its data function
// adds, and the unset case has a test of its own. Each value goes in as a string, so the
// environment is neither read nor changed.
class ScaleFactorTest : public QObject {
    Q_OBJECT

private slots:
    void aFactorIsAPositiveFiniteNumber_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("1.5") << QByteArray("1.5") << false;
        QTest::newRow("a small one, 0.25") << QByteArray("0.25") << false;
        QTest::newRow("an exponent, 15e-1") << QByteArray("15e-1") << false;
        QTest::newRow("spaces around it") << QByteArray(" 2\t") << false;
        QTest::newRow("empty: no factor") << QByteArray("") << false;
        QTest::newRow("spaces alone: no factor") << QByteArray("  ") << false;
        QTest::newRow("-1") << QByteArray("-1") << true;
        QTest::newRow("0") << QByteArray("0") << true;
        // Negative zero compares equal to zero, so it is no more positive than the row before it.
        QTest::newRow("-0") << QByteArray("-0") << true;
        QTest::newRow("nan") << QByteArray("nan") << true;
        QTest::newRow("inf") << QByteArray("inf") << true;
        QTest::newRow("beyond a double, 1e999") << QByteArray("1e999") << true;
        QTest::newRow("a word") << QByteArray("big") << true;
        QTest::newRow("a comma for the point") << QByteArray("1,5") << true;
        QTest::newRow("a number and more") << QByteArray("2x") << true;
        // C's strtod would read this as 2, so the row holds the vetting to decimal spellings.
        QTest::newRow("hexadecimal") << QByteArray("0x2") << true;
    }
    void aFactorIsAPositiveFiniteNumber() {
        QFETCH(QByteArray, value);
        QFETCH(bool, refused);
        const std::optional<std::string> complaint = startup::scaleFactorComplaint(value.data());
        QCOMPARE(complaint.has_value(), refused);
        // A failed QCOMPARE returns from the function, so the complaint is dereferenced only when
        // there is one.
        if (refused) {
            // One line that names the variable and the value as written.
            QCOMPARE(QByteArray::fromStdString(*complaint),
                     "QT_SCALE_FACTOR=" + value + " is not a positive number");
        }
    }

    // Null is what std::getenv gives for an unset variable; the empty row above passes a valid
    // pointer instead.
    void unsetIsNoFactor() { QVERIFY(!startup::scaleFactorComplaint(nullptr).has_value()); }
};

QTEST_APPLESS_MAIN(ScaleFactorTest)

#include "test_scale_factor.moc"
