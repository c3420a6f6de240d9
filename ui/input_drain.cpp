// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/input_drain.h"

#include "ui/widgets_p.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <ctime>

namespace ui::detail {

namespace {

// A Wayland reading further than this from the newest input seen is not the input's clock: no
// busy handler outlasts it (a pass that misses its stop second runs about seventy seconds).
constexpr std::int32_t kLongestTrustedGapMs = 120'000;

std::uint32_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000);
}

} // namespace

// Decides which user input is too old to act on once a busy handler has returned, and applies that
// across the application through an event filter. The filter records the stamps of events it
// swallows while the gate is busy; handlerReturned then sets a cutoff, and events that pass later
// are compared with it until a newer one clears it. The newest stamp seen only moves forward, wrap
// included.
void InputDrain::see(std::uint64_t stamp) {
    const auto ms = static_cast<std::uint32_t>(stamp);
    if (stamp != 0 && (!newestSeen_ || !stampedNoLaterThan(ms, *newestSeen_))) {
        newestSeen_ = ms;
    }
}

std::uint32_t InputDrain::inputClockNow() const {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        return x11ServerTime();
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const std::uint32_t now = monotonicMilliseconds();
        const auto ahead = newestSeen_ ? static_cast<std::int32_t>(now - *newestSeen_) : 0;
        if (ahead >= 0 && ahead <= kLongestTrustedGapMs) {
            return now;
        }
    }
    return newestSeen_.value_or(0);
}

void InputDrain::handlerReturned() {
    returnedAt_ = inputClockNow();
    // What is queued already goes now, still held back: the events without a stamp among it
    // cannot be judged later.
    QCoreApplication::processEvents();
}

bool InputDrain::stale(std::uint64_t stamp) {
    see(stamp);
    if (!returnedAt_ || stamp == 0) {
        return false;
    }
    // With a cutoff of 5000, a stamp of 5000 is still thrown away; 5001 passes and clears the
    // cutoff.
    if (stampedNoLaterThan(static_cast<std::uint32_t>(stamp), *returnedAt_)) {
        return true;
    }
    returnedAt_.reset(); // input arrives in order: what follows is newer still
    return false;
}

} // namespace ui::detail
