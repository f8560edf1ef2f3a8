// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QRect>

class QPainterPath;
class QRectF;

// What a metafile may cost to draw. Each drawing call is priced before it is made, in units of
// roughly a third of a nanosecond of Qt's raster engine here, from what the engine's work grows
// with: the pixels a fill touches, the square of the edges crossing each scan line (the engine
// sorts them line by line, so a polygon of many tall edges costs far more than its area), and
// the length of thin lines. A picture whose calls add up to more than the budget, or that has
// drawn for longer than the time limit whatever the prices said, is refused as too large, so a
// small hostile file cannot hold the window for minutes.
class PaintBudget final {
public:
    static constexpr qint64 Units = 1'200'000'000;

    explicit PaintBudget(QSize image);

    // Paths and rectangles in image pixels. `penWidth` 0 or below 1.5 draws a thin line.
    void chargeFill(const QPainterPath& path);
    void chargeStroke(const QPainterPath& path, double penWidth);
    void chargeArea(const QRectF& area);

    qint64 spent() const { return spent_; }

private:
    void spend(qint64 units);

    QRect image_;
    qint64 spent_ = 0;
    QElapsedTimer clock_;
};
