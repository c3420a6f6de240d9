// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "version_window/pverinfo.h"

#include "version_window/pverinfo_layout.h"

// Builds the window from constant layouts and routes its button's click to close().
Pverinfo::Pverinfo()
    : ui::Window(pverinfo_layout::kPverinfo), Label1(*this, pverinfo_layout::kLabel1),
      Command1(*this, pverinfo_layout::kCommand1) {
    // Captures this, which stays valid because Command1 is a member.
    Command1.onClick([this] { Command1_Click(); });
}

void Pverinfo::Command1_Click() {
    close();
}
