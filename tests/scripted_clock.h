// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "run/local_clock.h"

#include <QTest>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

// The local clock over scripted seconds: it shows the times of day it is told to, each for a
// given number of readings, and tells an observer about every reading (the pass reads it once
// a step). The times are UTC times of day on one day; the clock sets TZ=UTC to read them so.
//
// A script that runs out fails the test, but never throws through the toolkit's event
// dispatch: the clock then counts on from its last time a second a reading, so that the pass
// reaches its stop second and ends, and the failure is reported when the clock goes.
class ScriptedClock final : public run::LocalClock {
public:
    struct Run {
        std::string_view time; // "H:mm:ss" or "HH:mm:ss"
        std::int64_t readings;
    };

    explicit ScriptedClock(std::vector<Run> script)
        : run::LocalClock(&ScriptedClock::readCurrent), script_(std::move(script)),
          previous_(std::exchange(current_, this)) {
        // Through the toolkit, under its lock: the test watchdog thread reads the environment.
        qputenv("TZ", "UTC");
        tzset();
    }
    ~ScriptedClock() {
        current_ = previous_;
        if (ranOut_) {
            QTest::qFail("the scripted clock ran out of readings", __FILE__, __LINE__);
        }
    }
    ScriptedClock(const ScriptedClock&) = delete;
    ScriptedClock& operator=(const ScriptedClock&) = delete;

    void onReading(std::function<void(std::int64_t reading)> observer) {
        observer_ = std::move(observer);
    }

    std::int64_t readings() const { return readings_; }
    bool ranOut() const { return ranOut_; }

    // The instant that shows `time` (UTC) on the scripted day.
    static std::time_t instantOf(std::string_view time) {
        constexpr std::time_t kDay = 1'767'225'600; // 2026-01-01 00:00:00 UTC
        std::time_t fields[3] = {0, 0, 0};
        std::size_t field = 0;
        for (const char c : time) {
            if (c == ':') {
                ++field;
            } else if (field < 3) {
                fields[field] = fields[field] * 10 + (c - '0');
            }
        }
        return kDay + fields[0] * 3600 + fields[1] * 60 + fields[2];
    }

private:
    static std::time_t readCurrent(std::time_t*) { return current_->next(); }

    std::time_t next() {
        while (position_ < script_.size() && shownInRun_ >= script_[position_].readings) {
            ++position_;
            shownInRun_ = 0;
        }
        std::time_t now = 0;
        if (position_ < script_.size()) {
            ++shownInRun_;
            now = instantOf(script_[position_].time);
        } else {
            ranOut_ = true;
            now = (script_.empty() ? instantOf("0:00:00") : instantOf(script_.back().time)) +
                  ++readingsPastTheEnd_;
        }
        const std::int64_t reading = readings_++;
        if (observer_) {
            observer_(reading);
        }
        return now;
    }

    static inline ScriptedClock* current_ = nullptr;

    std::vector<Run> script_;
    ScriptedClock* previous_;
    std::size_t position_ = 0;
    std::int64_t shownInRun_ = 0;
    std::int64_t readings_ = 0;
    std::int64_t readingsPastTheEnd_ = 0;
    bool ranOut_ = false;
    std::function<void(std::int64_t)> observer_;
};
