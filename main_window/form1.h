// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "run/clock.h"
#include "run/pass.h"
#include "run/second_text.h"
#include "ui/windowing.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>

// The main window: the picture of the eating girl, the result line, the START button and the
// popup menu that a right-button press opens.
class Form1 : public ui::Window {
public:
    // The pass reads the clock by its own type, so a final clock (the program's) costs no
    // virtual call a step.
    template <std::derived_from<run::Clock> AnyClock>
    explicit Form1(AnyClock& clock)
        : Form1(PassRunner([&clock](Form1& form) { run::runPass(form, clock); })) {}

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
    using PassRunner = std::function<void(Form1&)>;
    explicit Form1(PassRunner runPass);

    PassRunner runPass_;
};
