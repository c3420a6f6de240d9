// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The frame pacer's cadence on a scripted clock: the first frame at once, then one an
// interval, without drift from when the clock is read, and a fresh start after a stall; and
// outside a handler, every change handed on at once.

#include "ui/core/frame_pacer.h"

#include <QTest>

#include <cstdint>
#include <vector>

namespace {

std::int64_t scriptedNow = 0;
std::int64_t readScriptedClock() {
    return scriptedNow;
}

constexpr std::int64_t kInterval = ui::detail::FramePacer::kFrameInterval.count();
constexpr int kCheck = ui::detail::FramePacer::kOperationsPerCheck;

// Ticks the pacer until it has read the clock once more, at `now`.
void tickUntilChecked(ui::detail::FramePacer& pacer, std::int64_t now) {
    scriptedNow = now;
    for (int tick = 0; tick < kCheck; ++tick) {
        pacer.tick();
    }
}

} // namespace

class FramePacerTest : public QObject {
    Q_OBJECT

private slots:
    void init() { scriptedNow = 1'000'000'000; }

    void theFirstFrameComesAtTheFirstTickThenOneAnInterval() {
        ui::detail::FramePacer pacer(readScriptedClock);
        std::vector<std::int64_t> frames;
        const ui::detail::FramePacer::Pacing pacing(pacer, [&] { frames.push_back(scriptedNow); });
        pacer.tick();
        QCOMPARE(frames.size(), 1u);
        QVERIFY(pacing.presentedAny());
        const std::int64_t start = scriptedNow;
        // Checked every 4 ms, as the coarse clock ticks: a frame is due every 16.667 ms from the
        // start, not 16.667 ms after the check that found the last one due.
        for (std::int64_t now = start; now < start + 10 * kInterval + 4'000'000; now += 4'000'000) {
            tickUntilChecked(pacer, now);
        }
        QCOMPARE(frames.size(), 11u);
        for (std::size_t frame = 1; frame < frames.size(); ++frame) {
            const std::int64_t due = start + static_cast<std::int64_t>(frame) * kInterval;
            QVERIFY(frames[frame] >= due);
            QVERIFY(frames[frame] < due + 4'000'000);
        }
    }

    void afterAStallTheCadenceStartsAfreshWithoutCatchingUp() {
        ui::detail::FramePacer pacer(readScriptedClock);
        int frames = 0;
        const ui::detail::FramePacer::Pacing pacing(pacer, [&] { ++frames; });
        pacer.tick();
        const std::int64_t start = scriptedNow;
        tickUntilChecked(pacer, start + 10 * kInterval); // a stall of ten frames
        QCOMPARE(frames, 2);
        tickUntilChecked(pacer, start + 10 * kInterval + kInterval / 2);
        QCOMPARE(frames, 2); // no burst of the frames missed
        tickUntilChecked(pacer, start + 11 * kInterval);
        QCOMPARE(frames, 3);
    }

    void noFramesOutsidePacingOrWhilePacingShowsNone() {
        ui::detail::FramePacer pacer(readScriptedClock);
        int frames = 0;
        tickUntilChecked(pacer, scriptedNow);
        {
            const ui::detail::FramePacer::Pacing pacing(pacer, [&] { ++frames; });
            pacer.tick();
            QCOMPARE(frames, 1);
            {
                // A handler waiting on a menu shows no frames of its own meanwhile.
                const ui::detail::FramePacer::Pacing waiting(pacer, {});
                tickUntilChecked(pacer, scriptedNow + 5 * kInterval);
                QCOMPARE(frames, 1);
                QVERIFY(!waiting.presentedAny());
            }
            tickUntilChecked(pacer, scriptedNow + kInterval);
            QCOMPARE(frames, 2); // the outer handler's frames go on
        }
        tickUntilChecked(pacer, scriptedNow + 5 * kInterval);
        QCOMPARE(frames, 2);
    }

    // Outside a handler a change goes on the screen at once: every tick hands it on. In a busy
    // handler none does; the frames show the changes instead.
    void everyTickOutsidePacingShowsTheChangeAtOnce() {
        ui::detail::FramePacer pacer(readScriptedClock);
        int shown = 0;
        pacer.showChangesAtOnce([&] { ++shown; });
        pacer.tick();
        pacer.tick();
        QCOMPARE(shown, 2);
        {
            const ui::detail::FramePacer::Pacing pacing(pacer, [] {});
            tickUntilChecked(pacer, scriptedNow + kInterval);
            QCOMPARE(shown, 2);
            {
                // A handler waiting on a menu or a window: the event loop runs, changes go.
                const ui::detail::FramePacer::Pacing waiting(pacer, {});
                pacer.tick();
                QCOMPARE(shown, 3);
            }
        }
        pacer.tick();
        QCOMPARE(shown, 4);
    }
};

QTEST_GUILESS_MAIN(FramePacerTest)
#include "test_frame_pacer.moc"
