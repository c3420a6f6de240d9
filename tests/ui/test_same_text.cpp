// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The in-place text comparison behind Label::setText: equal texts, and texts that differ in one
// byte at the start, in the middle or at the end, for every way the comparison splits a size.

#include "ui/windowing.h"

#include <QTest>
#include <string>

class SameTextTest : public QObject {
    Q_OBJECT

private slots:
    void comparesEveryByte_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("same");
        const QByteArray digits = "98765432109876543210杯たべたよ☆";
        for (const int size : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 20, 24, 38}) {
            const QByteArray text = digits.left(size);
            QTest::addRow("%d bytes, equal", size) << text << QByteArray(text) << true;
            for (const int at : {0, size / 2, size - 1}) {
                if (size == 0) {
                    break;
                }
                QByteArray other = text;
                other[at] = static_cast<char>(other[at] ^ 0x01);
                QTest::addRow("%d bytes, byte %d differs", size, at) << text << other << false;
            }
            QTest::addRow("%d bytes against one more", size) << text << text + "0" << false;
        }
    }
    void comparesEveryByte() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, same);
        // Copies of their own, so that only the bytes can make the texts equal.
        const std::string x(a.constData(), static_cast<std::size_t>(a.size()));
        const std::string y(b.constData(), static_cast<std::size_t>(b.size()));
        QCOMPARE(ui::detail::sameText(x, y), same);
        QCOMPARE(ui::detail::sameText(y, x), same);
    }
};

QTEST_GUILESS_MAIN(SameTextTest)
#include "test_same_text.moc"
