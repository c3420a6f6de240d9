// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The main window's popup menu and what its items do.

#include "main_window/form1.h"
#include "ui/windowing.h"
#include "version_window/pverinfo.h"

void Form1::Form_MouseDown(int button, int /*shift*/, int /*x*/, int /*y*/) {
    if (button == ui::mouse::kRightButton) {
        gmenu.popupAtPointer();
    }
}

void Form1::Form_MenuKey() {
    gmenu.popupOver(*this);
}

void Form1::gver_Click() {
    // Built afresh for every showing and discarded when it closes.
    Pverinfo verinfo;
    verinfo.showModal();
}

void Form1::gend_Click() {
    ui::endProgram();
}
