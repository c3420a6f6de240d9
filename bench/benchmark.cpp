// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The pass against the least a step may do, painting against no painting, start-up against a
// bare Qt window with one captioned button, and how late a pass ends; each figure a few times,
// printed side by side.
//
// Runs under Qt's offscreen platform unless DISPLAY names an X server.

#include "bench/limit_loop.h"
#include "main_window/form1.h"
#include "run/local_clock.h"
#include "ui/windowing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <spawn.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Options {
    int passSeconds = 2;
    int repeats = 5;
    bool onePass = false;
    bool onePassPainted = false;
    bool oneStepLimitLoop = false;
};

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: nupera-bench-benchmark [--pass-seconds N (1-10, default 2)]\n"
                 "                              [--repeats N (default 5)]\n"
                 "                              [--one-pass | --one-step-limit-loop]\n"
                 "  --one-pass             run a single pass without painting, print steps=N\n"
                 "  --one-step-limit-loop  run the step-limit loop once, print steps=N\n");
    std::exit(2);
}

int numberArgument(int argc, char** argv, int& at, int low, int high) {
    if (at + 1 >= argc) {
        usage();
    }
    const std::string_view text = argv[++at];
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        usage();
    }
    return value;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        if (argument == "--pass-seconds") {
            options.passSeconds = numberArgument(argc, argv, at, 1, 10);
        } else if (argument == "--repeats") {
            options.repeats = numberArgument(argc, argv, at, 1, 100);
        } else if (argument == "--one-pass") {
            options.onePass = true;
        } else if (argument == "--one-pass-painted") {
            options.onePass = options.onePassPainted = true;
        } else if (argument == "--one-step-limit-loop") {
            options.oneStepLimitLoop = true;
        } else {
            usage();
        }
    }
    return options;
}

std::int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Counts the frames the window actually paints.
class PaintCounter final : public QObject {
public:
    std::int64_t paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct PassRun {
    std::int64_t steps = 0;
    double seconds = 0;
    std::int64_t framesPainted = 0; // paint events of the window during the pass
    double endLateMs = 0;           // after CLOCK_REALTIME reached the stop second
};

void letEventsThrough() {
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 50) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

int secondsValue(const run::SecondText& text) {
    return (text.digits[0] - '0') * 10 + (text.digits[1] - '0');
}

run::SecondText secondText(int value) {
    return {{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}};
}

// The main window's toolkit widget, found as any toolkit tool finds it: by its name.
QWidget* mainWindowWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("Form1")) {
            return widget;
        }
    }
    std::fprintf(stderr, "the main window is missing\n");
    std::exit(1);
}

int localSeconds(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return local.tm_sec;
}

// Runs passes on the real main window with the program's own clock, as a click on START runs
// them. A shorter pass than ten seconds comes from moving the stop second nearer: the pass
// lets events through as soon as it starts (to put its first frame on the screen), and a
// timer waiting there sets `stopSecond` to passSeconds after the start second. Nothing else
// of the pass changes.
class PassBench {
public:
    explicit PassBench(int passSeconds) : passSeconds_(passSeconds), form_(clock_) {
        form_.show();
        QWidget* surface = mainWindowWidget();
        QElapsedTimer waited;
        waited.start();
        while (surface->windowHandle() == nullptr || !surface->windowHandle()->isExposed()) {
            if (waited.elapsed() > 10'000) {
                std::fprintf(stderr, "the main window never showed\n");
                std::exit(1);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        letEventsThrough();
        start_ = surface->findChild<QPushButton*>(QStringLiteral("Command1"));
        surface->installEventFilter(&paintCounter_);
    }

    PassRun run(bool painting) {
        // Without painting, the pass runs its frames with the window's updates off.
        mainWindowWidget()->setUpdatesEnabled(painting);
        letEventsThrough();
        const int frameStepBefore = form_.frameStep;
        const std::int64_t paintsBefore = paintCounter_.paints;
        bool stopMoved = false;
        if (passSeconds_ < 10) {
            QTimer::singleShot(0, [&] {
                const int startSecond = (secondsValue(form_.stopSecond) + 50) % 60;
                form_.stopSecond = secondText((startSecond + passSeconds_) % 60);
                stopMoved = true;
            });
        }

        const std::time_t secondBefore = time(nullptr);
        const std::int64_t began = nanoseconds(CLOCK_MONOTONIC);
        start_->click();
        const std::int64_t endedRealtime = nanoseconds(CLOCK_REALTIME);
        const std::int64_t ended = nanoseconds(CLOCK_MONOTONIC);
        if (passSeconds_ < 10 && !stopMoved) {
            std::fprintf(stderr, "the pass ended before its stop second could be moved\n");
            std::exit(1);
        }

        PassRun pass;
        pass.steps = 11 * form_.bowlCount + form_.frameStep - frameStepBefore;
        pass.seconds = static_cast<double>(ended - began) / 1e9;
        pass.framesPainted = paintCounter_.paints - paintsBefore;
        // The pass read its start second from the coarse clock just after secondBefore.
        const int startSecond = (secondsValue(form_.stopSecond) + 60 - passSeconds_) % 60;
        const std::time_t passStart =
            localSeconds(secondBefore) == startSecond ? secondBefore : secondBefore + 1;
        const std::int64_t stopInstant =
            (static_cast<std::int64_t>(passStart) + passSeconds_) * 1'000'000'000;
        pass.endLateMs = static_cast<double>(endedRealtime - stopInstant) / 1e6;
        mainWindowWidget()->setUpdatesEnabled(true);
        return pass;
    }

    // What one frame of a pass costs, measured directly (median of `frames`): the whole window
    // repainted, then the window system's traffic let through, as the frame pacer does it.
    double frameSeconds(int frames) {
        QWidget* surface = mainWindowWidget();
        std::vector<double> times;
        for (int frame = 0; frame < frames; ++frame) {
            const std::int64_t began = nanoseconds(CLOCK_MONOTONIC);
            surface->repaint();
            QCoreApplication::processEvents();
            times.push_back(static_cast<double>(nanoseconds(CLOCK_MONOTONIC) - began) / 1e9);
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

private:
    int passSeconds_;
    run::LocalClock clock_;
    Form1 form_;
    QPushButton* start_ = nullptr;
    PaintCounter paintCounter_;
};

// --- Start-up -------------------------------------------------------------------------------

struct StartupRun {
    double milliseconds = 0; // from starting the process to its first frame on the screen
    double peakMiB = 0;      // peak resident memory up to then
};

template <typename Number>
bool readNumber(std::string_view said, std::string_view key, Number& value) {
    const std::size_t at = said.find(key);
    if (at == std::string_view::npos) {
        return false;
    }
    const char* begin = said.data() + at + key.size();
    return std::from_chars(begin, said.data() + said.size(), value).ec == std::errc();
}

StartupRun startProbe(const char* path, const char* argument = nullptr) {
    int output[2];
    if (pipe(output) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    char* arguments[] = {const_cast<char*>(path), const_cast<char*>(argument), nullptr};

    pid_t child = 0;
    const std::int64_t started = nanoseconds(CLOCK_MONOTONIC);
    if (posix_spawn(&child, path, &actions, nullptr, arguments, environ) != 0) {
        std::perror(path);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string said;
    char chunk[4096];
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;) {
        said.append(chunk, static_cast<std::size_t>(got));
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);

    long long firstFrame = 0;
    long peakKiB = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !readNumber(said, "first_frame_ns=", firstFrame) ||
        !readNumber(said, "peak_rss_kib=", peakKiB)) {
        std::fprintf(stderr, "%s did not report its first frame:\n%s", path, said.c_str());
        std::exit(1);
    }
    return {static_cast<double>(firstFrame - started) / 1e6, static_cast<double>(peakKiB) / 1024};
}

// --- Figures --------------------------------------------------------------------------------

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

void printRow(const char* figure, const char* format, const Spread& spread) {
    char cells[3][32];
    std::snprintf(cells[0], sizeof cells[0], format, spread.min);
    std::snprintf(cells[1], sizeof cells[1], format, spread.median);
    std::snprintf(cells[2], sizeof cells[2], format, spread.max);
    std::printf("%-52s %12s %12s %12s\n", figure, cells[0], cells[1], cells[2]);
}

std::string firstLineWith(const char* path, std::string_view key) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with(key)) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos
                       ? line
                       : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    return "unknown";
}

std::string fileText(const char* path) {
    std::ifstream file(path);
    std::string text;
    std::getline(file, text);
    return text.empty() ? "unknown" : text;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (options.oneStepLimitLoop) {
        // Starting just after a second begins, the loop lasts its whole length.
        for (const std::time_t second = std::time(nullptr); std::time(nullptr) == second;) {
        }
        const bench::LoopRun loop = bench::runStepLimitLoop(options.passSeconds);
        std::printf("steps=%lld\n", static_cast<long long>(loop.steps));
        return 0;
    }
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || *display == '\0') && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    int qtArgc = 1;
    ui::Application application(qtArgc, argv,
                                {.name = "nupera-bench-benchmark", .version = "1.00"});
    PassBench passes(options.passSeconds);

    if (options.onePass) {
        // Starting just after a second begins, the pass lasts its whole length.
        const std::time_t second = time(nullptr);
        while (time(nullptr) == second) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        const PassRun pass = passes.run(options.onePassPainted);
        std::printf("steps=%lld\n", static_cast<long long>(pass.steps));
        return 0;
    }

    std::printf("nupera-bench benchmark: platform %s, passes of %d s, %d repeats\n",
                qPrintable(QGuiApplication::platformName()), options.passSeconds, options.repeats);
    std::printf(
        "CPU %s, clock source %s\n", firstLineWith("/proc/cpuinfo", "model name").c_str(),
        fileText("/sys/devices/system/clocksource/clocksource0/current_clocksource").c_str());
    std::fflush(stdout);

    const auto nanosecondsPerStep = [](std::int64_t steps, double seconds) {
        return seconds * 1e9 / static_cast<double>(steps);
    };
    // Per step in nanoseconds, each repeat's figures taken side by side in the same moments.
    std::vector<double> stepLimit, countText, countTextCoarse, pass, unpaintedPass,
        passOverStepLimit, passOverCountText, fps, presentedFps, paintCost, frameMs, framePaintCost,
        endLate;
    for (int repeat = 0; repeat < options.repeats; ++repeat) {
        const bench::LoopRun limitLoop = bench::runStepLimitLoop(options.passSeconds);
        stepLimit.push_back(nanosecondsPerStep(limitLoop.steps, limitLoop.seconds));
        const bench::LoopRun textLoop = bench::runCountTextLoop(options.passSeconds);
        countText.push_back(nanosecondsPerStep(textLoop.steps, textLoop.seconds));
        const bench::LoopRun coarseLoop = bench::runCountTextLoopCoarseClock(options.passSeconds);
        countTextCoarse.push_back(nanosecondsPerStep(coarseLoop.steps, coarseLoop.seconds));
        // Alternate the order so that a drift of the machine's speed falls on both.
        PassRun painted, unpainted;
        if (repeat % 2 == 0) {
            painted = passes.run(true);
            unpainted = passes.run(false);
        } else {
            unpainted = passes.run(false);
            painted = passes.run(true);
        }
        pass.push_back(nanosecondsPerStep(painted.steps, painted.seconds));
        unpaintedPass.push_back(nanosecondsPerStep(unpainted.steps, unpainted.seconds));
        fps.push_back(static_cast<double>(painted.framesPainted) / painted.seconds);
        presentedFps.push_back(static_cast<double>(painted.framesPainted) / painted.seconds);
        passOverStepLimit.push_back(pass.back() / stepLimit.back());
        passOverCountText.push_back(pass.back() / countText.back());
        paintCost.push_back((1.0 - unpaintedPass.back() / pass.back()) * 100.0);
        const double frameSeconds = passes.frameSeconds(100);
        frameMs.push_back(frameSeconds * 1e3);
        framePaintCost.push_back(fps.back() * frameSeconds * 100.0);
        endLate.push_back(painted.endLateMs);
        endLate.push_back(unpainted.endLateMs);
    }

    std::vector<double> startup, minimalStartup, buttonStartup, rss, minimalRss, buttonRss,
        startupOverButton, rssOverButton, startupOverBare, rssOverBare;
    // The first start of each reads the files from disk.
    startProbe(NUPERA_STARTUP_PROGRAM);
    startProbe(NUPERA_STARTUP_MINIMAL);
    startProbe(NUPERA_STARTUP_MINIMAL, "--with-button");
    // A start takes some 20 ms, and a busy machine stretches single starts by a third either
    // way: each repeat's figure is the median of a few starts, taken in turns.
    constexpr int kStartsPerRepeat = 5;
    for (int repeat = 0; repeat < options.repeats; ++repeat) {
        std::vector<double> oursMs, bareMs, buttonMs, oursMiB, bareMiB, buttonMiB;
        for (int start = 0; start < kStartsPerRepeat; ++start) {
            const StartupRun ours = startProbe(NUPERA_STARTUP_PROGRAM);
            const StartupRun bareWindow = startProbe(NUPERA_STARTUP_MINIMAL);
            const StartupRun buttonWindow = startProbe(NUPERA_STARTUP_MINIMAL, "--with-button");
            oursMs.push_back(ours.milliseconds);
            bareMs.push_back(bareWindow.milliseconds);
            buttonMs.push_back(buttonWindow.milliseconds);
            oursMiB.push_back(ours.peakMiB);
            bareMiB.push_back(bareWindow.peakMiB);
            buttonMiB.push_back(buttonWindow.peakMiB);
        }
        startup.push_back(spreadOf(oursMs).median);
        minimalStartup.push_back(spreadOf(bareMs).median);
        buttonStartup.push_back(spreadOf(buttonMs).median);
        rss.push_back(spreadOf(oursMiB).median);
        minimalRss.push_back(spreadOf(bareMiB).median);
        buttonRss.push_back(spreadOf(buttonMiB).median);
        startupOverButton.push_back(startup.back() / buttonStartup.back());
        rssOverButton.push_back(rss.back() / buttonRss.back());
        startupOverBare.push_back(startup.back() / minimalStartup.back());
        rssOverBare.push_back(rss.back() / minimalRss.back());
    }

    std::printf("\n%-52s %12s %12s %12s\n", "figure", "min", "median", "max");
    printRow("step limit: cadence, picture store, time() (ns/step)", "%.2f", spreadOf(stepLimit));
    printRow("count-text loop: step limit + to_chars (ns/step)", "%.2f", spreadOf(countText));
    printRow("count-text loop, CLOCK_REALTIME_COARSE (ns/step)", "%.2f", spreadOf(countTextCoarse));
    printRow("pass (ns/step)", "%.2f", spreadOf(pass));
    printRow("pass / step limit", "%.3f", spreadOf(passOverStepLimit));
    printRow("pass / count-text loop", "%.3f", spreadOf(passOverCountText));
    printRow("pass: frames painted per second", "%.1f", spreadOf(fps));
    printRow("pass: frames the pacer counts per second", "%.1f", spreadOf(presentedFps));
    printRow("pass without painting (ns/step)", "%.2f", spreadOf(unpaintedPass));
    printRow("paint cost, from the step times (%)", "%.2f", spreadOf(paintCost));
    printRow("one frame: repaint and events (ms)", "%.3f", spreadOf(frameMs));
    printRow("paint cost, frames/s x frame time (%)", "%.2f", spreadOf(framePaintCost));
    printRow("start-up to first frame, program (ms)", "%.1f", spreadOf(startup));
    printRow("start-up, bare window with a START button (ms)", "%.1f", spreadOf(buttonStartup));
    printRow("start-up, bare Qt window (ms)", "%.1f", spreadOf(minimalStartup));
    printRow("start-up ratio (program / button window)", "%.3f", spreadOf(startupOverButton));
    printRow("start-up ratio (program / bare window)", "%.3f", spreadOf(startupOverBare));
    printRow("peak RSS, program (MiB)", "%.1f", spreadOf(rss));
    printRow("peak RSS, bare window with a START button (MiB)", "%.1f", spreadOf(buttonRss));
    printRow("peak RSS, bare Qt window (MiB)", "%.1f", spreadOf(minimalRss));
    printRow("peak RSS ratio (program / button window)", "%.3f", spreadOf(rssOverButton));
    printRow("peak RSS ratio (program / bare window)", "%.3f", spreadOf(rssOverBare));
    printRow("pass ends after the stop second (ms)", "%.2f", spreadOf(endLate));
    std::printf("\npass_over_step_limit=%.2f pass_over_count_text=%.2f fps=%.0f "
                "paint_cost_pct=%.1f startup_ratio=%.2f rss_ratio=%.2f end_late_ms=%.1f\n",
                spreadOf(passOverStepLimit).median, spreadOf(passOverCountText).median,
                spreadOf(fps).median, spreadOf(paintCost).median,
                spreadOf(startupOverButton).median, spreadOf(rssOverButton).median,
                spreadOf(endLate).median);
    return 0;
}
