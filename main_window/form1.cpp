#include "main_window/form1.h"

#include "main_window/form1_layout.h"
#include "run/local_clock.h"
#include "run/pass.h"

Form1::Form1(run::Clock& clock)
    : ui::Window(form1_layout::kForm1), Command1(*this, form1_layout::kCommand1),
      Label1(*this, form1_layout::kLabel1),
      Image1{{{*this, form1_layout::kImage1[0]},
              {*this, form1_layout::kImage1[1]},
              {*this, form1_layout::kImage1[2]}}},
      clock_(clock) {
    Command1.onClick([this] { Command1_Click(); });
}

void Form1::Command1_Click() {
    // The program's own clock is read directly, without a virtual call on every step.
    if (auto* localClock = dynamic_cast<run::LocalClock*>(&clock_)) {
        run::runPass(*this, *localClock);
    } else {
        run::runPass(*this, clock_);
    }
}
