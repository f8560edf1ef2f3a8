// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/metafile_players.h"

#include "common/cp1251.h"
#include "pictures/byte_reader.h"
#include "pictures/dib.h"
#include "pictures/metafile_canvas.h"
#include "pictures/picture_error.h"
#include "pictures/picture_limits.h"

#include <cmath>

namespace {

// Plays a WMF record by record onto a transparent image. layoutOf takes the picture's box, its
// units per inch and the offset of the first record from the headers; playWmf sizes the image from
// them, sets up a canvas and walks the records up to the end record. playRecord decodes one
// record's parameters, often stored in the reverse of the drawing call's order, and calls the
// canvas, which keeps the state and objects later records rely on.
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qsizetype PlaceableHeaderBytes = 22;
constexpr qsizetype StandardHeaderBytes = 18;
constexpr qsizetype RecordHeaderBytes = 6;
constexpr double ScreenDpi = 96;

// Record functions.
enum : quint16 {
    EndOfFile = 0x0000,
    SaveDc = 0x001E,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    RestoreDc = 0x0127,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    OffsetClipRgn = 0x0220,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
};

struct WmfLayout {
    QRectF frame;            // logical units of the header's box
    double unitsPerInch = ScreenDpi;
    qsizetype firstRecord = 0;
};

// x, y pairs in file order.
QList<QPointF> readPoints(ByteReader& r, qint64 count)
{
    // The four bytes of each point are checked against the record before the list is reserved. A
    // count of 0 gives an empty list.
    if (count < 0 || count * 4 > r.remaining())
        failPicture(PictureFault::Broken);
    QList<QPointF> points;
    points.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint16 x = r.i16();
        const qint16 y = r.i16();
        points.append(QPointF(x, y));
    }
    return points;
}

// bottom, right, top, left, as the shape records store them.
QRectF readBox(ByteReader& r)
{
    // Each value is read in its own statement because C++ does not fix the order in which call
    // arguments are evaluated, and every read moves the reader.
    const qint16 bottom = r.i16();
    const qint16 right = r.i16();
    const qint16 top = r.i16();
    const qint16 left = r.i16();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QPointF readYX(ByteReader& r)
{
    const qint16 y = r.i16();
    const qint16 x = r.i16();
    return QPointF(x, y);
}

QSizeF readExtent(ByteReader& r)
{
    const qint16 height = r.i16();
    const qint16 width = r.i16();
    return QSizeF(width, height);
}

GdiPen readPen(ByteReader& r)
{
    GdiPen pen;
    pen.style = r.u16();
    pen.width = r.i16();
    r.i16();
    pen.color = colorRef(r.u32());
    pen.cosmetic = false;
    return pen;
}

GdiBrush readBrush(ByteReader& r)
{
    GdiBrush brush;
    brush.style = r.u16();
    brush.color = colorRef(r.u32());
    brush.hatch = r.u16();
    return brush;
}

GdiFont readFont(ByteReader& r)
{
    GdiFont font;
    font.height = r.i16();
    font.width = r.i16();
    font.escapement = r.i16();
    r.i16();  // orientation
    font.weight = r.i16();
    font.italic = r.u8() != 0;
    font.underline = r.u8() != 0;
    font.strikeOut = r.u8() != 0;
    font.charset = r.u8();
    r.skip(4);
    QByteArray face;
    while (r.remaining() > 0 && face.size() < 32) {
        const char c = char(r.u8());
        if (c == 0)
            break;
        face.append(c);
    }
    // The name is decoded as CP1251 whatever the charset field says; that field governs the text
    // drawn with the font.
    font.face = fromCp1251(face);
    return font;
}

// The size when the file has no placeable header: the first window the records set.
QRectF windowOfRecords(ByteReader r)
{
    QPointF origin;
    while (r.remaining() >= RecordHeaderBytes) {
        const qint64 start = r.pos();
        const qint64 bytes = qint64(r.u32()) * 2;
        const quint16 function = r.u16();
        // A size of 0 would leave the seek below on the same record for ever. Damage only ends the
        // search here, and then meets the same fault as a file without a window extent.
        if (bytes < RecordHeaderBytes || !r.holds(start, bytes) || function == EndOfFile)
            break;
        ByteReader params = r.range(start + RecordHeaderBytes, bytes - RecordHeaderBytes);
        if (function == SetWindowOrg)
            origin = readYX(params);
        if (function == SetWindowExt) {
            const QSizeF extent = readExtent(params);
            // Origin (10, 20) with extent (100, -50) becomes left 10, top -30, width 100, height
            // 50.
            return QRectF(origin, extent).normalized();
        }
        r.seek(start + bytes);
    }
    failPicture(PictureFault::Broken);
}

WmfLayout layoutOf(ByteReader r)
{
    WmfLayout layout;
    if (r.size() >= 4 && r.u32() == PlaceableKey) {
        r.u16();
        const qint16 left = r.i16();
        const qint16 top = r.i16();
        const qint16 right = r.i16();
        const qint16 bottom = r.i16();
        layout.unitsPerInch = r.u16();
        r.skip(6);
        // playWmf divides by this value.
        if (layout.unitsPerInch == 0)
            failPicture(PictureFault::Broken);
        layout.frame = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
        layout.firstRecord = PlaceableHeaderBytes;
    }
    // Without a placeable header firstRecord is still 0, so this steps back over the four bytes
    // read to test the key.
    r.seek(layout.firstRecord);
    const quint16 type = r.u16();
    const quint16 headerWords = r.u16();
    const quint16 version = r.u16();
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        failPicture(PictureFault::Broken);
    r.skip(12);
    layout.firstRecord += StandardHeaderBytes;
    // isNull holds only when width and height are both 0. A box with one zero side is kept here
    // and fails the size check in playWmf.
    if (layout.frame.isNull())
        layout.frame = windowOfRecords(r.range(layout.firstRecord, r.size() - layout.firstRecord));
    return layout;
}

void createObject(MetafileCanvas& canvas, GdiObject object)
{
    canvas.createObject(canvas.firstFreeSlot(), std::move(object));
}

// Destination of the blit records: height, width, y, x at the end of the fixed part.
void playDib(MetafileCanvas& canvas, quint16 function, ByteReader& p, qint64 recordWords)
{
    // The high byte of a blit function counts the parameter words of its form without a bitmap,
    // and the record header adds 3. DibBitBlt, 0x0940, gives 9 + 3 = 12 words and DibStretchBlt,
    // 0x0B41, gives 11 + 3 = 14; any other size means that a bitmap follows the fixed fields.
    const bool withBitmap = recordWords != (function >> 8) + 3;
    const quint32 rop = p.u32();
    if (function == StretchDib)
        p.u16();  // colour usage
    // The form without a bitmap has one more word here, which must be passed over to keep the
    // fields below aligned.
    if (!withBitmap)
        p.u16();
    double sourceHeight = 0;
    double sourceWidth = 0;
    if (function != DibBitBlt) {
        sourceHeight = p.i16();
        sourceWidth = p.i16();
    }
    const double sourceY = p.i16();
    const double sourceX = p.i16();
    const double height = p.i16();
    const double width = p.i16();
    const double y = p.i16();
    const double x = p.i16();
    if (function == DibBitBlt) {
        sourceHeight = height;
        sourceWidth = width;
    }
    const QRectF dest(x, y, width, height);
    if (!withBitmap) {
        canvas.patternBlt(dest, rop);
        return;
    }
    const QImage bitmap = decodePackedDib(p.range(p.pos(), p.remaining()));
    canvas.drawBitmap(dest, bitmap, QRectF(sourceX, sourceY, sourceWidth, sourceHeight), rop);
}

void playSetDibToDev(MetafileCanvas& canvas, ByteReader& p)
{
    p.u16();  // colour usage
    p.u16();  // scan count
    p.u16();  // first scan
    const double sourceY = p.i16();
    const double sourceX = p.i16();
    const double height = p.i16();
    const double width = p.i16();
    const double y = p.i16();
    const double x = p.i16();
    const QImage bitmap = decodePackedDib(p.range(p.pos(), p.remaining()));
    // The record holds one size, used for both rectangles, and no raster operation, so a fixed one
    // is passed.
    canvas.drawBitmap(QRectF(x, y, width, height), bitmap, QRectF(sourceX, sourceY, width, height), 0x00CC0020);
}

void playExtTextOut(MetafileCanvas& canvas, ByteReader& p)
{
    const QPointF at = readYX(p);
    const qint16 length = p.i16();
    const quint16 options = p.u16();
    QRectF rect;
    // The rectangle is stored only when flag 2 or 4 is set; reading it otherwise would swallow the
    // first 8 bytes of text.
    if (options & 0x0006) {
        const qint16 left = p.i16();
        const qint16 top = p.i16();
        const qint16 right = p.i16();
        const qint16 bottom = p.i16();
        rect = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    }
    if (length < 0 || length > p.remaining())
        failPicture(PictureFault::Broken);
    const QByteArray bytes(p.data() + p.pos(), length);
    // Text is padded to a whole 16-bit word: 5 bytes of text take 6, and the advances start after
    // them.
    p.skip(length + (length & 1));
    QList<double> advances;
    // Advances are taken only when the record has one for each byte of text; otherwise the list
    // stays empty.
    if (p.remaining() >= qsizetype(length) * 2) {
        for (int i = 0; i < length; ++i)
            advances.append(p.i16());
    }
    canvas.textOut(at, canvas.decodeText(bytes), options, rect, advances);
}

void playRecord(MetafileCanvas& canvas, quint16 function, ByteReader& p, qint64 recordWords)
{
    switch (function) {
    case SaveDc: canvas.saveState(); break;
    case RestoreDc: canvas.restoreState(p.i16()); break;
    case SetBkMode: canvas.setBackgroundMode(p.u16()); break;
    case SetMapMode: canvas.setMapMode(p.u16()); break;
    case SetPolyFillMode: canvas.setPolyFillMode(p.u16()); break;
    case SetTextAlign: canvas.setTextAlign(p.u16()); break;
    case SetBkColor: canvas.setBackgroundColor(colorRef(p.u32())); break;
    case SetTextColor: canvas.setTextColor(colorRef(p.u32())); break;
    case SetWindowOrg: canvas.setWindowOrg(readYX(p)); break;
    case SetWindowExt: canvas.setWindowExt(readExtent(p)); break;
    case SetViewportOrg: canvas.setViewportOrg(readYX(p)); break;
    case SetViewportExt: canvas.setViewportExt(readExtent(p)); break;
    case OffsetWindowOrg: canvas.offsetWindowOrg(readYX(p)); break;
    case OffsetViewportOrg: canvas.offsetViewportOrg(readYX(p)); break;
    case OffsetClipRgn: canvas.offsetClip(readYX(p)); break;
    case ScaleWindowExt:
    case ScaleViewportExt: {
        // Denominators come before numerators and y before x, the reverse of the arguments below.
        const double yDenom = p.i16();
        const double yNum = p.i16();
        const double xDenom = p.i16();
        const double xNum = p.i16();
        if (function == ScaleWindowExt)
            canvas.scaleWindowExt(xNum, xDenom, yNum, yDenom);
        else
            canvas.scaleViewportExt(xNum, xDenom, yNum, yDenom);
        break;
    }
    case SelectObject: canvas.selectObject(p.u16()); break;
    case DeleteObject: canvas.deleteObject(p.u16()); break;
    case CreatePenIndirect: createObject(canvas, readPen(p)); break;
    case CreateBrushIndirect: createObject(canvas, readBrush(p)); break;
    case CreateFontIndirect: createObject(canvas, readFont(p)); break;
    case DibCreatePatternBrush: {
        GdiBrush brush;
        brush.style = p.u16();
        p.u16();
        brush.pattern = decodePackedDib(p.range(p.pos(), p.remaining()));
        createObject(canvas, brush);
        break;
    }
    // Nothing is read from these records, yet each must take a slot, because later records name
    // objects by slot number. If a pen, a palette and a brush go into slots 0, 1 and 2, leaving
    // out the palette would put the brush into slot 1, and selecting 2 would miss it.
    case CreatePatternBrush:
    case CreatePalette:
    case CreateRegion: createObject(canvas, GdiOther {}); break;
    case MoveTo: canvas.moveTo(readYX(p)); break;
    case LineTo: canvas.lineTo(readYX(p)); break;
    case Polygon: canvas.polygon(readPoints(p, p.i16())); break;
    case Polyline: canvas.polyline(readPoints(p, p.i16())); break;
    case PolyPolygon: {
        const qint16 count = p.i16();
        // All sizes come before the first point: with sizes 3 and 4, the count is followed by 4
        // bytes of sizes, then 12 and 16 bytes of points. readPoints refuses a negative size.
        if (count < 0 || count * 2 > p.remaining())
            failPicture(PictureFault::Broken);
        QList<qint16> sizes;
        for (int i = 0; i < count; ++i)
            sizes.append(p.i16());
        QList<QList<QPointF>> polygons;
        for (qint16 size : sizes)
            polygons.append(readPoints(p, size));
        canvas.polyPolygon(polygons);
        break;
    }
    case ExcludeClipRect: canvas.excludeClipRect(readBox(p)); break;
    case IntersectClipRect: canvas.intersectClipRect(readBox(p)); break;
    case Rectangle: canvas.rectangle(readBox(p)); break;
    case Ellipse: canvas.ellipse(readBox(p)); break;
    case RoundRect: {
        // The corner precedes the box in the file, so it is read in a statement of its own and not
        // inside the call.
        const QSizeF corner = readExtent(p);
        canvas.roundRect(readBox(p), corner);
        break;
    }
    case Arc:
    case Pie:
    case Chord: {
        // The end point is stored before the start point; swapping them would draw the other part
        // of the ellipse.
        const QPointF end = readYX(p);
        const QPointF start = readYX(p);
        const QRectF box = readBox(p);
        if (function == Arc)
            canvas.arc(box, start, end);
        else if (function == Pie)
            canvas.pie(box, start, end);
        else
            canvas.chord(box, start, end);
        break;
    }
    case SetPixel: {
        const QColor color = colorRef(p.u32());
        canvas.setPixel(readYX(p), color);
        break;
    }
    case TextOut: {
        const qint16 length = p.i16();
        if (length < 0 || length > p.remaining())
            failPicture(PictureFault::Broken);
        const QByteArray bytes(p.data() + p.pos(), length);
        p.skip(length + (length & 1));
        // Here the reference point follows the padded text, so the skip above has to come first.
        canvas.textOut(readYX(p), canvas.decodeText(bytes), 0, QRectF(), {});
        break;
    }
    case ExtTextOut: playExtTextOut(canvas, p); break;
    case PatBlt: {
        const quint32 rop = p.u32();
        const QSizeF size = readExtent(p);
        canvas.patternBlt(QRectF(readYX(p), size), rop);
        break;
    }
    case DibBitBlt:
    case DibStretchBlt:
    case StretchDib: playDib(canvas, function, p, recordWords); break;
    case SetDibToDev: playSetDibToDev(canvas, p); break;
    default: break;  // records that change nothing we draw
    }
}

} // namespace

QImage playWmf(const QByteArray& bytes)
{
    const ByteReader file(bytes);
    const WmfLayout layout = layoutOf(file);
    // At 1440 units per inch this is 1/15, so a box 2880 units wide becomes 192 pixels.
    const double pixelsPerUnit = ScreenDpi / layout.unitsPerInch;
    const qint64 width = std::lround(layout.frame.width() * pixelsPerUnit);
    const qint64 height = std::lround(layout.frame.height() * pixelsPerUnit);
    // Has to come before the image is made: at 1 unit per inch, a box 1000 units wide asks for
    // 96,000 pixels, which is above MaxPictureSide.
    checkPictureSize(width, height);

    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        failPicture(PictureFault::TooLarge);
    image.fill(Qt::transparent);
    {
        // The inner block destroys the canvas, and with it the QPainter working on image, before
        // image is returned.
        MetafileCanvas canvas(image, layout.frame, layout.unitsPerInch / 25.4);
        // Window and viewport start out equal, so a logical unit is one device unit and the
        // layout's box fills the image until the records change the mapping.
        canvas.setMapMode(8);
        canvas.setWindowOrg(layout.frame.topLeft());
        canvas.setWindowExt(layout.frame.size());
        canvas.setViewportOrg(layout.frame.topLeft());
        canvas.setViewportExt(layout.frame.size());

        ByteReader r(file);
        r.seek(layout.firstRecord);
        for (;;) {
            if (r.remaining() < RecordHeaderBytes)
                failPicture(PictureFault::Broken);  // cut short before the end record
            const qint64 start = r.pos();
            const qint64 words = r.u32();
            const quint16 function = r.u16();
            // Tested before the size, so the size stored in the end record has no effect.
            if (function == EndOfFile)
                break;
            // words is 64-bit, so doubling a 32-bit size cannot overflow. The minimum of 3 words
            // keeps the parameter length below from going negative.
            if (words < 3 || !r.holds(start, words * 2))
                failPicture(PictureFault::Broken);
            // This reader spans one record's parameters, so remaining() in the functions above
            // counts to the end of the record and not of the file.
            ByteReader params = r.range(start + RecordHeaderBytes, words * 2 - RecordHeaderBytes);
            playRecord(canvas, function, params, words);
            // Moves on by the declared size, however much playRecord has read, so unknown records
            // and unread trailing bytes are stepped over.
            r.seek(start + words * 2);
        }
    }
    return image;
}
