// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The toolkit widgets behind the windowing layer's windows and controls. Private to ui/.

#include "ui/windowing.h"

#include <QColor>
#include <QEventLoop>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::detail {

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont toQFont(const Font& font);
// The first of `candidates` among the `installed` font families, as installed; empty for none.
QString firstInstalledFace(const QStringList& candidates, const QStringList& installed);

// The pictures compiled into the program, each decoded once and shared by every window and
// holder that shows it, so that showing a picture is a pointer store.
class PictureStore {
public:
    // Decoded at once: a picture the first frame shows.
    const QPixmap* picture(std::string_view resource);
    // The same picture, its pixels left for decodeDeferred(): a picture held for later. The
    // pointer is the one picture() gives; until decoded the picture is null.
    const QPixmap* deferredPicture(std::string_view resource);
    // Decodes every picture left for later. Windows ask for it once their first frame is on the
    // screen, and before they paint a picture that is still null.
    void decodeDeferred();

    // The area a picture covers when drawn at its own size from a window's top-left corner,
    // known before its pixels are.
    Rect area(std::string_view resource);

private:
    struct Entry {
        QString resource; // the render for this density
        qreal renderRatio = 1;
        Rect area;
        QPixmap pixmap;
        bool decoded = false;
    };
    Entry& entry(std::string_view resource);
    void decode(Entry& entry);

    std::map<std::string, Entry, std::less<>> pictures_;
};

PictureStore& pictureStore();

// Every window alive, for the frame pacer to put on the screen.
std::vector<Window*>& liveWindows();
// A window on the screen other than `besides`, if there is one.
const QWidget* otherShownWindow(const QWidget* besides);

// A window's client area: draws the window's background picture, reports mouse presses on
// itself, moves a borderless window by dragging, and runs the wait of a modal show.
class SurfaceWidget final : public QWidget {
public:
    SurfaceWidget(const Window& window, bool movesByDragging)
        : window_(window), movesByDragging_(movesByDragging) {}

    // Returns when the widget closes.
    void waitUntilClosed();
    bool waitingModally() const { return modalLoop_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const Window& window_;
    bool movesByDragging_;
    bool painted_ = false;
    bool dragArmed_ = false;
    QPoint dragFrom_;
    QEventLoop* modalLoop_ = nullptr;
};

// A label as its window draws it: the text is shaped only when painted.
class LabelWidget final : public QWidget {
public:
    LabelWidget(QWidget* parent, const Label& label, const LabelLayout& layout);

    QString currentText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void announceIfChanged(const QString& text);

    const Label& label_;
    QString announced_;
    QFont font_;
    Qt::Alignment alignment_;
    bool wordWrap_;
    std::optional<QColor> background_;
};

struct WindowWidgets {
    std::unique_ptr<SurfaceWidget> surface;

    static SurfaceWidget* surfaceOf(const Window& window) { return window.widgets_->surface.get(); }
    static const QPixmap* background(const Window& window) { return window.background_; }
    static const std::function<void()>& menuKeyHandler(const Window& window) {
        return window.menuKeyHandler_;
    }
    static const std::function<void(int, int, int, int)>& mouseDownHandler(const Window& window) {
        return window.mouseDownHandler_;
    }
};

// Lets screen readers see the controls the layer draws itself: a label by its text, a window
// by its title.
void installAccessibility();

// Holds user input back while a program handler is busy (handler_gate.h), and throws away what
// the input drain finds stale afterwards (input_drain.h).
void installInputGate();

// On X11: keep the window out of the task bar and the pager (call before it is mapped).
void skipTaskbarAndPager(QWidget* window);
// On X11: the X server's time now, the clock it stamps input with (one round trip).
std::uint32_t x11ServerTime();

} // namespace ui::detail
