// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "scripted_clock.h"

#include <cstdint>
#include <functional>
#include <utility>

// A pass of a known length with something done in the middle of it, while it keeps the event
// thread busy: its clock shows the start second for the pass's first reading, the next second
// for kStepsInTheSecondAfter steps and then the stop second, and `action` runs at reading
// `atReading` (a step's). One pass reads the clock kReadings times; a second pass, inside this
// one or after it, would read it on.
class PassWithAction {
public:
    static constexpr std::int64_t kStepsInTheSecondAfter = 50;
    // The start, every step before the stop second, and the step that finds it.
    static constexpr std::int64_t kReadings = 1 + kStepsInTheSecondAfter + 1;
    static constexpr std::int64_t kSteps = kReadings - 1; // each step reads the clock once
    static constexpr std::int64_t kMidPass = 20;

    explicit PassWithAction(std::function<void()> action, std::int64_t atReading = kMidPass)
        : clock({{"12:00:00", 1}, {"12:00:01", kStepsInTheSecondAfter}, {"12:00:10", 1}}) {
        clock.onReading([this, atReading, action = std::move(action)](std::int64_t reading) {
            if (reading == atReading) {
                acted = true;
                action();
            }
        });
    }

    ScriptedClock clock;
    bool acted = false;
};
