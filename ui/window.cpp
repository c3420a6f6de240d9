#include "ui/widgets_p.h"
#include "ui/windowing.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace detail {

QFont toQFont(const Font& font) {
    QFont qfont;
    if (!font.family.empty()) {
        qfont.setFamily(toQString(font.family));
    }
    if (font.pointSize > 0) {
        qfont.setPointSizeF(font.pointSize);
    }
    qfont.setWeight(QFont::Normal);
    qfont.setStyleHint(QFont::SansSerif);
    return qfont;
}

const QPixmap* PictureStore::picture(std::string_view resource) {
    if (const auto found = pictures_.find(resource); found != pictures_.end()) {
        return &found->second;
    }
    QPixmap loaded;
    if (!loaded.load(toQString(resource))) {
        fail("load picture", resource);
    }
    return &pictures_.emplace(std::string(resource), std::move(loaded)).first->second;
}

std::vector<Window*>& liveWindows() {
    static std::vector<Window*> windows;
    return windows;
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    if (const QPixmap* background = WindowWidgets::background(window_)) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, *background);
    }
}

} // namespace detail

Window::Window(const WindowLayout& layout)
    : layout_(layout), clientSize_(layout.clientSize),
      widgets_(std::make_unique<detail::WindowWidgets>()) {
    auto& surface = widgets_->surface;
    surface = std::make_unique<detail::SurfaceWidget>(*this);
    surface->setObjectName(detail::toQString(layout.name));
    surface->setWindowTitle(detail::toQString(layout.title));
    surface->setFixedSize(clientSize_.width, clientSize_.height);

    Qt::WindowFlags flags = Qt::Window;
    if (layout.border == Border::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    }
    surface->setWindowFlags(flags);

    if (!layout.background.empty()) {
        background_ = detail::pictureStore().picture(layout.background);
    }
    if (!layout.icon.empty()) {
        surface->setWindowIcon(QIcon(*detail::pictureStore().picture(layout.icon)));
    }
    detail::liveWindows().push_back(this);
}

Window::~Window() {
    auto& windows = detail::liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

QWidget* Window::nativeWidget() const {
    return widgets_->surface.get();
}

void Window::show() {
    QWidget* surface = widgets_->surface.get();
    if (layout_.placement == Placement::CenterScreen) {
        QScreen* screen = surface->screen() ? surface->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            fail("show window", "no screen to place it on");
        }
        const QRect area = screen->availableGeometry();
        surface->move(area.left() + (area.width() - clientSize_.width) / 2,
                      area.top() + (area.height() - clientSize_.height) / 2);
    }
    if (surface->winId() == 0) {
        fail("show window", layout_.name);
    }
    if (!layout_.taskbarEntry) {
        detail::skipTaskbarAndPager(surface);
    }
    surface->show();
    surface->activateWindow();
    dirty_ = {};
}

void Window::scheduleRepaint() {
    if (dirty_.empty()) {
        return;
    }
    widgets_->surface->update(dirty_.left, dirty_.top, dirty_.right - dirty_.left,
                              dirty_.bottom - dirty_.top);
    dirty_ = {};
}

bool Window::repaintNow() {
    if (dirty_.empty()) {
        return false;
    }
    QWidget* surface = widgets_->surface.get();
    const bool visible = surface->isVisible();
    if (visible) {
        surface->repaint(dirty_.left, dirty_.top, dirty_.right - dirty_.left,
                         dirty_.bottom - dirty_.top);
    }
    dirty_ = {};
    return visible;
}

PictureHolder::PictureHolder(Window& owner, const PictureHolderLayout& layout)
    : picture_(detail::pictureStore().picture(layout.picture)) {
    auto* holder = new QLabel(owner.nativeWidget());
    holder->setObjectName(detail::toQString(layout.name));
    holder->setGeometry(layout.geometry.left, layout.geometry.top, layout.geometry.width,
                        layout.geometry.height);
    holder->setPixmap(*picture_);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget_ = holder;
}

PictureHolder::~PictureHolder() {
    delete widget_;
}

} // namespace ui
