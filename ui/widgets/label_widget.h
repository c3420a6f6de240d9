// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/core/handler_gate.h"
#include "ui/core/news_pacer.h"
#include "ui/core/text_room.h"
#include "ui/drawing/digit_glyphs.h"
#include "ui/widgets/news_widget.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstddef>
#include <optional>

class QPainter;

namespace ui::detail {

class SurfaceWidget;

// A label as its window draws it: the text is shaped only when painted, a count not even then.
// The label owns it and its text; the widget shows the text as it was when last taken.
// Screen readers are told of a new text at most twice a second (a pass changes it every frame),
// and always of the one it settles on.
class LabelWidget final : public QWidget {
public:
    // How the label looks, as its layout gives it.
    struct Look {
        QString name;
        QRect geometry;
        QFont font;
        Qt::Alignment alignment;
        bool wordWrap = false;
        std::optional<QColor> background; // none: the window's picture shows around the text
    };

    LabelWidget(SurfaceWidget& surface, const TextRoom& text, Look look,
                const HandlerGate& handlers);
    ~LabelWidget() override;
    LabelWidget(const LabelWidget&) = delete;
    LabelWidget& operator=(const LabelWidget&) = delete;

    // Whether the label's text differs from the one shown; from now on it is the one shown.
    bool takeChange();
    // The text shown.
    const QString& currentText() const { return shownText_; }

    // From now on screen readers are told the text as news once it has settled: when the
    // handler that changed it has ended.
    void announceSettledText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void bringScreenReadersUpToDate();
    void drawWrapped(QPainter& painter, const QString& text) const;
    QPointF placeLine(QPainter& painter, qreal advance) const;

    SurfaceWidget& surface_;
    const TextRoom& text_;
    std::array<char, TextRoom::kBytes> shownBytes_{};
    std::size_t shownLength_ = 0;
    QString shownText_;
    QFont font_;
    Qt::Alignment alignment_;
    bool wordWrap_;
    std::optional<QColor> background_;
    std::optional<DigitGlyphs> digitGlyphs_; // once a text is painted
    const HandlerGate& handlers_;
    NewsPacer newsPacer_;
    QTimer newsTimer_; // a text held back, or a description to settle, is looked at again
    QString told_;
    NewsWidget* news_ = nullptr; // a child of the surface, as the label is
    bool newsSettled_ = true;
};

} // namespace ui::detail
