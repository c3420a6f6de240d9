// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The frame holders' pictures are decoded after the main window's first frame, not before it.
// The pictures are decoded once per application object: each case makes its own.

#include "main_window/form1.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "windows.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

QImage shownPicture() {
    return rgb(mainWindow()->grab().toImage()).copy(0, 0, 224, 224);
}

} // namespace

class HeldPicturesTest : public QObject {
    Q_OBJECT

public:
    HeldPicturesTest(int& argc, char** argv) : argc_(argc), argv_(argv) {}

private:
    int& argc_;
    char** argv_;

private slots:
    void aHeldPictureShownBeforeTheFirstFrameIsPaintedAsItself() {
        ui::Application application(argc_, argv_, {.name = "nupera-bench-test", .version = ""});
        ScriptedClock clock({});
        Form1 form(clock);
        form.show();
        // No event has been let through: the holders' pictures still wait.
        QVERIFY(form.Image1[1].picture()->isNull());
        form.setBackgroundPicture(form.Image1[1]);
        QCOMPARE(shownPicture(), rgb(QImage(QStringLiteral(":/pictures/frame1.png"))));
        form.setBackgroundPicture(form.Image1[2]);
        QCOMPARE(shownPicture(), rgb(QImage(QStringLiteral(":/pictures/frame2.png"))));
    }

    void theHeldPicturesAreDecodedOnceTheFirstFrameIsShown() {
        ui::Application application(argc_, argv_, {.name = "nupera-bench-test", .version = ""});
        ScriptedClock clock({});
        Form1 form(clock);
        QVERIFY(form.Image1[1].picture()->isNull());
        QVERIFY(form.Image1[2].picture()->isNull());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QTRY_VERIFY(!form.Image1[1].picture()->isNull() && !form.Image1[2].picture()->isNull());
        QCOMPARE(rgb(form.Image1[1].picture()->toImage()),
                 rgb(QImage(QStringLiteral(":/pictures/frame1.png"))));
        QCOMPARE(shownPicture(), rgb(QImage(QStringLiteral(":/pictures/frame0.png"))));
    }
};

int main(int argc, char** argv) {
    HeldPicturesTest test(argc, argv);
    return QTest::qExec(&test, argc, argv);
}

#include "test_held_pictures.moc"
