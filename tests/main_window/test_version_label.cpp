// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The version window's name label in whatever Japanese font the machine has (the suite runs this
// with IPA Gothic and with a wider, taller fallback font alone): the whole text shows in the
// label's box, no line lost or cut at an edge.

#include "ui/windowing.h"
#include "version_window/pverinfo.h"
#include "windows.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <utility>
#include <vector>

namespace {

const QRgb kPeach = qRgb(255, 224, 192);

// The runs of rows with ink in them, top and bottom row each.
std::vector<std::pair<int, int>> inkLines(const QImage& image) {
    std::vector<std::pair<int, int>> lines;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) {
            ink = image.pixel(x, y) != kPeach;
        }
        if (ink && (lines.empty() || lines.back().second != y - 1)) {
            lines.emplace_back(y, y);
        } else if (ink) {
            lines.back().second = y;
        }
    }
    return lines;
}

qreal heightRatio(const std::vector<std::pair<int, int>>& lines) {
    return qreal(lines[1].second - lines[1].first + 1) / (lines[0].second - lines[0].first + 1);
}

} // namespace

class VersionLabelTest : public QObject {
    Q_OBJECT

private slots:
    void theWholeNameShowsInTheLabel() {
        Pverinfo verinfo;
        windowNamed("Pverinfo")->show();
        QWidget* label = windowNamed("Pverinfo")->findChild<QWidget*>(QStringLiteral("Label1"));
        const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(81, 25));
        // With all the room it could want, the text's two lines as the font draws them.
        label->resize(81, 200);
        const QImage roomy = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        label->resize(81, 25);

        const auto lines = inkLines(shown);
        const auto whole = inkLines(roomy);
        QCOMPARE(whole.size(), std::size_t{2});
        QCOMPARE(lines.size(), std::size_t{2});
        // A line cut at the bottom edge is shorter beside the line above it than it is whole.
        QVERIFY2(qAbs(heightRatio(lines) - heightRatio(whole)) < 0.2,
                 qPrintable(QStringLiteral("the second line is %1 of the first, %2 whole")
                                .arg(heightRatio(lines))
                                .arg(heightRatio(whole))));
        for (int y = 0; y < shown.height(); ++y) {
            QVERIFY2(shown.pixel(0, y) == kPeach && shown.pixel(80, y) == kPeach,
                     "the text runs into a side of the label");
        }
    }
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv, {.name = "nupera-bench-test", .version = ""});
    VersionLabelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_version_label.moc"
