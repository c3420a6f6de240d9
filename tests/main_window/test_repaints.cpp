// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// What the main window repaints when its picture or its count changes, at the density the test
// runs at (QT_SCALE_FACTOR 1, 1.5 or 2): the paint events' regions, seen by an event filter, and
// the screen, read back from the offscreen platform's backing store, against a fresh render.

#include "main_window/form1.h"
#include "scripted_clock.h"
#include "ui/windowing.h"
#include "windows.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Only the hand, the spoon and the mouth differ between the frames, inside this box (the
// artwork's own tests hold the pictures to it); a paint rounded out to whole device pixels at a
// fractional density may reach one layout pixel further.
const QRect kPoseBox(QPoint(0, 107), QPoint(135, 223));
const QRect kResultLine(0, 184, 225, 33);
const QRect kStartButton(0, 224, 225, 33);

QRect grown(const QRect& box) {
    return box.adjusted(-1, -1, 1, 1);
}

// The regions the main window's surface is asked to paint while it records.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QWidget* surface) { surface->installEventFilter(this); }

    bool recording = false;
    std::vector<QRegion> regions;

    QRegion all() const {
        QRegion united;
        for (const QRegion& region : regions) {
            united += region;
        }
        return united;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (recording && event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return QObject::eventFilter(watched, event);
    }
};

// What the screen shows of the main window: the backing store's image, which the paints go
// into and the platform shows (the offscreen platform's own grab cuts it to the layout size).
QImage onScreen() {
    QPaintDevice* device = mainWindow()->backingStore()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return {};
    }
    const QImage& store = *static_cast<QImage*>(device);
    const qreal ratio = qApp->devicePixelRatio();
    const QSize size = mainWindow()->size();
    return rgb(store).copy(0, 0, qCeil(size.width() * ratio), qCeil(size.height() * ratio));
}

// The main window painted afresh from top to bottom, as it should look.
QImage freshRender(PaintRecorder& recorder) {
    const bool wasRecording = recorder.recording;
    recorder.recording = false;
    QImage image = rgb(mainWindow()->grab().toImage());
    recorder.recording = wasRecording;
    return image;
}

// The box, in layout pixels, of the device pixels where two screens differ.
QRect differingBox(const QImage& before, const QImage& after) {
    QRect box;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    const qreal ratio = qApp->devicePixelRatio();
    return box.isEmpty() ? QRect()
                         : QRect(QPoint(qFloor(box.left() / ratio), qFloor(box.top() / ratio)),
                                 QPoint(qFloor(box.right() / ratio), qFloor(box.bottom() / ratio)));
}

// Tells of each paint of the two widgets it watches, in the order they come.
class PaintOrder final : public QObject {
public:
    PaintOrder(QWidget* surface, QWidget* button,
               std::function<void(const QObject*, const QRegion&)> painted)
        : painted_(std::move(painted)) {
        surface->installEventFilter(this);
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted_(watched, static_cast<QPaintEvent*>(event)->region());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QObject*, const QRegion&)> painted_;
};

void showAndSettle(Form1& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
    QCoreApplication::processEvents();
}

// Lets the event loop run until the window has painted.
void untilPainted(const PaintRecorder& recorder) {
    QTRY_VERIFY(!recorder.regions.empty());
}

} // namespace

class RepaintsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qgetenv("QT_SCALE_FACTOR").isEmpty(), "run with QT_SCALE_FACTOR set");
    }

    void aNewPictureRepaintsWhereThePicturesDifferAndNothingElse_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("frame 0 to 1") << 0 << 1;
        QTest::newRow("frame 1 to 2") << 1 << 2;
        QTest::newRow("frame 2 to 0") << 2 << 0;
        QTest::newRow("frame 0 to 2") << 0 << 2;
    }
    void aNewPictureRepaintsWhereThePicturesDifferAndNothingElse() {
        QFETCH(int, from);
        QFETCH(int, to);
        ScriptedClock clock({});
        Form1 form(clock);
        showAndSettle(form);
        PaintRecorder recorder(mainWindow());
        form.setBackgroundPicture(form.Image1[static_cast<std::size_t>(from)]);
        QCoreApplication::processEvents();
        const QImage before = onScreen();
        QCOMPARE(before, freshRender(recorder));

        recorder.recording = true;
        form.setBackgroundPicture(form.Image1[static_cast<std::size_t>(to)]);
        untilPainted(recorder);
        recorder.recording = false;

        const QImage after = onScreen();
        QCOMPARE(after, freshRender(recorder));
        const QRect painted = recorder.all().boundingRect();
        const QRect changed = differingBox(before, after);
        QVERIFY(!changed.isEmpty());
        QVERIFY2(painted.contains(changed), "the screen changed outside what was painted");
        QVERIFY2(grown(kPoseBox).contains(painted),
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4, beyond the pose")
                                .arg(painted.x())
                                .arg(painted.y())
                                .arg(painted.width())
                                .arg(painted.height())));
    }

    void aNewCountRepaintsTheResultLineAlone() {
        ScriptedClock clock({});
        Form1 form(clock);
        showAndSettle(form);
        PaintRecorder recorder(mainWindow());
        recorder.recording = true;
        form.Label1.setText("1234567");
        untilPainted(recorder);
        recorder.recording = false;

        QCOMPARE(onScreen(), freshRender(recorder));
        QVERIFY(grown(kResultLine).contains(recorder.all().boundingRect()));
        QVERIFY(recorder.all().boundingRect().contains(kResultLine));
        // The line reaches one column past the picture, which shows the window's own colour.
        const qreal ratio = qApp->devicePixelRatio();
        const QPoint pastThePicture(qCeil(224 * ratio), qRound(200 * ratio));
        QCOMPARE(onScreen().pixelColor(pastThePicture), mainWindow()->palette().window().color());
    }

    // During a pass the frames come from the frame pacer, about sixty a second, however many
    // steps fall between them (a few in this pass, the first at once). After every frame the
    // screen shows what the window holds.
    void aPassPaintsOnlyThePoseTheResultLineAndTheButton() {
        constexpr std::int64_t kSteps = 4'000'000;
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:01", kSteps}, {"12:00:10", 1}});
        Form1 form(clock);
        showAndSettle(form);
        PaintRecorder recorder(mainWindow());
        std::size_t framesChecked = 0;
        QImage mismatch;
        // The picture and the result line; the button repaints itself through the event loop.
        const qreal ratio = qApp->devicePixelRatio();
        const QRect aboveButton(0, 0, qRound(225 * ratio), qRound(224 * ratio));
        clock.onReading([&](std::int64_t) {
            // The step's frame, if it had one, was painted at its last operation.
            if (recorder.regions.size() > framesChecked) {
                framesChecked = recorder.regions.size();
                const QImage shown = onScreen().copy(aboveButton);
                if (mismatch.isNull() && shown != freshRender(recorder).copy(aboveButton)) {
                    mismatch = shown;
                }
            }
        });
        recorder.recording = true;
        QTest::mouseClick(startButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        recorder.recording = false;

        QVERIFY2(mismatch.isNull(),
                 "after a frame the screen showed what the window no longer held");
        QVERIFY(framesChecked > 0);
        const QRegion allowed = QRegion(grown(kPoseBox)) + grown(kResultLine) + kStartButton;
        for (const QRegion& region : recorder.regions) {
            QVERIFY2((region - allowed).isEmpty(), "a frame painted beyond the pose and the count");
        }
        QCOMPARE(onScreen(), freshRender(recorder));
    }

    // A pass's first frame shows its count under the caption of a running pass: the button,
    // which repaints through the toolkit, is painted before the frame is, not after it.
    void theFirstFrameShowsTheRunningCaptionAboveTheCount() {
        ScriptedClock clock({{"12:00:00", 1}, {"12:00:01", 200'000}, {"12:00:10", 1}});
        Form1 form(clock);
        showAndSettle(form);
        std::vector<QString> paints;
        QPushButton* button = startButton();
        // The surface paints behind the button too, as the button is not opaque; a frame is a
        // paint of the picture or the count.
        const QRect aboveButton(0, 0, 225, 224);
        PaintOrder order(mainWindow(), button, [&](const QObject* painted, const QRegion& region) {
            if (painted == button) {
                paints.push_back(button->text());
            } else if (region.intersects(aboveButton)) {
                paints.push_back(QStringLiteral("frame"));
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        const auto firstFrame = std::find(paints.begin(), paints.end(), QStringLiteral("frame"));
        QVERIFY2(firstFrame != paints.end(), "the pass showed no frame");
        QStringList before;
        for (auto paint = paints.begin(); paint != firstFrame; ++paint) {
            before.append(*paint);
        }
        QVERIFY2(before.contains(QStringLiteral("☆食事中☆")),
                 qPrintable(QStringLiteral("before the first frame, START was painted showing: ") +
                            before.join(QStringLiteral(", "))));
    }
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    RepaintsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_repaints.moc"
