#pragma once

#include "run/clock.h"
#include "run/second_text.h"
#include "ui/windowing.h"

#include <array>
#include <cstdint>

// The main window: the picture of the eating girl, the result line and the START button.
class Form1 : public ui::Window {
public:
    explicit Form1(run::Clock& clock);

    // START: one timed pass.
    void Command1_Click();

    ui::Button Command1;
    ui::Label Label1;
    std::array<ui::PictureHolder, 3> Image1;

    // Window-level run state, kept from one pass to the next.
    std::int64_t bowlCount = 0;
    run::SecondText stopSecond;
    int frameStep = 0;

private:
    run::Clock& clock_;
};
