// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/accessibility.h"
#include "ui/application_state.h"
#include "ui/fonts.h"
#include "ui/qt_text.h"
#include "ui/surface_widget.h"

#include <QMessageLogContext>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace ui {

void fail(std::string_view operation, std::string_view detail) {
    std::fprintf(stderr, "nupera-bench: %.*s failed: %.*s\n", static_cast<int>(operation.size()),
                 operation.data(), static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void endProgram() {
    // At once: no window is closed or told, no handler runs on the way out.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

namespace detail {

namespace {

ApplicationState* theApplication = nullptr;

// The platform's messages while the toolkit connects to the display. A message handler is a
// plain function, so they are kept here, only until the display is open.
QtMessageHandler defaultMessageHandler = nullptr;
QStringList platformReasons;

bool isPlatformMessage(const QMessageLogContext& context) {
    return context.category == nullptr || std::string_view(context.category).starts_with("qt.qpa");
}

void reportDisplayFailure(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtFatalMsg) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            fail("open the display", "neither DISPLAY nor WAYLAND_DISPLAY is set");
        }
        QString reasons = platformReasons.join(QStringLiteral("; "));
        if (reasons.isEmpty()) {
            reasons = message.section(QLatin1Char('\n'), 0, 0);
        }
        reasons.replace(QLatin1Char('\n'), QLatin1Char(' '));
        fail("open the display", reasons.toStdString());
    }
    if (isPlatformMessage(context)) {
        QString reason = message.trimmed();
        if (reason.endsWith(QLatin1Char('.'))) {
            reason.chop(1);
        }
        // Qt's Wayland plugin does not say which display it could not open; X's does.
        if (reason.contains(QLatin1String("Qt platform plugin \"wayland")) &&
            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            reason += QStringLiteral(" (WAYLAND_DISPLAY=%1)")
                          .arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        }
        platformReasons.append(reason);
        return;
    }
    defaultMessageHandler(type, context, message);
}

// Qt draws its windows in 16-bit colour and deeper only: on a screen of fewer bits a pixel (8, 256
// colours, say) they stay black while a pass runs unseen. Said at start-up instead, in one line.
void refuseTooFewColours() {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (const int depth = screen->depth(); depth < 16) {
            fail("open the display", "the screen shows " + std::to_string(1 << std::max(depth, 1)) +
                                         " colours at most (a depth of " + std::to_string(depth) +
                                         "); the program needs a depth of 16 or more");
        }
    }
}

// Without a session bus the toolkit (its accessibility bridge, its platform theme) would have
// one launched, which outlives the program and writes into the home folder: declined, so the
// program runs without accessibility, as it must with no bus, and leaves nothing behind.
void declineSessionBusLaunch() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
}

std::uint32_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000);
}

InputDrain inputDrainFor(const QString& platform, X11ServerClock& serverClock) {
    if (platform == QLatin1String("xcb")) {
        return {InputClock::ServerTime, [&serverClock] { return serverClock.now(); }};
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        return {InputClock::Monotonic, monotonicMilliseconds};
    }
    return {InputClock::None, {}};
}

} // namespace

DisplayOpening::DisplayOpening() {
    defaultMessageHandler = qInstallMessageHandler(reportDisplayFailure);
}

void DisplayOpening::opened() {
    qInstallMessageHandler(defaultMessageHandler);
    platformReasons.clear();
}

ApplicationState& application() {
    if (theApplication == nullptr) {
        fail("use the windowing layer", "no application object exists yet");
    }
    return *theApplication;
}

ApplicationState::ApplicationState(int& argc, char** argv)
    : application(argc, argv),
      inputDrain(inputDrainFor(QGuiApplication::platformName(), serverClock)) {
    displayOpening.opened();
    reportBrokenDisplay();
    refuseTooFewColours();
    askForDetectableAutoRepeat();
}

bool ApplicationState::runHandler(const void* owner, const std::function<void()>& handler) {
    if (!handlers.admits(owner)) {
        return false;
    }
    {
        const HandlerGate::Busy busy(handlers);
        // What a handler shows may be a picture held for later: it is ready before the handler
        // runs, not decoded in the middle of its work or of a paint.
        pictures.decodeDeferred();
        const FramePacer::Pacing pacing(framePacer, [this] { presentFrame(); });
        handler();
        // What the handler changed goes on the screen first, its controls with it, so that the
        // window shows its end in one frame (the display server's frames give way to the
        // toolkit's at once).
        for (SurfaceWidget* window : windows) {
            window->scheduleRepaint();
        }
        // Input made while it kept the event thread busy never acts. What is queued already goes
        // now, still held: events without a stamp among it cannot be judged later. A handler
        // that let no events through returned too soon for that: the moves of a drag that
        // follow its press are the user's next gesture, not stale input.
        if (pacing.presentedAny()) {
            inputDrain.handlerReturned();
            QCoreApplication::processEvents();
        }
    }
    return true;
}

void ApplicationState::waitOn(const void* owner, const std::function<void()>& wait) {
    const HandlerGate::Wait waiting(handlers, owner);
    const FramePacer::Pacing noFrames(framePacer, {});
    wait();
}

void ApplicationState::presentFrame() {
    for (SurfaceWidget* window : windows) {
        window->repaintNow();
    }
    // Exposures, the window manager's pings and closes, and the accessibility bus get through;
    // input is held back, and other handlers are refused.
    QCoreApplication::processEvents();
}

const QWidget* ApplicationState::otherShownWindow(const QWidget* besides) const {
    for (const SurfaceWidget* surface : windows) {
        if (surface != besides && surface->isVisible()) {
            return surface;
        }
    }
    return nullptr;
}

} // namespace detail

Application::Application(int& argc, char** argv, const ApplicationIdentity& identity) {
    if (detail::theApplication != nullptr) {
        fail("start the application", "an application object exists already");
    }
    detail::declineSessionBusLaunch();
    detail::substituteJapaneseFonts();
    QCoreApplication::setApplicationName(detail::toQString(identity.name));
    QCoreApplication::setApplicationVersion(detail::toQString(identity.version));
    state_ = std::make_unique<detail::ApplicationState>(argc, argv);
    state_->fonts.warnWithoutJapaneseFonts();
    // Desktops match the window to its menu entry by this id (on Wayland, the app id).
    QGuiApplication::setDesktopFileName(detail::toQString(
        identity.desktopFileName.empty() ? identity.name : identity.desktopFileName));
    detail::installInputFilter(&state_->application, state_->handlers, state_->inputDrain);
    // Installed last, so it sees key events first: a repeat is gone before the drain judges it.
    detail::installHeldKeysFilter(&state_->application, state_->heldKeys);
    detail::installAccessibility();
    detail::theApplication = state_.get();
    // A change made while no handler runs goes on the screen through the event loop.
    detail::framePacer.showChangesAtOnce([state = state_.get()] {
        for (detail::SurfaceWidget* window : state->windows) {
            window->scheduleRepaint();
        }
    });
}

Application::~Application() {
    detail::framePacer.showChangesAtOnce({});
    detail::theApplication = nullptr;
}

int Application::run() {
    return QApplication::exec();
}

} // namespace ui
