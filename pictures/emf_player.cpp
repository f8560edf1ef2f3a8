// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/metafile_players.h"

#include "pictures/byte_reader.h"
#include "pictures/dib.h"
#include "pictures/metafile_canvas.h"
#include "pictures/picture_error.h"
#include "pictures/picture_limits.h"

#include <cmath>
#include <cstring>

namespace {

// Draws an enhanced metafile into a new transparent image. The header gives the image size and the
// device area it shows; then the records are walked in order, each being handed to playRecord,
// which reads its fields and calls the canvas. State such as the current position, the transforms
// and the object slots lives in the canvas, so a record depends on those before it. Two readers
// serve a record: one runs through the fields, and one covers the whole record because stored
// offsets count from its start. A broken length or a missing end record fails the whole picture.
constexpr quint32 EmfSignature = 0x464D4520;
// The header up to and including the device size in millimetres, which covers every field layoutOf
// reads.
constexpr qsizetype MinHeaderBytes = 88;
constexpr double ScreenDpi = 96;
// This bit in the object number of a SelectObject record means a built-in object instead of a
// slot.
constexpr quint32 StockObjectFlag = 0x80000000;
// The raster operation passed on for records that do not carry one of their own.
constexpr quint32 SourceCopy = 0x00CC0020;

// Record types.
enum : quint32 {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    EndOfFile = 14,
    SetPixelV = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    OffsetClipRgn = 26,
    MoveToEx = 27,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    CreatePalette = 49,
    LineTo = 54,
    ArcTo = 55,
    SetArcDirection = 57,
    SetMiterLimit = 58,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    FlattenPath = 65,
    WidenPath = 66,
    SelectClipPath = 67,
    AbortPath = 68,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    SetDiBitsToDevice = 80,
    StretchDiBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    // These five run in the same order as records 2 to 6, and playRecord relies on that to map one
    // set onto the other.
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    CreateMonoBrush = 93,
    CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95,
    AlphaBlend = 114,
};

// What the header decides before drawing: the frame is measured in pixels of the recording device,
// while width and height are those of the finished image at 96 dpi.
struct EmfLayout {
    QRectF frame;  // device units
    // Stays at the screen's value, about 3.78, when the header gives no usable device size.
    double pixelsPerMm = ScreenDpi / 25.4;
    qint64 width = 0;
    qint64 height = 0;
    qint64 headerBytes = 0;
};

// Takes the reader by value, so the caller still has to move past the header with headerBytes.
EmfLayout layoutOf(ByteReader r)
{
    if (r.u32() != Header)
        failPicture(PictureFault::Broken);
    EmfLayout layout;
    layout.headerBytes = r.u32();
    // The header states its own length, which may exceed the minimum but must fit in the file.
    if (layout.headerBytes < MinHeaderBytes || !r.holds(0, layout.headerBytes))
        failPicture(PictureFault::Broken);
    const qint32 boundsLeft = r.i32();
    const qint32 boundsTop = r.i32();
    const qint32 boundsRight = r.i32();
    const qint32 boundsBottom = r.i32();
    // Held in 64 bits so that the differences taken below cannot overflow.
    const qint64 frameLeft = r.i32();
    const qint64 frameTop = r.i32();
    const qint64 frameRight = r.i32();
    const qint64 frameBottom = r.i32();
    if (r.u32() != EmfSignature)
        failPicture(PictureFault::Broken);
    // Passes over version, file size, record and handle counts, description and palette fields to
    // the device size.
    r.skip(28);
    // Only the horizontal pair is used; the height of each pair is read to keep the position
    // right.
    const double devicePixels = r.i32();
    r.i32();
    const double deviceMm = r.i32();
    if (devicePixels > 0 && deviceMm > 0)
        layout.pixelsPerMm = devicePixels / deviceMm;

    // The frame is in hundredths of a millimetre; the bounds, in device pixels, stand in when
    // a writer left the frame empty.
    if (frameRight > frameLeft && frameBottom > frameTop) {
        // A device 1920 pixels and 480 mm wide has 4 pixels per mm, so the scale is 0.04 and a
        // frame width of 10000 (100 mm) covers 400 device pixels.
        const double scale = layout.pixelsPerMm / 100;
        layout.frame = QRectF(QPointF(frameLeft * scale, frameTop * scale), QPointF(frameRight * scale, frameBottom * scale));
        // 2540 hundredths of a millimetre make an inch: a width of 10000 gives 10000 * 96 / 2540,
        // rounded to 378 pixels.
        layout.width = std::llround(double(frameRight - frameLeft) * ScreenDpi / 2540);
        layout.height = std::llround(double(frameBottom - frameTop) * ScreenDpi / 2540);
    } else {
        // The bounds include their last pixel, so 0 to 99 is 100 wide. Widening before the + 1
        // keeps the largest 32-bit value from overflowing.
        layout.frame = QRectF(QPointF(boundsLeft, boundsTop), QPointF(qint64(boundsRight) + 1, qint64(boundsBottom) + 1));
        // Converts device pixels to 96 dpi pixels: at 4 pixels per mm the factor is about 0.945,
        // and 100 becomes 94.
        const double scale = ScreenDpi / 25.4 / layout.pixelsPerMm;
        layout.width = std::llround(layout.frame.width() * scale);
        layout.height = std::llround(layout.frame.height() * scale);
    }
    return layout;
}

QPointF readPoint32(ByteReader& r)
{
    // Read in separate statements because C++ does not fix the order in which function arguments
    // are evaluated.
    const qint32 x = r.i32();
    const qint32 y = r.i32();
    return QPointF(x, y);
}

// Keeps the corners as stored, so a reversed rectangle has a negative width or height; callers
// that need a positive one normalise it.
QRectF readRect32(ByteReader& r)
{
    const QPointF topLeft = readPoint32(r);
    const QPointF bottomRight = readPoint32(r);
    return QRectF(topLeft, bottomRight);
}

QList<QPointF> readPoints(ByteReader& r, qint64 count, bool small)
{
    // Checked before reserve(), so a count the record cannot hold never leads to an allocation.
    // The count comes from 32 bits, so the product fits in 64.
    if (count * (small ? 4 : 8) > r.remaining())
        failPicture(PictureFault::Broken);
    QList<QPointF> points;
    points.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        if (small) {
            const qint16 x = r.i16();
            const qint16 y = r.i16();
            points.append(QPointF(x, y));
        } else {
            points.append(readPoint32(r));
        }
    }
    return points;
}

// Reads several figures stored as a list of point counts followed by the points of all figures in
// one run.
QList<QList<QPointF>> readPolyPoints(ByteReader& r, bool small)
{
    // The bounding rectangle is not needed for drawing.
    r.skip(16);
    const quint32 figures = r.u32();
    const quint32 total = r.u32();
    if (qint64(figures) * 4 > r.remaining())
        failPicture(PictureFault::Broken);
    QList<quint32> counts;
    qint64 sum = 0;
    for (quint32 i = 0; i < figures; ++i) {
        counts.append(r.u32());
        // Summed in 64 bits so that large counts cannot wrap round to the stated total. Counts of
        // 3 and 4 need a total of 7.
        sum += counts.last();
    }
    if (sum != total)
        failPicture(PictureFault::Broken);
    QList<QList<QPointF>> result;
    for (quint32 count : counts)
        result.append(readPoints(r, count, small));
    return result;
}

QTransform readXform(ByteReader& r)
{
    const double m11 = r.f32();
    const double m12 = r.f32();
    const double m21 = r.f32();
    const double m22 = r.f32();
    const double dx = r.f32();
    const double dy = r.f32();
    if (!std::isfinite(m11) || !std::isfinite(m12) || !std::isfinite(m21) || !std::isfinite(m22)
        || !std::isfinite(dx) || !std::isfinite(dy))
        return QTransform(0, 0, 0, 0, 0, 0);  // not invertible: ignored
    return QTransform(m11, m12, m21, m22, dx, dy);
}

// A bitmap given by offsets from the start of its record; an empty image when it has none.
QImage recordBitmap(const ByteReader& record, quint32 offInfo, quint32 infoBytes, quint32 offBits, quint32 bitsBytes)
{
    // Decided by the header length alone; the offsets are not looked at in that case.
    if (infoBytes == 0)
        return {};
    return decodeDib(record.range(offInfo, infoBytes), record.range(offBits, bitsBytes));
}

// Stops reading at the end of the face name, so nothing that follows the font can be read from the
// same reader afterwards.
GdiFont readLogFontW(ByteReader& r)
{
    GdiFont font;
    font.height = r.i32();
    font.width = r.i32();
    font.escapement = r.i32();
    r.i32();  // orientation
    font.weight = r.i32();
    font.italic = r.u8() != 0;
    font.underline = r.u8() != 0;
    font.strikeOut = r.u8() != 0;
    font.charset = r.u8();
    // Output precision, clipping precision, quality and pitch.
    r.skip(4);
    QString face;
    // The name field is 32 units long and need not end in a null when it is full.
    for (int i = 0; i < 32; ++i) {
        const QChar c(r.u16());
        if (c.isNull())
            break;
        face.append(c);
    }
    font.face = face;
    return font;
}

// Reads the fields through p, but the string and the advances through record, since their offsets
// count from the start of the record.
void playText(MetafileCanvas& canvas, const ByteReader& record, ByteReader& p, bool wide)
{
    p.skip(16 + 4 + 8);  // bounds, graphics mode, scales
    const QPointF reference = readPoint32(p);
    const quint32 count = p.u32();
    const quint32 offString = p.u32();
    const quint32 options = p.u32();
    QRectF rect;
    // The rectangle is absent from the record when this flag is set, so reading it anyway would
    // shift the field after it by 16 bytes.
    if (!(options & 0x100))  // no rectangle
        rect = readRect32(p).normalized();
    const quint32 offDx = p.u32();
    if (options & 0x10)  // glyph indices: no characters to draw from
        return;
    // The length is computed in 64 bits and checked by range() before memory is reserved for the
    // text.
    ByteReader chars = record.range(offString, qint64(count) * (wide ? 2 : 1));
    QString text;
    if (wide) {
        text.reserve(qsizetype(count));
        for (quint32 i = 0; i < count; ++i)
            text.append(QChar(chars.u16()));
    } else {
        // Single bytes depend on a character set, so decoding them is left to the canvas.
        text = canvas.decodeText(QByteArray(chars.data(), chars.size()));
    }
    QList<double> advances;
    const qint64 step = (options & 0x2000) ? 8 : 4;  // with vertical advances too
    // Advances that do not fit in the record are left out instead of failing the picture, and the
    // list stays empty. Five characters with vertical advances need 5 * 8 = 40 bytes.
    if (offDx != 0 && record.holds(offDx, qint64(count) * step)) {
        ByteReader dx = record.range(offDx, qint64(count) * step);
        for (quint32 i = 0; i < count; ++i) {
            advances.append(dx.i32());
            // The vertical half of each pair is read only to reach the next horizontal one.
            if (step == 8)
                dx.i32();
        }
    }
    canvas.textOut(reference, text, options, rect, advances);
}

void playExtSelectClipRgn(MetafileCanvas& canvas, ByteReader& p)
{
    const quint32 dataBytes = p.u32();
    const quint32 mode = p.u32();
    if (dataBytes == 0) {
        // Mode 5 replaces the clip, so with no region it lifts clipping; other modes without a
        // region change nothing.
        if (mode == 5)
            canvas.resetClip();
        return;
    }
    ByteReader data = p.range(p.pos(), dataBytes);
    // The region starts with a 32-byte header: 8 bytes before the rectangle count and 20 after it,
    // for the data size and the bounds.
    data.skip(8);
    const quint32 count = data.u32();
    data.skip(20);
    // Each rectangle takes 16 bytes, so two of them need 32 bytes after the header.
    if (qint64(count) * 16 > data.remaining())
        failPicture(PictureFault::Broken);
    QPainterPath area;
    for (quint32 i = 0; i < count; ++i)
        area.addRect(readRect32(data).normalized());
    canvas.combineClip(area, int(mode));
}

void playBlit(MetafileCanvas& canvas, quint32 type, const ByteReader& record, ByteReader& p)
{
    p.skip(16);
    const QPointF dest = readPoint32(p);
    const qint32 destWidth = p.i32();
    const qint32 destHeight = p.i32();
    const quint32 rop = p.u32();
    const QPointF source = readPoint32(p);
    p.skip(24 + 4 + 4);  // source transform, background colour, colour usage
    const quint32 offInfo = p.u32();
    const quint32 infoBytes = p.u32();
    const quint32 offBits = p.u32();
    const quint32 bitsBytes = p.u32();
    // BitBlt does not scale and stores no source size, so the destination size stands for both.
    // The other two records add their own size at the end.
    double sourceWidth = destWidth;
    double sourceHeight = destHeight;
    if (type == StretchBlt || type == AlphaBlend) {
        sourceWidth = p.i32();
        sourceHeight = p.i32();
    }
    const QRectF target(dest, QSizeF(destWidth, destHeight));
    // Without a bitmap the operation involves only the brush and what is already drawn.
    if (infoBytes == 0) {
        canvas.patternBlt(target, rop);
        return;
    }
    const QImage bitmap = recordBitmap(record, offInfo, infoBytes, offBits, bitsBytes);
    // In an AlphaBlend record the field read as rop holds blending settings, not a raster
    // operation, so it must not be passed on as one.
    canvas.drawBitmap(target, bitmap, QRectF(source, QSizeF(sourceWidth, sourceHeight)),
                      type == AlphaBlend ? SourceCopy : rop);
}

// The source rectangle of the DIB records counts rows from the bottom of the bitmap.
QRectF fromBottom(const QImage& bitmap, double x, double y, double width, double height)
{
    // In a bitmap 100 rows high, y = 10 and height = 20 give a top row of 100 - 10 - 20 = 70.
    return QRectF(x, bitmap.height() - y - height, width, height);
}

// Here the source rectangle comes before the bitmap offsets and the destination size comes last,
// so the bitmap is decoded only once all fields are read.
void playStretchDiBits(MetafileCanvas& canvas, const ByteReader& record, ByteReader& p)
{
    p.skip(16);
    const QPointF dest = readPoint32(p);
    const double sourceX = p.i32();
    const double sourceY = p.i32();
    const double sourceWidth = p.i32();
    const double sourceHeight = p.i32();
    const quint32 offInfo = p.u32();
    const quint32 infoBytes = p.u32();
    const quint32 offBits = p.u32();
    const quint32 bitsBytes = p.u32();
    p.u32();
    const quint32 rop = p.u32();
    const double destWidth = p.i32();
    const double destHeight = p.i32();
    const QImage bitmap = recordBitmap(record, offInfo, infoBytes, offBits, bitsBytes);
    canvas.drawBitmap(QRectF(dest, QSizeF(destWidth, destHeight)), bitmap,
                      fromBottom(bitmap, sourceX, sourceY, sourceWidth, sourceHeight), rop);
}

void playSetDiBitsToDevice(MetafileCanvas& canvas, const ByteReader& record, ByteReader& p)
{
    p.skip(16);
    const QPointF dest = readPoint32(p);
    const double sourceX = p.i32();
    const double sourceY = p.i32();
    // One size serves for both source and destination, so nothing is scaled.
    const double width = p.i32();
    const double height = p.i32();
    const quint32 offInfo = p.u32();
    const quint32 infoBytes = p.u32();
    const quint32 offBits = p.u32();
    const quint32 bitsBytes = p.u32();
    const QImage bitmap = recordBitmap(record, offInfo, infoBytes, offBits, bitsBytes);
    canvas.drawBitmap(QRectF(dest, QSizeF(width, height)), bitmap, fromBottom(bitmap, sourceX, sourceY, width, height),
                      SourceCopy);
}

void playExtCreatePen(MetafileCanvas& canvas, ByteReader& p)
{
    const quint32 slot = p.u32();
    // Passes over the offsets and lengths of a pattern bitmap.
    p.skip(16);
    GdiPen pen;
    pen.style = p.u32();
    pen.width = p.u32();
    const quint32 brushStyle = p.u32();
    pen.color = colorRef(p.u32());
    // These bits hold the pen type, and zero is the cosmetic one.
    pen.cosmetic = (pen.style & 0x000f0000) == 0;
    if (brushStyle == 1)
        pen.style = (pen.style & ~0x0fu) | 5;  // a null brush draws nothing
    // The low four bits hold the line style and the rest is kept: 0x10007 becomes 0x10001.
    if ((pen.style & 0x0f) == 7)  // user-defined dashes: drawn as plain dashes
        pen.style = (pen.style & ~0x0fu) | 1;
    canvas.createObject(slot, pen);
}

void playPatternBrush(MetafileCanvas& canvas, const ByteReader& record, ByteReader& p)
{
    const quint32 slot = p.u32();
    p.u32();
    const quint32 offInfo = p.u32();
    const quint32 infoBytes = p.u32();
    const quint32 offBits = p.u32();
    const quint32 bitsBytes = p.u32();
    GdiBrush brush;
    // Style 3 is a pattern brush; both brush records that lead here are stored as one.
    brush.style = 3;
    brush.pattern = recordBitmap(record, offInfo, infoBytes, offBits, bitsBytes);
    canvas.createObject(slot, brush);
}

double readMiterLimit(ByteReader& p)
{
    // Stored as a whole number, but some writers put a float there.
    const quint32 bits = p.u32();
    // A float of 1 or more has a bit pattern of at least 0x3F800000, so small values can only be
    // whole numbers. Both 10 and 0x41200000 give 10.
    if (bits < 0x10000)
        return bits;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void playRecord(MetafileCanvas& canvas, quint32 type, const ByteReader& record)
{
    // Starts after the type and size, which playEmf has checked to be present. Being bound to this
    // record, it fails instead of running into the next one.
    ByteReader p = record.range(8, record.size() - 8);
    switch (type) {
    case PolyBezier:
    case Polygon:
    case Polyline:
    case PolyBezierTo:
    case PolylineTo:
    case PolyBezier16:
    case Polygon16:
    case Polyline16:
    case PolyBezierTo16:
    case PolylineTo16: {
        p.skip(16);
        const bool small = type >= PolyBezier16;
        // The reader goes in by reference and the count is an argument, so the count is read
        // before the first point.
        const QList<QPointF> points = readPoints(p, p.u32(), small);
        // Brings the 16-bit types onto the 32-bit ones: Polygon16 gives 86 - 85 + 2 = 3, which is
        // Polygon.
        switch (small ? type - PolyBezier16 + PolyBezier : type) {
        case PolyBezier: canvas.polyBezier(points); break;
        case Polygon: canvas.polygon(points); break;
        case Polyline: canvas.polyline(points); break;
        case PolyBezierTo: canvas.polyBezierTo(points); break;
        default: canvas.polylineTo(points); break;
        }
        break;
    }
    case PolyPolyline: canvas.polyPolyline(readPolyPoints(p, false)); break;
    case PolyPolygon: canvas.polyPolygon(readPolyPoints(p, false)); break;
    case PolyPolyline16: canvas.polyPolyline(readPolyPoints(p, true)); break;
    case PolyPolygon16: canvas.polyPolygon(readPolyPoints(p, true)); break;
    case SetWindowExtEx: {
        // An extent is two signed numbers like a point; the sign is kept because a negative extent
        // flips the axis.
        const QPointF extent = readPoint32(p);
        canvas.setWindowExt(QSizeF(extent.x(), extent.y()));
        break;
    }
    case SetWindowOrgEx: canvas.setWindowOrg(readPoint32(p)); break;
    case SetViewportExtEx: {
        const QPointF extent = readPoint32(p);
        canvas.setViewportExt(QSizeF(extent.x(), extent.y()));
        break;
    }
    case SetViewportOrgEx: canvas.setViewportOrg(readPoint32(p)); break;
    case ScaleViewportExtEx:
    case ScaleWindowExtEx: {
        const double xNum = p.i32();
        const double xDenom = p.i32();
        const double yNum = p.i32();
        const double yDenom = p.i32();
        if (type == ScaleWindowExtEx)
            canvas.scaleWindowExt(xNum, xDenom, yNum, yDenom);
        else
            canvas.scaleViewportExt(xNum, xDenom, yNum, yDenom);
        break;
    }
    case SetPixelV: {
        const QPointF at = readPoint32(p);
        canvas.setPixel(at, colorRef(p.u32()));
        break;
    }
    case SetMapMode: canvas.setMapMode(int(p.u32())); break;
    case SetBkMode: canvas.setBackgroundMode(int(p.u32())); break;
    case SetPolyFillMode: canvas.setPolyFillMode(int(p.u32())); break;
    case SetTextAlign: canvas.setTextAlign(p.u32()); break;
    case SetTextColor: canvas.setTextColor(colorRef(p.u32())); break;
    case SetBkColor: canvas.setBackgroundColor(colorRef(p.u32())); break;
    case OffsetClipRgn: canvas.offsetClip(readPoint32(p)); break;
    case MoveToEx: canvas.moveTo(readPoint32(p)); break;
    case LineTo: canvas.lineTo(readPoint32(p)); break;
    case ExcludeClipRect: canvas.excludeClipRect(readRect32(p)); break;
    case IntersectClipRect: canvas.intersectClipRect(readRect32(p)); break;
    case SaveDc: canvas.saveState(); break;
    // Read as signed, since GDI uses negative numbers to count back from the current state.
    case RestoreDc: canvas.restoreState(p.i32()); break;
    case SetWorldTransform: canvas.setWorldTransform(readXform(p)); break;
    case ModifyWorldTransform: {
        // Read in its own statement because the mode follows the six numbers in the record.
        const QTransform transform = readXform(p);
        canvas.modifyWorldTransform(transform, p.u32());
        break;
    }
    case SelectObject: {
        const quint32 slot = p.u32();
        if (slot & StockObjectFlag)
            canvas.selectStockObject(slot & ~StockObjectFlag);
        else
            canvas.selectObject(slot);
        break;
    }
    case CreatePen: {
        const quint32 slot = p.u32();
        GdiPen pen;
        pen.style = p.u32();
        // The width is stored as a point of which only x counts; y is read to reach the colour.
        pen.width = p.i32();
        p.i32();
        pen.color = colorRef(p.u32());
        pen.cosmetic = false;
        canvas.createObject(slot, pen);
        break;
    }
    case CreateBrushIndirect: {
        const quint32 slot = p.u32();
        GdiBrush brush;
        brush.style = p.u32();
        brush.color = colorRef(p.u32());
        brush.hatch = p.u32();
        canvas.createObject(slot, brush);
        break;
    }
    // A palette still takes up its slot, so a placeholder object is stored there.
    case CreatePalette: canvas.createObject(p.u32(), GdiOther {}); break;
    case DeleteObject: canvas.deleteObject(p.u32()); break;
    case AngleArc: {
        const QPointF centre = readPoint32(p);
        const double radius = p.u32();
        const double start = p.f32();
        const double sweep = p.f32();
        // The angles are raw floats, so infinities and NaN are possible; such an arc is left out.
        if (std::isfinite(start) && std::isfinite(sweep))
            canvas.angleArc(centre, radius, start, sweep);
        break;
    }
    case Ellipse: canvas.ellipse(readRect32(p)); break;
    case Rectangle: canvas.rectangle(readRect32(p)); break;
    case RoundRect: {
        const QRectF box = readRect32(p);
        const QPointF corner = readPoint32(p);
        canvas.roundRect(box, QSizeF(corner.x(), corner.y()));
        break;
    }
    case Arc:
    case Chord:
    case Pie:
    case ArcTo: {
        // The four records share one layout and differ only in the call made.
        const QRectF box = readRect32(p);
        const QPointF start = readPoint32(p);
        const QPointF end = readPoint32(p);
        if (type == Arc)
            canvas.arc(box, start, end);
        else if (type == Chord)
            canvas.chord(box, start, end);
        else if (type == Pie)
            canvas.pie(box, start, end);
        else
            canvas.arcTo(box, start, end);
        break;
    }
    // GDI numbers the directions 1 for counterclockwise and 2 for clockwise.
    case SetArcDirection: canvas.setArcClockwise(p.u32() == 2); break;
    case SetMiterLimit: canvas.setMiterLimit(readMiterLimit(p)); break;
    case BeginPath: canvas.beginPath(); break;
    case EndPath: canvas.endPath(); break;
    case CloseFigure: canvas.closeFigure(); break;
    case FillPath: canvas.fillPath(); break;
    case StrokeAndFillPath: canvas.strokeAndFillPath(); break;
    case StrokePath: canvas.strokePath(); break;
    case FlattenPath: canvas.flattenPath(); break;
    case WidenPath: canvas.widenPath(); break;
    case SelectClipPath: canvas.selectClipPath(int(p.u32())); break;
    case AbortPath: canvas.abortPath(); break;
    case ExtSelectClipRgn: playExtSelectClipRgn(canvas, p); break;
    case BitBlt:
    case StretchBlt:
    case AlphaBlend: playBlit(canvas, type, record, p); break;
    case SetDiBitsToDevice: playSetDiBitsToDevice(canvas, record, p); break;
    case StretchDiBits: playStretchDiBits(canvas, record, p); break;
    case ExtCreateFontIndirectW: {
        // The slot comes before the font and is read first in its own statement, as argument order
        // would not guarantee that.
        const quint32 slot = p.u32();
        canvas.createObject(slot, readLogFontW(p));
        break;
    }
    case ExtTextOutA: playText(canvas, record, p, false); break;
    case ExtTextOutW: playText(canvas, record, p, true); break;
    case CreateMonoBrush:
    case CreateDibPatternBrushPt: playPatternBrush(canvas, record, p); break;
    case ExtCreatePen: playExtCreatePen(canvas, p); break;
    default: break;  // records that change nothing we draw
    }
}

} // namespace

// The readers point into the given bytes without copying them. Damage found part way through
// throws, so a half-drawn image is not returned.
QImage playEmf(const QByteArray& bytes)
{
    const ByteReader file(bytes);
    const EmfLayout layout = layoutOf(file);
    // Must come before the image is created, so that a declared size over the limits allocates
    // nothing.
    checkPictureSize(layout.width, layout.height);
    QImage image(int(layout.width), int(layout.height), QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation by being null.
    if (image.isNull())
        failPicture(PictureFault::TooLarge);
    // A new QImage holds undefined pixels, and areas no record draws on must stay transparent.
    image.fill(Qt::transparent);
    {
        // Has a block of its own so that the canvas is destroyed before the image is returned.
        MetafileCanvas canvas(image, layout.frame, layout.pixelsPerMm);
        ByteReader r(file);
        r.seek(layout.headerBytes);
        for (;;) {
            if (r.remaining() < 8)
                failPicture(PictureFault::Broken);  // cut short before the end record
            const qint64 start = r.pos();
            const quint32 type = r.u32();
            const qint64 size = r.u32();
            // The size includes these 8 bytes. A size of 0 would otherwise leave the loop on the
            // same record for ever.
            if (size < 8 || !r.holds(start, size))
                failPicture(PictureFault::Broken);
            // Bytes after the end record are not looked at.
            if (type == EndOfFile)
                break;
            playRecord(canvas, type, r.range(start, size));
            // The next record is found from the size, not from how much was read, so unknown or
            // partly read records do no harm: one at 108 with size 24 leads to 132.
            r.seek(start + size);
        }
    }
    return image;
}
