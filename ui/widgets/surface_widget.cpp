// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets/surface_widget.h"

#include "ui/drawing/pictures.h"
#include "ui/widgets/label_widget.h"
#include "ui/widgets/minimise_refusal.h"
#include "ui/widgets/screen_refit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <algorithm>

namespace ui::detail {

SurfaceWidget::SurfaceWidget(const QPixmap* const& background, PictureStore& pictures, Look look)
    : background_(background), pictures_(pictures), input_(*this, look.movesByDragging),
      modalWait_(*this), frames_(*this) {
    // paintEvent covers every pixel of what it is asked to paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (look.staysUnminimised) {
        new MinimiseRefusal(*this);
    }
    new ScreenRefit(*this);
}

SurfaceWidget::~SurfaceWidget() = default;

void SurfaceWidget::addLabel(LabelWidget* label) {
    labels_.push_back(label);
    labelAreas_.push_back(label->geometry());
}

void SurfaceWidget::removeLabel(const LabelWidget* label) {
    const auto found = std::find(labels_.begin(), labels_.end(), label);
    if (found != labels_.end()) {
        labelAreas_.erase(labelAreas_.begin() + (found - labels_.begin()));
        labels_.erase(found);
    }
}

SurfaceWidget::Changes SurfaceWidget::takeChanges() {
    Changes changed;
    if (background_ != backgroundShown_) {
        if (background_ != nullptr && background_->isNull()) {
            // A held picture shown before its time is decoded now, before it is painted.
            pictures_.decodeDeferred();
        }
        changed.pictureArea =
            pictures_.changedArea(shownPicture(backgroundShown_), shownPicture(background_));
        backgroundShown_ = background_;
    }
    for (LabelWidget* label : labels_) {
        if (label->takeChange()) {
            changed.labelsArea += label->geometry();
        }
    }
    return changed;
}

void SurfaceWidget::showChanges() {
    const Changes changes = takeChanges();
    if (frames_.handBack() || changes.empty()) {
        return;
    }
    update(changes.area());
}

void SurfaceWidget::prepareFrames() {
    if (!isVisible() || !updatesEnabled()) {
        return;
    }
    const std::vector<const QPixmap*> pictures = pictures_.decodedAtRatio(devicePixelRatioF());
    frames_.prepare({.picture = shownPicture(background_),
                     .pictureChange = {},
                     .labels = labelAreas_,
                     .labelsChange = {},
                     .painter = *this},
                    pictures);
}

bool SurfaceWidget::presentFrame() {
    const Changes changes = takeChanges();
    if (changes.empty() || !isVisible() || !updatesEnabled()) {
        return false;
    }
    frames_.present({.picture = shownPicture(background_),
                     .pictureChange = changes.pictureArea,
                     .labels = labelAreas_,
                     .labelsChange = changes.labelsArea,
                     .painter = *this});
    return true;
}

void SurfaceWidget::paintArea(QImage& image, QRect area, bool withLabels) {
    render(&image, area.topLeft(), QRegion(area),
           withLabels ? QWidget::DrawChildren : QWidget::RenderFlags());
}

void SurfaceWidget::paintLabel(QImage& image, std::size_t index) {
    labels_[index]->render(&image, QPoint(), QRegion(), {});
}

bool SurfaceWidget::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Paint && !firstPaintSeen_) {
        // The first frame is on its way to the screen: the pictures held for later are decoded
        // next, not before it.
        firstPaintSeen_ = true;
        QTimer::singleShot(0, this, [this] { pictures_.decodeDeferred(); });
    }
    return handled;
}

const QPixmap* SurfaceWidget::shownPicture(const QPixmap* picture) {
    return picture != nullptr ? &pictures_.atRatio(picture, devicePixelRatioF()) : nullptr;
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    const QPixmap* background = shownPicture(background_);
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

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
    if (input_.keyPressed(*event)) {
        event->accept();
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
    if (closed_) {
        closed_();
    }
    modalWait_.windowClosed();
}

} // namespace ui::detail
