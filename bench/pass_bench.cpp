// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/pass_bench.h"

#include "bench/frame_gaps.h"
#include "ui/core/clock.h"
#include "ui/windowing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <span>
#include <vector>

namespace bench {

namespace {

void letEventsThrough() {
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 50) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

int secondsValue(const run::SecondText& text) {
    return (text.digits[0] - '0') * 10 + (text.digits[1] - '0');
}

// A pass shorter than ten seconds reads its start this many seconds early, so that its stop
// second, ten seconds on by that reading, comes `passSeconds` after the real start. A clock's
// source is a plain function with no room for context, so what it needs lives here.
std::time_t secondsEarly = 0;
run::LocalClock* earlyClock = nullptr;
run::SecondsSource laterSource = &::time;

// The gaps a frame-timing pass's clock found between its readings; room for far more than a
// pass of ten seconds meets, filled without allocating.
struct ReadingGaps {
    std::array<ReadingGap, 1 << 16> gaps{};
    std::size_t count = 0;
    std::int64_t readings = 0;
    std::int64_t lastReading = 0;
};
ReadingGaps readingGaps;

// The source of a frame-timing pass's readings after its first: the program's own seconds, and
// the time since the reading before when that is long enough to have shown a frame.
std::time_t timedSeconds(std::time_t* /*unused*/) {
    const std::int64_t now = ui::monotonicNanoseconds();
    const std::int64_t gap = now - readingGaps.lastReading;
    readingGaps.lastReading = now;
    ++readingGaps.readings;
    if (gap > kLeastFrameGapNs && readingGaps.count < readingGaps.gaps.size()) {
        readingGaps.gaps[readingGaps.count++] = {readingGaps.readings, gap};
    }
    return time(nullptr);
}

// The source of a pass's first reading. It puts the later source in its place, so every later
// reading of the pass is the program's own (or that and a look at the monotonic clock) and a
// step costs what it costs in the program.
std::time_t earlyStart(std::time_t* /*unused*/) {
    *earlyClock = run::LocalClock(laterSource);
    readingGaps.lastReading = ui::monotonicNanoseconds();
    readingGaps.readings = 0;
    return time(nullptr) - secondsEarly;
}

int localSeconds(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return local.tm_sec;
}

// How long after its stop second a pass of `passSeconds` that stopped at `stopSecond` ended, at
// `endedRealtime` (CLOCK_REALTIME nanoseconds), if `secondBefore` was the coarse clock's second
// just before its start.
double endLateMs(const run::SecondText& stopSecond, int passSeconds, std::time_t secondBefore,
                 std::int64_t endedRealtime) {
    // The pass read its start second from the coarse clock just after secondBefore.
    const int startSecond = (secondsValue(stopSecond) + 60 - passSeconds) % 60;
    const std::time_t passStart =
        localSeconds(secondBefore) == startSecond ? secondBefore : secondBefore + 1;
    if (localSeconds(passStart) != startSecond) {
        std::fprintf(stderr, "the pass stopped at second %.2s, not %d s after its start\n",
                     stopSecond.digits.data(), passSeconds);
        std::exit(1);
    }
    const std::int64_t stopInstant =
        (static_cast<std::int64_t>(passStart) + passSeconds) * 1'000'000'000;
    return static_cast<double>(endedRealtime - stopInstant) / 1e6;
}

// The main window's toolkit widget, found as any toolkit tool finds it: by its name.
QWidget* mainWindowWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("Form1")) {
            return widget;
        }
    }
    std::fprintf(stderr, "the main window is missing\n");
    std::exit(1);
}

} // namespace

void PaintCounter::watch(QWidget* window) {
    window_ = window;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        paints_.emplace(widget, 0);
        widget->installEventFilter(this);
    }
    // Out to a layout pixel around each: at a scale that is not whole, the display server's
    // frames have the window paint a control's area out to whole device pixels.
    for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        controls_ += control->geometry().adjusted(-1, -1, 1, 1);
    }
    paints_.emplace(window, 0);
    window->installEventFilter(this);
}

std::int64_t PaintCounter::frames() const {
    std::int64_t most = 0;
    for (const auto& [widget, paints] : paints_) {
        most = std::max(most, paints);
    }
    return most;
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        ++paints_[watched];
        if (watched == window_ &&
            !static_cast<const QPaintEvent*>(event)->region().subtracted(controls_).isEmpty()) {
            ++toolkitPictures_;
        }
    }
    return QObject::eventFilter(watched, event);
}

void startEarlyInASecond() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Spins rather than sleeps: a CPU left idle slows down.
    if (now.tv_nsec >= 150'000'000) {
        const std::time_t second = now.tv_sec;
        while (now.tv_sec == second) {
            clock_gettime(CLOCK_REALTIME, &now);
        }
    }
    // Until the coarse clock that time() and the pass read has come to this second too (it lags
    // by a tick or more), a pass would take the second before for its start and end at once.
    while (time(nullptr) != now.tv_sec) {
        clock_gettime(CLOCK_REALTIME, &now);
    }
}

void keepBusy(double seconds) {
    const std::int64_t until =
        ui::monotonicNanoseconds() + static_cast<std::int64_t>(seconds * 1e9);
    while (ui::monotonicNanoseconds() < until) {
    }
}

PassBench::PassBench(int passSeconds) : passSeconds_(passSeconds), form_(clock_) {
    form_.show();
    surface_ = mainWindowWidget();
    QElapsedTimer waited;
    waited.start();
    while (surface_->windowHandle() == nullptr || !surface_->windowHandle()->isExposed()) {
        if (waited.elapsed() > 10'000) {
            std::fprintf(stderr, "the main window never showed\n");
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    letEventsThrough();
    start_ = surface_->findChild<QPushButton*>(QStringLiteral("Command1"));
    if (start_ == nullptr) {
        std::fprintf(stderr, "the main window has no START button\n");
        std::exit(1);
    }
    paintCounter_.watch(surface_);
}

PassRun PassBench::run(bool painting) {
    return runWith(painting, &::time);
}

PassRun PassBench::timeFrames(bool painting, TimedGaps& found) {
    readingGaps.count = 0;
    const PassRun pass = runWith(painting, &timedSeconds);
    // Every step of a pass is one control operation, each of which ticks the frame pacer.
    const SortedGaps sorted = sortGaps(std::span(readingGaps.gaps.data(), readingGaps.count),
                                       ui::kOperationsPerFrameCheck);
    const std::vector<std::int64_t>& frames = sorted.frames;
    // The pacer shows a frame every sixtieth of a second while it is let; a pass in which far
    // fewer were found was not told apart from the machine's interruptions.
    if (static_cast<double>(frames.size()) < pass.seconds * 30) {
        std::fprintf(stderr, "a pass of %.2f s showed %zu frames that could be timed\n",
                     pass.seconds, frames.size());
        std::exit(1);
    }
    for (const std::int64_t frame : frames) {
        found.frameSeconds.push_back(static_cast<double>(frame) / 1e9);
    }
    found.elsewhereShares.push_back(static_cast<double>(sorted.elsewhereNanoseconds) / 1e9 /
                                    pass.seconds);
    return pass;
}

PassRun PassBench::runWith(bool painting, run::SecondsSource source) {
    // A window whose updates are off paints nothing; the pass and its frames run as ever. What
    // is due goes on the screen first: an update request that arrives while updates are off is
    // dropped, and the window then asks for no other.
    letEventsThrough();
    surface_->setUpdatesEnabled(painting);
    startEarlyInASecond();
    const int frameStepBefore = form_.frameStep;
    const std::int64_t framesBefore = paintCounter_.frames();
    const std::int64_t toolkitPicturesBefore = paintCounter_.toolkitPictures();
    secondsEarly = 10 - passSeconds_;
    earlyClock = &clock_;
    laterSource = source;
    clock_ = run::LocalClock(&earlyStart);

    const std::time_t secondBefore = time(nullptr);
    const std::int64_t began = ui::monotonicNanoseconds();
    start_->click();
    const std::int64_t endedRealtime = ui::nanosecondsOf(CLOCK_REALTIME);
    const std::int64_t ended = ui::monotonicNanoseconds();

    PassRun pass;
    pass.steps = 11 * form_.bowlCount + form_.frameStep - frameStepBefore;
    pass.seconds = static_cast<double>(ended - began) / 1e9;
    pass.framesPainted = paintCounter_.frames() - framesBefore;
    pass.toolkitPictures = paintCounter_.toolkitPictures() - toolkitPicturesBefore;
    pass.endLateMs = endLateMs(form_.stopSecond, passSeconds_, secondBefore, endedRealtime);
    surface_->setUpdatesEnabled(true);
    return pass;
}

} // namespace bench
