// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/application_state.h"
#include "ui/placement.h"
#include "ui/qt_text.h"
#include "ui/surface_widget.h"
#include "ui/windowing.h"
#include "ui/x11.h"

#include <QGuiApplication>
#include <QIcon>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <string>

namespace ui {

namespace {

QRect toQRect(const Rect& area) {
    return {area.left, area.top, area.width, area.height};
}

std::string pixelSize(const QSize& size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// A window of no pixel at this density, or one its screen cannot hold, is refused before its
// pictures are made for it: they would take memory out of all proportion (gigabytes at
// QT_SCALE_FACTOR=100) for a window no one could see whole.
void refuseUnfitScale(const WindowLayout& layout) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return; // placed later, or never
    }
    const qreal ratio = screen->devicePixelRatio();
    const QSize pixels(qRound(layout.clientSize.width * ratio),
                       qRound(layout.clientSize.height * ratio));
    const bool visible = pixels.width() >= 1 && pixels.height() >= 1;
    bool fits = false;
    if (visible) { // else the screen's size in such pixels may be more than an int holds
        const QSize room = screen->geometry().size(); // in the layout's pixels at this density
        fits = room.isEmpty() || (layout.clientSize.width <= room.width() &&
                                  layout.clientSize.height <= room.height());
    }
    if (visible && fits) {
        return;
    }
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    fail("scale the windows",
         (factor.isEmpty() ? "at a scale of " + QByteArray::number(ratio).toStdString()
                           : "at QT_SCALE_FACTOR=" + factor.toStdString()) +
             " the window " + std::string(layout.name) + " would be " + pixelSize(pixels) +
             " pixels, " + (visible ? "more than its screen holds" : "too small to see"));
}

} // namespace

PictureHolder::PictureHolder(const PictureHolderLayout& layout)
    // Only the window's background is on its first frame; a holder's picture can wait.
    : picture_(detail::application().pictures.deferredPicture(layout.picture)) {}

Window::Window(const WindowLayout& layout)
    : layout_(layout),
      surface_(std::make_unique<detail::SurfaceWidget>(*this, layout.border == Border::None)) {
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
        backgroundShown_ = background_;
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
    application.windows.push_back(this);
}

Window::~Window() {
    auto& windows = detail::application().windows;
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void Window::show() {
    QWidget* surface = surface_.get();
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
    if (!layout_.taskbarEntry) {
        detail::skipTaskbarAndPager(surface);
    }
    surface->show();
    surface->activateWindow();
    takeChangedArea(); // the whole window is painted when it first shows
}

void Window::showModal() {
    auto& surface = static_cast<detail::SurfaceWidget&>(*surface_);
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
    application.waitOn(this, [&surface] { surface.waitUntilClosed(); });
}

void Window::close() {
    surface_->close();
}

void Window::onMenuKey(std::function<void()> handler) {
    menuKeyHandler_ = std::move(handler);
}

void Window::onMouseDown(std::function<void(int, int, int, int)> handler) {
    mouseDownHandler_ = std::move(handler);
}

bool Window::mouseDown(int button, int shift, int x, int y) {
    if (!mouseDownHandler_) {
        return false;
    }
    detail::application().runHandler(this, [&] { mouseDownHandler_(button, shift, x, y); });
    return true;
}

bool Window::menuKey() {
    if (!menuKeyHandler_) {
        return false;
    }
    detail::application().runHandler(this, menuKeyHandler_);
    return true;
}

void Window::removeLabel(const Label& label) {
    labels_.erase(std::remove(labels_.begin(), labels_.end(), &label), labels_.end());
}

QRegion Window::takeChangedArea() {
    QRegion changed;
    if (background_ != backgroundShown_) {
        detail::PictureStore& pictures = detail::application().pictures;
        if (background_ != nullptr && background_->isNull()) {
            // A held picture shown before its time is decoded now, before it is painted.
            pictures.decodeDeferred();
        }
        changed = pictures.changedArea(backgroundShown_, background_);
        backgroundShown_ = background_;
    }
    for (Label* label : labels_) {
        if (label->takeChange()) {
            changed += toQRect(label->geometry());
        }
    }
    return changed;
}

void Window::scheduleRepaint() {
    const QRegion changed = takeChangedArea();
    if (!changed.isEmpty()) {
        surface_->update(changed);
    }
}

bool Window::repaintNow() {
    const QRegion changed = takeChangedArea();
    if (changed.isEmpty() || !surface_->isVisible()) {
        return false;
    }
    surface_->repaint(changed);
    return true;
}

} // namespace ui
