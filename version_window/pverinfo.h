// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/windowing.h"

// The version window: the author's banner, the program's name and version, and OK.
class Pverinfo : public ui::Window {
public:
    Pverinfo();

    // OK: close the window; whoever showed it discards it.
    void Command1_Click();

    ui::Label Label1;
    ui::Button Command1;
};
