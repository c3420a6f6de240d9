// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/application_state.h"
#include "ui/core/activation.h"
#include "ui/core/display_server.h"
#include "ui/core/placement.h"
#include "ui/core/qt_text.h"
#include "ui/core/scale_rule.h"
#include "ui/widgets/surface_widget.h"
#include "ui/windowing.h"
#include "ui/x11/legacy_title.h"
#include "ui/x11/taskbar_hint.h"

#include <QGuiApplication>
#include <QIcon>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace ui {

namespace {

constexpr std::string_view kSpaces = " \t\n\v\f\r";

} // namespace

std::optional<double> scaleFactorOf(std::string_view written) {
    const std::size_t first = written.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    written = written.substr(first, written.find_last_not_of(kSpaces) + 1 - first);
    double factor = 0;
    const auto [end, error] =
        std::from_chars(written.data(), written.data() + written.size(), factor);
    if (error != std::errc() || end != written.data() + written.size()) {
        return std::nullopt;
    }
    return factor;
}

std::optional<std::string> scaleFactorComplaint(std::string_view written) {
    if (written.find_first_not_of(kSpaces) == std::string_view::npos) {
        return std::nullopt;
    }
    if (const std::optional<double> factor = scaleFactorOf(written);
        factor && !detail::ratioComplaint(*factor)) {
        return std::nullopt;
    }
    return "is not a positive number";
}

namespace {

// The scale every source sets (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, Xft.dpi, a Wayland
// output's scale) ends up in the screens' device pixel ratios: judged there, on every screen the
// window may go to, before its pictures are made for it.
void refuseUnfitScale(const WindowLayout& layout) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const std::optional<std::string> complaint = detail::scaleComplaint(
            layout.name, QSize(layout.clientSize.width, layout.clientSize.height),
            screen->devicePixelRatio());
        if (!complaint) {
            continue;
        }
        std::string source = "the desktop's scale";
        for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
            if (const QByteArray value = qgetenv(variable); !value.trimmed().isEmpty()) {
                source = std::string(variable) + "=" + value.toStdString();
                break;
            }
        }
        fail("scale the windows", source + ": " + *complaint);
    }
}

int buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return mouse::kLeftButton;
    case Qt::RightButton:
        return mouse::kRightButton;
    case Qt::MiddleButton:
        return mouse::kMiddleButton;
    default:
        return 0;
    }
}

int shiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? mouse::kShiftKey : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? mouse::kCtrlKey : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? mouse::kAltKey : 0);
}

} // namespace

PictureHolder::PictureHolder(const PictureHolderLayout& layout)
    // Only the window's background is on its first frame; a holder's picture can wait.
    : picture_(detail::application().pictures.deferredPicture(layout.picture)) {}

Window::Window(const WindowLayout& layout) : layout_(layout) {
    detail::ApplicationState& application = detail::application();
    refuseUnfitScale(layout);
    surface_ = std::make_unique<detail::SurfaceWidget>(
        background_, application.pictures,
        detail::SurfaceWidget::Look{.movesByDragging = layout.border == Border::None,
                                    .staysUnminimised = !layout.taskbarEntry});
    application.windows.push_back(surface_.get());
    surface_->setObjectName(detail::toQString(layout.name));
    surface_->setWindowTitle(detail::toQString(layout.title));
    surface_->setFixedSize(layout.clientSize.width, layout.clientSize.height);

    Qt::WindowFlags flags = Qt::Window;
    if (layout.border == Border::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // A title bar and a close box, nothing more. A plain window rather than Qt::Dialog: on
        // X11 a dialog is made transient for the program even without a parent, and task bars
        // leave transient windows out.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
    }
    surface_->setWindowFlags(flags);

    if (!layout.background.empty()) {
        background_ = application.pictures.picture(layout.background);
    }
    if (!layout.icon.empty()) {
        const QIcon icon(*application.pictures.picture(layout.icon));
        surface_->setWindowIcon(icon);
        // The first icon is the program's: windows without one of their own show it too, rather
        // than the toolkit's generic one.
        if (QGuiApplication::windowIcon().isNull()) {
            QGuiApplication::setWindowIcon(icon);
        }
    }
    // The program ends when its last window closes. A handler under way cannot be unwound to
    // the event loop, which would end it: the program ends there, at once.
    const detail::SurfaceWidget* surface = surface_.get();
    surface_->onClosed([&application, surface] {
        if (application.handlers.underWay() && application.otherShownWindow(surface) == nullptr) {
            endProgram();
        }
    });
}

Window::~Window() {
    auto& windows = detail::application().windows;
    windows.erase(std::remove(windows.begin(), windows.end(), surface_.get()), windows.end());
}

void Window::show() {
    detail::SurfaceWidget* surface = surface_.get();
    const QSize size(layout_.clientSize.width, layout_.clientSize.height);
    // A window without an owner is centred on the window already shown: the main window.
    const QWidget* owner = layout_.placement == Placement::CenterOwner
                               ? detail::application().otherShownWindow(surface)
                               : nullptr;
    if (owner != nullptr) {
        // The client area over the owner's, on the owner's monitor, wherever the owner was
        // dragged: a frame the window manager adds grows around it.
        QScreen* screen = owner->screen();
        surface->setScreen(screen);
        surface->setGeometry(
            QRect(detail::centredOver(owner->geometry(), size, screen->availableGeometry()), size));
    } else {
        QScreen* screen = detail::screenForNewWindow();
        if (screen == nullptr) {
            fail("show window", "no screen to place it on");
        }
        surface->setScreen(screen);
        surface->move(detail::centredOn(screen->availableGeometry(), size));
    }
    if (surface->winId() == 0) {
        fail("show window", layout_.name);
    }
    if (detail::displayServer() == detail::DisplayServer::X11) {
        detail::writeLegacyTitle(surface);
        if (!layout_.taskbarEntry) {
            detail::skipTaskbarAndPager(surface);
        }
    }
    surface->show();
    surface->activateWindow();
    surface->forgetChanges(); // the whole window is painted when it first shows
}

void Window::showModal() {
    detail::SurfaceWidget& surface = *surface_;
    if (surface.isVisible()) {
        fail("show window modally", layout_.name);
    }
    detail::ApplicationState& application = detail::application();
    surface.setWindowModality(Qt::ApplicationModal);
    // A Wayland compositor learns that a window belongs to another only from its transient
    // parent; without one it may put the window under the one it blocks. On X11 the window
    // keeps no owner, which would take it out of the task bar.
    if (const QWidget* blocked = application.otherShownWindow(&surface);
        blocked != nullptr && detail::displayServer() != detail::DisplayServer::X11) {
        surface.winId();
        surface.windowHandle()->setTransientParent(blocked->windowHandle());
    }
    show();
    // The handler that shows the window waits here; the window takes its input meanwhile, and
    // its handlers run.
    application.waitOn(&surface, [&surface] { surface.modalWait().untilClosed(); });
    // However it closed, the keyboard goes back to the window it blocked: some window managers
    // (openbox, fluxbox) hand the focus to none of a window that is off the task bar.
    if (const QWidget* blocked = application.otherShownWindow(&surface)) {
        detail::requestActivation(blocked->windowHandle());
    }
}

void Window::close() {
    surface_->close();
}

void Window::onMenuKey(std::function<void()> handler) {
    const detail::SurfaceWidget* surface = surface_.get();
    surface_->input().onMenuKey([surface, handler = std::move(handler)] {
        detail::application().runHandler(surface, handler);
    });
}

void Window::onMouseDown(std::function<void(int, int, int, int)> handler) {
    const detail::SurfaceWidget* surface = surface_.get();
    surface_->input().onPress(
        [surface, handler = std::move(handler)](const detail::SurfacePress& press) {
            const int button = buttonCode(press.button);
            if (button == 0 || !handler) {
                return;
            }
            detail::ApplicationState& application = detail::application();
            // A popup opened by the handler "at the pointer" opens where the press was: on Wayland,
            // and for a finger anywhere, the mouse pointer is elsewhere.
            const std::optional<QPoint> outer = std::exchange(application.pressedAt, press.global);
            application.runHandler(surface, [&] {
                handler(button, shiftState(press.modifiers), press.local.x(), press.local.y());
            });
            application.pressedAt = outer;
        });
}

} // namespace ui
