// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "main_window/form1.h"

#include "main_window/form1_layout.h"
#include "run/pass.h"
#include "version_window/popup_menu.h"

// Builds the window's controls from the layout constants and ties each input to a handler that
// passes the work on to run::runPass, gmenu or popup_menu. Members are built in the order the
// class declares them, so gmenu must stay declared ahead of gver and gend, which take it.
Form1::Form1(run::LocalClock& clock)
    : ui::Window(form1_layout::kForm1), Command1(*this, form1_layout::kCommand1),
      Label1(*this, form1_layout::kLabel1), Image1{{ui::PictureHolder(form1_layout::kImage1[0]),
                                                    ui::PictureHolder(form1_layout::kImage1[1]),
                                                    ui::PictureHolder(form1_layout::kImage1[2])}},
      gmenu(*this, form1_layout::kGmenu), gver(gmenu, form1_layout::kGver),
      gend(gmenu, form1_layout::kGend), clock_(clock) {
    // A screen reader speaks the result line once a pass has ended.
    Label1.announceSettledText();
    // The handlers hold a plain `this`, so the window must stay at its address while they can be
    // called.
    Command1.onClick([this] { Command1_Click(); });
    onMouseDown(
        [this](int button, int shift, int x, int y) { Form_MouseDown(button, shift, x, y); });
    onMenuKey([this] { Form_MenuKey(); });
    gver.onClick([this] { gver_Click(); });
    gend.onClick([this] { gend_Click(); });
}

void Form1::Command1_Click() {
    run::runPass(*this, clock_);
}

void Form1::Form_MouseDown(int button, int /*shift*/, int /*x*/, int /*y*/) {
    // No button is filtered out before this call, so the choice by `button` is left to
    // openOnRightButton.
    popup_menu::openOnRightButton(gmenu, button);
}

void Form1::Form_MenuKey() {
    gmenu.popupOver(*this);
}

void Form1::gver_Click() {
    popup_menu::showVersionWindow();
}

void Form1::gend_Click() {
    popup_menu::endProgram();
}
