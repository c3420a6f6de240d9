// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets_p.h"
#include "ui/windowing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace detail {

QString firstInstalledFace(const QStringList& candidates, const QStringList& installed) {
    for (const QString& candidate : candidates) { // substitutes come lowercased
        const auto match =
            std::find_if(installed.cbegin(), installed.cend(), [&](const QString& name) {
                return name.compare(candidate, Qt::CaseInsensitive) == 0;
            });
        if (match != installed.cend()) {
            return *match;
        }
    }
    return {};
}

namespace {

// The face that renders a family: the family itself when it is installed, else its first
// installed substitute, else the family as named, for the toolkit's own fallback. The layouts
// name faces no Linux desktop has; handing the toolkit the substitute by name spares it
// working out a fallback list for an unknown family before it takes the substitute. Worked
// out once a family.
QString renderedFace(const QString& family) {
    static QHash<QString, QString> faces;
    if (const auto known = faces.constFind(family); known != faces.cend()) {
        return *known;
    }
    QString face = firstInstalledFace(QStringList{family} + QFont::substitutes(family),
                                      QFontDatabase::families());
    if (face.isEmpty()) {
        face = family;
    }
    faces.insert(family, face);
    return face;
}

} // namespace

QFont toQFont(const Font& font) {
    QFont qfont;
    if (!font.family.empty()) {
        qfont.setFamily(renderedFace(toQString(font.family)));
    }
    if (font.pointSize > 0) {
        qfont.setPointSizeF(font.pointSize);
    }
    qfont.setWeight(QFont::Normal);
    qfont.setStyleHint(QFont::SansSerif);
    return qfont;
}

namespace {

// ":/pictures/frame0.png" -> ":/pictures/frame0@2x.png": the twice-size render beside a picture.
QString doubleSizeName(const QString& resource) {
    const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = resource.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash + 1) {
        return resource + QStringLiteral("@2x");
    }
    return resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
}

// A reader of a picture resource as the format its name ends in. Named outright, with the
// format not guessed, the built-in decoder reads it; otherwise the reader would load every image
// format plugin installed to ask each whether it knows the format.
class PictureReader {
public:
    explicit PictureReader(const QString& resource)
        : reader_(resource, resource.section(QLatin1Char('.'), -1).toLatin1().toLower()) {
        reader_.setAutoDetectImageFormat(false);
    }

    QSize size() const { return reader_.size(); } // from the header alone
    QImage read() { return reader_.read(); }

private:
    QImageReader reader_;
};

} // namespace

PictureStore::Entry& PictureStore::entry(std::string_view resource) {
    if (const auto found = pictures_.find(resource); found != pictures_.end()) {
        return found->second;
    }
    // Pictures are made once for the densest screen, so that painting them is a plain copy.
    Entry entry;
    entry.resource = toQString(resource);
    if (!QFile::exists(entry.resource)) {
        fail("load picture", resource);
    }
    if (const QString doubled = doubleSizeName(entry.resource);
        qGuiApp->devicePixelRatio() > 1 && QFile::exists(doubled)) {
        entry.resource = doubled;
        entry.renderRatio = 2;
    }
    // The size comes from the header alone; a picture that cannot be read fails here, at once,
    // even when its pixels come later.
    const QSize size = PictureReader(entry.resource).size();
    if (!size.isValid()) {
        fail("load picture", entry.resource.toStdString());
    }
    entry.area = {0, 0, qRound(size.width() / entry.renderRatio),
                  qRound(size.height() / entry.renderRatio)};
    return pictures_.emplace(std::string(resource), std::move(entry)).first->second;
}

void PictureStore::decode(Entry& entry) {
    QImage image = PictureReader(entry.resource).read();
    if (image.isNull()) {
        fail("load picture", entry.resource.toStdString());
    }
    QPixmap loaded = QPixmap::fromImage(std::move(image));
    loaded.setDevicePixelRatio(entry.renderRatio);
    const qreal ratio = qGuiApp->devicePixelRatio();
    if (!qFuzzyCompare(entry.renderRatio, ratio)) {
        // Other densities: the same picture at the size the layout gives it, scaled smoothly.
        QPixmap scaled =
            loaded.scaled(qRound(entry.area.width * ratio), qRound(entry.area.height * ratio),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        loaded = std::move(scaled);
    }
    entry.pixmap = std::move(loaded);
    entry.decoded = true;
}

const QPixmap* PictureStore::picture(std::string_view resource) {
    Entry& found = entry(resource);
    if (!found.decoded) {
        decode(found);
    }
    return &found.pixmap;
}

const QPixmap* PictureStore::deferredPicture(std::string_view resource) {
    return &entry(resource).pixmap;
}

Rect PictureStore::area(std::string_view resource) {
    return entry(resource).area;
}

void PictureStore::decodeDeferred() {
    for (auto& [resource, found] : pictures_) {
        if (!found.decoded) {
            decode(found);
        }
    }
}

std::vector<Window*>& liveWindows() {
    static std::vector<Window*> windows;
    return windows;
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    if (!painted_) {
        // The first frame goes on the screen when this paint is done; the pictures left for
        // later are decoded after it.
        painted_ = true;
        QTimer::singleShot(0, this, [] { pictureStore().decodeDeferred(); });
    }
    if (const QPixmap* background = WindowWidgets::background(window_)) {
        if (background->isNull()) {
            pictureStore().decodeDeferred(); // a held picture shown before its time
        }
        QPainter painter(this);
        // Drawn at its own size in layout pixels, whatever the density: a picture made for
        // another density is scaled smoothly; one made for this density is still a plain copy.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(QPointF(0, 0), background->deviceIndependentSize()), *background,
                           QRectF(background->rect()));
    }
}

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
} // namespace

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // A button passes up the presses it ignores (all but the left); they are still its own.
    // Labels and picture holders let presses through and are not found here.
    const int button = buttonCode(event->button());
    if (childAt(position) != nullptr || button == 0) {
        event->ignore();
        return;
    }
    event->accept();
    if (button == mouse::kLeftButton && movesByDragging_) {
        dragArmed_ = true;
        dragFrom_ = event->globalPosition().toPoint();
    }
    if (const auto& handler = WindowWidgets::mouseDownHandler(window_)) {
        const int shift = shiftState(event->modifiers());
        handlerGate.run(&window_, [&] { handler(button, shift, position.x(), position.y()); });
    }
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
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
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
    if (waitingModally() && event->key() == Qt::Key_Escape &&
        event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    const bool menuKey = (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        if (const auto& handler = WindowWidgets::menuKeyHandler(window_)) {
            event->accept();
            handlerGate.run(&window_, handler);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

const QWidget* otherShownWindow(const QWidget* besides) {
    for (const Window* window : liveWindows()) {
        const QWidget* surface = WindowWidgets::surfaceOf(*window);
        if (surface != besides && surface->isVisible()) {
            return surface;
        }
    }
    return nullptr;
}

void SurfaceWidget::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    // The program ends when its last window closes. A handler under way cannot be unwound to
    // the event loop, which would end it: the program ends here, at once.
    if (handlerGate.underWay() && otherShownWindow(this) == nullptr) {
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

} // namespace detail

Window::Window(const WindowLayout& layout)
    : layout_(layout), widgets_(std::make_unique<detail::WindowWidgets>()) {
    auto& surface = widgets_->surface;
    surface = std::make_unique<detail::SurfaceWidget>(*this, layout.border == Border::None);
    surface->setObjectName(detail::toQString(layout.name));
    surface->setWindowTitle(detail::toQString(layout.title));
    surface->setFixedSize(layout_.clientSize.width, layout_.clientSize.height);

    Qt::WindowFlags flags = Qt::Window;
    if (layout.border == Border::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // A title bar and a close box, nothing more. A plain window rather than Qt::Dialog: on
        // X11 a dialog is made transient for the program even without a parent, and task bars
        // leave transient windows out.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    }
    surface->setWindowFlags(flags);

    if (!layout.background.empty()) {
        background_ = detail::pictureStore().picture(layout.background);
        picturesArea_ = detail::pictureStore().area(layout.background);
    }
    if (!layout.icon.empty()) {
        const QIcon icon(*detail::pictureStore().picture(layout.icon));
        surface->setWindowIcon(icon);
        // The first icon is the program's: windows without one of their own show it too, rather
        // than the toolkit's generic one.
        if (QGuiApplication::windowIcon().isNull()) {
            QGuiApplication::setWindowIcon(icon);
        }
    }
    detail::liveWindows().push_back(this);
}

Window::~Window() {
    auto& windows = detail::liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void Window::show() {
    QWidget* surface = widgets_->surface.get();
    const QSize size(layout_.clientSize.width, layout_.clientSize.height);
    // A window without an owner is centred on the window already shown: the main window.
    const QWidget* owner =
        layout_.placement == Placement::CenterOwner ? detail::otherShownWindow(surface) : nullptr;
    if (owner != nullptr) {
        // The client area over the owner's: a frame the window manager adds grows around it.
        surface->setGeometry(
            QRect(owner->geometry().center() - QPoint(size.width() / 2, size.height() / 2), size));
    } else {
        QScreen* screen = surface->screen() ? surface->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            fail("show window", "no screen to place it on");
        }
        const QRect area = screen->availableGeometry();
        surface->move(area.left() + (area.width() - layout_.clientSize.width) / 2,
                      area.top() + (area.height() - layout_.clientSize.height) / 2);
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
    auto& surface = *widgets_->surface;
    if (surface.isVisible()) {
        fail("show window modally", layout_.name);
    }
    surface.setWindowModality(Qt::ApplicationModal);
    // A Wayland compositor learns that a window belongs to another only from its transient
    // parent; without one it may put the window under the one it blocks. On X11 the window
    // keeps no owner, which would take it out of the task bar.
    if (const QWidget* blocked = detail::otherShownWindow(&surface);
        blocked != nullptr && QGuiApplication::platformName() != QLatin1String("xcb")) {
        surface.winId();
        surface.windowHandle()->setTransientParent(blocked->windowHandle());
    }
    show();
    // The handler that shows the window waits here; the window takes its input meanwhile, and
    // its handlers run.
    const detail::HandlerGate::Wait wait(this);
    surface.waitUntilClosed();
}

void Window::close() {
    widgets_->surface->close();
}

void Window::onMenuKey(std::function<void()> handler) {
    menuKeyHandler_ = std::move(handler);
}

void Window::onMouseDown(std::function<void(int, int, int, int)> handler) {
    mouseDownHandler_ = std::move(handler);
}

detail::DirtyArea Window::takeChangedArea() {
    detail::DirtyArea changed;
    if (backgroundChanged_) {
        changed.add(picturesArea_);
        backgroundChanged_ = false;
    }
    for (Label* label : labels_) {
        if (label->changed_) {
            changed.add(label->geometry_);
            label->changed_ = false;
        }
    }
    return changed;
}

void Window::scheduleRepaint() {
    const detail::DirtyArea changed = takeChangedArea();
    if (!changed.empty()) {
        widgets_->surface->update(changed.left, changed.top, changed.right - changed.left,
                                  changed.bottom - changed.top);
    }
}

bool Window::repaintNow() {
    const detail::DirtyArea changed = takeChangedArea();
    if (changed.empty()) {
        return false;
    }
    QWidget* surface = widgets_->surface.get();
    const bool visible = surface->isVisible();
    if (visible) {
        surface->repaint(changed.left, changed.top, changed.right - changed.left,
                         changed.bottom - changed.top);
    }
    return visible;
}

PictureHolder::PictureHolder(Window& owner, const PictureHolderLayout& layout)
    // Only the window's background is on its first frame; a holder's picture can wait.
    : picture_(detail::pictureStore().deferredPicture(layout.picture)) {
    // The window shows the picture at its own size from the top-left corner.
    const Rect area = detail::pictureStore().area(layout.picture);
    Rect& covered = owner.picturesArea_;
    covered.width = std::max(covered.width, area.width);
    covered.height = std::max(covered.height, area.height);
}

} // namespace ui
