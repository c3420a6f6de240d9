// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// Linked into a start-up probe: when the first top-level window's first frame is on the screen,
// prints the moment (CLOCK_MONOTONIC nanoseconds) and the peak resident memory so far, and ends
// the program. The benchmark that started the probe takes the difference from the moment it
// started the process. (The peak comes from the probe itself: the one the kernel reports to a
// waiting parent also counts the parent's memory when the child was spawned sharing it.)

#include "ui/core/clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long peakResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return 0;
    }
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
        }
    }
    std::fclose(status);
    return kib;
}

void reportFirstFrame() {
    // The frame has been painted and handed to the window system; a round trip to it (which
    // sync() makes on X11) makes sure the server has drawn it.
    QGuiApplication::sync();
    const std::int64_t now = ui::monotonicNanoseconds();
    std::printf("first_frame_ns=%lld peak_rss_kib=%ld\n", static_cast<long long>(now),
                peakResidentKiB());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

class FirstFrameWatch final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // Runs once this paint and the flush that follows it are done.
            QMetaObject::invokeMethod(qApp, &reportFirstFrame, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

void watchForFirstFrame() {
    qApp->installEventFilter(new FirstFrameWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstFrame)
