// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/application_state.h"
#include "ui/core/clock.h"
#include "ui/core/display_server.h"
#include "ui/core/qt_text.h"
#include "ui/wayland/modal_recall.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/surface_widget.h"
#include "ui/windowing.h"
#include "ui/x11/auto_repeat.h"
#include "ui/x11/connection.h"
#include "ui/x11/modal_recall.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <string>

namespace ui {

namespace detail {

namespace {

ApplicationState* theApplication = nullptr;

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
    return static_cast<std::uint32_t>(monotonicNanoseconds() / 1'000'000);
}

InputDrain inputDrainFor(X11ServerClock& serverClock) {
    switch (displayServer()) {
    case DisplayServer::X11:
        return {InputClock::ServerTime, [&serverClock] { return serverClock.now(); }};
    case DisplayServer::Wayland:
        return {InputClock::Monotonic, monotonicMilliseconds};
    case DisplayServer::Other:
        break;
    }
    return {InputClock::None, {}};
}

} // namespace

ApplicationState& application() {
    if (theApplication == nullptr) {
        fail("use the windowing layer", "no application object exists yet");
    }
    return *theApplication;
}

ApplicationState::ApplicationState(int& argc, char** argv)
    : application(argc, argv), inputDrain(inputDrainFor(serverClock)) {
    const DisplayServer server = displayServer();
    messages.connected(server == DisplayServer::X11 ? &brokenConnectionError : nullptr);
    refuseTooFewColours();
    switch (server) {
    case DisplayServer::X11:
        askForDetectableAutoRepeat();
        installX11ModalRecall(&application);
        break;
    case DisplayServer::Wayland:
        installWaylandModalRecall(&application);
        break;
    case DisplayServer::Other:
        break;
    }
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
        for (SurfaceWidget* window : windows) {
            window->prepareFrames();
        }
        const FramePacer::Pacing pacing(framePacer, [this] { presentFrame(); });
        handler();
        // What the handler changed goes on the screen first, its controls with it, so that the
        // window shows its end in one frame (the display server's frames give way to the
        // toolkit's at once).
        showChanges();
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

void ApplicationState::showChanges() {
    for (SurfaceWidget* window : windows) {
        window->showChanges();
    }
}

void ApplicationState::presentFrame() {
    for (SurfaceWidget* window : windows) {
        // What the toolkit's own controls changed (START's caption) is painted first, so that a
        // frame never shows the count of a pass under the caption from before it.
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
        window->presentFrame();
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
    detail::framePacer.showChangesAtOnce([state = state_.get()] { state->showChanges(); });
}

Application::~Application() {
    detail::framePacer.showChangesAtOnce({});
    detail::theApplication = nullptr;
}

int Application::run() {
    return QApplication::exec();
}

} // namespace ui
