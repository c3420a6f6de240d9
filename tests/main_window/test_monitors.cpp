// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// Where the windows open among several monitors, under Qt's offscreen platform given three
// screens of different sizes: one at the origin, one left of it and one above it.

#include "main_window/form1.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "windows.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// The screens as the platform is told them (it picks the primary one itself). No frames: a
// window's place is its client area's.
constexpr char kScreens[] = R"({"windowFrameMargins": false, "screens": [
    {"name": "left", "x": -1280, "y": 0, "width": 1280, "height": 1024},
    {"name": "above", "x": 0, "y": -768, "width": 1024, "height": 768},
    {"name": "origin", "x": 0, "y": 0, "width": 1920, "height": 1080}
]})";

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

QPoint centreOf(const QRect& area, QSize size) {
    return area.topLeft() +
           QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

} // namespace

class MonitorsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 3); }

    void theMainWindowOpensCentredOnTheMonitorUnderThePointer_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QString>("screen");
        QTest::newRow("on the one at the origin") << QPoint(1700, 900) << "origin";
        QTest::newRow("on the one above it") << QPoint(10, -700) << "above";
        QTest::newRow("on the one left of it") << QPoint(-5, 1000) << "left";
        // Right of the one above, over no monitor: the primary one.
        QTest::newRow("on none") << QPoint(1500, -10) << QString();
    }
    void theMainWindowOpensCentredOnTheMonitorUnderThePointer() {
        QFETCH(QPoint, pointer);
        QFETCH(QString, screen);
        QCursor::setPos(pointer);
        QCOMPARE(QCursor::pos(), pointer);
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QWidget* window = mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QScreen* expected =
            screen.isEmpty() ? QGuiApplication::primaryScreen() : screenNamed(screen);
        QVERIFY(expected != nullptr);
        QCOMPARE(window->screen(), expected);
        QCOMPARE(window->geometry(),
                 QRect(centreOf(expected->availableGeometry(), QSize(225, 257)), QSize(225, 257)));
    }

    void theVersionWindowOpensOverTheMainWindowWhereverItWasMoved_data() {
        QTest::addColumn<QPoint>("movedTo");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QRect>("versionWindow");
        // Centred over it, where that keeps it on the monitor; moved in as far as it must be.
        QTest::newRow("onto the one left")
            << QPoint(-900, 300) << "left" << QRect(-886, 369, 197, 119);
        QTest::newRow("onto the one above")
            << QPoint(500, -600) << "above" << QRect(514, -531, 197, 119);
        QTest::newRow("half off the left one's left edge")
            << QPoint(-1380, 500) << "left" << QRect(-1280, 569, 197, 119);
        QTest::newRow("past the bottom of the one at the origin")
            << QPoint(1000, 950) << "origin" << QRect(1014, 961, 197, 119);
    }
    void theVersionWindowOpensOverTheMainWindowWhereverItWasMoved() {
        QFETCH(QPoint, movedTo);
        QFETCH(QString, screen);
        QFETCH(QRect, versionWindow);
        QCursor::setPos(QPoint(100, 100));
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QWidget* window = mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->move(movedTo);
        QTRY_COMPARE(window->screen(), screenNamed(screen));
        WhenVersionWindowOpens opened([&](QWidget* verinfo) {
            QCOMPARE(verinfo->screen(), screenNamed(screen));
            QCOMPARE(verinfo->geometry(), versionWindow);
            QVERIFY(verinfo->screen()->availableGeometry().contains(verinfo->geometry()));
        });
        form.gver_Click();
        QVERIFY(opened.ran);
    }
};

int main(int argc, char** argv) {
    // The platform reads its screens from a file of this test's own.
    const QTemporaryDir folder;
    QFile screens(folder.filePath(QStringLiteral("screens.json")));
    if (!folder.isValid() || !screens.open(QIODevice::WriteOnly) ||
        screens.write(kScreens) != qint64(sizeof(kScreens) - 1)) {
        std::fputs("cannot write the screens' file\n", stderr);
        return 1;
    }
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    MonitorsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_monitors.moc"
