#include "main_window/form1.h"
#include "run/local_clock.h"
#include "ui/windowing.h"

int main(int argc, char** argv) {
    ui::Application application(argc, argv,
                                {.name = "nupera-bench",
                                 .displayName = "ぬぺらベンチマーク",
                                 .version = "1.00"});
    run::LocalClock clock;
    Form1 form(clock);
    form.show();
    return application.run();
}
