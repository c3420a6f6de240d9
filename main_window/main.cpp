// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "identity.h"
#include "main_window/command_line.h"
#include "main_window/environment.h"
#include "main_window/form1.h"
#include "run/local_clock.h"
#include "ui/windowing.h"

// Deals with the command line and the environment before ui::Application is built, then creates
// the window and shows it before entering application.run(), whose result becomes the exit status.
int main(int argc, char** argv) {
    startup::answerCommandLine(argc, argv,
                               {.name = identity::kExecutable,
                                .version = identity::kVersion,
                                .summary = identity::kSummary,
                                .copyright = identity::kCopyright,
                                .license = identity::kLicense});
    startup::vetEnvironment();
    ui::Application application(argc, argv,
                                {.name = identity::kExecutable,
                                 .version = identity::kVersion,
                                 .desktopFileName = identity::kApplicationId});
    // Declared ahead of form, which keeps a reference to it, so that it is destroyed after the
    // window.
    run::LocalClock clock;
    Form1 form(clock);
    form.show();
    return application.run();
}
