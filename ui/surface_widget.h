// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/touch_hold.h"

#include <QEventLoop>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPixmap;

namespace ui::detail {

class LabelWidget;
class WaylandFrames;
class X11Frames;

// A window's client area: draws the window's background picture and its labels where they
// changed, runs the window's handlers for presses on itself (a finger held on it as a right
// press) and for the menu key, moves a borderless window by dragging, and runs the wait of a
// modal show. A window with no task-bar entry refuses to be minimised: nothing would bring it
// back.
class SurfaceWidget final : public QWidget {
public:
    // `background` is the window's picture as the window last set it.
    SurfaceWidget(const QPixmap* const& background, bool movesByDragging, bool staysUnminimised);
    ~SurfaceWidget() override;
    SurfaceWidget(const SurfaceWidget&) = delete;
    SurfaceWidget& operator=(const SurfaceWidget&) = delete;

    void onMouseDown(std::function<void(int, int, int, int)> handler);
    void onMenuKey(std::function<void()> handler);

    // Its labels' widgets, each there from its construction to its destruction.
    void addLabel(LabelWidget* label);
    void removeLabel(const LabelWidget* label);

    // What changed goes on the screen: through the event loop, or at once (a busy handler's
    // frame; yields whether anything was painted).
    void scheduleRepaint();
    bool repaintNow();

    // What changed since the surface last took its changes, now taken as shown: where the
    // background differs from the one last shown (for the eating girl: the hand, the spoon and
    // the mouth), and the labels whose text differs from the one they show.
    struct Changes {
        QRect picture;
        QRegion labels;
    };
    Changes takeChanges();
    QRegion takeChangedArea() {
        const Changes changes = takeChanges();
        return changes.labels.united(changes.picture);
    }

    // Returns when the widget closes.
    void waitUntilClosed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's handler for a press at `local`, made at `global` on the screen.
    void runMouseDown(int button, int shift, QPoint local, QPoint global);
    // A busy handler's frame composed by the display server, where it can compose it as the
    // window paints it; yields whether it did.
    bool presentByDisplayServer(const Changes& changes);
    QRegion labelsArea() const;
    bool presentByX11(const Changes& changes);
    bool presentByWayland(const Changes& changes);
    // The toolkit paints the whole window afresh and shows it, in place of the display server's
    // frames: its own copy of the window was left behind meanwhile.
    void leaveDisplayServerFrames();

    const QPixmap* const& background_;
    const QPixmap* backgroundShown_ = nullptr; // on the screen since the last frame
    std::vector<LabelWidget*> labels_;
    std::function<void(int, int, int, int)> mouseDownHandler_;
    std::function<void()> menuKeyHandler_;
    bool movesByDragging_;
    bool staysUnminimised_;
    bool firstFrameShown_ = false;
    bool dragArmed_ = false;
    QPoint dragFrom_;
    TouchHold touchHold_;
    QEventLoop* modalLoop_ = nullptr;
    // A busy handler's frames by the display server, from its first frame to its end.
    std::unique_ptr<X11Frames> x11Frames_;
    std::unique_ptr<WaylandFrames> waylandFrames_;
    bool displayServerFramesTried_ = false;
    bool shownByDisplayServer_ = false; // the toolkit's own copy of the window is behind
    bool screenBehind_ = false;         // and the toolkit has put it on the screen since
    QImage clientRows_;                 // what the client draws of an X server's frame
};

} // namespace ui::detail
