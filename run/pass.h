// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "run/decimal_text.h"
#include "run/local_clock.h"
#include "run/second_text.h"

#include <concepts>
#include <cstdint>
#include <string_view>

namespace run {

inline constexpr std::string_view kEatingCaption = "☆食事中☆";
inline constexpr std::string_view kAgainCaption =
    "ＳＴＡＲＴ"; // full-width, unlike the first "START"
inline constexpr std::string_view kResultSuffix = "杯たべたよ☆";

// What a step needs of its window: the three frame holders and the window's background picture.
template <typename Form>
concept FrameWindow = requires(Form& form) {
    // a frame holder's picture can become the window's background
    form.setBackgroundPicture(form.Image1[0]);
};

// What a pass needs of its window besides: the START button, the result line and the
// window-level run state.
template <typename Form>
concept PassWindow = FrameWindow<Form> && requires(Form& form, std::string_view text) {
    form.Command1.setCaption(text);
    form.Label1.setText(text);
    { form.bowlCount } -> std::same_as<std::int64_t&>;
    { form.stopSecond } -> std::same_as<SecondText&>;
    { form.frameStep } -> std::same_as<int&>;
};

// One step of the eating animation: four steps of frame 0, three of frame 1, three of
// frame 2, then a step that counts the bowl and leaves frame 2 standing; true on that step.
template <FrameWindow Form>
inline bool takeStep(Form& form, int& frameStep, std::int64_t& bowlCount) {
    if (frameStep <= 3) {
        form.setBackgroundPicture(form.Image1[0]);
        ++frameStep;
    } else if (frameStep <= 6) {
        form.setBackgroundPicture(form.Image1[1]);
        ++frameStep;
    } else if (frameStep <= 9) {
        form.setBackgroundPicture(form.Image1[2]);
        ++frameStep;
    } else {
        frameStep = 0;
        ++bowlCount;
        return true;
    }
    return false;
}

// A whole timed pass: eat as fast as the machine allows until the clock's seconds reach the
// second ten seconds after the start, then show the score.
// Called once a pass and kept out of line, so that profilers (bench/instructions_per_step.sh)
// see the whole pass as one function.
template <PassWindow Form> [[gnu::noinline]] void runPass(Form& form, LocalClock& clock) {
    form.Command1.setCaption(kEatingCaption);
    form.bowlCount = 0;
    SecondText nowSecond = clock.ReadSecondText();
    form.stopSecond = ComputeStopSecond(nowSecond);

    // While the pass runs, the window's frameStep and bowlCount are held in the pass's own
    // variables: the clock's call could reach the window's fields, so the compiler would
    // reload them around it each step, but not these. The window has them back when the pass
    // ends; nothing else reads them meanwhile.
    int frameStep = form.frameStep;
    std::int64_t bowlCount = form.bowlCount;
    // The label shows the count from 0 on and is given its text only when a step counts a bowl,
    // once in eleven steps: on the other steps it shows that text already.
    DecimalText countText;
    form.Label1.setText(countText.write(bowlCount));
    do {
        if (takeStep(form, frameStep, bowlCount)) [[unlikely]] {
            form.Label1.setText(countText.writeNext());
        }
        // One reading of the clock a step. Its seconds change only when its second does, and
        // only then can they have come to the stop second.
    } while (!clock.ReadNewSecondText(nowSecond) || nowSecond != form.stopSecond);
    form.frameStep = frameStep;
    form.bowlCount = bowlCount;

    form.setBackgroundPicture(form.Image1[2]);
    form.Label1.setText(countText.write(form.bowlCount, kResultSuffix));
    form.Command1.setCaption(kAgainCaption);
}

} // namespace run
