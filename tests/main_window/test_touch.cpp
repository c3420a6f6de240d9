// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// A finger on the windows under Qt's offscreen platform: touches go through Qt's own touch path,
// its mouse synthesis included, as a touch screen's do.

#include "main_window/form1.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "windows.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGesture>
#include <QMenu>
#include <QPointer>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

QPointingDevice* touchScreen() {
    static QPointingDevice* const device =
        QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

// One finger, in the coordinates of `window`'s client area.
void fingerDown(QWidget* window, QPoint at) {
    QTest::touchEvent(window->windowHandle(), touchScreen()).press(0, at);
}
void fingerMove(QWidget* window, QPoint to) {
    QTest::touchEvent(window->windowHandle(), touchScreen()).move(0, to);
}
void fingerUp(QWidget* window, QPoint at) {
    QTest::touchEvent(window->windowHandle(), touchScreen()).release(0, at);
}
void tap(QWidget* window, QPoint at) {
    fingerDown(window, at);
    fingerUp(window, at);
}

QPoint centreIn(QWidget* window, QWidget* control) {
    return control->mapTo(window, control->rect().center());
}

// Waits until twice the hold time has passed since the call. A hold armed before the call has
// fired by then: Qt fires its timers in the order they fall due, and a coarse one strays by 5%.
bool waitPastTheHoldTime() {
    bool passed = false;
    QTimer::singleShot(2 * QTapAndHoldGesture::timeout(), Qt::PreciseTimer, [&] { passed = true; });
    return QTest::qWaitFor([&] { return passed; }, 60'000);
}

} // namespace

class TouchTest : public QObject {
    Q_OBJECT

private slots:
    // Qt makes a left click of the finger; the button must not take the touch as well.
    void aTapOnStartRunsOnePassAndOpensNoMenu_data() {
        QTest::addColumn<bool>("heldPastTheHoldTime");
        QTest::newRow("a tap") << false;
        QTest::newRow("a press held past the hold time") << true;
    }
    void aTapOnStartRunsOnePassAndOpensNoMenu() {
        QFETCH(bool, heldPastTheHoldTime);
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:01", 30}, {"12:00:10", 1}});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        MenuSpy spy(popupMenu());
        fingerDown(mainWindow(), kOnStart);
        if (heldPastTheHoldTime) {
            QVERIFY(waitPastTheHoldTime());
        }
        QCOMPARE(clock.readings(), std::int64_t{0});
        fingerUp(mainWindow(), kOnStart);
        QCOMPARE(clock.readings(), std::int64_t{32}); // a second pass would read on
        QCOMPARE(form.Label1.text(), std::string_view("2杯たべたよ☆"));
        QCOMPARE(startButton()->text(), QStringLiteral("ＳＴＡＲＴ"));
        QCOMPARE(spy.openings, 0);
    }

    // The menu opens where the finger is, not at the mouse pointer, which is elsewhere.
    void aFingerHeldOnTheSurfaceOpensTheMenuUnderIt_data() {
        QTest::addColumn<QPoint>("down");
        QTest::addColumn<QPoint>("heldAt");
        QTest::newRow("on the picture") << kOnPicture << kOnPicture;
        QTest::newRow("on the result line") << kOnResultLine << kOnResultLine;
        const int short_ = QApplication::startDragDistance() - 1;
        QTest::newRow("moved less than a drag")
            << kOnPicture << kOnPicture + QPoint(short_ / 2, short_ - short_ / 2);
    }
    void aFingerHeldOnTheSurfaceOpensTheMenuUnderIt() {
        QFETCH(QPoint, down);
        QFETCH(QPoint, heldAt);
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        const QPoint finger = mainWindow()->mapToGlobal(heldAt);
        QVERIFY2(QCursor::pos() != finger, "the mouse pointer must be elsewhere");
        MenuSpy spy(popupMenu());
        fingerDown(mainWindow(), down);
        if (heldAt != down) {
            fingerMove(mainWindow(), heldAt);
        }
        QTRY_COMPARE_WITH_TIMEOUT(spy.openings, 1, 60'000);
        QCOMPARE(spy.openedAt, finger);
        fingerUp(mainWindow(), heldAt);
        // Dismissed, it changed nothing.
        QVERIFY(!popupMenu()->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(clock.readings(), std::int64_t{0});
        QCOMPARE(spy.openings, 1);
    }

    void aTapADragOrAMouseHoldOpensNothing_data() {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("a tap on the picture") << "tap";
        QTest::newRow("a finger dragged and held") << "drag";
        QTest::newRow("the left mouse button held") << "mouse";
    }
    void aTapADragOrAMouseHoldOpensNothing() {
        QFETCH(QString, gesture);
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        MenuSpy spy(popupMenu());
        QWidget* window = mainWindow();
        const QPoint dragged = kOnPicture + QPoint(QApplication::startDragDistance(), 0);
        if (gesture == QStringLiteral("tap")) {
            tap(window, kOnPicture);
        } else if (gesture == QStringLiteral("drag")) {
            fingerDown(window, kOnPicture);
            fingerMove(window, dragged);
        } else {
            QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, kOnPicture);
        }
        QVERIFY(waitPastTheHoldTime());
        QCOMPARE(spy.openings, 0);
        if (gesture == QStringLiteral("drag")) {
            fingerUp(window, dragged);
        } else if (gesture == QStringLiteral("mouse")) {
            QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, kOnPicture);
        }
        QCOMPARE(spy.openings, 0);
        QCOMPARE(clock.readings(), std::int64_t{0});
    }

    // The whole way by finger: a hold opens the menu, lifting the finger leaves it open, a tap
    // picks the version window, and a tap on OK closes it.
    void tapsPickTheVersionWindowAndCloseIt() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        bool openAfterLifting = false;
        MenuSpy spy(popupMenu(), [&](QMenu* menu) {
            fingerUp(mainWindow(), kOnPicture);
            openAfterLifting = menu->isVisible();
            QAction* gver = menu->actions().at(0);
            tap(menu, menu->actionGeometry(gver).center());
        });
        bool closedByOk = false;
        WhenVersionWindowOpens opened([&](QWidget* verinfo) {
            QPointer<QWidget> window = verinfo;
            tap(verinfo, centreIn(verinfo, okButton(verinfo)));
            closedByOk = window.isNull() || !window->isVisible();
        });
        fingerDown(mainWindow(), kOnPicture);
        QTRY_VERIFY_WITH_TIMEOUT(opened.ran, 60'000);
        QCOMPARE(spy.openings, 1);
        QVERIFY2(openAfterLifting, "lifting the finger that opened the menu closed it");
        QVERIFY2(closedByOk, "a tap on OK left the version window open");
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(clock.readings(), std::int64_t{0});
    }

    // Touches made while a pass keeps the event thread busy never act: not the tap on START,
    // not a finger held on the picture.
    void aTouchDuringAPassIsDropped() {
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:01", 50}, {"12:00:10", 1}});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        MenuSpy spy(popupMenu());
        QWidget* window = mainWindow();
        clock.onReading([&](std::int64_t reading) {
            if (reading == 20) {
                tap(window, kOnStart);
            } else if (reading == 30) {
                fingerDown(window, kOnPicture);
            }
        });
        tap(window, kOnStart);
        QCOMPARE(clock.readings(), std::int64_t{52}); // a pass inside would have read on
        QCOMPARE(form.Label1.text(), std::string_view("4杯たべたよ☆"));
        QVERIFY(waitPastTheHoldTime());
        QCOMPARE(spy.openings, 0);
        fingerUp(window, kOnPicture);
        QCOMPARE(clock.readings(), std::int64_t{52});

        // Once the pass is over, a tap runs one again, and a hold opens the menu.
        ScriptedClock next({{"12:00:20", 1}, {"12:00:30", 1}});
        tap(window, kOnStart);
        QCOMPARE(next.readings(), std::int64_t{2});
        fingerDown(window, kOnPicture);
        QTRY_COMPARE_WITH_TIMEOUT(spy.openings, 1, 60'000);
        fingerUp(window, kOnPicture);
    }
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    TouchTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_touch.moc"
