// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The layouts' Japanese faces as the program resolves them, in the locale and with the fonts the
// suite runs this under (NUPERA_FONTS: "ipa" for Debian's IPA Gothic fonts, "latin" for none
// with Japanese): the face the toolkit is handed is the one it draws with, and the warning's
// judgement says whether that face has Japanese.

#include "ui/drawing/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        ui::detail::substituteJapaneseFonts();
        fonts_ = qEnvironmentVariable("NUPERA_FONTS");
        QVERIFY2(fonts_ == QLatin1String("ipa") || fonts_ == QLatin1String("latin"),
                 "NUPERA_FONTS names the fonts this runs with: ipa or latin");
    }

    void aLayoutFaceIsDrawnInTheFaceItIsHanded_data() {
        QTest::addColumn<QString>("layoutFamily");
        QTest::addColumn<QString>("installedFace");
        QTest::newRow("proportional")
            << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("IPAPGothic");
        QTest::newRow("fixed") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
    }
    void aLayoutFaceIsDrawnInTheFaceItIsHanded() {
        QFETCH(QString, layoutFamily);
        QFETCH(QString, installedFace);
        ui::detail::FontFaces faces;
        const QByteArray family = layoutFamily.toUtf8();
        const QFont font = faces.toQFont(std::string_view(family.constData()), 9.75);
        if (fonts_ == QLatin1String("latin")) {
            // No substitute: the layout's name stays, for the toolkit's own fallback.
            QCOMPARE(font.family(), layoutFamily);
            QVERIFY(!ui::detail::drawsJapanese(font.family()));
            return;
        }
        // Handed by a name the toolkit lists, in whatever language fontconfig names it here,
        // and drawn in the IPA face that name stands for.
        QVERIFY2(QFontDatabase::families().contains(font.family()), qPrintable(font.family()));
        QCOMPARE(QFontInfo(font).family(), font.family());
        QCOMPARE(QFontInfo(font).family(), QFontInfo(QFont(installedFace)).family());
        QVERIFY(ui::detail::drawsJapanese(font.family()));
    }

    // The judgement follows the toolkit's fallback: a Latin face's Japanese text is drawn in a
    // Japanese font when one is installed, and in none when none is.
    void aLatinFacesJapaneseIsDrawnOnlyWhereAJapaneseFontIsInstalled() {
        QCOMPARE(ui::detail::drawsJapanese(QStringLiteral("DejaVu Sans")),
                 fonts_ == QLatin1String("ipa"));
    }

private:
    QString fonts_;
};

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    FontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fonts.moc"
