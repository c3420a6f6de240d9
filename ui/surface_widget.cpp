// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/surface_widget.h"

#include "ui/application_state.h"
#include "ui/label_widget.h"
#include "ui/wayland_frames.h"
#include "ui/windowing.h"
#include "ui/x11_frames.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QRegion>
#include <QTimer>
#include <QTransform>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace ui::detail {

namespace {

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

// A press made by a finger on a touch screen, which Qt turns into a left-button press.
bool byFinger(const QMouseEvent* event) {
    const QPointingDevice* device = event->pointingDevice();
    return device != nullptr && device->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

SurfaceWidget::SurfaceWidget(const QPixmap* const& background, bool movesByDragging,
                             bool staysUnminimised)
    : background_(background), movesByDragging_(movesByDragging),
      staysUnminimised_(staysUnminimised), touchHold_([this](QPoint local, QPoint global) {
          dragArmed_ = false; // the menu takes the finger from here
          runMouseDown(mouse::kRightButton, shiftState(QGuiApplication::keyboardModifiers()), local,
                       global);
      }) {
    // paintEvent covers every pixel of what it is asked to paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    application().windows.push_back(this);
}

SurfaceWidget::~SurfaceWidget() {
    auto& windows = application().windows;
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void SurfaceWidget::onMouseDown(std::function<void(int, int, int, int)> handler) {
    mouseDownHandler_ = std::move(handler);
}

void SurfaceWidget::onMenuKey(std::function<void()> handler) {
    menuKeyHandler_ = std::move(handler);
}

void SurfaceWidget::addLabel(LabelWidget* label) {
    labels_.push_back(label);
}

void SurfaceWidget::removeLabel(const LabelWidget* label) {
    labels_.erase(std::remove(labels_.begin(), labels_.end(), label), labels_.end());
}

SurfaceWidget::Changes SurfaceWidget::takeChanges() {
    Changes changed;
    if (background_ != backgroundShown_) {
        PictureStore& pictures = application().pictures;
        if (background_ != nullptr && background_->isNull()) {
            // A held picture shown before its time is decoded now, before it is painted.
            pictures.decodeDeferred();
        }
        changed.picture = pictures.changedArea(backgroundShown_, background_);
        backgroundShown_ = background_;
    }
    for (LabelWidget* label : labels_) {
        if (label->takeChange()) {
            changed.labels += label->geometry();
        }
    }
    return changed;
}

void SurfaceWidget::scheduleRepaint() {
    if (shownByDisplayServer_) {
        leaveDisplayServerFrames();
        return;
    }
    const QRegion changed = takeChangedArea();
    if (!changed.isEmpty()) {
        update(changed);
    }
}

bool SurfaceWidget::repaintNow() {
    const Changes changes = takeChanges();
    if ((changes.picture.isEmpty() && changes.labels.isEmpty()) || !isVisible() ||
        !updatesEnabled()) {
        return false;
    }
    if (!presentByDisplayServer(changes)) {
        repaint(changes.labels.united(changes.picture));
    }
    return true;
}

void SurfaceWidget::leaveDisplayServerFrames() {
    takeChanges();
    screenBehind_ = false;
    if (!std::exchange(shownByDisplayServer_, false)) {
        return;
    }
    // Shown before the display server's frames go, so that no older picture shows between.
    if (isVisible()) {
        repaint();
    } else {
        update();
    }
    // The frames and the pictures the display server holds stay for the next handler's.
    if (waylandFrames_ != nullptr) {
        waylandFrames_->hide();
    }
}

bool SurfaceWidget::presentByDisplayServer(const Changes& changes) {
    const QPixmap* background = background_;
    if (background == nullptr || background->isNull()) {
        return false;
    }
    if (!std::exchange(displayServerFramesTried_, true)) {
        x11Frames_ = X11Frames::forWindow(*this);
        if (x11Frames_ == nullptr) {
            const QRegion labelArea = labelsArea();
            const QRect area = QRect(QPoint(0, 0), background->deviceIndependentSize().toSize()) |
                               labelArea.boundingRect();
            std::vector<QRect> labels;
            for (const LabelWidget* label : labels_) {
                labels.push_back(label->geometry());
            }
            waylandFrames_ = WaylandFrames::forWindow(*this, area, labels);
        }
    }
    if (x11Frames_ != nullptr) {
        return presentByX11(changes);
    }
    if (waylandFrames_ != nullptr) {
        if (presentByWayland(changes)) {
            return true;
        }
        // The toolkit's window is not the one the frames were made for (made anew, or moved to
        // another density): the toolkit paints from now on, the whole window if the frames were
        // on it.
        const bool wereShown = shownByDisplayServer_;
        leaveDisplayServerFrames();
        waylandFrames_.reset();
        return wereShown;
    }
    return false;
}

QRegion SurfaceWidget::labelsArea() const {
    QRegion area;
    for (const LabelWidget* label : labels_) {
        area += label->geometry();
    }
    return area;
}

bool SurfaceWidget::presentByX11(const Changes& changes) {
    const QPixmap& background = *background_;
    const int scale = x11Frames_->scale();
    if (devicePixelRatioF() != scale || background.devicePixelRatio() != scale) {
        return false;
    }
    if (!std::exchange(shownByDisplayServer_, true)) {
        // An exposure from now on puts the toolkit's copy, soon older, on the screen.
        windowHandle()->installEventFilter(this);
    }
    const QRect pictureArea(QPoint(0, 0), background.deviceIndependentSize().toSize());
    const QRegion labelArea = labelsArea();
    const bool drawAll = std::exchange(screenBehind_, false);
    const QRect pictureChange = drawAll ? pictureArea : changes.picture;
    const QRegion labelChange = drawAll ? labelArea : changes.labels;
    const QRect copied = pictureChange.intersected(pictureArea);
    if (!copied.isEmpty()) {
        x11Frames_->copyPicture(background, copied);
    }
    // What the client draws: the changed labels, and whatever the copy overwrote of the others
    // or drew outside the picture.
    const QRegion drawn = labelChange.united(QRegion(pictureChange).subtracted(pictureArea))
                              .united(labelArea.intersected(copied));
    for (const QRect& area : drawn) {
        if (clientRows_.size() != area.size() * scale) {
            clientRows_ = QImage(area.size() * scale, QImage::Format_RGB32);
            clientRows_.setDevicePixelRatio(scale);
        }
        render(&clientRows_, QPoint(), QRegion(area), QWidget::DrawChildren);
        x11Frames_->putImage(clientRows_, area.topLeft());
    }
    x11Frames_->flush();
    return true;
}

bool SurfaceWidget::presentByWayland(const Changes& changes) {
    WaylandFrames& frames = *waylandFrames_;
    if (devicePixelRatioF() != frames.scale() || !frames.onSurface(*this) ||
        frames.labelCount() != labels_.size()) {
        return false;
    }
    const bool first = !std::exchange(shownByDisplayServer_, true);
    if (first || !changes.picture.isEmpty()) {
        const bool shown = frames.showPicture(*background_, changes.picture, [this](QImage& image) {
            render(&image, QPoint(),
                   QRegion(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize())), {});
        });
        if (!shown) {
            return false;
        }
    }
    for (std::size_t index = 0; index < labels_.size(); ++index) {
        LabelWidget* label = labels_[index];
        if (first || changes.labels.intersects(label->geometry())) {
            frames.showLabel(
                index, [label](QImage& image) { label->render(&image, QPoint(), QRegion(), {}); });
        }
    }
    frames.flush();
    return true;
}

void SurfaceWidget::runMouseDown(int button, int shift, QPoint local, QPoint global) {
    if (!mouseDownHandler_) {
        return;
    }
    // A popup opened by the handler "at the pointer" opens where the press was: on Wayland, and
    // for a finger anywhere, the mouse pointer is elsewhere.
    std::optional<QPoint>& pressedAt = application().pressedAt;
    const std::optional<QPoint> outer = std::exchange(pressedAt, global);
    application().runHandler(this, [&] { mouseDownHandler_(button, shift, local.x(), local.y()); });
    pressedAt = outer;
}

bool SurfaceWidget::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && !firstFrameShown_) {
        // The first frame is on its way to the screen: the pictures held for later are decoded
        // next, not before it.
        firstFrameShown_ = true;
        QTimer::singleShot(0, this, [] { application().pictures.decodeDeferred(); });
    }
    return handled;
}

bool SurfaceWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && shownByDisplayServer_) {
        screenBehind_ = true;
    }
    return QWidget::eventFilter(watched, event);
}

void SurfaceWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && staysUnminimised_ && isMinimized()) {
        // Once the toolkit has taken in the window manager's change, the window is shown again.
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); },
            Qt::QueuedConnection);
    }
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    const QPixmap* background = background_;
    const bool hasPicture = background != nullptr && !background->isNull();
    const QRect pictureArea =
        hasPicture ? QRectF(QPointF(0, 0), background->deviceIndependentSize()).toAlignedRect()
                   : QRect();
    QPainter painter(this);
    // A picture made for this density is copied row by row; one made for another is scaled
    // smoothly to its size in layout pixels.
    const QTransform toDevice = painter.deviceTransform();
    const bool plainCopy = hasPicture && toDevice.type() <= QTransform::TxScale &&
                           qFuzzyCompare(toDevice.m11(), background->devicePixelRatio()) &&
                           qFuzzyCompare(toDevice.m22(), background->devicePixelRatio());
    if (hasPicture && !plainCopy) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // One rectangle of the changed region at a time: against a clip of several, the raster
    // engine draws a picture span by span and wakes worker threads for it, dearer than the copy.
    for (const QRect& area : event->region()) {
        painter.setClipRect(area);
        for (const QRect& uncovered : QRegion(area).subtracted(pictureArea)) {
            painter.fillRect(uncovered, palette().window());
        }
        if (!hasPicture || !area.intersects(pictureArea)) {
            continue;
        }
        if (plainCopy) {
            painter.drawPixmap(QPointF(0, 0), *background);
        } else {
            painter.drawPixmap(QRectF(pictureArea), *background, QRectF(background->rect()));
        }
    }
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // A button passes up the presses it ignores (all but the left); they are still its own.
    // Labels let presses through and are not found here.
    const int button = buttonCode(event->button());
    if (childAt(position) != nullptr || button == 0) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    if (button == mouse::kLeftButton && movesByDragging_) {
        dragArmed_ = true;
        dragFrom_ = global;
    }
    if (button == mouse::kLeftButton && byFinger(event)) {
        touchHold_.pressed(position, global);
    }
    runMouseDown(button, shiftState(event->modifiers()), position, global);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    touchHold_.moved(event->position().toPoint(), event->globalPosition().toPoint());
    if (!dragArmed_ || !event->buttons().testFlag(Qt::LeftButton)) {
        dragArmed_ = false;
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - dragFrom_;
    if (moved.manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // The window manager moves the window from here on, as it moves any window by its title
    // bar. Where it cannot (a platform without the request), the window stays put.
    dragArmed_ = false;
    if (QWindow* handle = window()->windowHandle()) {
        handle->startSystemMove();
    }
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent*) {
    dragArmed_ = false;
    touchHold_.released();
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
    if (modalLoop_ != nullptr && event->key() == Qt::Key_Escape &&
        event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    const bool menuKey = (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && menuKeyHandler_) {
        event->accept();
        application().runHandler(this, menuKeyHandler_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SurfaceWidget::closeEvent(QCloseEvent* event) {
    // A window blocked by a modal one takes no input, the window manager's close included.
    if (const QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal != this) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    // The program ends when its last window closes. A handler under way cannot be unwound to
    // the event loop, which would end it: the program ends here, at once.
    if (application().handlers.underWay() && application().otherShownWindow(this) == nullptr) {
        endProgram();
    }
    if (modalLoop_ != nullptr) {
        modalLoop_->quit();
    }
}

void SurfaceWidget::waitUntilClosed() {
    if (!isVisible()) {
        return;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
}

} // namespace ui::detail
