// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The real main window under Qt's offscreen platform, driven through real clicks.

#include "main_window/form1.h"
#include "pass_with_action.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "windows.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its header is not installed with the compiler here).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

// Goes through the same rgb() as grabClient(), so a resource and a grab of the window meet in
// QCOMPARE after the same conversion.
QImage picture(const char* resource) {
    return rgb(QImage(QString::fromLatin1(resource)));
}

QImage grabClient() {
    return rgb(mainWindow()->grab().toImage());
}

// The columns of `area` where the window differs from the bare picture: the text's ink.
std::optional<std::pair<int, int>> inkColumns(const QImage& window, const QImage& bare,
                                              const QRect& area) {
    // Stays empty when no pixel differs, which callers must check before they read the pair.
    std::optional<std::pair<int, int>> ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (window.pixel(x, y) != bare.pixel(x, y)) {
                // Columns come left to right, so the first hit sets both ends and later hits move
                // the right end alone: ink in columns 200 and 210 gives {200, 200}, then {200,
                // 210}.
                ink = ink ? std::pair{ink->first, x} : std::pair{x, x};
                // One differing pixel settles the column; the rest of its rows cannot change the
                // result.
                break;
            }
        }
    }
    return ink;
}

// The heap in use: glibc's count, or the sanitizer's allocator under AddressSanitizer, which
// glibc's malloc never sees.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // mallinfo2() counts in size_t, where the older mallinfo() has int fields that wrap on a large
    // heap.
    return mallinfo2().uordblks;
#endif
}

// One column narrower than the 225-pixel window, so comparisons over this area leave out the
// window's last column.
const QRect kPicture(0, 0, 224, 224);
// QRect's right() and bottom() are inclusive: the label covers columns 0 to 224 and rows 184 to
// 216, overlapping the lower part of the picture.
const QRect kLabel(0, 184, 225, 33);

} // namespace

// Tests that need a window build their own clock and form. The form's clock is declared first, so
// it is destroyed after the form. QtTest runs a test that has a matching _data function once for
// each row of it.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void windowIsABorderless225By257WindowWithTitleAndIcon() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QWidget* window = mainWindow();
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->size(), QSize(225, 257));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->windowTitle(), QStringLiteral("ぬぺらベンチマーク"));
        // A missing icon would yield a null pixmap of size 0 by 0, so the size alone shows that an
        // icon is there.
        QCOMPARE(window->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
    }

    void startsOnFrameZeroWithAnEmptyResultLineAndAsciiStartFocused() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        // The focus check below needs an active window: until then QApplication::focusWidget() may
        // be null.
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QCOMPARE(frameShown(), 0);
        QCOMPARE(form.Label1.text(), std::string_view());
        QCOMPARE(startButton()->text(), QStringLiteral("START"));
        QCOMPARE(QApplication::focusWidget(), startButton());
        // Only START takes the focus; the holders stay off the visible window.
        QCOMPARE(grabClient().copy(kPicture), picture(":/pictures/frame0.png"));
    }

    void aClickRunsAPassThatTheWindowShowsStepByStep() {
        // One pass across midnight, as time and number of readings: the first reading starts it at
        // second 55, thirty follow at second 58, and the one at second 5 of the next minute ends
        // it, ten seconds after the start.
        ScriptedClock clock({{"23:59:55", 1}, {"23:59:58", 30}, {"0:00:05", 1}});
        Form1 form(clock);
        form.show();
        struct Seen {
            QString caption;
            std::string label;
            int frame;
        };
        std::vector<Seen> seen;
        clock.onReading([&](std::int64_t reading) {
            // Reading 0 comes before the window shows that a pass is running, so it is left out;
            // seen[i] therefore belongs to reading i + 1.
            if (reading > 0) {
                seen.push_back(
                    {startButton()->text(), std::string(form.Label1.text()), frameShown()});
            }
        });
        // The click returns when the pass is over, so everything below can be checked without
        // waiting for events.
        QTest::mouseClick(startButton(), Qt::LeftButton);

        // 1 + 30 + 1 readings, less the skipped first one, leave 31, one for each step of the
        // pass.
        QCOMPARE(static_cast<int>(seen.size()), 31);
        for (const Seen& step : seen) {
            QCOMPARE(step.caption, QStringLiteral("☆食事中☆"));
        }
        // seen[i] is the window after step i + 1: the picture has changed by step 5 (seen[4]) and
        // again by step 8 (seen[7]), and the count goes up at step 11 (seen[10]).
        QCOMPARE(seen[0].frame, 0);
        QCOMPARE(seen[0].label, std::string("0"));
        QCOMPARE(seen[4].frame, 1);
        QCOMPARE(seen[7].frame, 2);
        QCOMPARE(seen[10].label, std::string("1"));
        QCOMPARE(seen[30].label, std::string("2"));

        // The caption returns in full-width letters, unlike the ASCII START the window opened
        // with, so the two strings do not compare equal.
        QCOMPARE(startButton()->text(), QStringLiteral("ＳＴＡＲＴ"));
        QCOMPARE(form.Label1.text(), std::string_view("2杯たべたよ☆"));
        QCOMPARE(frameShown(), 2);
        // 31 steps are two full rounds of eleven and nine more: a score of 2 and a frameStep of 9.
        QCOMPARE(form.frameStep, 9);
        const QImage shown = grabClient();
        // Stops at row 184, where the label begins, because the score is now drawn over the
        // picture below that row.
        QCOMPARE(shown.copy(0, 0, 224, 184), picture(":/pictures/frame2.png").copy(0, 0, 224, 184));
    }

    void spaceAndEnterOnTheFocusedButtonRunAPass_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        // Key_Return is the main Enter key; the keypad's is a separate code, Key_Enter, and is not
        // tried here.
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void spaceAndEnterOnTheFocusedButtonRunAPass() {
        QFETCH(int, key);
        // The shortest pass: the second reading is already at the stop second. That makes one
        // step, fewer than the eleven a bowl takes, hence the score of 0 below.
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:10", 1}});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QCOMPARE(clock.readings(), std::int64_t{2});
        QCOMPARE(form.Label1.text(), std::string_view("0杯たべたよ☆"));
    }

    // Screen readers hear of a pass's changes at a pace, but a reader that asks is told the text
    // shown: at the end of a pass, the score.
    void theResultLineReadsAsShownTheMomentAPassEnds() {
        // Two million readings within one second change the label far faster than a screen reader
        // is told of it, so announcements are still being held back when the pass ends.
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:01", 2'000'000}, {"12:00:10", 1}});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QWidget* label = mainWindow()->findChild<QWidget*>(QStringLiteral("Label1"));
        QVERIFY(label != nullptr);
        QTest::mouseClick(startButton(), Qt::LeftButton);
        // Asked straight after the click, with no event loop run in between, so a delayed
        // announcement has had no chance to bring the name up to date.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name).toStdString(), form.Label1.text());
    }

    void inputQueuedDuringAPassIsThrownAway() {
        // The action runs inside the pass. It only posts events, so they are still in the queue
        // when the action returns.
        PassWithAction pass([] {
            QPushButton* button = startButton();
            const QPointF centre = QRectF(button->rect()).center();
            for (int i = 0; i < 3; ++i) {
                // postEvent() takes ownership of the event, which must therefore come from new.
                QCoreApplication::postEvent(
                    button,
                    new QMouseEvent(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
                QCoreApplication::postEvent(
                    button,
                    new QMouseEvent(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
                QCoreApplication::postEvent(
                    button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
                QCoreApplication::postEvent(
                    button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
            }
        });
        Form1 form(pass.clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QPushButton* button = startButton();
        QTest::mouseClick(button, Qt::LeftButton);
        // The second round picks up whatever handling the first round may have queued.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(pass.acted);
        // Another pass would read the clock again, so an unchanged number of readings shows that
        // none of the queued clicks or keys started one.
        QCOMPARE(pass.clock.readings(), PassWithAction::kReadings);
        // A press let through without its release would leave the button down.
        QVERIFY(!button->isDown());
    }

    // One handler at a time, whatever way the second one is asked for while a pass runs: the
    // pass keeps its count and its stop second, and no second pass runs inside it.
    void aSecondHandlerDuringAPassIsRefusedWhateverItsPath_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("a direct call") << "call";
        QTest::newRow("a screen reader's Press") << "press";
        QTest::newRow("a queued call") << "queued";
        QTest::newRow("a timer") << "timer";
    }
    void aSecondHandlerDuringAPassIsRefusedWhateverItsPath() {
        QFETCH(QString, path);
        // A QVERIFY that fails in this lambda returns from the lambda alone; the failure is
        // recorded, but the test function goes on.
        PassWithAction pass([&] {
            QPushButton* button = startButton();
            if (path == QStringLiteral("call")) {
                button->click();
            } else if (path == QStringLiteral("press")) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
                QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
                // The accessible press goes through an animated click: the button goes down now
                // and clicks when a timer releases it. The wait below runs the event loop inside
                // the pass so that this can happen.
                accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QVERIFY(button->isDown());
                // The press lands when the button's animation ends.
                QTRY_VERIFY(!button->isDown());
            } else if (path == QStringLiteral("queued")) {
                bool delivered = false;
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                const auto deliver = [&] { delivered = true; };
                // Queued calls to one object arrive in the order they were posted, so once this
                // one has run, the click before it has been delivered too.
                QMetaObject::invokeMethod(button, deliver, Qt::QueuedConnection);
                QTRY_VERIFY(delivered);
            } else {
                bool fired = false;
                QTimer::singleShot(0, button, [&] {
                    button->click();
                    // Set after click() returns, so the wait ends only when the refused click is
                    // completely over.
                    fired = true;
                });
                QTRY_VERIFY(fired);
            }
        });
        Form1 form(pass.clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QPushButton* button = startButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(pass.acted);
        QCOMPARE(pass.clock.readings(), PassWithAction::kReadings);
        QCOMPARE(form.stopSecond.view(), std::string_view("10"));
        // Ties the 4 in the expected score to the helper's number of steps: if kSteps leaves the
        // range 44 to 54, the build fails here instead of the test failing below.
        static_assert(PassWithAction::kSteps / 11 == 4); // a bowl every eleven steps
        QCOMPARE(form.Label1.text(), std::string_view("4杯たべたよ☆"));
        QCOMPARE(startButton()->text(), QStringLiteral("ＳＴＡＲＴ"));

        // Once the pass is over, the same path runs a pass again.
        ScriptedClock next({{"12:00:20", 1}, {"12:00:30", 1}});
        // The form was built with pass.clock, yet this pass is expected to read from `next`:
        // making a ScriptedClock is enough to put it in use. Its two readings are the start and
        // the stop of one short pass.
        button->click();
        QCOMPARE(next.readings(), std::int64_t{2});
    }

    // Input made during a pass never acts, however late it is delivered: it is judged by its
    // own stamp against the moment the pass returned, not by when it arrives.
    void inputMadeDuringAPassNeverActsHoweverLateItArrives() {
        const auto clickStamped = [](ulong stamp) {
            QPushButton* button = startButton();
            const QPointF centre = QRectF(button->rect()).center();
            // A click is a press and a release. The release still names the left button as its
            // cause, but its set of buttons held down is empty, since that set describes the state
            // after the event.
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                auto* event = new QMouseEvent(
                    type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
                // Has to be set before posting, as the stamp is what the event is judged by. With
                // a last test stamp of 500, the click from the pass carries 10500 and the one made
                // after it 11500.
                event->setTimestamp(stamp);
                QCoreApplication::postEvent(button, event);
            }
        };
        // The window system's stamps, as a test makes them: they only grow.
        const ulong madeDuringThePass = static_cast<ulong>(QTest::lastMouseTimestamp) + 10'000;
        // The stamp lies 10,000 ms past the last one, which leaves room for the click that starts
        // the pass: that click has to be stamped earlier than the input made during it.
        PassWithAction pass([&] {
            // A press the window system delivers at once: held back, and its stamp seen.
            QPushButton* button = startButton();
            const QPointF centre = QRectF(button->rect()).center();
            QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            press.setTimestamp(madeDuringThePass);
            // sendEvent() delivers before it returns and does not take ownership, so an event on
            // the stack will do here, unlike in clickStamped.
            QCoreApplication::sendEvent(button, &press);
        });
        Form1 form(pass.clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QPushButton* button = startButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(pass.acted);
        QCOMPARE(pass.clock.readings(), PassWithAction::kReadings);

        // After the pass: a click made during it arrives only now, and does nothing.
        clickStamped(madeDuringThePass);
        QCoreApplication::processEvents();
        QCOMPARE(pass.clock.readings(), PassWithAction::kReadings);
        QVERIFY(!button->isDown());

        // A click made after the pass runs one.
        ScriptedClock next({{"12:00:20", 1}, {"12:00:30", 1}});
        // Stamped later than the press seen during the pass, which is what sets this click apart
        // from the one before it; both arrive after the pass.
        clickStamped(madeDuringThePass + 1000);
        QCoreApplication::processEvents();
        QCOMPARE(next.readings(), std::int64_t{2});
    }

    void aResultLineTooWideForTheLabelIsNarrowedNotCut_data() {
        // `fills` tells whether the text is long enough to take up the label's width; otherwise
        // its ink must stay near the right edge.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fills");
        QTest::newRow("short score, right-aligned") << "1" << false;
        QTest::newRow("nine digits") << "123456789杯たべたよ☆" << true;
        QTest::newRow("twelve digits") << "123456789012杯たべたよ☆" << true;
        // A count alone is drawn from its digits' glyphs, not by the text layout.
        QTest::newRow("nineteen digits, the count alone") << "1234567890123456789" << true;
    }
    void aResultLineTooWideForTheLabelIsNarrowedNotCut() {
        QFETCH(QString, text);
        QFETCH(bool, fills);
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        // Taken while the label is still empty, so the text set next is the one difference that
        // inkColumns() finds.
        const QImage bare = grabClient();
        form.Label1.setText(text.toStdString());
        const auto ink = inkColumns(grabClient(), bare, kLabel);
        QVERIFY(ink.has_value());
        // Column 224 is the label's last, so the ink must end within ten columns of it.
        QVERIFY2(ink->second >= 215, "the text does not reach the right edge");
        QVERIFY2(ink->second <= 224, "the text runs past the label");
        if (fills) {
            // Ink in column 0 would mean that the text starts at or beyond the edge instead of
            // being narrowed to fit.
            QVERIFY2(ink->first > 0, "the text is cut at the left edge");
            QVERIFY2(ink->first < 12, "a long text does not use the label's width");
        } else {
            // A single digit has to keep to the last 34 columns: right-aligned and not stretched.
            QVERIFY(ink->first > 190);
        }
    }

    // Every length up to the label's room, each byte where it belongs: the copy moves a text in
    // pieces of a size that depends on its length.
    void theResultLineHoldsEveryTextItsRoomTakes_data() {
        QTest::addColumn<QByteArray>("text");
        // No character occurs twice, so a byte copied to the wrong place shows up in the
        // comparison.
        const QByteArray distinct =
            "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-";
        QCOMPARE(distinct.size(), qsizetype{ui::Label::kTextRoom});
        // Both ends are included: the empty text and the one that fills the room exactly, 65 rows
        // for a room of 64 bytes.
        for (qsizetype length = 0; length <= distinct.size(); ++length) {
            QTest::addRow("%lld bytes", static_cast<long long>(length)) << distinct.left(length);
        }
        // The widest score a pass can show.
        QTest::newRow("the largest count and its suffix")
            << QByteArray("9223372036854775807杯たべたよ☆");
    }
    void theResultLineHoldsEveryTextItsRoomTakes() {
        QFETCH(QByteArray, text);
        ScriptedClock clock({});
        Form1 form(clock);
        // Fills the whole room first: '#' occurs in none of the texts, so a byte that the second
        // setText() fails to write, or a length left over from this one, is noticed.
        form.Label1.setText(std::string(ui::Label::kTextRoom, '#'));
        // The length is passed explicitly instead of being found from a terminating zero, so the
        // label gets exactly the row's bytes.
        form.Label1.setText(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        QCOMPARE(QByteArray(form.Label1.text().data(),
                            static_cast<qsizetype>(form.Label1.text().size())),
                 text);
    }

    void theResultLineIsTransparentOverThePicture() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        form.Label1.setText("1");
        const QImage shown = grabClient();
        const QImage frame0 = picture(":/pictures/frame0.png");
        // Left of the digit the label shows the picture itself.
        QCOMPARE(shown.copy(0, 184, 150, 33), frame0.copy(0, 184, 150, 33));
    }

    void aThousandPassesLeaveTheHeapAsTheyFoundIt() {
        constexpr int kWarmUp = 10;
        constexpr int kPasses = 1000;
        std::vector<ScriptedClock::Run> script;
        for (int pass = 0; pass < kWarmUp + kPasses; ++pass) {
            // The number of readings varies from pass to pass, so scores of 0, 1 and 2 all occur.
            // When pass % 23 is 22 there are 23 readings here and one at the stop second: 23
            // steps, two bowls.
            script.push_back({"12:00:00", 1 + pass % 23});
            script.push_back({"12:00:10", 1});
        }
        // One script serves all 1010 passes in turn, so each pass must use up exactly its own two
        // entries; one reading too many or too few would shift those that follow.
        ScriptedClock clock(script);
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow())); // its backing store made
        QPushButton* button = startButton();
        // Lets allocations made once, on first use, happen before the heap is measured, so they do
        // not count as growth.
        for (int pass = 0; pass < kWarmUp; ++pass) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        const std::size_t before = heapInUse();
        for (int pass = 0; pass < kPasses; ++pass) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        const std::size_t after = heapInUse();
        // 64 KiB over a thousand passes is about 65 bytes a pass, so even a small block lost in
        // every pass exceeds it. The allowance is added to `before` because both counts are
        // unsigned: after - before would wrap if the heap had shrunk.
        QVERIFY2(after <= before + 64 * 1024,
                 qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(after - before)));
        QCOMPARE(startButton()->text(), QStringLiteral("ＳＴＡＲＴ"));
        QVERIFY(form.Label1.text().ends_with("杯たべたよ☆"));
    }

    void aFailedOperationEndsTheProgramWithOneLineNamingIt_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("line");
        QTest::newRow("a picture that does not load")
            << "picture"
            << "nupera-bench: load picture failed: :/pictures/missing.png\n";
        // Never cut: a text cut short would show a wrong score as if it were right.
        const QString tooLong(static_cast<qsizetype>(ui::Label::kTextRoom + 1), QLatin1Char('9'));
        // The line quotes the whole refused text: 65 nines, one byte more than the label's room.
        QTest::newRow("a text longer than a label holds")
            << "label"
            << QStringLiteral("nupera-bench: set label text failed: 65 bytes, more than a label "
                              "holds: %1\n")
                   .arg(tooLong);
    }
    // The failure ends the process it happens in, so it is provoked in a separate probe program,
    // told by its argument which operation to fail.
    void aFailedOperationEndsTheProgramWithOneLineNamingIt() {
        QFETCH(QString, operation);
        QFETCH(QString, line);
        QTemporaryDir runtimeDir;
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Gives the probe a runtime directory of its own; the rest of the environment is
        // inherited.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(FAILING_OPERATION_PROBE), {operation});
        QVERIFY(probe.waitForFinished(10000));
        // Checked before the exit code, which means something only after a normal exit: a probe
        // killed by a signal counts as CrashExit.
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1);
        // Compares all of the standard error output, so an additional line, whatever printed it,
        // fails the test too.
        QCOMPARE(QString::fromUtf8(probe.readAllStandardError()), line);
    }
};

int main(int argc, char** argv) {
    // The application object must exist before any widget is made and must outlive the tests, so
    // it is built here, ahead of qExec(), and destroyed after it.
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    Form1Test test;
    // qExec() returns the number of failed tests, so the exit code is 0 when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_form1.moc"
