// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/windowing.h"

// What the main window's popup menu does; the main window's handlers call these.
namespace popup_menu {

// A press of the right button (ui::mouse::kRightButton) opens `menu` at the pointer; any other
// button opens nothing.
void openOnRightButton(ui::Menu& menu, int button);

// The version window, built afresh, shown modally and discarded when it closes.
void showVersionWindow();

// The end of the program, at once.
[[noreturn]] void endProgram();

} // namespace popup_menu
