// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/app_error.h"
#include "common/cp1251.h"
#include "pictures/picture_loader.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Metafile writers for the fixtures. Each record is given as the numbers the format stores,
// so a test shows exactly what the player reads.

QList<qint16> colour(int r, int g, int b)
{
    // Two words in stored order: green in the high byte over red, then blue alone. (0, 128, 0)
    // gives 0x8000 and 0; as a qint16 the first is negative, but putU16 later writes the same
    // sixteen bits.
    return {qint16((g << 8) | r), qint16(b)};
}

void putU16(QByteArray& out, quint16 value)
{
    // Low byte first whatever the host's byte order, since both metafile formats are
    // little-endian.
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void putU32(QByteArray& out, quint32 value)
{
    putU16(out, quint16(value & 0xffff));
    putU16(out, quint16(value >> 16));
}

// Collects finished records in call order, and bytes() wraps them in headers and an end record.
// The order of add() calls matters, because object slots are handed out as the file is played.
class WmfWriter final {
public:
    // With a placeable header: the box in logical units, `inch` of them to the inch.
    WmfWriter(QRect box, int inch) : box_(box), inch_(inch) {}
    // Leaves inch_ at 0, so bytes() writes no placeable header and the picture must take its size
    // from its window records.
    WmfWriter() = default;

    // The words go out in the order given, and the format stores parameters last to first: a
    // rectangle is bottom, right, top, left, and a point outside a point list is y before x.
    // `tail` is for byte data such as a face name or a bitmap.
    WmfWriter& add(quint16 function, const QList<qint16>& words, const QByteArray& tail = {})
    {
        // Record sizes are counted in 16-bit words, so an odd tail needs one more zero byte or the
        // next record would start off its boundary.
        QByteArray padded = tail;
        if (padded.size() % 2)
            padded.append('\0');
        // The 3 words are this 32-bit size and the function number, so a rectangle with 4
        // parameters has size 7.
        putU32(records_, quint32(3 + words.size() + padded.size() / 2));
        putU16(records_, function);
        for (qint16 word : words)
            putU16(records_, quint16(word));
        records_.append(padded);
        return *this;
    }

    // Works on copies and leaves records_ without an end record, so it can be called again after
    // more records are added.
    QByteArray bytes() const
    {
        QByteArray out;
        if (inch_ != 0) {
            QByteArray placeable;
            putU32(placeable, 0x9AC6CDD7);
            putU16(placeable, 0);
            // The far edges are computed as left + width because QRect::right() is one less than
            // that. Each value is cut to 16 bits, so boxes must stay within that range.
            for (int v : {box_.left(), box_.top(), box_.left() + box_.width(), box_.top() + box_.height(), inch_})
                putU16(placeable, quint16(v));
            putU32(placeable, 0);
            // The checksum is the XOR of the ten words before it: key 2, handle 1, box 4, inch 1,
            // reserved 2. With the checksum the header is 22 bytes long, a figure
            // brokenInputs_data() uses to find the first record.
            quint16 sum = 0;
            for (int i = 0; i < 20; i += 2)
                sum ^= quint16(uchar(placeable[i]) | (uchar(placeable[i + 1]) << 8));
            putU16(placeable, sum);
            out += placeable;
        }
        // The end record: size 3 words, function 0. It is these 6 bytes that brokenInputs_data()
        // cuts off to make a file without an end.
        const QByteArray body = records_ + QByteArray::fromHex("030000000000");
        putU16(out, 1);
        putU16(out, 9);
        putU16(out, 0x0300);
        // Total length in words: 9 for this header plus all records with the end record. The
        // placeable header is not counted.
        putU32(out, quint32(9 + body.size() / 2));
        putU16(out, 4);
        putU32(out, 100);
        putU16(out, 0);
        return out + body;
    }

private:
    QRect box_;
    // Zero means no placeable header; box_ is then not used.
    int inch_ = 0;
    QByteArray records_;
};

// Takes 64-bit values so that a list can mix negative numbers such as -32 with unsigned ones such
// as 0x80000008 without a narrowing error. Each is cut to its low 32 bits, so -1 becomes ffffffff.
QByteArray ints(std::initializer_list<qint64> values)
{
    QByteArray out;
    for (qint64 v : values)
        putU32(out, quint32(v));
    return out;
}

QByteArray shorts(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        putU16(out, quint16(v));
    return out;
}

QByteArray floats(std::initializer_list<float> values)
{
    QByteArray out;
    for (float v : values) {
        quint32 bits = 0;
        // Copies the bit pattern instead of converting the value, so 1.0f is written as 0x3F800000
        // and not as the integer 1.
        std::memcpy(&bits, &v, sizeof bits);
        putU32(out, bits);
    }
    return out;
}

quint32 colorRef(int r, int g, int b)
{
    // Red is the lowest byte, the reverse of QRgb: pure blue is 0x00FF0000 here. EMF stores this
    // as one 32-bit number, where WMF takes the two words of colour().
    return quint32(r | (g << 8) | (b << 16));
}

// An EMF on a reference device of exactly 96 dots per inch, so one logical unit of the
// default mapping is one pixel of the picture. Sizes should be multiples of 48 pixels, which
// are whole hundredths of a millimetre.
class EmfWriter final {
public:
    // `frameScale` enlarges only the frame, not the bounds in pixels. A 48 x 48 picture with scale
    // 2 therefore loads as 96 x 96, which shows that the frame decides the size.
    explicit EmfWriter(QSize pixels, qint64 frameScale = 1) : pixels_(pixels), frameScale_(frameScale) {}

    // Sizes are in bytes here, not words, and include the 8 bytes of type and size. Nothing is
    // padded, and offsets inside a payload count from the start of the record, so callers add 8 to
    // them.
    EmfWriter& add(quint32 type, const QByteArray& payload)
    {
        putU32(records_, type);
        putU32(records_, quint32(8 + payload.size()));
        records_ += payload;
        return *this;
    }

    QByteArray bytes() const
    {
        // The end record is 20 bytes: type, size, no palette entries, their offset, and the size
        // once more.
        const QByteArray body = records_ + ints({14, 20, 0, 0, 20});
        // Bounds are inclusive, hence the - 1; the frame is in hundredths of a millimetre. 48
        // pixels give 48 * 2540 / 96 = 1270 exactly, while a size that is no multiple of 48 can
        // lose a fraction in the integer division. The signature after the frame lands at byte 40.
        QByteArray header = ints({1, 88, 0, 0, pixels_.width() - 1, pixels_.height() - 1, 0, 0,
                                  pixels_.width() * 2540 / 96 * frameScale_, pixels_.height() * 2540 / 96 * frameScale_,
                                  0x464D4520, 0x10000});
        // The last four numbers are the reference device, 960 x 960 pixels on 254 x 254 mm: 960
        // pixels over 10 inches make the 96 dots per inch. The first is the file length in bytes,
        // with this 88-byte header included.
        header += ints({88 + body.size(), 0, 0, 0, 0, 0, 960, 960, 254, 254});
        return header + body;
    }

private:
    QSize pixels_;
    qint64 frameScale_ = 1;
    QByteArray records_;
};

QByteArray utf16(const QString& text)
{
    // Code units only, low byte first, with no terminator or length; callers add padding or a
    // count themselves.
    QByteArray out;
    for (QChar c : text)
        putU16(out, c.unicode());
    return out;
}

// 2 x 2, 24 bits, rows from the bottom: red, green over blue, yellow.
QByteArray dibInfo()
{
    // The positive height means bottom row first. The 16 is the size of the pixel data: two rows
    // of 6 bytes, each padded to 8. The header is 40 bytes, which the EMF bitmap record in
    // emfShapes() relies on for its offsets.
    return ints({40, 2, 2}) + shorts({1, 24}) + ints({0, 16, 0, 0, 0, 0});
}

QByteArray dibBits()
{
    // Pixels are stored blue, green, red. The first row reads ff0000 blue, 00ffff yellow and two
    // padding bytes, and is the lower one; the second is red and green. Four different colours
    // expose a flipped row order, a swapped column or swapped channels.
    return QByteArray::fromHex("ff000000ffff0000" "0000ff00ff000000");
}

QRgb pixelAt(const QImage& image, QPoint point)
{
    // Converting first makes the comparison independent of the decoder's own format. With plain,
    // unmultiplied alpha an untouched pixel reads as qRgba(0, 0, 0, 0), the value the data tables
    // expect outside shapes.
    return image.convertToFormat(QImage::Format_ARGB32).pixel(point);
}

QString message(const QString& name, const QString& reason)
{
    // The complete text of the error, which the tests compare exactly. Both values go into one
    // arg() call so that a percent sequence inside the name is not replaced by the reason.
    return QStringLiteral("Не удалось загрузить рисунок \"%1\": %2").arg(name, reason);
}

QImage decode(const QByteArray& bytes, const QString& name)
{
    // One name serves for both name arguments, so an expected message is built from the same name
    // that was passed in here.
    return decodePicture(bytes, name, name);
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("cannot write the fixture");
    return bytes;
}

QImage stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // Each channel runs at its own rate and wraps at 256 (x = 40 gives 280 & 255 = 24), so
    // shifted, mirrored or channel-swapped images do not match. Being computed, the pattern is the
    // same on every run.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    return image;
}

// The smallest rectangle holding every pixel that is not transparent.
QRect inkBounds(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // A null rectangle united with another gives the other, so no first-pixel case is needed. With
    // no ink at all it stays empty, which the text tests check for.
    QRect bounds;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0)
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

// A text line in a 96 x 48 picture: WMF bytes in the font's code page, or EMF UTF-16.
QImage wmfText(const QByteArray& bytes, int charset, quint16 align = 0)
{
    QByteArray face = "Arial";
    // The face name field is 32 bytes, filled with zeros after the name: 5 letters and 27 zeros
    // for Arial.
    face.append(QByteArray(32 - face.size(), '\0'));
    // Default alignment starts the text 4 pixels in from the top left. Any other value is taken to
    // be right and bottom alignment, so the point sits 4 pixels in from the opposite corner.
    const QPoint at = align ? QPoint(92, 44) : QPoint(4, 4);
    // The text record holds its length, the bytes, then y and x. An odd string is padded here
    // because the padding must come before the position, while add() would put it at the end. The
    // character set is the high byte of its word, so 204 becomes 0xCC00.
    return decode(WmfWriter(QRect(0, 0, 96, 48), 96)
                      .add(0x0102, {1})
                      .add(0x02FB, {-32, 0, 0, 0, 400, 0, qint16(charset << 8), 0, 0}, face)
                      .add(0x012D, {0})
                      .add(0x012E, {qint16(align)})
                      .add(0x0521, {}, shorts({int(bytes.size())}) + bytes
                                        + (bytes.size() % 2 ? QByteArray(1, '\0') : QByteArray())
                                        + shorts({at.y(), at.x()}))
                      .bytes(),
                  QStringLiteral("text.wmf"));
}

QImage emfText(const QString& text)
{
    // The same font as in wmfText(): height -32, weight 400. The cc byte is character set 204,
    // fourth after the italic, underline and strikeout flags.
    QByteArray font = ints({1, -32, 0, 0, 0, 400}) + QByteArray::fromHex("000000cc00000000");
    // The face name field is 32 UTF-16 units, 64 bytes, of which the five letters take 10.
    font += utf16(QStringLiteral("Arial")) + QByteArray(64 - 10, '\0');
    const QByteArray chars = utf16(text);
    // bounds, graphics mode, scales, reference, count, string offset, options, rectangle, dx offset
    const qint64 stringAt = 8 + 16 + 4 + 8 + 8 + 4 + 4 + 4 + 16 + 4;
    // The fields add up to 76, so the string begins straight after this fixed part. The position
    // 4, 4 is the same as in wmfText(), as cyrillicTextInBothCodePages() compares the two pictures
    // pixel by pixel. A dx offset of 0 means no spacing array follows.
    QByteArray textRecord = ints({0, 0, 0, 0, 1}) + floats({1, 1}) + ints({4, 4, text.size(), stringAt, 0, 0, 0, 0, 0, 0});
    textRecord += chars;
    return decode(EmfWriter(QSize(96, 48))
                      .add(18, ints({1}))
                      .add(82, font)
                      .add(37, ints({1}))
                      .add(84, textRecord)
                      .bytes(),
                  QStringLiteral("text.emf"));
}

// A program on the path, or empty.
QString program(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

// The square covers x 10 to 90 and the disc 110 to 190, which gives the gap of 20. The text is
// written as UTF-8 bytes and starts inside the square, so green pixels can be searched for within
// the red bounds.
const char* const RealDrawing =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>\n"
    "<rect x='10' y='10' width='80' height='80' fill='#ff0000'/>\n"
    "<circle cx='150' cy='50' r='40' fill='#0000ff'/>\n"
    "<text x='20' y='60' font-family='Liberation Sans' font-size='20' fill='#008000'>\xd0\x9c\xd0\xb8\xd1\x80</text>\n"
    "</svg>\n";

// Matches the exact colour, so blended edge pixels do not count and a shape can come out slightly
// smaller than drawn. The image should already be ARGB32, as checkRealDrawing() makes it.
QRect boundsOf(const QImage& image, QRgb colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

// The drawing above, wherever the program put it and however it cropped the page: a red square
// of 80 with green text inside, and 20 to its right a blue disc of the same size.
void checkRealDrawing(const QImage& picture)
{
    // The checks below end only this function when they fail, so the caller should do nothing
    // after it that depends on success.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRect red = boundsOf(image, qRgb(255, 0, 0));
    const QRect blue = boundsOf(image, qRgb(0, 0, 255));
    // Three pixels either way allow for smoothed edges, rounding to the metafile's units, and
    // right() being the last pixel inside: an exact drawing gives 110 - 89 = 21 for the gap of 20.
    const auto near = [](double actual, double expected) { return qAbs(actual - expected) <= 3; };
    QVERIFY2(near(red.width(), 80) && near(red.height(), 80), qPrintable(QStringLiteral("red %1 x %2").arg(red.width()).arg(red.height())));
    QVERIFY2(near(blue.width(), 80) && near(blue.height(), 80), qPrintable(QStringLiteral("blue %1 x %2").arg(blue.width()).arg(blue.height())));
    QVERIFY(near(blue.left() - red.right(), 20));
    QVERIFY(near(blue.center().y(), red.center().y()));
    QCOMPARE(image.pixel(red.topLeft() + QPoint(2, 2)), qRgb(255, 0, 0));      // a square's corner
    // The point is about 36 pixels left of and above the centre, a distance of about 51, well
    // outside the radius of 40. A disc drawn as its bounding box would fail here.
    QVERIFY(image.pixel(blue.topLeft() + QPoint(4, 4)) != qRgb(0, 0, 255));   // a disc's is empty
    QCOMPARE(image.pixel(blue.center()), qRgb(0, 0, 255));
    // The middle of the gap has to be transparent, so a page background painted by the exporting
    // program is caught.
    QCOMPARE(qAlpha(image.pixel((red.right() + blue.left()) / 2, red.center().y())), 0);
    // Counts pixels by loose limits because thin letters are mostly blended with the red below.
    // The fill is (0, 128, 0); plain red has too much red and too little green to count.
    int green = 0;
    for (int y = red.top(); y <= red.bottom(); ++y)
        for (int x = red.left(); x <= red.right(); ++x)
            green += qGreen(image.pixel(x, y)) > 100 && qRed(image.pixel(x, y)) < 100;
    QVERIFY2(green > 20, "no green text on the square");
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row, so every row builds and decodes its input
// afresh.
class TestPictures final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wmfShapes_data();
    void wmfShapes();
    void emfShapes_data();
    void emfShapes();
    void cyrillicTextInBothCodePages();
    void textAlignmentAndBackground();
    void wmfBitmapAndWindowlessSize();
    void jpegMatchesQtReader_data();
    void jpegMatchesQtReader();
    void loadsByExtension_data();
    void loadsByExtension();
    void brokenInputs_data();
    void brokenInputs();
    void costlyDrawingsAreRefused_data();
    void costlyDrawingsAreRefused();
    void busyButOrdinaryDrawingLoads();
    void jpegScansAreLimited();
    void bmpUpToThePixelLimitLoads();
    void realProgramMetafiles_data();
    void realProgramMetafiles();
};

void TestPictures::wmfShapes_data()
{
    // Points are in picture pixels, half the logical coordinates of the records: the rectangle
    // from 20 to 100 covers pixels 10 to 50, so (30, 30) is inside and (55, 30) is not. Each shape
    // has a point that must be painted and, for most, one that must stay empty.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("rectangle, logical units halved by the window") << QPoint(30, 30) << qRgb(255, 0, 0);
    QTest::newRow("outside the rectangle") << QPoint(55, 30) << qRgba(0, 0, 0, 0);
    QTest::newRow("ellipse in the deleted brush's slot") << QPoint(80, 30) << qRgb(0, 0, 255);
    QTest::newRow("ellipse corner stays empty") << QPoint(61, 11) << qRgba(0, 0, 0, 0);
    QTest::newRow("triangle") << QPoint(115, 15) << qRgb(0, 128, 0);
    // The corners are at pixels (110, 10), (150, 10) and (110, 50), so the slant is x + y = 160.
    // 115 + 15 = 130 lies inside, 145 + 45 = 190 outside.
    QTest::newRow("beyond the triangle's slant") << QPoint(145, 45) << qRgba(0, 0, 0, 0);
    QTest::newRow("wide line") << QPoint(100, 81) << qRgb(0, 0, 0);
    // The line runs along pixel row 81 and its 8 logical units make 4 pixels, so it ends near row
    // 83.
    QTest::newRow("beside the wide line") << QPoint(100, 86) << qRgba(0, 0, 0, 0);
    QTest::newRow("alternate fill: ring") << QPoint(163, 29) << qRgb(255, 255, 0);
    QTest::newRow("alternate fill: hole") << QPoint(179, 29) << qRgba(0, 0, 0, 0);
    // The same two squares as the alternate case, 45 pixels lower. Both run in the same direction,
    // so the inner one winds twice and is filled.
    QTest::newRow("winding fill: no hole") << QPoint(179, 74) << qRgb(255, 255, 0);
    // The centre is at pixel (30, 75). Going anticlockwise from the start point on its right to
    // the end point above it leaves just the upper right quarter.
    QTest::newRow("pie: upper right quarter") << QPoint(40, 65) << qRgb(255, 0, 255);
    QTest::newRow("pie: lower left left out") << QPoint(20, 85) << qRgba(0, 0, 0, 0);
    QTest::newRow("chord: upper half") << QPoint(80, 65) << qRgb(0, 255, 255);
    QTest::newRow("chord: lower half left out") << QPoint(80, 85) << qRgba(0, 0, 0, 0);
}

void TestPictures::wmfShapes()
{
    QFETCH(QPoint, point);
    QFETCH(QRgb, expected);
    // A brush record is style 0 (solid), the two colour words and an unused hatch.
    const auto brush = [](int r, int g, int b) { return QList<qint16> {0} + colour(r, g, b) + QList<qint16> {0}; };
    // A new object takes the lowest free slot. Red is 0 and the null pen 1; deleting 0 lets blue
    // take it, and the later objects follow as green 2, wide pen 3, yellow 4, magenta 5 and cyan
    // 6. A record inserted among them shifts the later select numbers. Selecting 1 again after the
    // line removes the outline from the shapes that follow.
    const QByteArray bytes = WmfWriter(QRect(0, 0, 200, 100), 96)
        .add(0x020B, {0, 0})          // window origin
        .add(0x020C, {200, 400})      // window extent: height, width
        .add(0x02FC, brush(255, 0, 0)) // slot 0
        .add(0x02FA, QList<qint16> {5, 0, 0} + colour(0, 0, 0)) // null pen, slot 1
        .add(0x012D, {0})
        .add(0x012D, {1})
        .add(0x041B, {100, 100, 20, 20})  // rectangle: bottom, right, top, left
        .add(0x0999, {1, 2, 3})           // not a record we know
        .add(0x01F0, {0})
        .add(0x02FC, brush(0, 0, 255))    // takes the freed slot 0
        .add(0x012D, {0})
        .add(0x0418, {100, 200, 20, 120})  // ellipse
        .add(0x02FC, brush(0, 128, 0))     // slot 2
        .add(0x012D, {2})
        .add(0x0324, {3, 220, 20, 300, 20, 220, 100})  // polygon
        .add(0x02FA, QList<qint16> {0, 8, 0} + colour(0, 0, 0))  // 8 logical units wide
        .add(0x012D, {3})
        .add(0x0214, {162, 0})             // move to y, x
        .add(0x0213, {162, 400})           // line to
        .add(0x012D, {1})
        .add(0x02FC, brush(255, 255, 0))
        .add(0x012D, {4})
        .add(0x0538, {2, 4, 4, 320, 20, 396, 20, 396, 96, 320, 96, 340, 40, 376, 40, 376, 76, 340, 76})
        .add(0x0106, {2})                  // winding
        .add(0x0538, {2, 4, 4, 320, 110, 396, 110, 396, 186, 320, 186, 340, 130, 376, 130, 376, 166, 340, 166})
        .add(0x02FC, brush(255, 0, 255))
        .add(0x012D, {5})
        .add(0x081A, {110, 60, 150, 100, 190, 100, 110, 20})  // pie: end, start, box
        .add(0x02FC, brush(0, 255, 255))
        .add(0x012D, {6})
        .add(0x0830, {150, 120, 150, 200, 190, 200, 110, 120})  // chord
        .bytes();
    const QImage image = decode(bytes, QStringLiteral("shapes.wmf"));
    // 200 units at 96 to the inch are 200 pixels. The window of 400 x 200 changes only the scale
    // of the drawing, not the size of the picture.
    QCOMPARE(image.size(), QSize(200, 100));
    QCOMPARE(pixelAt(image, point), expected);
}

void TestPictures::emfShapes_data()
{
    // One logical unit is one pixel here, so the points can be compared directly with the numbers
    // in the records.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("brush restored with the saved state") << QPoint(25, 25) << qRgb(255, 0, 0);
    QTest::newRow("16-bit polygon") << QPoint(55, 15) << qRgb(0, 0, 255);
    QTest::newRow("beyond the polygon's slant") << QPoint(85, 45) << qRgba(0, 0, 0, 0);
    QTest::newRow("Bezier path: near its start") << QPoint(102, 30) << qRgb(0, 128, 0);
    // The curve's control points are at x = 150, but its middle reaches only (100 + 3 * 150 + 3 *
    // 150 + 100) / 8 = 137.5. So 132 is inside and 142 outside; a player that joined the control
    // points with straight lines would paint 142 too.
    QTest::newRow("Bezier path: inside the bulge") << QPoint(132, 30) << qRgb(0, 128, 0);
    QTest::newRow("Bezier path: beyond the bulge") << QPoint(142, 30) << qRgba(0, 0, 0, 0);
    // Scaling by 2 and then moving by (150, 10) takes the square 0 to 10 to x 150 to 170 and y 10
    // to 30.
    QTest::newRow("world transform: scaled and moved") << QPoint(168, 28) << qRgb(255, 0, 0);
    QTest::newRow("world transform: not at the origin") << QPoint(5, 5) << qRgba(0, 0, 0, 0);
    QTest::newRow("inside the clip rectangle") << QPoint(20, 75) << qRgb(0, 0, 255);
    // Inside the blue rectangle, which starts at x = 0, but left of the clip rectangle, which
    // starts at 10.
    QTest::newRow("outside the clip rectangle") << QPoint(5, 75) << qRgba(0, 0, 0, 0);
    QTest::newRow("bitmap top left") << QPoint(70, 66) << qRgb(255, 0, 0);
    QTest::newRow("bitmap top right") << QPoint(90, 66) << qRgb(0, 255, 0);
    QTest::newRow("bitmap bottom left") << QPoint(70, 86) << qRgb(0, 0, 255);
    QTest::newRow("bitmap bottom right") << QPoint(90, 86) << qRgb(255, 255, 0);
    QTest::newRow("32-bit poly-polygon: ring") << QPoint(113, 76) << qRgb(0, 128, 0);
    QTest::newRow("32-bit poly-polygon: hole") << QPoint(130, 76) << qRgba(0, 0, 0, 0);
    QTest::newRow("wide pen") << QPoint(175, 61) << qRgb(0, 0, 0);
    QTest::newRow("below the wide pen") << QPoint(175, 66) << qRgba(0, 0, 0, 0);
    // The line ends at x = 185 and the pen is 6 wide, so a round or square cap would reach 188 and
    // paint this point.
    QTest::newRow("flat end cap stops at the end point") << QPoint(187, 61) << qRgba(0, 0, 0, 0);
}

void TestPictures::emfShapes()
{
    QFETCH(QPoint, point);
    QFETCH(QRgb, expected);
    const QByteArray bitmapHeader = ints({0, 0, 0, 0}) + ints({60, 56, 0, 0, 2, 2});
    // Offsets count from the start of the record: 8 bytes of type and size, 40 of bounds and
    // source fields, and the 8 numbers still to come, 80 in all. The pixels follow the 40-byte
    // bitmap header at 120.
    const qint64 infoAt = 8 + bitmapHeader.size() + 8 * 4;
    const QByteArray stretch = bitmapHeader
        + ints({infoAt, 40, infoAt + 40, 16, 0, 0x00CC0020, 40, 40}) + dibInfo() + dibBits();
    // State carries over from record to record, so the order is part of the test. Handles are
    // named by the file here, not assigned by slot. The blue brush is selected between save and
    // restore, so the first rectangle is red only if restore brings the old selection back. The
    // transform and the clip are reset after use, or the shapes after them would be moved or cut.
    const QByteArray bytes = EmfWriter(QSize(192, 96))
        .add(39, ints({1, 0, colorRef(255, 0, 0), 0}))
        .add(37, ints({1}))
        .add(37, ints({0x80000008}))  // stock null pen
        .add(33, {})                   // save
        .add(39, ints({2, 0, colorRef(0, 0, 255), 0}))
        .add(37, ints({2}))
        .add(34, ints({-1}))           // restore: red again
        .add(43, ints({10, 10, 40, 40}))
        .add(999, ints({1, 2, 3}))     // not a record we know
        .add(37, ints({2}))
        .add(86, ints({0, 0, 0, 0, 3}) + shorts({50, 10, 90, 10, 50, 50}))
        .add(39, ints({3, 0, colorRef(0, 128, 0), 0}))
        .add(37, ints({3}))
        .add(59, {})
        .add(27, ints({100, 10}))
        .add(88, ints({0, 0, 0, 0, 3}) + shorts({150, 10, 150, 50, 100, 50}))
        .add(61, {})
        .add(60, {})
        .add(62, ints({0, 0, 0, 0}))
        .add(37, ints({1}))
        .add(36, floats({2, 0, 0, 2, 150, 10}) + ints({4}))
        .add(43, ints({0, 0, 10, 10}))
        .add(36, floats({1, 0, 0, 1, 0, 0}) + ints({1}))
        .add(30, ints({10, 60, 30, 90}))
        .add(37, ints({2}))
        .add(43, ints({0, 55, 60, 95}))
        .add(75, ints({0, 5}))         // clipping off again
        .add(81, stretch)
        .add(37, ints({3}))
        .add(8, ints({0, 0, 0, 0, 2, 8, 4, 4, 110, 56, 150, 56, 150, 96, 110, 96, 120, 66, 140, 66, 140, 86, 120, 86}))
        .add(95, ints({4, 0, 0, 0, 0, 0x00010200, 6, 0, colorRef(0, 0, 0), 0, 0}))  // geometric, flat caps
        .add(37, ints({4}))
        .add(27, ints({160, 61}))
        .add(54, ints({185, 61}))
        .bytes();
    const QImage image = decode(bytes, QStringLiteral("shapes.emf"));
    QCOMPARE(image.size(), QSize(192, 96));
    QCOMPARE(pixelAt(image, point), expected);
}

void TestPictures::cyrillicTextInBothCodePages()
{
    const QString word = QStringLiteral("Жизнь");
    const QImage fromWmf = wmfText(toCp1251(word), 204);
    const QImage fromEmf = emfText(word);
    // The same bytes with character set 0 stand for Western letters, so the picture must differ.
    // This shows that the character set is really used.
    const QImage westernReading = wmfText(toCp1251(word), 0);
    // Checked before the comparison, because two blank pictures would also be equal.
    QVERIFY(!inkBounds(fromWmf).isEmpty());
    QVERIFY(inkBounds(fromWmf).width() > 40);
    QCOMPARE(fromWmf, fromEmf);
    QVERIFY(fromWmf != westernReading);
}

void TestPictures::textAlignmentAndBackground()
{
    // Right and bottom alignment: all of the text lies up and to the left of the point.
    const QRect ink = inkBounds(wmfText("Tiveran", 204, 2 | 8));
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.right() <= 92 && ink.bottom() <= 44, qPrintable(QStringLiteral("%1,%2").arg(ink.right()).arg(ink.bottom())));
    // The ink must end within 4 pixels of the alignment point; otherwise text placed far too far
    // left would also pass.
    QVERIFY(ink.right() >= 88);

    // Opaque background in the background colour behind coloured text.
    QByteArray face = "Arial";
    face.append(QByteArray(32 - face.size(), '\0'));
    // Background mode 2 is opaque, with green behind and red text. The string has an even length,
    // so it needs no padding before its position.
    const QImage image = decode(WmfWriter(QRect(0, 0, 96, 48), 96)
                                    .add(0x0102, {2})
                                    .add(0x0201, colour(0, 255, 0))
                                    .add(0x0209, colour(255, 0, 0))
                                    .add(0x02FB, {-32, 0, 0, 0, 400, 0, qint16(204 << 8), 0, 0}, face)
                                    .add(0x012D, {0})
                                    .add(0x0521, {}, shorts({2}) + QByteArray("II") + shorts({4, 4}))
                                    .bytes(),
                                QStringLiteral("ground.wmf"));
    // With an opaque background the painted area is the whole text cell, not just the letters, so
    // its height should be near the font's 32.
    const QRect cell = inkBounds(image);
    QVERIFY(cell.height() >= 30);
    QCOMPARE(pixelAt(image, cell.topLeft() + QPoint(1, 1)), qRgb(0, 255, 0));
    bool red = false;
    // The middle row crosses the upright strokes of both letters; one pixel of unblended red is
    // enough, as the edges may be smoothed.
    for (int x = cell.left(); x <= cell.right(); ++x)
        red = red || pixelAt(image, QPoint(x, cell.center().y())) == qRgb(255, 0, 0);
    QVERIFY(red);
}

void TestPictures::wmfBitmapAndWindowlessSize()
{
    // No placeable header: the window the records set gives the size.
    const QByteArray dib = dibInfo() + dibBits();
    // The last four words are the target's height, width, y and x: 20 x 20 at (10, 5). Each source
    // pixel becomes a block of 10, with the borders at x = 20 and y = 15, and the points below lie
    // inside the four blocks. The raster operation is split into two words, low one first.
    const QByteArray bytes = WmfWriter()
        .add(0x020B, {0, 0})
        .add(0x020C, {30, 40})
        .add(0x0F43, QList<qint16> {0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 5, 10}, dib)
        .bytes();
    const QImage image = decode(bytes, QStringLiteral("bitmap.wmf"));
    // The extent is stored as height, then width, so {30, 40} means 40 wide and 30 high.
    QCOMPARE(image.size(), QSize(40, 30));
    QCOMPARE(pixelAt(image, QPoint(14, 9)), qRgb(255, 0, 0));
    QCOMPARE(pixelAt(image, QPoint(26, 9)), qRgb(0, 255, 0));
    QCOMPARE(pixelAt(image, QPoint(14, 21)), qRgb(0, 0, 255));
    QCOMPARE(pixelAt(image, QPoint(26, 21)), qRgb(255, 255, 0));
    QCOMPARE(qAlpha(pixelAt(image, QPoint(5, 5))), 0);
}

void TestPictures::jpegMatchesQtReader_data()
{
    QTest::addColumn<QImage>("source");
    QTest::newRow("colour") << stripes(QSize(123, 77));
    // A grey image is written with a single colour component, so the decoder has to expand it to
    // RGB.
    QTest::newRow("grey") << stripes(QSize(64, 40)).convertToFormat(QImage::Format_Grayscale8);
}

void TestPictures::jpegMatchesQtReader()
{
    QFETCH(QImage, source);
    const QByteArray bytes = encoded(source, "jpeg");
    const QImage ours = decode(bytes, QStringLiteral("a.jpg"));
    // The reference is Qt's reading of the same bytes, not the source, because JPEG loses detail
    // and the source would not match exactly.
    const QImage qts = QImage::fromData(bytes, "jpeg").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(ours.size(), source.size());
    QCOMPARE(ours.convertToFormat(QImage::Format_RGB32), qts);
}

void TestPictures::loadsByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::newRow("BMP in capitals") << "a.BMP" << encoded(stripes(QSize(5, 3)), "bmp") << QSize(5, 3);
    QTest::newRow("ico") << "b.ico" << encoded(stripes(QSize(16, 16)), "ico") << QSize(16, 16);
    QTest::newRow("Jpeg") << "c.Jpeg" << encoded(stripes(QSize(7, 9)), "jpeg") << QSize(7, 9);
    QTest::newRow("jpg") << "d.jpg" << encoded(stripes(QSize(9, 7)), "jpeg") << QSize(9, 7);
    QTest::newRow("WMF") << "e.WMF" << WmfWriter(QRect(0, 0, 96, 48), 96).bytes() << QSize(96, 48);
    // 48 pixels with a doubled frame make 96. Like the WMF above it has no drawing records, so an
    // empty drawing must load as well.
    QTest::newRow("Emf, twice the frame") << "f.Emf" << EmfWriter(QSize(48, 48), 2).bytes() << QSize(96, 96);
}

void TestPictures::loadsByExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before loading so that the buffered bytes are on disk when loadPicture() opens the
    // file.
    file.close();
    QCOMPARE(loadPicture(file.fileName(), name).size(), size);
}

void TestPictures::brokenInputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString broken = QStringLiteral("файл повреждён");
    const QString tooLarge = QStringLiteral("рисунок слишком велик");
    // 180 bytes, more than the 88 of an EMF header, so the input is not refused merely for being
    // short.
    const QByteArray garbage = QByteArray("This is not a picture at all, only some text.").repeated(4);

    const QByteArray bmp = encoded(stripes(QSize(40, 30)), "bmp");
    QByteArray hugeBmp = bmp;
    // Width and height are the two 32-bit numbers at byte 18 of a BMP. The pixel data is also far
    // too short for them, yet the expected reason is the size, so the size has to be judged before
    // the pixels are read.
    hugeBmp.replace(18, 8, ints({100000, 100000}));
    QTest::newRow("bmp garbage") << "a.bmp" << garbage << broken;
    QTest::newRow("bmp cut short") << "a.bmp" << bmp.left(bmp.size() / 2) << broken;
    QTest::newRow("bmp 100000 x 100000") << "a.bmp" << hugeBmp << tooLarge;

    const QByteArray ico = encoded(stripes(QSize(32, 32)), "ico");
    QTest::newRow("ico garbage") << "a.ico" << garbage << broken;
    // A directory of 6 bytes and one entry of 16 make 22, so 30 bytes keep the directory whole and
    // cut the image itself.
    QTest::newRow("ico cut short") << "a.ico" << ico.left(30) << broken;

    const QByteArray jpeg = encoded(stripes(QSize(64, 64)), "jpeg");
    QByteArray hugeJpeg = jpeg;
    // The frame marker is followed by 2 bytes of length and 1 of precision, so height and width
    // start 5 bytes after it, high byte first: fde8 is 65000.
    const qsizetype frame = hugeJpeg.indexOf("\xff\xc0");
    QVERIFY(frame > 0);
    hugeJpeg.replace(frame + 5, 4, QByteArray::fromHex("fde8fde8"));  // 65000 x 65000
    QTest::newRow("jpeg garbage") << "a.jpg" << garbage << broken;
    QTest::newRow("jpeg cut short") << "a.jpeg" << jpeg.left(jpeg.size() / 2) << broken;
    QTest::newRow("jpeg empty") << "a.jpg" << QByteArray() << broken;
    QTest::newRow("jpeg 65000 x 65000") << "a.jpg" << hugeJpeg << tooLarge;

    WmfWriter shapes(QRect(0, 0, 100, 100), 96);
    shapes.add(0x041B, {90, 90, 10, 10}).add(0x0418, {90, 90, 10, 10});
    const QByteArray wmf = shapes.bytes();
    QByteArray wmfBadRecord = wmf;
    // Placeable header 22 plus header 18 is where the first record begins, and its size comes
    // first. The new size runs far beyond the file and would overflow a signed 32-bit number when
    // doubled to bytes.
    wmfBadRecord.replace(22 + 18, 4, ints({0x7fffffff}));
    QTest::newRow("wmf garbage") << "a.wmf" << garbage << broken;
    // Ten bytes are the end record's 6 and 4 of the ellipse before it.
    QTest::newRow("wmf cut inside a record") << "a.wmf" << wmf.left(wmf.size() - 10) << broken;
    QTest::newRow("wmf without its end record") << "a.wmf" << wmf.left(wmf.size() - 6) << broken;
    QTest::newRow("wmf record longer than the file") << "a.wmf" << wmfBadRecord << broken;
    // Claims 30,000 points but carries one, so the count has to be checked against the record's
    // size before the points are read.
    QTest::newRow("wmf points beyond the record") << "a.wmf"
                                                  << WmfWriter(QRect(0, 0, 10, 10), 96).add(0x0324, {30000, 1, 1}).bytes()
                                                  << broken;
    // 32000 units at 30 to the inch are 32000 / 30 * 96 = 102,400 pixels a side. The file itself
    // is tiny, so only the computed size can give it away.
    QTest::newRow("wmf 100000 x 100000") << "a.wmf" << WmfWriter(QRect(0, 0, 32000, 32000), 30).bytes() << tooLarge;

    const QByteArray emf = EmfWriter(QSize(48, 48)).add(43, ints({1, 1, 20, 20})).bytes();
    QByteArray emfBadSignature = emf;
    // Byte 40 is the first of the signature, after 10 numbers of 4 bytes.
    emfBadSignature[40] = 'X';
    QTest::newRow("emf garbage") << "a.emf" << garbage << broken;
    QTest::newRow("emf cut inside a record") << "a.emf" << emf.left(emf.size() - 12) << broken;
    QTest::newRow("emf without its end record") << "a.emf" << emf.left(emf.size() - 20) << broken;
    QTest::newRow("emf wrong signature") << "a.emf" << emfBadSignature << broken;
    // The record is 80 bytes long and its string starts at 76, which leaves room for 2 characters,
    // not 1000.
    QTest::newRow("emf text beyond the record") << "a.emf"
                                                << EmfWriter(QSize(48, 48)).add(84, ints({0, 0, 0, 0, 1, 0, 0, 0, 0, 1000, 76, 0, 0, 0, 0, 0, 0})).bytes()
                                                << broken;
    // 48 * 2084 = 100,032 pixels a side.
    QTest::newRow("emf 100000 x 100000") << "a.emf" << EmfWriter(QSize(48, 48), 2084).bytes() << tooLarge;

    // The bytes are a valid PNG, so the refusal comes from the type and not from damage.
    QTest::newRow("unknown type") << "a.png" << encoded(stripes(QSize(4, 4)), "png")
                                  << QStringLiteral("рисунки такого типа не поддерживаются");
}

void TestPictures::brokenInputs()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    try {
        decode(bytes, name);
        // Reached only if decode() returned; a missing exception has to count as a failure.
        QFAIL("the picture was accepted");
    } catch (const AppError& error) {
        QCOMPARE(error.message(), message(name, reason));
    }
}

// Small files that ask for minutes of drawing: each would freeze the window, so each is refused
// as too large by the players' drawing budget, whatever the machine's speed.
void TestPictures::costlyDrawingsAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QRect wide(0, 0, 16000, 2500);  // 40 million pixels, just inside the size limit

    WmfWriter rectangles(wide, 96), patterns(wide, 96), ellipses(wide, 96), widePen(wide, 96);
    // A black pen 30,000 units wide in slot 0. It is far wider than the canvas is high, so each
    // line covers a great deal of it.
    widePen.add(0x02FA, {0, 30000, 0, 0, 0}).add(0x012D, {0});
    // One fill is 40 million pixels, so a thousand ask for 40,000 million. Each file repeats one
    // kind of record, so each kind has to be charged to the budget by itself.
    for (int i = 0; i < 1000; ++i) {
        rectangles.add(0x041B, {2500, 16000, 0, 0});
        patterns.add(0x061D, {0x0062, 0x00FF, 2500, 16000, 0, 0});
        ellipses.add(0x0418, {2500, 16000, 0, 0});
        // Every line has another slope: for i = 10 it runs from (0, 10) to (16000, 2490).
        widePen.add(0x0214, {qint16(i % 2500), 0}).add(0x0213, {qint16(2500 - i % 2500), 16000});
    }
    QTest::newRow("wmf: 1,000 rectangles over the canvas") << "a.wmf" << rectangles.bytes();
    QTest::newRow("wmf: 1,000 pattern fills over the canvas") << "a.wmf" << patterns.bytes();
    QTest::newRow("wmf: 1,000 ellipses over the canvas") << "a.wmf" << ellipses.bytes();
    QTest::newRow("wmf: 1,000 lines of a 30,000-pixel pen") << "a.wmf" << widePen.bytes();

    WmfWriter polygons(wide, 96);
    // The first word is the point count; the x, y pairs follow.
    QList<qint16> zigzag {16000};
    // The points alternate between the top and bottom edges, so every side but the closing one
    // crosses the full height. Here the cost lies in the number of crossings on each row, about
    // 16,000, and not in the number of records.
    for (int i = 0; i < 16000; ++i)
        zigzag << qint16(i) << qint16(i % 2 ? 2500 : 0);
    for (int i = 0; i < 20; ++i)
        polygons.add(0x0324, zigzag);
    QTest::newRow("wmf: 20 polygons of 16,000 points") << "a.wmf" << polygons.bytes();

    // Multiples of 48, as EmfWriter wants: 333 * 48 and 52 * 48. The product is 39.9 million
    // pixels, within the same limit as `wide`.
    const QSize emfCanvas(15984, 2496);
    EmfWriter emfRectangles(emfCanvas), curves(emfCanvas);
    for (int i = 0; i < 1000; ++i)
        emfRectangles.add(43, ints({0, 0, 15984, 2496}));
    // The start point, then three points for each curve: 1 + 3 * 1000 = 3001, the count given in
    // the record below.
    QByteArray curvePoints = shorts({0, 0});
    for (int i = 0; i < 1000; ++i)
        curvePoints += shorts({15984, 0, 0, 2496, 15984, 2496});
    for (int i = 0; i < 100; ++i)
        curves.add(85, ints({0, 0, 15984, 2496, 3001}) + curvePoints);
    QTest::newRow("emf: 1,000 rectangles over the canvas") << "a.emf" << emfRectangles.bytes();
    QTest::newRow("emf: 100 records of 1,000 Beziers across the canvas") << "a.emf" << curves.bytes();
}

void TestPictures::costlyDrawingsAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QElapsedTimer clock;
    clock.start();
    try {
        decode(bytes, name);
        QFAIL("the drawing was played to its end");
    } catch (const AppError& error) {
        QCOMPARE(error.message(), message(name, QStringLiteral("рисунок слишком велик")));
    }
    // The time is only reported, never checked, so a slow machine cannot fail the test.
    qInfo("refused after %lld ms", clock.elapsed());
}

// A large picture with many full fills is still far inside the budget.
void TestPictures::busyButOrdinaryDrawingLoads()
{
    WmfWriter busy(QRect(0, 0, 4000, 3000), 96);
    // 20 rectangles of 12 million pixels and 20 ellipses of about 9.4 million come to some 430
    // million, roughly a hundredth of the rectangle case in costlyDrawingsAreRefused_data().
    for (int i = 0; i < 20; ++i)
        busy.add(0x041B, {3000, 4000, 0, 0}).add(0x0418, {3000, 4000, 0, 0});
    QCOMPARE(decode(busy.bytes(), QStringLiteral("busy.wmf")).size(), QSize(4000, 3000));
}

// libjpeg reads any number of scans, each a pass over the whole picture; a file that repeats
// its last scan a thousand times is refused, the same picture with its own scans loads.
void TestPictures::jpegScansAreLimited()
{
    QByteArray progressive;
    QBuffer buffer(&progressive);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // A progressive file spreads the picture over several scans, so the limit must leave room for
    // these.
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(stripes(QSize(1500, 1500))));
    QCOMPARE(decode(progressive, QStringLiteral("p.jpg")).size(), QSize(1500, 1500));

    // Finds the last start-of-scan and the end-of-image marker. Inside compressed data an ff byte
    // is followed by 00 or a restart marker, so neither search can hit picture data.
    const qsizetype lastScan = progressive.lastIndexOf("\xff\xda");
    const qsizetype end = progressive.lastIndexOf("\xff\xd9");
    QVERIFY(lastScan > 0 && end > lastScan);
    // The copies go in before the end marker, as a reader may stop there and never see what
    // follows.
    const QByteArray repeated = progressive.left(end) + progressive.mid(lastScan, end - lastScan).repeated(1000)
        + progressive.mid(end);
    try {
        decode(repeated, QStringLiteral("r.jpg"));
        QFAIL("every repeated scan was read");
    } catch (const AppError& error) {
        QCOMPARE(error.message(), message(QStringLiteral("r.jpg"), QStringLiteral("рисунок слишком велик")));
    }
}

// Qt's reader has an allocation limit of its own, lower than ours; a bitmap within our limit
// must not be called broken because of it.
void TestPictures::bmpUpToThePixelLimitLoads()
{
    // 35 million pixels, below the 40 million of the costly fixtures but 105 MB even at 3 bytes a
    // pixel.
    QImage big(7000, 5000, QImage::Format_RGB888);
    big.fill(qRgb(10, 200, 30));
    const QImage image = decode(encoded(big, "bmp"), QStringLiteral("big.bmp"));
    QCOMPARE(image.size(), QSize(7000, 5000));
    // The three channel values differ, so a red and blue swap would show as well.
    QCOMPARE(pixelAt(image, QPoint(6999, 4999)), qRgb(10, 200, 30));
}

void TestPictures::realProgramMetafiles_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("type");
    // An empty package marks the tool as optional: realProgramMetafiles() then skips the row,
    // while a tool with a package named makes the test fail when it is missing.
    QTest::addColumn<QString>("package");
    // Inkscape is optional; LibreOffice Draw is installed by scripts/install-deps.sh, so a
    // missing one is a fault of the set-up rather than a reason to skip.
    QTest::newRow("Inkscape, wmf") << "inkscape" << "wmf" << QString();
    QTest::newRow("Inkscape, emf") << "inkscape" << "emf" << QString();
    QTest::newRow("LibreOffice, wmf") << "soffice" << "wmf" << "libreoffice-draw-nogui";
    QTest::newRow("LibreOffice, emf") << "soffice" << "emf" << "libreoffice-draw-nogui";
}

void TestPictures::realProgramMetafiles()
{
    QFETCH(QString, tool);
    QFETCH(QString, type);
    QFETCH(QString, package);
    const QString setUpHint = QStringLiteral("scripts/install-deps.sh installs %1").arg(package);
    const QString executable = program(tool);
    if (executable.isEmpty() && package.isEmpty())
        QSKIP(qPrintable(QStringLiteral("%1 is not installed, so no metafile of a real drawing program to read").arg(tool)));
    QVERIFY2(!executable.isEmpty(), qPrintable(QStringLiteral("%1 is not installed: %2").arg(tool, setUpHint)));
    QTemporaryDir dir;
    QFile svg(dir.filePath(QStringLiteral("drawing.svg")));
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write(RealDrawing);
    svg.close();
    const QString output = dir.filePath(QStringLiteral("drawing.") + type);
    QStringList arguments;
    if (tool == u"inkscape") {
        arguments = {svg.fileName(), QStringLiteral("--export-filename=") + output};
    } else {
        // A profile inside the temporary directory keeps the run apart from the user's own
        // settings and from an instance already open. The converter names its result after the
        // input, which is why `output` is also called drawing.
        arguments = {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), type,
                     QStringLiteral("--outdir"), dir.path(), svg.fileName()};
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(executable, arguments);
    // Up to two minutes, since an office suite setting up a new profile can start slowly. It also
    // returns false if the program could not be started.
    QVERIFY(process.waitForFinished(120000));
    // The result file decides, not the exit code; the program's merged output goes into the
    // failure text to explain a missing file.
    QVERIFY2(QFile::exists(output), qPrintable(QString::fromLocal8Bit(process.readAll())
                                               + (package.isEmpty() ? QString() : u'\n' + setUpHint)));
    checkRealDrawing(loadPicture(output, QStringLiteral("drawing.") + type));
}

// Sets up the Qt application object before the tests run, which drawing text with fonts needs. The
// include after it brings in the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
