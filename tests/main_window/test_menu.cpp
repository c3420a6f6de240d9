// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The popup menu and the version window under Qt's offscreen platform, driven through real
// presses on the windows.

#include "main_window/form1.h"
#include "pass_with_action.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "version_window/pverinfo.h"
#include "windows.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Picks the menu's item `index` with the mouse, as a person would.
std::function<void(QMenu*)> clickItem(int index) {
    // The index is captured by value because the returned function runs later, once the menu is
    // open. It must be a valid position in the menu's action list.
    return [index](QMenu* menu) {
        const QPoint centre = menu->actionGeometry(menu->actions().at(index)).center();
        // The pointer goes there first, so the item is the current one when the click arrives.
        QTest::mouseMove(menu, centre);
        QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
    };
}

QWidget* control(QWidget* window, const char* name) {
    // Gives null when no descendant has that object name.
    return window->findChild<QWidget*>(QString::fromLatin1(name));
}

QImage grab(QWidget* widget) {
    return rgb(widget->grab().toImage());
}

void press(QWidget* window, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
           QPoint position) {
    // Sent to the native window rather than to a widget, so Qt itself picks the receiver by
    // position and applies modal blocking, as for a real press. The window must have been shown,
    // or it has no handle.
    QTest::mousePress(window->windowHandle(), button, modifiers, position);
    QTest::mouseRelease(window->windowHandle(), button, modifiers, position);
}

} // namespace

// Tests hang a reaction on an event before causing it: MenuSpy records the menu's openings, and
// WhenVersionWindowOpens runs its function while the version window is up. The calls that open
// that window, such as gver_Click(), return only once it has closed, so the function itself must
// close it. The ran flag then shows that it was reached at all.
class MenuTest : public QObject {
    Q_OBJECT

private slots:
    // The button alone decides: the shift keys held and where on the surface change nothing.
    void onlyARightPressOnTheSurfaceOpensTheMenu_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("opens");
        const int none = Qt::NoModifier;
        QTest::newRow("left on the picture") << int(Qt::LeftButton) << none << kOnPicture << false;
        QTest::newRow("middle on the picture")
            << int(Qt::MiddleButton) << none << kOnPicture << false;
        QTest::newRow("right on the picture") << int(Qt::RightButton) << none << kOnPicture << true;
        // START is a control of its own and keeps the press, whereas the result line, also a
        // control, still lets the menu open.
        QTest::newRow("right on START") << int(Qt::RightButton) << none << kOnStart << false;
        QTest::newRow("right on the result line")
            << int(Qt::RightButton) << none << kOnResultLine << true;
        QTest::newRow("Shift+Ctrl right on the picture")
            << int(Qt::RightButton) << int(Qt::ShiftModifier | Qt::ControlModifier) << kOnPicture
            << true;
        QTest::newRow("Alt right near the corner")
            << int(Qt::RightButton) << int(Qt::AltModifier) << QPoint(1, 1) << true;
        QTest::newRow("Shift left on the picture")
            << int(Qt::LeftButton) << int(Qt::ShiftModifier) << kOnPicture << false;
        QTest::newRow("Ctrl middle on the result line")
            << int(Qt::MiddleButton) << int(Qt::ControlModifier) << kOnResultLine << false;
    }
    void onlyARightPressOnTheSurfaceOpensTheMenu() {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(QPoint, position);
        QFETCH(bool, opens);
        // Two readings are what one pass takes, so a press that started one by mistake would show
        // up in readings() below.
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:10", 1}});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        // Has to be in place before the press, since the menu has opened and gone again by the
        // time press() returns.
        MenuSpy spy(popupMenu());
        press(mainWindow(), static_cast<Qt::MouseButton>(button),
              static_cast<Qt::KeyboardModifiers>(modifiers), position);
        // An exact count, so a press that opened the menu twice would fail as well.
        QCOMPARE(spy.openings, opens ? 1 : 0);
        if (opens) {
            // At the pointer as the press found it.
            QCOMPARE(spy.openedAt, mainWindow()->mapToGlobal(position));
        }
        // Dismissing the menu, or a press that opens none, changes nothing.
        QVERIFY(!popupMenu()->isVisible());
        // No version window may have been left open by the menu.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(clock.readings(), std::int64_t{0});
        QVERIFY(mainWindow()->isVisible());
    }

    void theMenuKeyAndShiftF10OpenTheMenuOverTheWindow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
    }
    void theMenuKeyAndShiftF10OpenTheMenuOverTheWindow() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        MenuSpy spy(popupMenu());
        // Keys go to the widget holding the focus, as from a keyboard. That is why the test waits
        // for the window to become active first: before that there may be no focus widget.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QCOMPARE(spy.openings, opens ? 1 : 0);
        if (opens) {
            // A key press has no position of its own, so only the area is fixed: anywhere within
            // the window, frame included.
            const QRect window = mainWindow()->frameGeometry();
            QVERIFY2(window.contains(spy.openedAt), "the menu did not open over the window");
        }
    }

    void enterPicksTheFirstItemOfAMenuOpenedFromTheKeyboard() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QMenu* menu = popupMenu();
        // Queued before the key is sent, because it must fire while the menu is open, inside the
        // Shift+F10 call below. Return comes without any arrow key, so it works only if the first
        // item is already selected.
        QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_Return); });
        // Also set up ahead: the Return key leads straight into the version window, and Escape
        // closes it so that the calls can unwind.
        WhenVersionWindowOpens opened(
            [](QWidget* verinfo) { QTest::keyClick(okButton(verinfo), Qt::Key_Escape); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(opened.ran);
    }

    void theMenuHoldsItsTwoItemsInOrderAndIsNoMenuBar() {
        ScriptedClock clock({});
        Form1 form(clock);
        QMenu* menu = popupMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("gmenu"));
        QCOMPARE(menu->title(), QStringLiteral("メニュー"));
        const QList<QAction*> items = menu->actions();
        // A failed comparison leaves the function, so the indexing below never runs past the end
        // of a shorter list.
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->objectName(), QStringLiteral("gver"));
        QCOMPARE(items[0]->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(items[1]->objectName(), QStringLiteral("gend"));
        QCOMPARE(items[1]->text(), QStringLiteral("終了"));
        QVERIFY(mainWindow()->findChildren<QMenuBar*>().isEmpty());
        QVERIFY(menu->windowFlags().testFlag(Qt::Popup));
    }

    void aRightPressDuringAPassOpensNoMenuAfterwards() {
        // The function given here runs in the middle of a pass, started further down by the click
        // on START.
        PassWithAction pass([] {
            QWidget* surface = mainWindow();
            // Delivered at once and queued for later: neither may open the menu.
            press(surface, Qt::RightButton, Qt::NoModifier, kOnPicture);
            const QPointF at(kOnPicture);
            // The event queue takes ownership of a posted event and deletes it after delivery, so
            // it must come from new.
            QCoreApplication::postEvent(
                surface, new QMouseEvent(QEvent::MouseButtonPress, at, surface->mapToGlobal(at),
                                         Qt::RightButton, Qt::RightButton, Qt::NoModifier));
            // The fourth argument is the button that changed and the fifth the buttons still held,
            // hence none on release.
            QCoreApplication::postEvent(
                surface, new QMouseEvent(QEvent::MouseButtonRelease, at, surface->mapToGlobal(at),
                                         Qt::RightButton, Qt::NoButton, Qt::NoModifier));
        });
        // The form must use the clock of PassWithAction, as the action is tied to the pass that
        // reads it.
        Form1 form(pass.clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        MenuSpy spy(popupMenu());
        QWidget* surface = mainWindow();
        // The click runs the whole pass before it returns, which the count of readings below
        // confirms.
        QTest::mouseClick(control(surface, "Command1"), Qt::LeftButton);
        // Delivers what is still queued, then anything that delivery queued in turn, so a late
        // opening would be counted before the check.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Without these two checks the test could pass simply because the action never ran or the
        // pass stopped early.
        QVERIFY(pass.acted);
        QCOMPARE(pass.clock.readings(), PassWithAction::kReadings);
        QCOMPARE(spy.openings, 0);

        // After the pass a right press opens it again.
        press(surface, Qt::RightButton, Qt::NoModifier, kOnPicture);
        QCOMPARE(spy.openings, 1);
    }

    void theFirstItemShowsTheVersionWindowModally() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        // The spy does more than count here: when the menu opens, it clicks the first item.
        MenuSpy spy(popupMenu(), clickItem(0));
        WhenVersionWindowOpens opened([](QWidget* verinfo) {
            QVERIFY(verinfo->isModal());
            QTest::mouseClick(okButton(verinfo), Qt::LeftButton);
        });
        // This one press sets off the whole chain: the menu opens, the spy picks the item, the
        // version window appears and its OK button is clicked. All of it is over when the call
        // returns.
        press(mainWindow(), Qt::RightButton, Qt::NoModifier, kOnPicture);
        QCOMPARE(spy.openings, 1);
        QVERIFY(opened.ran);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void theVersionWindowIsAFixedTitledWindowWithTheBanner() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        WhenVersionWindowOpens opened([&](QWidget* verinfo) {
            QCOMPARE(verinfo->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
            QCOMPARE(verinfo->size(), QSize(197, 119));
            // Equal limits mean the window cannot be resized.
            QCOMPARE(verinfo->minimumSize(), verinfo->maximumSize());
            const Qt::WindowFlags flags = verinfo->windowFlags();
            // A plain window, not a dialog: it keeps its task-bar entry.
            QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
            QVERIFY(flags.testFlag(Qt::WindowTitleHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
            QCOMPARE(verinfo->windowModality(), Qt::ApplicationModal);
            QVERIFY(!verinfo->testAttribute(Qt::WA_SetWindowIcon)); // no icon of its own
            // It shows the program's icon, the main window's, not the toolkit's generic one.
            QCOMPARE(verinfo->windowIcon().pixmap(32, 32).toImage(),
                     mainWindow()->windowIcon().pixmap(32, 32).toImage());
            // Off X11 it belongs to the window it blocks, so a compositor keeps it above that.
            QCOMPARE(verinfo->windowHandle()->transientParent(), mainWindow()->windowHandle());
            // Centred over the main window.
            QCOMPARE(verinfo->geometry().center(), mainWindow()->geometry().center());

            // The banner from the top-left corner, around the label and the button.
            const QImage shown = grab(verinfo);
            const QImage banner = rgb(QImage(QStringLiteral(":/pictures/version_banner.png")));
            QCOMPARE(banner.size(), QSize(200, 120));
            // The banner is 200 by 120 and the window 197 by 119, so three columns and one row are
            // cut off. This strip is the full width above the label, which starts at row 48.
            QCOMPARE(shown.copy(0, 0, 197, 48), banner.copy(0, 0, 197, 48));
            // The gap between the controls: the label ends at column 88 and the button starts at
            // 152, so columns 100 to 149 show bare banner down to the last row.
            QCOMPARE(shown.copy(100, 48, 50, 71), banner.copy(100, 48, 50, 71));
            QTest::mouseClick(okButton(verinfo), Qt::LeftButton);
        });
        form.gver_Click();
        QVERIFY(opened.ran);
    }

    void theNameLabelIsCentredOnPeachAndWrapsWithoutLosingText() {
        Pverinfo verinfo;
        windowNamed("Pverinfo")->show();
        QWidget* label = control(windowNamed("Pverinfo"), "Label1");
        QCOMPARE(verinfo.Label1.text(), std::string_view("ぬぺらベンチver2.0"));

        const QImage shown = grab(label);
        const QRgb peach = qRgb(255, 224, 192);
        // The first and last pixel of the 81 by 25 label, so the background is known to reach both
        // corners.
        QCOMPARE(shown.pixel(0, 0), peach);
        QCOMPARE(shown.pixel(80, 24), peach);
        // The same label with room to spare below: every bit of its ink lies within the 25 rows
        // the layout gives it, so no character is lost to the edge.
        label->resize(81, 60);
        const QImage roomy = grab(label);
        // Put back to the layout size once the taller picture is taken.
        label->resize(81, 25);
        // More height must not move the text. If it did, the rows measured in the tall picture
        // would say nothing about the label as it is shown.
        QCOMPARE(roomy.copy(0, 0, 81, 25), shown);
        std::vector<bool> inkRows(60, false);
        // Both start outside the label, so the first ink pixel replaces them. With no ink at all
        // they would meet the side checks below, but the line count before those would be 0 and
        // fail.
        int left = 81;
        int right = -1;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 81; ++x) {
                // Anything not exactly the background counts as ink, including the pale edge
                // pixels of smoothed letters.
                if (roomy.pixel(x, y) != peach) {
                    inkRows[static_cast<std::size_t>(y)] = true;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY2(std::none_of(inkRows.begin() + 25, inkRows.end(), [](bool ink) { return ink; }),
                 "the text runs below the label");
        int lines = 0;
        for (std::size_t y = 0; y < inkRows.size(); ++y) {
            // A line starts at an inked row with a blank one above it, or at row 0. Ink in rows 1
            // to 10 and 13 to 22, for example, counts as two lines.
            if (inkRows[y] && (y == 0 || !inkRows[y - 1])) {
                ++lines;
            }
        }
        QCOMPARE(lines, 2); // wrapped onto a second line rather than cut at the right
        // At least one blank column must remain on each side, as ink touching the edge could be a
        // letter cut in two.
        QVERIFY2(left > 0 && right < 80, "the text is cut at a side");
        // Compares the two margins: ink from column 5 to 74 leaves 5 on the left and 6 on the
        // right, a difference of 1. Letters have uneven space around them, so 2 is allowed.
        QVERIFY2(std::abs(left - (80 - right)) <= 2, "the text is not centred");
    }

    void okHoldsTheFocus() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        WhenVersionWindowOpens opened([](QWidget* verinfo) {
            QPushButton* ok = okButton(verinfo);
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            // The focus arrives through window events that may still be on their way, so the
            // comparison is retried for a while instead of being made once.
            QTRY_COMPARE(QApplication::focusWidget(), ok);
            // Closes the window by the key that presses a focused button.
            QTest::keyClick(ok, Qt::Key_Space);
        });
        form.gver_Click();
        QVERIFY(opened.ran);
    }

    void everyWayOfClosingDiscardsTheWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "OK";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("Enter on OK") << "Enter";
        QTest::newRow("Space on OK") << "Space";
    }
    void everyWayOfClosingDiscardsTheWindow() {
        QFETCH(QString, how);
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        // A QPointer turns null when its widget is destroyed, which makes it possible to ask about
        // the window after it has gone.
        QPointer<QWidget> shown;
        WhenVersionWindowOpens opened([&](QWidget* verinfo) {
            shown = verinfo;
            if (how == QStringLiteral("OK")) {
                QTest::mouseClick(okButton(verinfo), Qt::LeftButton);
            } else if (how == QStringLiteral("close box")) {
                // What the window manager's close box asks for.
                verinfo->windowHandle()->close();
            } else if (how == QStringLiteral("Enter")) {
                // Sent to whichever widget has the focus, not to OK by name, so this way works
                // only if OK really holds it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else if (how == QStringLiteral("Space")) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
            // The window is off the screen before the menu's handler goes on.
            QVERIFY(!verinfo->isVisible());
        });
        form.gver_Click();
        QVERIFY(opened.ran);
        // Already gone when the handler returns, without another turn of the event loop.
        QVERIFY2(shown.isNull(), "the version window outlived its closing");
        QVERIFY(mainWindow()->isVisible());
        // The keyboard is back on START, as the window manager may not hand it back by itself.
        QTRY_COMPARE(QGuiApplication::focusWindow(), mainWindow()->windowHandle());
        QCOMPARE(QApplication::focusWidget(), control(mainWindow(), "Command1"));
    }

    void aSecondOpeningBuildsTheWindowAfresh() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        QPointer<QWidget> first;
        WhenVersionWindowOpens firstOpening([&](QWidget* verinfo) {
            first = verinfo;
            // Two visible changes, one to the window and one to a control within it. If the window
            // were kept and shown again, they would still be there.
            verinfo->setWindowTitle(QStringLiteral("changed"));
            control(verinfo, "Label1")->move(0, 0);
            QTest::mouseClick(okButton(verinfo), Qt::LeftButton);
        });
        form.gver_Click();
        QVERIFY(firstOpening.ran);
        WhenVersionWindowOpens secondOpening([&](QWidget* verinfo) {
            // The earlier window must be gone before the next one opens, not merely hidden.
            QVERIFY(first.isNull());
            QCOMPARE(verinfo->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
            QCOMPARE(control(verinfo, "Label1")->pos(), QPoint(8, 48));
            QTest::mouseClick(okButton(verinfo), Qt::LeftButton);
        });
        form.gver_Click();
        QVERIFY(secondOpening.ran);
    }

    void whileTheVersionWindowIsOpenStartCannotStartAPass() {
        // Enough readings for exactly one pass, which the click after closing uses up.
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:10", 1}});
        Form1 form(clock);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        WhenVersionWindowOpens opened([&](QWidget* verinfo) {
            QCOMPARE(QApplication::activeModalWidget(), verinfo);
            // Both inputs go to the native window, where Qt holds back events for a window blocked
            // by a modal one. Sent straight to the button widget, they would go around that block.
            QTest::mouseClick(mainWindow()->windowHandle(), Qt::LeftButton, {}, kOnStart);
            QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Space);
            // Nor by a way around the input: the window's handlers alone may run meanwhile.
            qobject_cast<QPushButton*>(control(mainWindow(), "Command1"))->click();
            // Gives a start that was only queued the chance to happen before the checks.
            QCoreApplication::processEvents();
            QCOMPARE(clock.readings(), std::int64_t{0});
            QCOMPARE(form.Command1.caption(), std::string_view("START"));
            QTest::mouseClick(okButton(verinfo), Qt::LeftButton);
        });
        form.gver_Click();
        QVERIFY(opened.ran);
        // Once it has closed, the same click starts a pass.
        QTest::mouseClick(mainWindow()->windowHandle(), Qt::LeftButton, {}, kOnStart);
        QCOMPARE(clock.readings(), std::int64_t{2});
    }

    // The window manager's close (Alt+F4, a task bar's menu) while the popup menu is open: the
    // program ends at once, with status 0, menu and all.
    void closingTheMainWindowWhileItsMenuIsOpenEndsTheProgram() {
        // Ending the program would end the test run too, so it happens in a child process. The
        // child is this same executable, and main() takes the other branch when it finds the
        // variable.
        QProcess child;
        // Built on the parent's environment, so the child runs under the same platform settings.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NUPERA_TEST_CLOSE_WITH_MENU_OPEN"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        // A limit of 30 seconds, so a child that hangs becomes a failure rather than a stuck run.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // The child gives 3 when it got past the closing, after printing the reason. That output
        // becomes the failure message.
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
    }

    // While the version window is open the main window is blocked: the window manager's close
    // of it changes nothing until the version window has closed.
    void theBlockedMainWindowDoesNotCloseWhileTheVersionWindowIsOpen() {
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        WhenVersionWindowOpens opened([&](QWidget* verinfo) {
            // The request goes to the native window, as one from the window manager would.
            mainWindow()->windowHandle()->close();
            // Lets a delayed close take effect before both windows are checked.
            QCoreApplication::processEvents();
            QVERIFY(mainWindow()->isVisible());
            QVERIFY(verinfo->isVisible());
            QTest::mouseClick(okButton(verinfo), Qt::LeftButton);
        });
        form.gver_Click();
        QVERIFY(opened.ran);
        QVERIFY(mainWindow()->isVisible());
    }
};

// The child of closingTheMainWindowWhileItsMenuIsOpenEndsTheProgram: opens the menu from the
// keyboard and closes the main window from under it. Returns only if the program did not end.
int closeWithTheMenuOpen() {
    ScriptedClock clock({});
    Form1 form(clock);
    form.show();
    if (!QTest::qWaitForWindowActive(mainWindow())) {
        std::puts("the main window never became active");
        return 3;
    }
    QMenu* menu = popupMenu();
    // Queued first, since the key press below does not return while the menu is open. The function
    // therefore runs from within the menu's own event loop.
    QTimer::singleShot(0, menu, [menu] {
        if (!menu->isVisible()) {
            std::puts("the menu did not open");
            return;
        }
        // Expected not to come back. The lines after it run only if the program survived the
        // close.
        mainWindow()->windowHandle()->close();
        std::puts("the program went on after its main window closed");
        // Closes the menu so that the key press below can return and the status 3 reach the
        // parent, instead of waiting for the time limit.
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::keyClick(mainWindow(), Qt::Key_Menu);
    return 3;
}

int main(int argc, char** argv) {
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    // Checked after the application object is made, because the child needs it for its windows,
    // and before QtTest starts, so the child does not run the tests and start children of its own.
    if (qEnvironmentVariableIsSet("NUPERA_TEST_CLOSE_WITH_MENU_OPEN")) {
        return closeWithTheMenuOpen();
    }
    MenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_menu.moc"
