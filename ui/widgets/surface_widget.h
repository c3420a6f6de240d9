// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/core/frame_presenter.h"
#include "ui/frames/frame_route.h"
#include "ui/input/surface_input.h"
#include "ui/widgets/modal_wait.h"

#include <QRect>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <vector>

class QPixmap;

namespace ui::detail {

class LabelWidget;
class PictureStore;

// A window's client area: it draws the window's background picture and its labels, and puts
// on the screen what changed of them, through the event loop or, in a busy handler's frame, by
// the route its frames take. Its input (SurfaceInput) and a modal show's wait (ModalWait) are its
// parts; it hands the rest to the window through the hooks below.
class SurfaceWidget final : public QWidget, private WindowPainter {
public:
    struct Look {
        bool movesByDragging;  // a borderless window
        bool staysUnminimised; // a window with no task-bar entry
    };

    // `background` is the window's picture as the window last set it, one of `pictures`.
    SurfaceWidget(const QPixmap* const& background, PictureStore& pictures, Look look);
    ~SurfaceWidget() override;
    SurfaceWidget(const SurfaceWidget&) = delete;
    SurfaceWidget& operator=(const SurfaceWidget&) = delete;

    SurfaceInput& input() { return input_; }
    ModalWait& modalWait() { return modalWait_; }
    // Runs when the window has closed (not when a close is refused).
    void onClosed(std::function<void()> handler) { closed_ = std::move(handler); }

    // Its labels' widgets, each there from its construction to its destruction.
    void addLabel(LabelWidget* label);
    void removeLabel(const LabelWidget* label);

    // What changed goes on the screen through the event loop; after a busy handler, the whole
    // window if its frames went by the display server.
    void showChanges();
    // A handler is about to run: its frames' way is made ready.
    void prepareFrames();
    // A busy handler's frame: what changed goes on the screen at once. Yields whether anything
    // changed to be shown.
    bool presentFrame();
    // What changed is taken as shown: the window is about to be painted whole.
    void forgetChanges() { takeChanges(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { input_.mousePressed(*event); }
    void mouseMoveEvent(QMouseEvent* event) override { input_.mouseMoved(*event); }
    void mouseReleaseEvent(QMouseEvent*) override { input_.mouseReleased(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What changed since the surface last took its changes, now taken as shown: where the
    // background differs from the one last shown, and the labels whose text differs from the
    // one they show.
    struct Changes {
        QRect pictureArea;
        QRegion labelsArea;

        bool empty() const { return pictureArea.isEmpty() && labelsArea.isEmpty(); }
        QRegion area() const { return labelsArea.united(pictureArea); }
    };
    Changes takeChanges();
    // The window's picture `picture` as made for the density the window is at now.
    const QPixmap* shownPicture(const QPixmap* picture);

    void paintArea(QImage& image, QRect area, bool withLabels) override;
    void paintLabel(QImage& image, std::size_t index) override;

    const QPixmap* const& background_;
    const QPixmap* backgroundShown_ = nullptr; // on the screen since the last frame
    PictureStore& pictures_;
    std::vector<LabelWidget*> labels_;
    std::vector<QRect> labelAreas_;
    bool firstPaintSeen_ = false;
    SurfaceInput input_;
    ModalWait modalWait_;
    FrameRoute frames_;
    std::function<void()> closed_;
};

} // namespace ui::detail
