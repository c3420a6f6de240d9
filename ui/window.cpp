// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/application_state.h"
#include "ui/placement.h"
#include "ui/qt_text.h"
#include "ui/scale_bound.h"
#include "ui/surface_widget.h"
#include "ui/windowing.h"
#include "ui/x11.h"

#include <QGuiApplication>
#include <QIcon>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <optional>
#include <string>

namespace ui {

namespace {

// The scale every source sets (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, Xft.dpi, a Wayland
// output's scale) ends up in the screens' device pixel ratios: judged there, on every screen the
// window may go to, before its pictures are made for it.
void refuseUnfitScale(const WindowLayout& layout) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const std::optional<std::string> complaint =
            detail::scaleComplaint(layout.name, layout.clientSize, screen->devicePixelRatio());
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

} // namespace

PictureHolder::PictureHolder(const PictureHolderLayout& layout)
    // Only the window's background is on its first frame; a holder's picture can wait.
    : picture_(detail::application().pictures.deferredPicture(layout.picture)) {}

Window::Window(const WindowLayout& layout)
    : layout_(layout), surface_(std::make_unique<detail::SurfaceWidget>(
                           background_, layout.border == Border::None, !layout.taskbarEntry)) {
    detail::ApplicationState& application = detail::application();
    refuseUnfitScale(layout);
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
}

Window::~Window() = default;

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
    detail::writeLegacyTitle(surface);
    if (!layout_.taskbarEntry) {
        detail::skipTaskbarAndPager(surface);
    }
    surface->show();
    surface->activateWindow();
    surface->takeChangedArea(); // the whole window is painted when it first shows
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
        blocked != nullptr && QGuiApplication::platformName() != QLatin1String("xcb")) {
        surface.winId();
        surface.windowHandle()->setTransientParent(blocked->windowHandle());
    }
    show();
    // The handler that shows the window waits here; the window takes its input meanwhile, and
    // its handlers run.
    application.waitOn(&surface, [&surface] { surface.waitUntilClosed(); });
    // However it closed, the keyboard goes back to the window it blocked: some window managers
    // (openbox, fluxbox) hand the focus to none of a window that is off the task bar.
    if (const QWidget* blocked = application.otherShownWindow(&surface)) {
        blocked->windowHandle()->requestActivate();
    }
}

void Window::close() {
    surface_->close();
}

void Window::onMenuKey(std::function<void()> handler) {
    surface_->onMenuKey(std::move(handler));
}

void Window::onMouseDown(std::function<void(int, int, int, int)> handler) {
    surface_->onMouseDown(std::move(handler));
}

} // namespace ui
