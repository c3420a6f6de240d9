// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// A window operation that fails, chosen by the first argument: the layer must end the program
// with one line naming the operation.
//   picture  a window whose picture is not among the program's resources
//   label    a label given a text longer than it holds

#include "ui/windowing.h"

#include <string>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view operation = argc > 1 ? argv[1] : "";
    ui::Application application(argc, argv, {.name = "probe", .version = ""});
    const bool brokenPicture = operation == "picture";
    ui::Window window({.name = "Broken",
                       .title = "broken",
                       .border = ui::Border::None,
                       .taskbarEntry = true,
                       .placement = ui::Placement::CenterScreen,
                       .clientSize = {10, 10},
                       .background = brokenPicture ? ":/pictures/missing.png" : "",
                       .icon = ""});
    ui::Label label(window, {.name = "Label1",
                             .geometry = {0, 0, 10, 10},
                             .text = "",
                             .font = {},
                             .alignment = ui::Alignment::Left,
                             .transparent = true,
                             .background = {},
                             .wordWrap = false});
    if (operation == "label") {
        label.setText(std::string(ui::Label::kTextRoom + 1, '9'));
    }
    window.show();
    return application.run();
}
