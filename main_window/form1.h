// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "run/local_clock.h"
#include "run/second_text.h"
#include "ui/windowing.h"

#include <array>
#include <cstdint>

// The main window: the picture of the eating girl, the result line, the START button and the
// popup menu that a right-button press opens.
class Form1 : public ui::Window {
public:
    // The passes read `clock`, which outlives the window.
    explicit Form1(run::LocalClock& clock);

    // START: one timed pass.
    void Command1_Click();
    // A press on the window: the right button opens the popup menu.
    void Form_MouseDown(int button, int shift, int x, int y);
    // The keyboard's way to the same menu: the Menu key or Shift+F10.
    void Form_MenuKey();
    // The popup menu's items: the version window, shown modally, and the end of the program.
    void gver_Click();
    void gend_Click();

    ui::Button Command1;
    ui::Label Label1;
    std::array<ui::PictureHolder, 3> Image1;
    ui::Menu gmenu;
    ui::MenuItem gver;
    ui::MenuItem gend;

    // Window-level run state, kept from one pass to the next.
    std::int64_t bowlCount = 0;
    run::SecondText stopSecond;
    int frameStep = 0;

private:
    run::LocalClock& clock_;
};
