// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// A window whose picture is not among the program's resources: the layer must end the
// program with one line naming the failed operation.

#include "ui/windowing.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv, {.name = "probe", .version = ""});
    ui::Window window({.name = "Broken",
                       .title = "broken",
                       .border = ui::Border::None,
                       .taskbarEntry = true,
                       .placement = ui::Placement::CenterScreen,
                       .clientSize = {10, 10},
                       .background = ":/pictures/missing.png",
                       .icon = ""});
    window.show();
    return application.run();
}
