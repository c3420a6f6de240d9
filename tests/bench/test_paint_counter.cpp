// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// Which way a pass's frames went, as the benchmark tells it from the paint events it sees: a
// paint of the window past its controls is a picture the toolkit painted; a control's area, or a
// control alone, drawn for the display server is not, and neither is a frame of the toolkit's
// that only changed a label.

#include "bench/pass_bench.h"

#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

// A window's size, and its one control: the result line.
const QRect kWindow(0, 0, 100, 100);
const QRect kLabel(10, 60, 80, 20);
const QRect kPictureChange(10, 10, 30, 30);

enum class Paint {
    ToolkitRegion,        // the window repainted by the toolkit over `area`
    WindowIntoImage,      // the window and its controls drawn into an image over `area`
    WindowAloneIntoImage, // the window without its controls drawn into an image over `area`
    LabelAloneIntoImage,  // the control alone drawn into an image
};

} // namespace

Q_DECLARE_METATYPE(Paint)

class PaintCounterTest : public QObject {
    Q_OBJECT

private slots:
    void framesAndTheToolkitsPictures_data() {
        QTest::addColumn<Paint>("paint");
        QTest::addColumn<QRegion>("area");
        QTest::addColumn<qint64>("toolkitPictures");
        QTest::newRow("the toolkit paints a changed picture")
            << Paint::ToolkitRegion << QRegion(kPictureChange) << qint64{1};
        QTest::newRow("the toolkit paints a changed picture and the label")
            << Paint::ToolkitRegion << QRegion(kPictureChange).united(kLabel) << qint64{1};
        QTest::newRow("the toolkit paints the label alone")
            << Paint::ToolkitRegion << QRegion(kLabel) << qint64{0};
        QTest::newRow("the label's rows drawn for the X server")
            << Paint::WindowIntoImage << QRegion(kLabel) << qint64{0};
        QTest::newRow("the label's rows out to whole device pixels at 125 %, for the X server")
            << Paint::WindowIntoImage << QRegion(kLabel.adjusted(0, 0, 0, 1)) << qint64{0};
        QTest::newRow("the label drawn for its Wayland sub-surface")
            << Paint::LabelAloneIntoImage << QRegion() << qint64{0};
        QTest::newRow("a picture drawn once into a buffer the display server keeps")
            << Paint::WindowAloneIntoImage << QRegion(kWindow) << qint64{1};
    }

    void framesAndTheToolkitsPictures() {
        QFETCH(Paint, paint);
        QFETCH(QRegion, area);
        QFETCH(qint64, toolkitPictures);
        QWidget window;
        window.setGeometry(kWindow.translated(50, 50));
        auto* label = new QWidget(&window);
        label->setGeometry(kLabel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bench::PaintCounter counter;
        counter.watch(&window);

        QImage image(kWindow.size(), QImage::Format_RGB32);
        switch (paint) {
        case Paint::ToolkitRegion:
            window.repaint(area);
            break;
        case Paint::WindowIntoImage:
            window.render(&image, QPoint(), area, QWidget::DrawChildren);
            break;
        case Paint::WindowAloneIntoImage:
            window.render(&image, QPoint(), area, {});
            break;
        case Paint::LabelAloneIntoImage:
            label->render(&image, QPoint(), QRegion(), {});
            break;
        }

        QCOMPARE(counter.frames(), qint64{1});
        QCOMPARE(counter.toolkitPictures(), toolkitPictures);
    }
};

QTEST_MAIN(PaintCounterTest)
#include "test_paint_counter.moc"
