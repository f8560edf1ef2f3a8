// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/metafile_canvas.h"

#include "common/cp1251.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// Saved states beyond this are not kept: a file cannot make us copy states without end.
constexpr std::size_t MaxSavedStates = 1024;
// Object slots beyond this are ignored.
constexpr quint32 MaxObjects = 65536;

// The low four bits of a pen's style pick the line pattern. devicePen reads the cap from bits
// 0x0f00 and the join from bits 0xf000 of the same number.
constexpr quint32 PenStyleMask = 0x0f;
constexpr quint32 PenNull = 5;
constexpr quint32 BrushNull = 1;
constexpr quint32 BrushHatched = 2;
constexpr quint32 TextUpdatesPosition = 1;
// Centre (6) contains the right bit (2), just as baseline (24) contains the bottom bit (8).
// textOut therefore compares the whole masked value for centre and baseline before it tests the
// single bit.
constexpr quint32 TextAlignCentre = 6;
constexpr quint32 TextAlignRight = 2;
constexpr quint32 TextAlignVertical = 24;
constexpr quint32 TextAlignBottom = 8;
constexpr quint32 TextAlignBaseline = 24;
constexpr quint32 TextOpaque = 2;
constexpr quint32 TextClipped = 4;

GdiBrush solidBrush(QColor color)
{
    GdiBrush brush;
    brush.color = color;
    return brush;
}

GdiPen solidPen(QColor color, quint32 style = 0)
{
    GdiPen pen;
    pen.color = color;
    pen.style = style;
    return pen;
}

// A hatch number outside 0 to 5 fills solid, so the shape still shows.
Qt::BrushStyle hatchStyle(quint32 hatch)
{
    switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// Degrees normalised to (0, 360].
double positiveSweep(double degrees)
{
    // fmod keeps the sign of its input, so -90 becomes 270. Both 0 and 360 become 360, which makes
    // an arc with equal start and end angles a full turn.
    double sweep = std::fmod(degrees, 360.0);
    if (sweep <= 0)
        sweep += 360;
    return sweep;
}

// How much a transform stretches lengths, on average over both axes.
double linearScaleOf(const QTransform& transform)
{
    // The determinant is the factor by which areas grow, so its root is the geometric mean of the
    // two scales: 2 across and 8 down give 4. Mirrored mappings have a negative determinant, hence
    // the abs.
    return std::sqrt(std::abs(transform.determinant()));
}

QPainterPath rectPath(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    return path;
}

} // namespace

// Coordinates pass through two steps: toDevice_ takes logical units to device units, and
// deviceToImage_ takes those to image pixels. The painter normally holds only the second step, so
// shapes reach it in device units. The frame must have non-zero sides, because both are divisors
// here; a frame 200 wide on an image 100 wide scales by 0.5.
MetafileCanvas::MetafileCanvas(QImage& image, const QRectF& deviceFrame, double pixelsPerMm)
    : image_(image), budget_(image.size()), frame_(deviceFrame), pixelsPerMm_(pixelsPerMm)
{
    deviceToImage_ = QTransform::fromTranslate(-frame_.left(), -frame_.top())
        * QTransform::fromScale(image_.width() / frame_.width(), image_.height() / frame_.height());
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setTransform(deviceToImage_);
    // Height 0 makes textOut use 16 image pixels until a font with a height is selected.
    state_.font.height = 0;
    updateTransform();
}

// Object table ------------------------------------------------------------------------------

quint32 MetafileCanvas::firstFreeSlot()
{
    // No slot below lowestFree_ is empty, so the search can start there. When the table is full
    // the result is its size, and creating an object in that slot makes the table grow by one.
    while (lowestFree_ < objects_.size() && objects_[lowestFree_])
        ++lowestFree_;
    return quint32(lowestFree_);
}

// An occupied slot is overwritten. Growing the table may leave empty slots in between, which
// firstFreeSlot finds later.
void MetafileCanvas::createObject(quint32 slot, GdiObject object)
{
    // The slot number may come straight from a record, so the bound keeps one large number from
    // forcing a huge table. It also keeps slot + 1 from wrapping to 0.
    if (slot >= MaxObjects)
        return;
    if (slot >= objects_.size())
        objects_.resize(slot + 1);
    objects_[slot] = std::move(object);
}

// The state takes a copy, so deleting or replacing the object later does not change what is being
// drawn with, and saveState keeps the selection too. An empty slot or a GdiOther leaves the
// selection alone.
void MetafileCanvas::selectObject(quint32 slot)
{
    if (slot >= objects_.size() || !objects_[slot])
        return;
    const GdiObject& object = *objects_[slot];
    if (const auto* pen = std::get_if<GdiPen>(&object))
        state_.pen = *pen;
    else if (const auto* brush = std::get_if<GdiBrush>(&object))
        state_.brush = *brush;
    else if (const auto* font = std::get_if<GdiFont>(&object))
        state_.font = *font;
}

// Stock objects have fixed numbers and never touch the object table. Numbers 10 to 17 all give the
// default font, whose zero height textOut turns into 16 pixels; numbers not handled here change
// nothing.
void MetafileCanvas::selectStockObject(quint32 stock)
{
    switch (stock) {
    case 0: state_.brush = solidBrush(Qt::white); break;
    case 1: state_.brush = solidBrush(QColor(192, 192, 192)); break;
    case 2: state_.brush = solidBrush(QColor(128, 128, 128)); break;
    case 3: state_.brush = solidBrush(QColor(64, 64, 64)); break;
    case 4: state_.brush = solidBrush(Qt::black); break;
    case 5: state_.brush.style = BrushNull; break;
    case 6: state_.pen = solidPen(Qt::white); break;
    case 7: state_.pen = solidPen(Qt::black); break;
    case 8: state_.pen = solidPen(Qt::black, PenNull); break;
    case 18: state_.brush = solidBrush(Qt::white); break;
    case 19: state_.pen = solidPen(Qt::black); break;
    default:
        if (stock >= 10 && stock <= 17)
            state_.font = GdiFont {};
        break;
    }
}

void MetafileCanvas::deleteObject(quint32 slot)
{
    if (slot < objects_.size()) {
        objects_[slot].reset();
        // Lowering the mark keeps the rule firstFreeSlot relies on: with slots 0 to 4 in use,
        // deleting slot 1 makes 1 the next free slot.
        lowestFree_ = std::min<std::size_t>(lowestFree_, slot);
    }
}

// Mapping -----------------------------------------------------------------------------------

void MetafileCanvas::updateTransform()
{
    // toDevice_ is derived from the mapping fields of the state, so this must run after any of
    // them changes. Mode 1 keeps the scale of 1 on both axes.
    double sx = 1;
    double sy = 1;
    const auto ratio = [](double viewport, double window) { return window == 0 ? 1.0 : viewport / window; };
    switch (state_.mapMode) {
    // Modes 2 to 6 have units of fixed physical size: 0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch and
    // 1/1440 inch. Their y axis points up, hence the negative sy. At 4 pixels per mm, 10 units of
    // mode 2 cover 4 device units.
    case 2: sx = pixelsPerMm_ * 0.1; sy = -sx; break;
    case 3: sx = pixelsPerMm_ * 0.01; sy = -sx; break;
    case 4: sx = pixelsPerMm_ * 0.254; sy = -sx; break;
    case 5: sx = pixelsPerMm_ * 0.0254; sy = -sx; break;
    case 6: sx = pixelsPerMm_ * 25.4 / 1440; sy = -sx; break;
    // Mode 7 keeps the proportions: both axes take the smaller scale, and each keeps its own
    // direction. A 200 by 100 viewport over a 100 by 100 window gives 2 and 1, so both become 1.
    case 7: {
        sx = ratio(state_.viewportExt.width(), state_.windowExt.width());
        sy = ratio(state_.viewportExt.height(), state_.windowExt.height());
        const double both = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(both, sx);
        sy = std::copysign(both, sy);
        break;
    }
    case 8:
        sx = ratio(state_.viewportExt.width(), state_.windowExt.width());
        sy = ratio(state_.viewportExt.height(), state_.windowExt.height());
        break;
    default: break;
    }
    // The offsets make the window origin land on the viewport origin. With a window origin of 100,
    // a scale of 0.5 and a viewport origin of 20, x = 140 becomes 70 + (20 - 50) = 40.
    const QTransform page(sx, 0, 0, sy, state_.viewportOrg.x() - state_.windowOrg.x() * sx,
                          state_.viewportOrg.y() - state_.windowOrg.y() * sy);
    // In a QTransform product the left factor is applied first, so the world transform acts before
    // the page mapping.
    toDevice_ = state_.world * page;
}

void MetafileCanvas::setMapMode(int mode)
{
    if (mode >= 1 && mode <= 8) {
        state_.mapMode = mode;
        updateTransform();
    }
}

void MetafileCanvas::setWindowOrg(QPointF origin)
{
    state_.windowOrg = origin;
    updateTransform();
}

// Extents are stored in any map mode, but only modes 7 and 8 use them. A zero side is refused and
// the old extent stays; a negative side is accepted and flips its axis.
void MetafileCanvas::setWindowExt(QSizeF extent)
{
    if (extent.width() != 0 && extent.height() != 0) {
        state_.windowExt = extent;
        updateTransform();
    }
}

void MetafileCanvas::setViewportOrg(QPointF origin)
{
    state_.viewportOrg = origin;
    updateTransform();
}

void MetafileCanvas::setViewportExt(QSizeF extent)
{
    if (extent.width() != 0 && extent.height() != 0) {
        state_.viewportExt = extent;
        updateTransform();
    }
}

void MetafileCanvas::offsetWindowOrg(QPointF by)
{
    setWindowOrg(state_.windowOrg + by);
}

void MetafileCanvas::offsetViewportOrg(QPointF by)
{
    setViewportOrg(state_.viewportOrg + by);
}

// The product is taken before the division, so 300 scaled by 2/3 gives 200. A zero numerator
// passes the check here, but setWindowExt then refuses the zero extent.
void MetafileCanvas::scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        setWindowExt(QSizeF(state_.windowExt.width() * xNum / xDenom, state_.windowExt.height() * yNum / yDenom));
}

void MetafileCanvas::scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        setViewportExt(QSizeF(state_.viewportExt.width() * xNum / xDenom, state_.viewportExt.height() * yNum / yDenom));
}

// A transform that squashes everything onto a line or a point is ignored and the previous one
// stays. The products built in modifyWorldTransform pass through this check as well.
void MetafileCanvas::setWorldTransform(const QTransform& transform)
{
    if (transform.isInvertible()) {
        state_.world = transform;
        updateTransform();
    }
}

// Mode 1 resets to the identity, mode 2 applies the new transform before the current one, mode 3
// applies it after, and mode 4 replaces the current one.
void MetafileCanvas::modifyWorldTransform(const QTransform& transform, quint32 mode)
{
    switch (mode) {
    case 1: setWorldTransform(QTransform()); break;
    case 2: setWorldTransform(transform * state_.world); break;
    case 3: setWorldTransform(state_.world * transform); break;
    case 4: setWorldTransform(transform); break;
    default: break;
    }
}

void MetafileCanvas::setMiterLimit(double limit)
{
    // A NaN fails the first comparison and an infinity the second, so neither reaches the pen.
    if (limit >= 1 && std::isfinite(limit))
        state_.miterLimit = limit;
}

// The copy takes in the selected pen, brush and font, the mapping, the clip and the current
// position. The object table and the path being built are not part of the state, so saving and
// restoring leave them as they are.
void MetafileCanvas::saveState()
{
    if (saved_.size() < MaxSavedStates)
        saved_.push_back(state_);
}

void MetafileCanvas::restoreState(int which)
{
    // A negative number counts back from the newest state and a positive one counts up from the
    // oldest, starting at 1. With three saved states, -1 gives index 2 and 1 gives index 0; 0
    // gives -1 and is refused. The 64-bit sum cannot overflow for any int.
    const qint64 target = which < 0 ? qint64(saved_.size()) + which : qint64(which) - 1;
    if (target < 0 || target >= qint64(saved_.size()))
        return;
    state_ = saved_[std::size_t(target)];
    // The restored state and those saved after it are dropped, so each can be restored only once.
    saved_.resize(std::size_t(target));
    // toDevice_ and the painter's clip are derived from the state but kept outside it, so both
    // must be rebuilt after the swap.
    updateTransform();
    applyClip();
}

// Clipping ----------------------------------------------------------------------------------

void MetafileCanvas::applyClip()
{
    // The stored clip is in device units, and the painter reads a clip path through its current
    // transform, so the transform has to be set first.
    painter_.setTransform(deviceToImage_);
    if (state_.clip)
        painter_.setClipPath(*state_.clip);
    else
        painter_.setClipping(false);
}

// An absent clip means that nothing is clipped. Modes that need a real area to subtract from use
// the whole frame in its place. The area must already be in device units.
void MetafileCanvas::combineClip(const QPainterPath& deviceArea, int mode)
{
    const auto whole = [this] { return state_.clip ? *state_.clip : rectPath(frame_); };
    switch (mode) {
    case 1: state_.clip = state_.clip ? state_.clip->intersected(deviceArea) : deviceArea; break;
    // Without a clip everything is already visible, so a union has nothing to add.
    case 2:
        if (state_.clip)
            state_.clip = state_.clip->united(deviceArea);
        break;
    // Exclusive or: what lies in exactly one of the two areas. Both differences are taken from the
    // clip as it was before the change.
    case 3: {
        const QPainterPath base = whole();
        state_.clip = base.subtracted(deviceArea).united(deviceArea.subtracted(base));
        break;
    }
    case 4: state_.clip = whole().subtracted(deviceArea); break;
    case 5: state_.clip = deviceArea; break;
    default: return;
    }
    applyClip();
}

void MetafileCanvas::intersectClipRect(const QRectF& rect)
{
    // The rectangle is mapped now, so later mapping changes do not move the clip. Mapping it as a
    // path also keeps its true shape under a rotated world transform.
    combineClip(toDevice_.map(rectPath(rect)), 1);
}

void MetafileCanvas::excludeClipRect(const QRectF& rect)
{
    combineClip(toDevice_.map(rectPath(rect)), 4);
}

void MetafileCanvas::resetClip()
{
    state_.clip.reset();
    applyClip();
}

void MetafileCanvas::offsetClip(QPointF by)
{
    if (!state_.clip)
        return;
    // The offset is a distance, not a point. Subtracting the mapped origin removes the translation
    // and leaves just the scale and rotation.
    const QPointF device = toDevice(by) - toDevice(QPointF());
    state_.clip->translate(device);
    applyClip();
}

void MetafileCanvas::selectClipPath(int mode)
{
    // path_ already holds device units and needs no mapping. The fill rule is set before combining
    // because it decides which parts of overlapping figures count as inside. The path is used up,
    // whatever the mode.
    QPainterPath area = path_;
    area.setFillRule(state_.fillRule);
    path_ = QPainterPath();
    combineClip(area, mode);
}

// Pens and brushes --------------------------------------------------------------------------

double MetafileCanvas::linearScale() const
{
    return linearScaleOf(toDevice_);
}

// The pen's width is in device units, to suit the painter's usual transform. Qt draws a width of 0
// as one pixel under any transform, and that stands for all thin lines here.
QPen MetafileCanvas::devicePen() const
{
    const GdiPen& gdi = state_.pen;
    const quint32 line = gdi.style & PenStyleMask;
    if (line == PenNull)
        return Qt::NoPen;
    QPen pen(gdi.color);
    const double deviceWidth = gdi.cosmetic && gdi.width <= 1 ? 0 : gdi.width * linearScale();
    // Thinness is judged in image pixels, not device units: a width of 2 on an image at half scale
    // is 1 pixel, under the 1.5 limit, and becomes a hairline.
    const double imageWidth = deviceWidth * std::sqrt(std::abs(deviceToImage_.determinant()));
    const bool hairline = imageWidth < 1.5;
    pen.setWidthF(hairline ? 0 : deviceWidth);
    switch (gdi.style & 0x0f00) {
    case 0x0100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x0200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (gdi.style & 0xf000) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    pen.setMiterLimit(state_.miterLimit);
    // Dashes of thin pens keep their screen lengths; wide ones scale with the width.
    switch (line) {
    // Qt measures a dash pattern in pen widths and takes a width of 0 as 1, so {18, 6} on a
    // hairline means 18 pixels drawn and 6 left out.
    case 1: hairline ? pen.setDashPattern({18, 6}) : pen.setStyle(Qt::DashLine); break;
    case 2: hairline ? pen.setDashPattern({3, 3}) : pen.setStyle(Qt::DotLine); break;
    case 3: hairline ? pen.setDashPattern({9, 6, 3, 6}) : pen.setStyle(Qt::DashDotLine); break;
    case 4: hairline ? pen.setDashPattern({9, 3, 3, 3, 3, 3}) : pen.setStyle(Qt::DashDotDotLine); break;
    case 8: pen.setDashPattern({1, 1}); break;
    default: break;
    }
    return pen;
}

// A hatched style wins over a pattern image, and a brush with neither is solid. The inverse
// transform given to the patterned brushes cancels the painter's own device-to-image scale, so one
// pattern pixel covers one image pixel.
QBrush MetafileCanvas::deviceBrush() const
{
    const GdiBrush& gdi = state_.brush;
    QBrush brush;
    if (gdi.style == BrushNull)
        return Qt::NoBrush;
    if (gdi.style == BrushHatched) {
        brush = QBrush(gdi.color, hatchStyle(gdi.hatch));
    } else if (!gdi.pattern.isNull()) {
        brush = QBrush(gdi.pattern);
    } else {
        return QBrush(gdi.color);
    }
    // Patterns keep their pixel size whatever the mapping.
    brush.setTransform(deviceToImage_.inverted());
    return brush;
}

// Expects a path in device units and a painter holding deviceToImage_. The fill goes first so that
// the outline stays visible on top of it. The fill rule is the one set now, not the one in force
// when the path was built.
void MetafileCanvas::drawDevicePath(const QPainterPath& device, bool fill, bool stroke)
{
    QPainterPath path = device;
    path.setFillRule(state_.fillRule);
    // This copy serves the budget alone, which counts in image pixels; the painter maps the
    // original path itself.
    const QPainterPath onImage = deviceToImage_.map(path);
    if (fill && state_.brush.style != BrushNull) {
        // A hatch leaves gaps between its lines, which an opaque background fills with a first
        // pass. Two passes are painted, so two are charged.
        if (state_.brush.style == BrushHatched && state_.opaqueBackground) {
            budget_.chargeFill(onImage);
            painter_.fillPath(path, state_.backgroundColor);
        }
        budget_.chargeFill(onImage);
        painter_.fillPath(path, deviceBrush());
    }
    if (stroke) {
        const QPen pen = devicePen();
        if (pen.style() != Qt::NoPen) {
            budget_.chargeStroke(onImage, pen.widthF() * linearScaleOf(deviceToImage_));
            painter_.strokePath(path, pen);
        }
    }
}

// While a path is being built the figure is collected instead of drawn, and `fill` has no effect.
// Points are stored in device units, so a later mapping change leaves them in place. Clearing
// figureOpen_ makes the next line start at the current position instead of continuing this figure.
void MetafileCanvas::addFigure(const QPainterPath& logical, bool fill)
{
    const QPainterPath device = toDevice_.map(logical);
    if (pathOpen_) {
        path_.addPath(device);
        figureOpen_ = false;
        return;
    }
    drawDevicePath(device, fill, true);
}

// Lines and curves --------------------------------------------------------------------------

void MetafileCanvas::pathLineTo(QPointF logical)
{
    // The first line after beginPath, a closed figure or an added shape has to start at the
    // current position. The caller makes sure a path is open and moves the position afterwards.
    if (!figureOpen_) {
        path_.moveTo(toDevice(state_.position));
        figureOpen_ = true;
    }
    path_.lineTo(toDevice(logical));
}

void MetafileCanvas::moveTo(QPointF point)
{
    state_.position = point;
    if (pathOpen_) {
        path_.moveTo(toDevice(point));
        figureOpen_ = true;
    }
}

void MetafileCanvas::lineTo(QPointF point)
{
    polylineTo({point});
}

void MetafileCanvas::polylineTo(const QList<QPointF>& points)
{
    if (points.isEmpty())
        return;
    if (pathOpen_) {
        for (const QPointF& point : points) {
            pathLineTo(point);
            // The position moves only after pathLineTo has run, since that may still need the old
            // one as the starting point.
            state_.position = point;
        }
        return;
    }
    QPainterPath line(state_.position);
    for (const QPointF& point : points)
        line.lineTo(point);
    state_.position = points.last();
    drawDevicePath(toDevice_.map(line), false, true);
}

// Unlike polylineTo, this neither starts from the current position nor changes it.
void MetafileCanvas::polyline(const QList<QPointF>& points)
{
    if (points.size() < 2)
        return;
    QPainterPath line(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        line.lineTo(points[i]);
    addFigure(line, false);
}

void MetafileCanvas::polyPolyline(const QList<QList<QPointF>>& lines)
{
    for (const QList<QPointF>& line : lines)
        polyline(line);
}

void MetafileCanvas::polygon(const QList<QPointF>& points)
{
    polyPolygon({points});
}

// All rings go into one path so that the fill rule can leave holes: in alternate filling an inner
// ring stays empty, while rings drawn one by one would cover each other.
void MetafileCanvas::polyPolygon(const QList<QList<QPointF>>& polygons)
{
    QPainterPath area;
    for (const QList<QPointF>& points : polygons) {
        if (points.size() < 2)
            continue;
        area.addPolygon(QPolygonF(points));
        area.closeSubpath();
    }
    addFigure(area, true);
}

void MetafileCanvas::polyBezier(const QList<QPointF>& points)
{
    if (points.size() < 4)
        return;
    QPainterPath curve(points.first());
    // One start point is followed by three points for each curve, so 7 points give two curves.
    // Left-over points are ignored: 9 points also give two.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        curve.cubicTo(points[i], points[i + 1], points[i + 2]);
    addFigure(curve, false);
}

void MetafileCanvas::polyBezierTo(const QList<QPointF>& points)
{
    if (points.size() < 3)
        return;
    QPainterPath curve(state_.position);
    qsizetype i = 0;
    // Each curve takes three points and starts where the last one ended. The position follows the
    // finished curves only: with 5 points it stops at the third, and the last two are ignored.
    for (; i + 2 < points.size(); i += 3) {
        if (pathOpen_) {
            if (!figureOpen_) {
                path_.moveTo(toDevice(state_.position));
                figureOpen_ = true;
            }
            path_.cubicTo(toDevice(points[i]), toDevice(points[i + 1]), toDevice(points[i + 2]));
        }
        curve.cubicTo(points[i], points[i + 1], points[i + 2]);
        state_.position = points[i + 2];
    }
    if (!pathOpen_)
        drawDevicePath(toDevice_.map(curve), false, true);
}

// Shapes ------------------------------------------------------------------------------------

void MetafileCanvas::rectangle(const QRectF& box)
{
    addFigure(rectPath(box), true);
}

void MetafileCanvas::roundRect(const QRectF& box, QSizeF corner)
{
    QPainterPath shape;
    // The corner size is that of the whole corner ellipse, while Qt wants radii: 20 by 10 gives
    // radii of 10 and 5.
    shape.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    addFigure(shape, true);
}

void MetafileCanvas::ellipse(const QRectF& box)
{
    QPainterPath shape;
    shape.addEllipse(box.normalized());
    addFigure(shape, true);
}

namespace {

// The angle, as QPainterPath::arcTo takes it, of the ellipse point on the ray from the centre
// through `point`.
double ellipseAngle(const QRectF& box, QPointF point)
{
    // Dividing by the half axes turns the ellipse into a circle, and y is negated because Qt
    // counts angles counter-clockwise. In a box 200 by 100, a point 100 right of the centre and 50
    // above it gives 45 degrees, though the ray itself rises by only about 27. A flat box returns
    // 0 to avoid dividing by zero.
    const double a = box.width() / 2;
    const double b = box.height() / 2;
    if (a == 0 || b == 0)
        return 0;
    const QPointF c = box.center();
    return qRadiansToDegrees(std::atan2(-(point.y() - c.y()) / b, (point.x() - c.x()) / a));
}

} // namespace

// Qt takes a positive sweep as counter-clockwise. From 90 to 0 degrees that is 270, while
// clockwise it is -90.
double MetafileCanvas::sweepFrom(double startAngle, double endAngle) const
{
    return state_.arcClockwise ? -positiveSweep(startAngle - endAngle) : positiveSweep(endAngle - startAngle);
}

// `closeWith`: 0 open arc, 1 chord, 2 pie.
QPainterPath MetafileCanvas::arcPath(const QRectF& box, QPointF start, QPointF end, int closeWith) const
{
    const QRectF normal = box.normalized();
    const double from = ellipseAngle(normal, start);
    const double sweep = sweepFrom(from, ellipseAngle(normal, end));
    QPainterPath path;
    // For a pie, arcTo itself draws the line from the centre to the start of the arc, and closing
    // the figure draws the line back. The other two begin on the arc, so no stray line leads to
    // it.
    if (closeWith == 2) {
        path.moveTo(normal.center());
        path.arcTo(normal, from, sweep);
    } else {
        path.arcMoveTo(normal, from);
        path.arcTo(normal, from, sweep);
    }
    if (closeWith != 0)
        path.closeSubpath();
    return path;
}

void MetafileCanvas::arc(const QRectF& box, QPointF start, QPointF end)
{
    addFigure(arcPath(box, start, end, 0), false);
}

void MetafileCanvas::chord(const QRectF& box, QPointF start, QPointF end)
{
    addFigure(arcPath(box, start, end, 1), true);
}

void MetafileCanvas::pie(const QRectF& box, QPointF start, QPointF end)
{
    addFigure(arcPath(box, start, end, 2), true);
}

void MetafileCanvas::arcTo(const QRectF& box, QPointF start, QPointF end)
{
    const QPainterPath curve = arcPath(box, start, end, 0);
    if (curve.elementCount() == 0)
        return;
    QPainterPath line(state_.position);
    // connectPath draws a line from the old position to the start of the arc.
    line.connectPath(curve);
    state_.position = curve.currentPosition();
    if (pathOpen_) {
        if (!figureOpen_) {
            // state_.position already holds the end of the arc here, so the old position is read
            // back from the first element of `line`.
            path_.moveTo(toDevice(line.elementAt(0)));
            figureOpen_ = true;
        }
        path_.connectPath(toDevice_.map(line));
        return;
    }
    drawDevicePath(toDevice_.map(line), false, true);
}

void MetafileCanvas::angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath curve;
    curve.arcMoveTo(box, startDegrees);
    const QPointF begin = curve.currentPosition();
    curve.arcTo(box, startDegrees, sweepDegrees);
    const QPointF finish = curve.currentPosition();
    // This draws the line from the current position to the start of the arc. With a path open it
    // also leaves path_ ending at that point, so that connectPath below carries on from there.
    polylineTo({begin});
    if (pathOpen_) {
        path_.connectPath(toDevice_.map(curve));
    } else {
        drawDevicePath(toDevice_.map(curve), false, true);
    }
    // polylineTo left the position at the start of the arc, so the end has to be set here.
    state_.position = finish;
}

void MetafileCanvas::setPixel(QPointF point, QColor color)
{
    const QPointF at = deviceToImage_.map(toDevice(point));
    budget_.chargeArea(QRectF(at, QSizeF(1, 1)));
    painter_.save();
    // Drawing without a transform fills exactly one image pixel whatever the mapping; a point at
    // 10.7 fills pixel 10. The restore below brings back the device transform.
    painter_.resetTransform();
    painter_.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), color);
    painter_.restore();
}

// Bitmaps -----------------------------------------------------------------------------------

void MetafileCanvas::patternBlt(const QRectF& rect, quint32 rop)
{
    const QPainterPath area = toDevice_.map(rectPath(rect));
    budget_.chargeFill(deviceToImage_.map(area));
    switch (rop) {
    case 0x00000042: painter_.fillPath(area, Qt::black); break;
    case 0x00FF0062: painter_.fillPath(area, Qt::white); break;
    // Inverts what is already there. The operation ignores the source colour, so black merely
    // supplies a shape. The mode must be set back, or later drawing would invert as well.
    case 0x00550009:
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter_.fillPath(area, Qt::black);
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case 0x00AA0029: break;  // the destination as it is
    // Any other operation is treated as a plain fill with the selected brush.
    default:
        if (state_.brush.style != BrushNull)
            painter_.fillPath(area, deviceBrush());
        break;
    }
}

namespace {

// Plain copying and codes not listed here simply paint over the destination.
QPainter::CompositionMode compositionFor(quint32 rop)
{
    switch (rop) {
    case 0x008800C6: return QPainter::RasterOp_SourceAndDestination;
    case 0x00EE0086: return QPainter::RasterOp_SourceOrDestination;
    case 0x00660046: return QPainter::RasterOp_SourceXorDestination;
    case 0x00330008: return QPainter::RasterOp_NotSource;
    case 0x00440328: return QPainter::RasterOp_SourceAndNotDestination;
    case 0x00220326: return QPainter::RasterOp_NotSourceAndDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

void MetafileCanvas::drawBitmap(const QRectF& dest, const QImage& bitmap, const QRectF& source, quint32 rop)
{
    // The source sides are divisors below, and a zero destination side would give a transform that
    // cannot be inverted.
    if (bitmap.isNull() || source.width() == 0 || source.height() == 0 || dest.width() == 0 || dest.height() == 0)
        return;
    // Moves the source corner to zero, scales, then moves to the destination. A source at x = 10,
    // 50 wide, drawn at 100 and 200 wide puts bitmap column 20 at (20 - 10) * 4 + 100 = 140. A
    // negative destination width makes the scale negative and mirrors the bitmap.
    const QTransform sourceToLogical = QTransform::fromTranslate(-source.x(), -source.y())
        * QTransform::fromScale(dest.width() / source.width(), dest.height() / source.height())
        * QTransform::fromTranslate(dest.x(), dest.y());
    const QTransform sourceToImage = sourceToLogical * toDevice_ * deviceToImage_;
    budget_.chargeArea(sourceToImage.mapRect(source.normalized()));
    painter_.save();
    // This replaces the painter's usual transform, so it has to hold the whole way from bitmap
    // pixels to image pixels.
    painter_.setTransform(sourceToImage);
    painter_.setCompositionMode(compositionFor(rop));
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.drawImage(source.topLeft(), bitmap, source.normalized());
    painter_.restore();
}

// Text --------------------------------------------------------------------------------------

QString MetafileCanvas::decodeText(const QByteArray& bytes) const
{
    // Western and symbol fonts read their bytes as Latin-1; all others, the default included,
    // as the Cyrillic code page of the systems these books come from.
    if (state_.font.charset == 0 || state_.font.charset == 2)
        return QString::fromLatin1(bytes);
    return fromCp1251(bytes);
}

namespace {

constexpr double MaxCachedGlyphPixels = 512;

} // namespace

// Keeps the last font made, because measuring fonts is slow and neighbouring text records tend to
// share one. The key is the selected font with both pixel sizes, so a change of mapping makes a
// new font too.
QFont MetafileCanvas::fontFor(double pixels, double widthPixels)
{
    if (cachedPixels_ == pixels && cachedWidth_ == widthPixels && cachedFor_ == state_.font)
        return cachedFont_;
    const GdiFont& gdi = state_.font;
    QFont font(gdi.face.isEmpty() ? QStringLiteral("Arial") : gdi.face);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    // The font is measured at the requested size and then shrunk or enlarged in proportion: if 100
    // is wanted and the cell measures 115, the size becomes 100 * 100 / 115, about 87.
    if (gdi.height > 0) {  // a cell height: ascent and descent together
        const double cell = QFontMetricsF(font).height();
        if (cell > 0)
            font.setPixelSize(std::max(1, int(std::lround(pixels * pixels / cell))));
    }
    font.setWeight(QFont::Weight(std::clamp(gdi.weight == 0 ? 400 : gdi.weight, 1, 1000)));
    font.setItalic(gdi.italic);
    font.setUnderline(gdi.underline);
    font.setStrikeOut(gdi.strikeOut);
    // Must follow the size, weight and italic settings, since the stretch is a percentage of the
    // average width they produce: 6 wanted against 8 measured gives 75. A width of 0 keeps the
    // natural proportions.
    if (widthPixels > 0) {
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(int(std::lround(100 * widthPixels / average)), 1, 4000));
    }
    cachedFont_ = font;
    cachedFor_ = gdi;
    cachedPixels_ = pixels;
    cachedWidth_ = widthPixels;
    return font;
}

// Text is laid out in image pixels. The font size and the advances already include the mapping's
// scale, so the painter gets a transform that only moves and turns.
void MetafileCanvas::textOut(QPointF reference, const QString& text, quint32 options, const QRectF& rect,
                             const QList<double>& advances)
{
    const quint32 align = state_.textAlign;
    // In this mode the text starts at the current position and the point passed in is ignored.
    if (align & TextUpdatesPosition)
        reference = state_.position;
    const QTransform full = toDevice_ * deviceToImage_;
    // The mapped unit vectors give the length of one logical unit along each axis in image pixels,
    // and the first also gives the direction of the baseline.
    const QLineF along = full.map(QLineF(0, 0, 1, 0));
    const QLineF up = full.map(QLineF(0, 0, 0, 1));
    const double xScale = along.length();
    const double yScale = up.length();
    const GdiFont& gdi = state_.font;
    const double pixels = gdi.height == 0 ? 16 : std::abs(double(gdi.height)) * yScale;
    const QFont font = fontFor(pixels, std::abs(double(gdi.width)) * xScale);
    const QFontMetricsF metrics(font);

    // Painted while the painter still holds the device transform and before any clipping to the
    // rectangle, so the text comes out on top.
    if ((options & TextOpaque) && rect.isValid()) {
        budget_.chargeFill(full.map(rectPath(rect)));
        painter_.fillPath(toDevice_.map(rectPath(rect)), state_.backgroundColor);
    }
    // The save keeps the clip and the transform set for this text from leaking into later drawing.
    painter_.save();
    if ((options & TextClipped) && rect.isValid())
        painter_.setClipPath(toDevice_.map(rectPath(rect)), Qt::IntersectClip);

    // The given advances are in logical units and replace the font's own widths. Entries beyond
    // the last character do not count.
    double total = 0;
    for (qsizetype i = 0; i < advances.size() && i < text.size(); ++i)
        total += advances[i] * xScale;
    if (advances.isEmpty())
        total = metrics.horizontalAdvance(text);
    // The start is measured from the reference point: a run of 60 pixels begins at -30 when
    // centred and at -60 when right-aligned.
    double x = 0;
    if ((align & TextAlignCentre) == TextAlignCentre)
        x = -total / 2;
    else if (align & TextAlignRight)
        x = -total;
    // By default the reference point is the top of the text, so the baseline lies one ascent below
    // it. For bottom alignment the baseline lies one descent above.
    double baseline = metrics.ascent();
    if ((align & TextAlignVertical) == TextAlignBaseline)
        baseline = 0;
    else if (align & TextAlignBottom)
        baseline = -metrics.descent();

    // Text stays upright whichever way the mapping turns the y axis.
    const double angle = qRadiansToDegrees(std::atan2(along.dy(), along.dx())) - gdi.escapement / 10.0;
    const QPointF origin = full.map(reference);
    // The rotation is applied before the move, so the text turns about its reference point. Qt
    // turns clockwise for positive angles and the escapement counts the other way, so it was
    // subtracted: 900 becomes -90 degrees.
    const QTransform textToImage = QTransform::fromTranslate(origin.x(), origin.y()).rotate(angle);
    painter_.setTransform(textToImage);
    budget_.chargeArea(textToImage.mapRect(QRectF(x, baseline - metrics.ascent(), total, metrics.height())));
    if (state_.opaqueBackground)
        painter_.fillRect(QRectF(x, baseline - metrics.ascent(), total, metrics.height()), state_.backgroundColor);
    painter_.setPen(state_.textColor);
    painter_.setFont(font);
    // Qt caches every glyph it draws as an image of the glyph's size: a glyph thousands of pixels
    // high would take gigabytes. Such text is filled as an outline instead.
    const bool outline = std::max(metrics.height(), metrics.maxWidth()) > MaxCachedGlyphPixels;
    const auto draw = [&](QPointF at, const QString& run) {
        if (!outline) {
            painter_.drawText(at, run);
            return;
        }
        QPainterPath path;
        path.addText(at, font, run);
        budget_.chargeFill(textToImage.map(path));
        painter_.fillPath(path, state_.textColor);
    };
    if (advances.isEmpty()) {
        draw(QPointF(x, baseline), text);
    } else {
        // Characters are drawn one at a time, since the given advances set the spacing and not the
        // font.
        for (qsizetype i = 0; i < text.size(); ++i) {
            draw(QPointF(x, baseline), QString(text[i]));
            if (i < advances.size())
                x += advances[i] * xScale;
        }
    }
    painter_.restore();

    // The width goes back to logical units, so 60 pixels at a scale of 2 move the position by 30.
    // Right-aligned text moves it left and centred text leaves it alone. The scale check avoids a
    // division by zero.
    if ((align & TextUpdatesPosition) && xScale > 0) {
        const double logicalAdvance = total / xScale;
        if ((align & TextAlignCentre) != TextAlignCentre)
            state_.position = reference + QPointF(align & TextAlignRight ? -logicalAdvance : logicalAdvance, 0);
    }
}

// Paths -------------------------------------------------------------------------------------

void MetafileCanvas::beginPath()
{
    // An unfinished path is dropped. With no figure open, the first line will start at the current
    // position.
    path_ = QPainterPath();
    pathOpen_ = true;
    figureOpen_ = false;
}

void MetafileCanvas::abortPath()
{
    path_ = QPainterPath();
    pathOpen_ = false;
}

void MetafileCanvas::closeFigure()
{
    if (pathOpen_ && figureOpen_) {
        path_.closeSubpath();
        // The current position does not return to the start of the figure, so the next line has to
        // begin a new one from where the position is.
        figureOpen_ = false;
    }
}

void MetafileCanvas::fillPath()
{
    // The collected points are in device units and go to drawing unmapped. The path is used up
    // afterwards, as in the two methods below.
    drawDevicePath(path_, true, false);
    path_ = QPainterPath();
}

void MetafileCanvas::strokePath()
{
    drawDevicePath(path_, false, true);
    path_ = QPainterPath();
}

void MetafileCanvas::strokeAndFillPath()
{
    drawDevicePath(path_, true, true);
    path_ = QPainterPath();
}

void MetafileCanvas::flattenPath()
{
    // Each figure becomes a polygon of straight segments and stays separate from the others, still
    // in device units.
    QPainterPath flat;
    for (const QPolygonF& polygon : path_.toSubpathPolygons())
        flat.addPolygon(polygon);
    path_ = flat;
}

void MetafileCanvas::widenPath()
{
    const QPen pen = devicePen();
    QPainterPathStroker stroker(pen);
    // A hairline pen has width 0, which would give no area, so at least one device unit is used.
    // Pen and path are both in device units, so no scaling is needed.
    stroker.setWidth(std::max(pen.widthF(), 1.0));
    path_ = stroker.createStroke(path_);
}
