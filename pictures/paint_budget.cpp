// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/paint_budget.h"

#include "pictures/picture_error.h"
#include "pictures/picture_limits.h"

#include <QPainterPath>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// An edge of a path as the scan converter sees it: the rows it crosses.
struct Rows {
    double top = 0;
    double bottom = 0;
};

// Weights of the three kinds of work, in budget units.
constexpr qint64 PerPixel = 1;
constexpr qint64 PerCrossingSquared = 4;
constexpr qint64 PerThinPixel = 14;

// The rows each edge crosses. A curve is priced as its control polygon's three edges, each over
// the rows of the whole control hull: a cubic crosses a row at most three times. Every figure is
// closed, as a fill closes it.
std::vector<Rows> edgesOf(const QPainterPath& path)
{
    std::vector<Rows> edges;
    edges.reserve(std::size_t(path.elementCount()));
    QPointF figureStart;
    QPointF last;
    const auto addEdge = [&](double y0, double y1) { edges.push_back({std::min(y0, y1), std::max(y0, y1)}); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0)
                addEdge(last.y(), figureStart.y());
            figureStart = last = e;
        } else if (e.isLineTo()) {
            addEdge(last.y(), e.y);
            last = e;
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            const double top = std::min({last.y(), c1.y(), c2.y(), end.y()});
            const double bottom = std::max({last.y(), c1.y(), c2.y(), end.y()});
            for (int k = 0; k < 3; ++k)
                addEdge(top, bottom);
            last = end;
            i += 2;
        }
    }
    if (path.elementCount() > 0)
        addEdge(last.y(), figureStart.y());
    return edges;
}

// Rows of an edge inside the image, as whole row indexes [first, end).
std::pair<qint64, qint64> clippedRows(const Rows& edge, const QRect& image)
{
    const double top = std::clamp(std::floor(edge.top), double(image.top()), double(image.bottom() + 1));
    const double bottom = std::clamp(std::ceil(edge.bottom) + 1, double(image.top()), double(image.bottom() + 1));
    return {qint64(top), qint64(bottom)};
}

// The sum over the image's rows of the square of the number of edges crossing each row: what
// the scan converter's per-row sorting grows with. Few or short edges are bounded by edges
// times rows crossed, without the sweep.
qint64 crossingsSquared(const std::vector<Rows>& edges, const QRect& image)
{
    qint64 crossed = 0;
    qint64 first = image.bottom() + 1, end = image.top();
    for (const Rows& edge : edges) {
        const auto [top, bottom] = clippedRows(edge, image);
        crossed += bottom - top;
        if (bottom > top) {
            first = std::min(first, top);
            end = std::max(end, bottom);
        }
    }
    const qint64 bound = qint64(edges.size()) * crossed;
    if (bound <= 10'000'000 || end <= first)
        return bound;
    std::vector<qint64> starts(std::size_t(end - first + 1), 0);
    for (const Rows& edge : edges) {
        const auto [top, bottom] = clippedRows(edge, image);
        if (bottom > top) {
            ++starts[std::size_t(top - first)];
            --starts[std::size_t(bottom - first)];
        }
    }
    qint64 active = 0, sum = 0;
    for (qint64 row = 0; row < end - first; ++row) {
        active += starts[std::size_t(row)];
        sum += active * active;
    }
    return sum;
}

qint64 pixelsOf(const QRectF& area, const QRect& image)
{
    const QRectF inside = area.normalized().intersected(QRectF(image));
    if (inside.isEmpty())
        return 1;
    return qint64(std::ceil(inside.width() + 1) * std::ceil(inside.height() + 1));
}

// Length in pixels of a thin outline, each edge clipped to the image's extent on both axes.
qint64 thinLength(const QPainterPath& path, const QRect& image)
{
    const double limit = double(image.width()) + image.height();
    double length = 0;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!e.isMoveTo())
            length += std::min(limit, std::abs(e.x - last.x()) + std::abs(e.y - last.y()));
        last = e;
    }
    return qint64(length) + path.elementCount();
}

qint64 fillPrice(const QPainterPath& path, const QRect& image)
{
    if (path.isEmpty())
        return 1;
    return PerPixel * pixelsOf(path.controlPointRect(), image)
        + PerCrossingSquared * crossingsSquared(edgesOf(path), image);
}

qint64 strokePrice(const QPainterPath& path, double penWidth, const QRect& image)
{
    if (!(penWidth >= 1.5))
        return PerThinPixel * thinLength(path, image);
    // The outline of a wide line has two long edges for every edge of the line, each reaching
    // half the pen's width further.
    const double reach = std::min(penWidth, double(image.width()) + image.height());
    std::vector<Rows> outline;
    for (const Rows& edge : edgesOf(path)) {
        const Rows wider {edge.top - reach / 2, edge.bottom + reach / 2};
        outline.push_back(wider);
        outline.push_back(wider);
    }
    const QRectF bounds = path.controlPointRect().adjusted(-reach / 2, -reach / 2, reach / 2, reach / 2);
    return PerPixel * pixelsOf(bounds, image) + PerCrossingSquared * crossingsSquared(outline, image);
}

} // namespace

PaintBudget::PaintBudget(QSize image) : image_(QPoint(0, 0), image)
{
    clock_.start();
}

void PaintBudget::chargeFill(const QPainterPath& path)
{
    spend(fillPrice(path, image_));
}

void PaintBudget::chargeStroke(const QPainterPath& path, double penWidth)
{
    spend(strokePrice(path, penWidth, image_));
}

void PaintBudget::chargeArea(const QRectF& area)
{
    spend(PerPixel * pixelsOf(area, image_));
}

void PaintBudget::spend(qint64 units)
{
    spent_ += std::min(units, Units + 1);  // no sum of prices can overflow
    if (spent_ > Units || clock_.elapsed() > MaxDecodeMilliseconds)
        failPicture(PictureFault::TooLarge);
}
