// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pictures/gdi_objects.h"
#include "pictures/paint_budget.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <optional>
#include <vector>

// The device context both metafile players draw through: object table, mapping, pen, brush,
// font, text and clip state, paths and the saved states, kept as the records change them and
// drawn onto a QPainter over the target image. Coordinates given to the drawing calls are
// logical; they pass through the world and page transforms to the metafile's device space,
// and from there onto the image.
class MetafileCanvas final {
public:
    // `deviceFrame`: the part of device space that fills the image. `pixelsPerMm`: device
    // units per millimetre, for the metric and English mapping modes.
    MetafileCanvas(QImage& image, const QRectF& deviceFrame, double pixelsPerMm);
    MetafileCanvas(const MetafileCanvas&) = delete;
    MetafileCanvas& operator=(const MetafileCanvas&) = delete;

    // Object table. A WMF fills the lowest free slot; an EMF names the slot.
    quint32 firstFreeSlot();
    void createObject(quint32 slot, GdiObject object);
    void selectObject(quint32 slot);
    void selectStockObject(quint32 stock);
    void deleteObject(quint32 slot);

    // Mapping.
    void setMapMode(int mode);
    void setWindowOrg(QPointF origin);
    void setWindowExt(QSizeF extent);
    void setViewportOrg(QPointF origin);
    void setViewportExt(QSizeF extent);
    void offsetWindowOrg(QPointF by);
    void offsetViewportOrg(QPointF by);
    void scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
    void setWorldTransform(const QTransform& transform);
    // 1 identity, 2 multiply on the left, 3 on the right, 4 set.
    void modifyWorldTransform(const QTransform& transform, quint32 mode);

    // Attributes.
    void setBackgroundMode(int mode) { state_.opaqueBackground = mode == 2; }
    void setBackgroundColor(QColor color) { state_.backgroundColor = color; }
    void setTextColor(QColor color) { state_.textColor = color; }
    void setTextAlign(quint32 align) { state_.textAlign = align; }
    void setPolyFillMode(int mode) { state_.fillRule = mode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }
    void setMiterLimit(double limit);
    void setArcClockwise(bool clockwise) { state_.arcClockwise = clockwise; }
    void saveState();
    // Negative: that many states back; positive: the state of that save number.
    void restoreState(int which);

    // Clipping. Rectangles are logical; region rectangles are device units.
    void intersectClipRect(const QRectF& rect);
    void excludeClipRect(const QRectF& rect);
    // Region modes: 1 and, 2 or, 3 xor, 4 diff, 5 copy.
    void combineClip(const QPainterPath& deviceArea, int mode);
    void resetClip();
    void offsetClip(QPointF by);
    void selectClipPath(int mode);

    // Drawing.
    void moveTo(QPointF point);
    void lineTo(QPointF point);
    void polyline(const QList<QPointF>& points);
    void polylineTo(const QList<QPointF>& points);
    void polygon(const QList<QPointF>& points);
    void polyPolygon(const QList<QList<QPointF>>& polygons);
    void polyPolyline(const QList<QList<QPointF>>& lines);
    void polyBezier(const QList<QPointF>& points);
    void polyBezierTo(const QList<QPointF>& points);
    void rectangle(const QRectF& box);
    void roundRect(const QRectF& box, QSizeF corner);
    void ellipse(const QRectF& box);
    void arc(const QRectF& box, QPointF start, QPointF end);
    void arcTo(const QRectF& box, QPointF start, QPointF end);
    void chord(const QRectF& box, QPointF start, QPointF end);
    void pie(const QRectF& box, QPointF start, QPointF end);
    void angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF point, QColor color);
    // Raster operations without a source (pattern, black, white) over a logical rectangle.
    void patternBlt(const QRectF& rect, quint32 rop);
    // A bitmap into a logical rectangle; `source` in bitmap pixels, rows from the top.
    void drawBitmap(const QRectF& dest, const QImage& bitmap, const QRectF& source, quint32 rop);

    // Text at a logical reference point. `options`: the ExtTextOut flags (2 opaque, 4 clipped),
    // with their logical rectangle; `advances`: logical distances between character origins.
    void textOut(QPointF reference, const QString& text, quint32 options, const QRectF& rect,
                 const QList<double>& advances);

    // Paths.
    void beginPath();
    void endPath() { pathOpen_ = false; }
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void flattenPath();
    void widenPath();

    // The current font's text in the code page its character set names (WMF text).
    QString decodeText(const QByteArray& bytes) const;

private:
    struct State {
        int mapMode = 1;
        QPointF windowOrg;
        QSizeF windowExt {1, 1};
        QPointF viewportOrg;
        QSizeF viewportExt {1, 1};
        QTransform world;
        GdiPen pen;
        GdiBrush brush;
        GdiFont font;
        QColor textColor = Qt::black;
        QColor backgroundColor = Qt::white;
        bool opaqueBackground = true;
        quint32 textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        double miterLimit = 10;
        bool arcClockwise = false;
        QPointF position;  // logical
        std::optional<QPainterPath> clip;  // device units; none means no clipping
    };

    void updateTransform();
    void applyClip();
    QPointF toDevice(QPointF logical) const { return toDevice_.map(logical); }
    // Adds a figure to the open path, or draws it: filled when `fill`, outlined with the pen.
    void addFigure(const QPainterPath& logical, bool fill);
    void drawDevicePath(const QPainterPath& device, bool fill, bool stroke);
    QPen devicePen() const;
    QBrush deviceBrush() const;
    double linearScale() const;
    QPainterPath arcPath(const QRectF& box, QPointF start, QPointF end, int closeWith) const;
    double sweepFrom(double startAngle, double endAngle) const;
    void pathLineTo(QPointF logical);
    QFont fontFor(double pixels, double widthPixels);

    QImage& image_;
    PaintBudget budget_;
    QPainter painter_;
    QRectF frame_;
    double pixelsPerMm_ = 96 / 25.4;
    QTransform deviceToImage_;
    QTransform toDevice_;  // logical to device: world, then page
    State state_;
    std::vector<State> saved_;
    std::vector<std::optional<GdiObject>> objects_;
    std::size_t lowestFree_ = 0;  // no free slot lies below it
    QPainterPath path_;  // device units
    bool pathOpen_ = false;
    bool figureOpen_ = false;  // the next line of the path continues the last figure
    QFont cachedFont_;
    GdiFont cachedFor_;
    double cachedPixels_ = -1;
    double cachedWidth_ = -1;
};
