// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "run/clock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

// A clock that shows the times of day it is told to, each for a given number of readings,
// and tells an observer about every reading (the pass reads it once a step).
class ScriptedClock final : public run::Clock {
public:
    struct Run {
        std::string_view time;
        std::int64_t readings;
    };

    explicit ScriptedClock(std::vector<Run> script) : script_(std::move(script)) {}

    void onReading(std::function<void(std::int64_t reading)> observer) {
        observer_ = std::move(observer);
    }

    run::TimeOfDayText timeOfDay() override {
        while (position_ < script_.size() && shownInRun_ >= script_[position_].readings) {
            ++position_;
            shownInRun_ = 0;
        }
        if (position_ == script_.size()) {
            throw std::logic_error("the scripted clock ran out of readings");
        }
        ++shownInRun_;
        const std::int64_t reading = readings_++;
        if (observer_) {
            observer_(reading);
        }
        return textOf(script_[position_].time);
    }

    std::int64_t readings() const { return readings_; }

    static run::TimeOfDayText textOf(std::string_view time) {
        run::TimeOfDayText text;
        for (char c : time.substr(0, text.chars.size())) {
            text.chars[text.length++] = c;
        }
        return text;
    }

private:
    std::vector<Run> script_;
    std::size_t position_ = 0;
    std::int64_t shownInRun_ = 0;
    std::int64_t readings_ = 0;
    std::function<void(std::int64_t)> observer_;
};
