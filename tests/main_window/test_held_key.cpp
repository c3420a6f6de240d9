// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// A key held down on START under Qt's offscreen platform, its repeats delivered to the main
// window as each window system delivers them: one press and release is at most one pass.

#include "main_window/form1.h"
#include "pass_with_action.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdint>

namespace {

// How a window system tells the program that a held key repeats.
enum class Repeats {
    // X11 with detectable auto-repeat: presses alone until the one release; the toolkit marks
    // none of them as repeated.
    PressesAlone,
    // The toolkit's own marks (Wayland, and X11 when it reads the repeat in time): a release
    // and a press for each repeat, both marked.
    MarkedPairs,
};

// The key's code as the X server numbers it (evdev), as the platforms pass it on.
quint32 scanCodeOf(Qt::Key key) {
    return key == Qt::Key_Space ? 65 : 36;
}

// A key event as the window system delivers it: to a window (the main one unless told), stamped.
void deliver(QEvent::Type type, Qt::Key key, ulong stamp, bool repeated = false,
             QWindow* window = nullptr) {
    QKeyEvent event(type, key, Qt::NoModifier, scanCodeOf(key), 0, 0,
                    key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"), repeated);
    event.setTimestamp(stamp);
    QCoreApplication::sendEvent(window != nullptr ? window : mainWindow()->windowHandle(), &event);
}

// The key goes down at `from` and repeats `repeats` times after the usual delay, 40 ms apart, but
// is not let go. Yields the stamp of the last event.
ulong hold(Qt::Key key, ulong from, int repeats, Repeats style) {
    deliver(QEvent::KeyPress, key, from);
    ulong stamp = from + 600;
    for (int repeat = 0; repeat < repeats; ++repeat, stamp += 40) {
        if (style == Repeats::MarkedPairs) {
            deliver(QEvent::KeyRelease, key, stamp, true);
        }
        deliver(QEvent::KeyPress, key, stamp, style == Repeats::MarkedPairs);
    }
    return stamp;
}

// A stamp later than any the toolkit has given: the window system's stamps only grow.
ulong freshStamp() {
    static ulong next = static_cast<ulong>(QTest::lastMouseTimestamp) + 100'000;
    return next += 100'000;
}

} // namespace

class HeldKeyTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QTest::lastMouseTimestamp = 0; }

    // Space presses START on its release, Enter on its press; neither presses it again while
    // it repeats, however the repeats come.
    void aHeldKeyRunsOnePassAtMost_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Repeats>("style");
        QTest::addColumn<bool>("passOnPress");
        QTest::newRow("Space, presses alone")
            << int(Qt::Key_Space) << Repeats::PressesAlone << false;
        QTest::newRow("Space, marked pairs") << int(Qt::Key_Space) << Repeats::MarkedPairs << false;
        QTest::newRow("Enter, presses alone")
            << int(Qt::Key_Return) << Repeats::PressesAlone << true;
        QTest::newRow("Enter, marked pairs") << int(Qt::Key_Return) << Repeats::MarkedPairs << true;
    }
    void aHeldKeyRunsOnePassAtMost() {
        QFETCH(int, key);
        QFETCH(Repeats, style);
        QFETCH(bool, passOnPress);
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:10", 1}}); // one pass reads it twice
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QCOMPARE(QApplication::focusWidget(), startButton());

        const ulong last = hold(static_cast<Qt::Key>(key), freshStamp(), 40, style);
        QCOMPARE(clock.readings(), std::int64_t{passOnPress ? 2 : 0});
        deliver(QEvent::KeyRelease, static_cast<Qt::Key>(key), last + 30);
        QCOMPARE(clock.readings(), std::int64_t{2});
        QVERIFY(!startButton()->isDown());

        // The next press and release is a gesture of its own: it runs a pass.
        ScriptedClock next({{"12:00:20", 1}, {"12:00:30", 1}});
        const ulong again = freshStamp();
        deliver(QEvent::KeyPress, static_cast<Qt::Key>(key), again);
        deliver(QEvent::KeyRelease, static_cast<Qt::Key>(key), again + 90);
        QCOMPARE(next.readings(), std::int64_t{2});
    }

    // A key pressed during a pass and still held when it ends repeats into the idle window;
    // the repeats and the release are the same gesture, which never acts.
    void aKeyPressedDuringAPassAndHeldAfterItStartsNoPass() {
        const ulong pressedAt = freshStamp();
        PassWithAction pass([&] { deliver(QEvent::KeyPress, Qt::Key_Space, pressedAt); });
        Form1 form(pass.clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        startButton()->click();
        QVERIFY(pass.acted);
        QCOMPARE(pass.clock.readings(), PassWithAction::kReadings);

        ulong stamp = pressedAt + 10'000; // the pass is long over
        for (int repeat = 0; repeat < 10; ++repeat, stamp += 40) {
            deliver(QEvent::KeyPress, Qt::Key_Space, stamp);
        }
        deliver(QEvent::KeyRelease, Qt::Key_Space, stamp);
        QCOMPARE(pass.clock.readings(), PassWithAction::kReadings);
        QVERIFY(!startButton()->isDown());
    }

    // A key let go while the program was not active was released elsewhere: the program never
    // saw it go up, and its next press is a new one.
    void aKeyReleasedElsewherePressesAgain() {
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:10", 1}});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        deliver(QEvent::KeyPress, Qt::Key_Return, freshStamp());
        QCOMPARE(clock.readings(), std::int64_t{2});
        QApplicationStateChangeEvent away(Qt::ApplicationInactive);
        QCoreApplication::sendEvent(qApp, &away);
        QApplicationStateChangeEvent back(Qt::ApplicationActive);
        QCoreApplication::sendEvent(qApp, &back);

        ScriptedClock next({{"12:00:20", 1}, {"12:00:30", 1}});
        deliver(QEvent::KeyPress, Qt::Key_Return, freshStamp());
        QCOMPARE(next.readings(), std::int64_t{2});
    }

    // Enter closes the version window on its press, and its release goes to another window or
    // to none: pressed on the main window afterwards, it is a press of its own and runs a pass.
    void aKeyThatClosedTheVersionWindowPressesStartAfterwards() {
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:10", 1}});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        deliver(QEvent::KeyRelease, Qt::Key_Return, freshStamp()); // up, whatever went before
        bool closedByThePress = false;
        QTimer opened;
        opened.setInterval(1);
        QObject::connect(&opened, &QTimer::timeout, [&] {
            QWidget* verinfo = windowNamed("Pverinfo");
            if (verinfo == nullptr || !verinfo->isActiveWindow()) {
                return;
            }
            opened.stop();
            deliver(QEvent::KeyPress, Qt::Key_Return, freshStamp(), false, verinfo->windowHandle());
            closedByThePress = !verinfo->isVisible();
            verinfo->close(); // never leave the test waiting on it
        });
        opened.start();
        form.gver_Click();
        QVERIFY(closedByThePress);
        QTRY_COMPARE(QGuiApplication::focusWindow(), mainWindow()->windowHandle());

        const ulong again = freshStamp();
        deliver(QEvent::KeyPress, Qt::Key_Return, again);
        deliver(QEvent::KeyRelease, Qt::Key_Return, again + 90);
        QCOMPARE(clock.readings(), std::int64_t{2});
    }
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    HeldKeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_held_key.moc"
