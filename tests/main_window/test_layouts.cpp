// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The controls of both windows under Qt's offscreen platform: where each sits, in which face
// and size it writes, and which takes the keyboard focus.

#include "main_window/form1.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "version_window/pverinfo.h"
#include "windows.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QWidget>

#include <optional>

// One test function runs once per row of its table. Each run builds only the window the row names,
// finds the control by object name and compares it with the row. The window is never shown, so
// position, font and focus policy must already be in place when its constructor returns.
class LayoutsTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlSitsWhereItsLayoutPutsIt_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("family"); // empty: the toolkit's default font
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<bool>("takesFocus");
        // "ＭＳ Ｐゴシック" and "ＭＳ ゴシック" render as their first free substitutes.
        QTest::newRow("START") << "Form1"
                               << "Command1" << QRect(0, 224, 225, 33) << "IPAPGothic" << 15.75
                               << true;
        // The line lies over the picture: it covers rows 184 to 216 of the 224 rows above START.
        QTest::newRow("the result line")
            << "Form1"
            << "Label1" << QRect(0, 184, 225, 33) << "IPAPGothic" << 21.75 << false;
        QTest::newRow("the version window's name label")
            << "Pverinfo"
            << "Label1" << QRect(8, 48, 81, 25) << "IPAGothic" << 9.75 << false;
        // With an empty family the size is not compared either, so the 0.0 is only a filler.
        QTest::newRow("OK") << "Pverinfo"
                            << "Command1" << QRect(152, 88, 33, 17) << QString() << 0.0 << true;
    }
    void everyControlSitsWhereItsLayoutPutsIt() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        QFETCH(QString, family);
        QFETCH(qreal, pointSize);
        QFETCH(bool, takesFocus);
        ScriptedClock clock({});
        // Only one of the two is filled, and it is destroyed at the end of the row, so the next
        // row's lookup by name starts without it.
        std::optional<Form1> form;
        std::optional<Pverinfo> verinfo;
        if (window == QStringLiteral("Form1")) {
            form.emplace(clock);
        } else {
            verinfo.emplace();
        }
        QWidget* shown = windowNamed(qPrintable(window));
        QVERIFY(shown != nullptr);
        // Both windows have a Label1 and a Command1, so the search has to start from the right
        // window.
        auto* widget = shown->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->geometry(), geometry);
        if (family.isEmpty()) {
            // Qt can hold a default font for each widget class, so the comparison asks for the one
            // that applies to this widget.
            QCOMPARE(widget->font(), QApplication::font(widget));
        } else {
            // QFontInfo names the face that was really matched, while font() only repeats the
            // request. Size and weight are then checked on the request itself.
            QCOMPARE(QFontInfo(widget->font()).family(), family);
            QCOMPARE(widget->font().pointSizeF(), pointSize);
            QCOMPARE(widget->font().weight(), QFont::Normal);
        }
        // Any policy other than NoFocus counts, whether by Tab, by click or both.
        QCOMPARE(widget->focusPolicy() != Qt::NoFocus, takesFocus);
    }
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    LayoutsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_layouts.moc"
