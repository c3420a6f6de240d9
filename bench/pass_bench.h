// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "main_window/form1.h"
#include "run/local_clock.h"

#include <QObject>
#include <QRegion>

#include <cstdint>
#include <map>
#include <vector>

class QEvent;
class QPushButton;
class QWidget;

namespace bench {

// Counts the paint events of a window and of each widget in it.
class PaintCounter final : public QObject {
public:
    void watch(QWidget* window);
    // The most paint events any one watched widget got: one a frame, whatever part it paints.
    std::int64_t frames() const;
    // The window's paint events that reached past its controls: the frames whose picture the
    // toolkit painted. Where the display server shows a frame's picture, the window paints at
    // most a control's area (the result line's rows), or the picture once, into a buffer the
    // display server keeps.
    std::int64_t toolkitPictures() const { return toolkitPictures_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<const QObject*, std::int64_t> paints_;
    const QObject* window_ = nullptr;
    QRegion controls_; // the window's own widgets' areas
    std::int64_t toolkitPictures_ = 0;
};

// A gap between two readings of a pass's clock longer than this may be a step that showed a
// frame: a plain step, the clock's reading included, takes a few tens of nanoseconds, and a
// frame that paints nothing and only lets the window system's events through some microseconds.
inline constexpr std::int64_t kLeastFrameGapNs = 250;

struct PassRun {
    std::int64_t steps = 0;
    double seconds = 0;
    std::int64_t framesPainted = 0;
    std::int64_t toolkitPictures = 0; // of them, those whose picture the toolkit painted
    double endLateMs = 0;             // after CLOCK_REALTIME reached the stop second

    double nanosecondsPerStep() const { return seconds * 1e9 / static_cast<double>(steps); }
    double framesPerSecond() const { return static_cast<double>(framesPainted) / seconds; }
    double toolkitPictureShare() const {
        return framesPainted > 0
                   ? static_cast<double>(toolkitPictures) / static_cast<double>(framesPainted)
                   : 0;
    }
};

// What a frame-timing pass found in the long gaps between its clock's readings.
struct TimedGaps {
    std::vector<double> frameSeconds; // each step that showed a frame, added to
    // The share of each such pass spent in the other long gaps: the machine's interruptions and
    // other tasks on the pass's CPU, among them the display server's work on the frames.
    std::vector<double> elsewhereShares;
};

// Runs passes on the real main window with the program's own clock, as a click on START runs
// them, and looks at them from outside as any toolkit tool could: the window and its button
// found by name, paint events counted by an event filter, painting turned off by disabling
// the window's updates. A pass shorter than ten seconds comes from the clock the window is given:
// the pass's first reading, its start, is taken early, and every later one is the program's own.
class PassBench {
public:
    explicit PassBench(int passSeconds);

    // One pass, begun early in a second so that it lasts its whole length.
    PassRun run(bool painting);

    // One pass as `run` runs it, whose clock also reads CLOCK_MONOTONIC on every reading and
    // keeps each gap between two readings longer than kLeastFrameGapNs: among them the steps in
    // which the frame pacer put a frame on the screen, since a plain step takes a few
    // nanoseconds. Its steps cost more than a pass's (two clock reads a step), so its step time
    // is no pass's; the time it loses in its gaps is what a pass loses in them.
    PassRun timeFrames(bool painting, TimedGaps& found);

private:
    // The pass, its clock reading from `source` after its first reading.
    PassRun runWith(bool painting, run::SecondsSource source);

    int passSeconds_;
    run::LocalClock clock_;
    Form1 form_;
    QWidget* surface_ = nullptr;
    QPushButton* start_ = nullptr;
    PaintCounter paintCounter_;
};

// Waits, if need be, for the next second of CLOCK_REALTIME to begin, so that a loop or pass
// that runs until a later second starts lasts its whole length.
void startEarlyInASecond();

// Spins for `seconds`. This machine's CPUs run at about half speed for the first two or three
// seconds of work after a rest; the benchmark spins that long before it measures, and never
// sleeps between its runs.
void keepBusy(double seconds);

} // namespace bench
