// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "version_window/popup_menu.h"

#include "version_window/pverinfo.h"

namespace popup_menu {

// Stateless helpers through which the main window's handlers reach the ui toolkit.
void openOnRightButton(ui::Menu& menu, int button) {
    if (button == ui::mouse::kRightButton) {
        menu.popupAtPointer();
    }
}

void showVersionWindow() {
    Pverinfo verinfo;
    // Must block until the window closes, since verinfo dies on return.
    verinfo.showModal();
}

void endProgram() {
    ui::endProgram();
}

} // namespace popup_menu
