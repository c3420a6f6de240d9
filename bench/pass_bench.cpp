// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/pass_bench.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

namespace bench {

namespace {

std::int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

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

// The source of that first reading. It puts the program's own clock in its place, so every
// later reading of the pass is the program's own and a step costs what it costs in the program.
std::time_t earlyStart(std::time_t* /*unused*/) {
    *earlyClock = run::LocalClock();
    return time(nullptr) - secondsEarly;
}

int localSeconds(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return local.tm_sec;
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

void PaintCounter::watch(QWidget* widget) {
    paints_.emplace(widget, 0);
    widget->installEventFilter(this);
}

std::int64_t PaintCounter::frames() const {
    std::int64_t most = 0;
    for (const auto& [widget, paints] : paints_) {
        most = std::max(most, paints);
    }
    return most;
}

std::int64_t PaintCounter::paints() const {
    std::int64_t all = 0;
    for (const auto& [widget, paints] : paints_) {
        all += paints;
    }
    return all;
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        ++paints_[watched];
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
        nanoseconds(CLOCK_MONOTONIC) + static_cast<std::int64_t>(seconds * 1e9);
    while (nanoseconds(CLOCK_MONOTONIC) < until) {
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
    for (QWidget* child : surface_->findChildren<QWidget*>()) {
        paintCounter_.watch(child);
    }
}

PassRun PassBench::run(bool painting) {
    // A window whose updates are off paints nothing; the pass and its frames run as ever. What
    // is due goes on the screen first: an update request that arrives while updates are off is
    // dropped, and the window then asks for no other.
    letEventsThrough();
    surface_->setUpdatesEnabled(painting);
    startEarlyInASecond();
    const int frameStepBefore = form_.frameStep;
    const std::int64_t framesBefore = paintCounter_.frames();
    if (passSeconds_ < 10) {
        secondsEarly = 10 - passSeconds_;
        earlyClock = &clock_;
        clock_ = run::LocalClock(&earlyStart);
    }

    const std::time_t secondBefore = time(nullptr);
    const std::int64_t began = nanoseconds(CLOCK_MONOTONIC);
    start_->click();
    const std::int64_t endedRealtime = nanoseconds(CLOCK_REALTIME);
    const std::int64_t ended = nanoseconds(CLOCK_MONOTONIC);

    PassRun pass;
    pass.steps = 11 * form_.bowlCount + form_.frameStep - frameStepBefore;
    pass.seconds = static_cast<double>(ended - began) / 1e9;
    pass.framesPainted = paintCounter_.frames() - framesBefore;
    // The pass read its start second from the coarse clock just after secondBefore.
    const int startSecond = (secondsValue(form_.stopSecond) + 60 - passSeconds_) % 60;
    const std::time_t passStart =
        localSeconds(secondBefore) == startSecond ? secondBefore : secondBefore + 1;
    if (localSeconds(passStart) != startSecond) {
        std::fprintf(stderr, "the pass stopped at second %.2s, not %d s after its start\n",
                     form_.stopSecond.digits.data(), passSeconds_);
        std::exit(1);
    }
    const std::int64_t stopInstant =
        (static_cast<std::int64_t>(passStart) + passSeconds_) * 1'000'000'000;
    pass.endLateMs = static_cast<double>(endedRealtime - stopInstant) / 1e6;
    surface_->setUpdatesEnabled(true);
    return pass;
}

void PassBench::timeFrames(int frames, double spacingSeconds, std::vector<double>& times) {
    surface_->setUpdatesEnabled(true);
    letEventsThrough();
    // Counts as long as a pass's, so that the result line's text is as wide.
    constexpr std::string_view kCounts[] = {"12345678", "12345679"};
    const auto spacing = static_cast<std::int64_t>(spacingSeconds * 1e9);
    for (int frame = 0; frame < frames; ++frame) {
        const std::int64_t due = nanoseconds(CLOCK_MONOTONIC) + spacing;
        while (nanoseconds(CLOCK_MONOTONIC) < due) {
        }
        const std::int64_t paintsBefore = paintCounter_.paints();
        const std::int64_t began = nanoseconds(CLOCK_MONOTONIC);
        form_.setBackgroundPicture(form_.Image1[static_cast<std::size_t>(frame % 3)]);
        form_.Label1.setText(kCounts[frame % 2]);
        for (int round = 0; round < 100 && paintCounter_.paints() == paintsBefore; ++round) {
            QCoreApplication::processEvents();
        }
        times.push_back(static_cast<double>(nanoseconds(CLOCK_MONOTONIC) - began) / 1e9);
        if (paintCounter_.paints() == paintsBefore) {
            std::fprintf(stderr, "a frame with a new picture and count painted nothing\n");
            std::exit(1);
        }
    }
}

} // namespace bench
