// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/picture_seeds.h"

#include "fuzz/fuzz_target.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstring>

namespace {

// Little-endian fields one after another.
class Fields final {
public:
    // The other integer writers all end in this one-byte append. Each returns the object itself,
    // so that a whole record can be written as one chain.
    Fields& u8(quint8 value) { bytes_.append(char(value)); return *this; }
    // The low byte goes first whatever the byte order of the machine: 0x0300 is appended as 00 03.
    // u32 splits its value the same way into two u16 halves.
    Fields& u16(quint16 value) { return u8(value & 0xff).u8(value >> 8); }
    Fields& u32(quint32 value) { return u16(value & 0xffff).u16(value >> 16); }
    Fields& i16(qint16 value) { return u16(quint16(value)); }
    Fields& i32(qint32 value) { return u32(quint32(value)); }
    // The bits are copied, not converted, so 1.0f becomes 0x3F800000 and is appended as 00 00 80
    // 3F.
    Fields& f32(float value)
    {
        quint32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return u32(bits);
    }
    Fields& raw(const QByteArray& bytes) { bytes_ += bytes; return *this; }
    // Padding is counted from the start of this object's bytes, not from the start of the file
    // they end up in. It therefore aligns only what is placed at an aligned offset later. A size
    // that is already a multiple gets nothing.
    Fields& padTo(qsizetype multiple)
    {
        while (bytes_.size() % multiple != 0)
            bytes_.append('\0');
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }
    qsizetype size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
};

// The pixels are set at 32 bits and converted afterwards, because setPixel on an indexed image
// would take a palette index instead of a colour. The last pixel is x = 6, y = 4, so the largest
// components are 216, 240 and alpha 248, within a byte; a bigger image would need smaller steps.
QImage sampleImage(QImage::Format format)
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 36, y * 60, 200 - x * 20, 128 + y * 30));
    }
    return image.convertToFormat(format);
}

// A quality of -1 leaves the choice to the format's own default.
struct WriteOptions {
    int quality = -1;
    bool progressive = false;
    bool optimized = false;
};

// Encodes in memory with Qt's own writer. A format that cannot be written ends the program through
// qFatal, so a missing image plugin does not pass as an empty seed.
QByteArray written(const QImage& image, const char* format, WriteOptions options = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(options.quality);
    writer.setProgressiveScanWrite(options.progressive);
    writer.setOptimizedWrite(options.optimized);
    if (!writer.write(image))
        qFatal("cannot write a %s seed: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

// A bitmap file around an info header, its colour table or masks, and the pixel data.
QByteArray bmpFile(const QByteArray& infoAndColours, const QByteArray& pixels)
{
    Fields file;
    // The file header takes 14 bytes: two for "BM" and three 32-bit fields. The last field is the
    // offset of the pixels, so a 40-byte info header with a 16-byte palette gives 14 + 56 = 70.
    file.raw("BM").u32(quint32(14 + infoAndColours.size() + pixels.size())).u32(0).u32(quint32(14 + infoAndColours.size()));
    return file.raw(infoAndColours).raw(pixels).bytes();
}

// Writes exactly the 40 bytes that its first field announces. A negative height means that the
// rows run from top to bottom. Palette entries or masks are not included: the caller appends them
// straight after.
Fields infoHeader(qint32 width, qint32 height, quint16 bitCount, quint32 compression, quint32 coloursUsed)
{
    Fields info;
    info.u32(40).i32(width).i32(height).u16(1).u16(bitCount).u32(compression).u32(0).i32(2835).i32(2835);
    info.u32(coloursUsed).u32(0);
    return info;
}

// Four bytes per entry, in the order blue, green, red and a zero. Entry 3 is 180, 75, 60, 0, and
// four colours take 16 bytes.
QByteArray palette(int colours)
{
    Fields table;
    for (int i = 0; i < colours; ++i)
        table.u8(quint8(i * 60)).u8(quint8(255 - i * 60)).u8(quint8(i * 20)).u8(0);
    return table.bytes();
}

// Replaces the height and width after the first start-of-frame marker.
QByteArray withFrameSize(QByteArray jpeg, quint16 width, quint16 height)
{
    // The marker takes two bytes, the segment length two and the sample precision one, so the
    // height starts at i + 5 and the width at i + 7. Both are stored high byte first, unlike the
    // fields above: 60000 is EA 60. The bound keeps i + 8 inside the data, and without a marker
    // the picture comes back unchanged.
    for (qsizetype i = 0; i + 9 < jpeg.size(); ++i) {
        if (quint8(jpeg[i]) == 0xff && (quint8(jpeg[i + 1]) == 0xc0 || quint8(jpeg[i + 1]) == 0xc2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xff);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xff);
            break;
        }
    }
    return jpeg;
}

// A metafile record: its size in 16-bit words, its function, its parameters.
QByteArray wmfRecord(quint16 function, const Fields& parameters)
{
    Fields record;
    // The size and the function take three words, and an odd parameter byte is rounded up to a
    // word. Five bytes give 3 + 3 = 6 words, which matches the 6 + 5 bytes padded to 12.
    record.u32(quint32(3 + (parameters.size() + 1) / 2)).u16(function).raw(parameters.bytes()).padTo(2);
    return record.bytes();
}

// With `placeable` set, a 22-byte header holding the picture's box comes first; otherwise `right`
// and `bottom` are not used.
QByteArray wmfFile(const QByteArray& records, bool placeable, qint16 right, qint16 bottom)
{
    Fields file;
    if (placeable)
        file.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(right).i16(bottom).u16(96).u32(0).u16(0);
    const QByteArray end = wmfRecord(0x0000, {});
    // The standard header is nine words long, and the file size is also given in words: this
    // header, the records and the end record. The placeable header is left out of that count.
    file.u16(1).u16(9).u16(0x0300).u32(quint32(9 + (records.size() + end.size()) / 2)).u16(4).u32(64).u16(0);
    return file.raw(records).raw(end).bytes();
}

// An info header followed directly by the pixels, without a file header, as both metafile kinds
// embed it: 40 + 2 * 12 = 64 bytes.
QByteArray packedDib()
{
    // 3 x 2 pixels at 24 bits, rows padded to four bytes.
    Fields dib = infoHeader(3, 2, 24, 0, 0);
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x)
            dib.u8(quint8(x * 80)).u8(quint8(row * 200)).u8(200);
        // Each row has 9 bytes of colour and is padded to 12. Counting from the start of the
        // object works because the header's 40 bytes are themselves a multiple of four.
        dib.padTo(4);
    }
    return dib.bytes();
}

// Created objects are numbered in order of creation: the pen is 0, the brush 1 and the font 2. The
// 0x012D records pick them by that number, so a new object put between them shifts the later ones.
QByteArray wmfDrawing()
{
    QByteArray records;
    records += wmfRecord(0x02FA, Fields().u16(0).i16(3).i16(0).u32(0x000000ff));     // red pen
    records += wmfRecord(0x012D, Fields().u16(0));
    records += wmfRecord(0x02FC, Fields().u16(0).u32(0x0000ff00).u16(0));           // green brush
    records += wmfRecord(0x012D, Fields().u16(1));
    // Parameters are stored last argument first, so the box reads bottom, right, top, left.
    records += wmfRecord(0x041B, Fields().i16(60).i16(90).i16(10).i16(10));         // rectangle
    records += wmfRecord(0x0418, Fields().i16(95).i16(190).i16(40).i16(100));       // ellipse
    // The leading count is in points, not values: 3 here goes with six coordinates, and 2 in the
    // next record with four.
    records += wmfRecord(0x0324, Fields().i16(3).i16(5).i16(95).i16(50).i16(70).i16(95).i16(95));
    records += wmfRecord(0x0325, Fields().i16(2).i16(0).i16(0).i16(199).i16(99));
    records += wmfRecord(0x0817, Fields().i16(50).i16(150).i16(50).i16(110).i16(90).i16(190).i16(10).i16(110));
    records += wmfRecord(0x0214, Fields().i16(5).i16(5));
    records += wmfRecord(0x0213, Fields().i16(20).i16(40));
    records += wmfRecord(0x0209, Fields().u32(0x00800000));                          // text colour
    // The length of 6 takes in the NUL that ends the font name.
    records += wmfRecord(0x02FB, Fields().i16(-14).i16(0).i16(0).i16(0).i16(700).u8(1).u8(1).u8(0).u8(204)
                                     .u8(0).u8(0).u8(0).u8(0).raw(QByteArray("Arial", 6)));
    records += wmfRecord(0x012D, Fields().u16(2));
    // The count stays 5 while the text is padded to 6 bytes, so that the position after it starts
    // on a whole word.
    records += wmfRecord(0x0521, Fields().i16(5).raw("\xd2\xe5\xea\xf1\xf2").padTo(2).i16(30).i16(20));
    // The three values at the end are spacings, one for each character of the text.
    records += wmfRecord(0x0A32, Fields().i16(80).i16(20).i16(3).u16(0x0004).i16(15).i16(70).i16(60).i16(90)
                                     .raw("abc").padTo(2).i16(8).i16(8).i16(8));
    records += wmfRecord(0x0F43, Fields().u32(0x00CC0020).u16(0).i16(2).i16(3).i16(0).i16(0).i16(20).i16(30)
                                     .i16(70).i16(150).raw(packedDib()));
    records += wmfRecord(0x001E, {});
    records += wmfRecord(0x0127, Fields().i16(-1));
    return records;
}

QByteArray emfRecord(quint32 type, const Fields& parameters)
{
    Fields record;
    // The size is in bytes, with the 8-byte head and the padding included. Six parameter bytes
    // give 8 + 6 + 2 = 16; the outer remainder turns a padding of 4 into 0 when the parameters are
    // already aligned.
    record.u32(type).u32(quint32(8 + parameters.size() + (4 - parameters.size() % 4) % 4)).raw(parameters.bytes()).padTo(4);
    return record.bytes();
}

QByteArray emfFile(const QByteArray& records, qint32 frameRight, qint32 frameBottom)
{
    // The last value repeats the record's own size, 8 + 12 = 20.
    const QByteArray end = emfRecord(14, Fields().u32(0).u32(16).u32(20));
    Fields header;
    header.i32(0).i32(0).i32(99).i32(49)                      // bounds in pixels
        .i32(0).i32(0).i32(frameRight).i32(frameBottom)       // frame in hundredths of a millimetre
        .u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(8).u16(0).u32(0).u32(0).u32(0)
        .i32(1920).i32(1080).i32(508).i32(286);
    QByteArray file = emfRecord(1, header) + records + end;
    // The size is known only once all records are joined, so it is patched in afterwards. Offset
    // 48 is the 8-byte record head, two boxes of 16 bytes, the signature and the version. The
    // replacement has the same length, so nothing moves.
    const QByteArray size = Fields().u32(quint32(file.size())).bytes();
    file.replace(48, 4, size);  // the header's count of the file's bytes
    return file;
}

// Here each created object states its own number: pen 1, brush 2, font 3. The 37 records select by
// that number, whatever the order of creation.
QByteArray emfDrawing()
{
    QByteArray records;
    records += emfRecord(38, Fields().u32(1).u32(0).i32(2).i32(0).u32(0x00ff0000));          // blue pen
    records += emfRecord(37, Fields().u32(1));
    records += emfRecord(39, Fields().u32(2).u32(0).u32(0x0000ffff).u32(0));                 // yellow brush
    records += emfRecord(37, Fields().u32(2));
    records += emfRecord(43, Fields().i32(5).i32(5).i32(40).i32(30));
    records += emfRecord(42, Fields().i32(50).i32(5).i32(95).i32(45));
    records += emfRecord(86, Fields().i32(0).i32(0).i32(99).i32(49).u32(3).i16(10).i16(45).i16(30).i16(35).i16(50).i16(45));
    // Two polygons with five points in all, then the points of each: 3 + 2 must equal 5.
    records += emfRecord(91, Fields().i32(0).i32(0).i32(99).i32(49).u32(2).u32(5).u32(3).u32(2)
                                 .i16(60).i16(40).i16(70).i16(30).i16(80).i16(40).i16(0).i16(0).i16(99).i16(49));
    records += emfRecord(35, Fields().f32(1).f32(0).f32(0).f32(1).f32(2).f32(1));
    records += emfRecord(59, {});
    records += emfRecord(27, Fields().i32(10).i32(10));
    records += emfRecord(54, Fields().i32(30).i32(40));
    records += emfRecord(54, Fields().i32(10).i32(40));
    records += emfRecord(61, {});
    records += emfRecord(60, {});
    records += emfRecord(62, Fields().i32(0).i32(0).i32(99).i32(49));
    // The high bit sets a stock object apart from the numbers given to the objects created here.
    records += emfRecord(37, Fields().u32(0x80000000 | 4));  // a stock brush

    Fields font;
    font.u32(3).i32(-12).i32(0).i32(0).i32(0).i32(400).u8(0).u8(0).u8(0).u8(204).u8(0).u8(0).u8(0).u8(0);
    // The loop runs over the literal's array, so the terminating zero is written too.
    for (const char16_t c : u"Times New Roman")
        font.u16(c);
    // The name field has a fixed length of 32 characters. With the 4-byte object number, the font
    // description must come to 96 bytes.
    while (font.size() < 4 + 92)
        font.u16(0);
    records += emfRecord(82, font);
    records += emfRecord(37, Fields().u32(3));

    const std::u16string_view text = u"Слово";
    Fields textOut;
    // Offsets count from the start of the record, its 8-byte head included. The fixed fields take
    // 68 bytes, so the text starts at 76. The spacings start at 76 + 10 + 2 = 88, where the 2 is
    // the padding that an odd number of characters needs; a text of even length needs none.
    textOut.i32(0).i32(0).i32(99).i32(49).u32(1).f32(1).f32(1)
        .i32(20).i32(30).u32(quint32(text.size())).u32(76).u32(0).i32(15).i32(20).i32(80).i32(45)
        .u32(quint32(76 + text.size() * 2 + 2));
    for (const char16_t c : text)
        textOut.u16(c);
    textOut.padTo(4);
    for (std::size_t i = 0; i < text.size(); ++i)
        textOut.i32(9);
    records += emfRecord(84, textOut);

    const QByteArray dib = packedDib();
    Fields stretch;
    // The fixed fields end at 8 + 72 = 80, where the bitmap's 40-byte header starts; its pixels
    // follow at 120 and take the remaining 24 bytes.
    stretch.i32(0).i32(0).i32(99).i32(49).i32(60).i32(20).i32(0).i32(0).i32(3).i32(2)
        .u32(80).u32(40).u32(120).u32(quint32(dib.size() - 40)).u32(0).u32(0x00CC0020).i32(30).i32(20)
        .raw(dib);
    records += emfRecord(81, stretch);
    records += emfRecord(33, {});
    records += emfRecord(34, Fields().i32(-1));
    return records;
}

} // namespace

QList<QByteArray> bmpSeeds()
{
    // Run-length coded 8-bit rows: a run, an end of line, a literal run and a jump, the end.
    const QByteArray rle8 = bytesOf("\x04\x01\x00\x00\x00\x04\x00\x01\x02\x03\x00\x02\x01\x00\x00\x01");
    Fields masks565 = infoHeader(2, -2, 16, 3, 0);
    masks565.u32(0xf800).u32(0x07e0).u32(0x001f);
    // Two rows of two pixels, one for each mask in turn and then white: 001f, 07e0, f800, ffff. A
    // row is 4 bytes and needs no padding. bytesOf is needed because a plain literal would be cut
    // at its first NUL.
    const QByteArray pixels565 = bytesOf("\x1f\x00\xe0\x07\x00\xf8\xff\xff");
    const QByteArray rgb = written(sampleImage(QImage::Format_RGB32), "bmp");
    // The last but one claims 100000 x 100000 pixels, about 30 GB, over 16 bytes of data. The last
    // one ends inside the info header.
    return {
        rgb,
        written(sampleImage(QImage::Format_ARGB32), "bmp"),
        written(sampleImage(QImage::Format_Indexed8), "bmp"),
        written(sampleImage(QImage::Format_Mono), "bmp"),
        bmpFile(infoHeader(4, 2, 8, 1, 4).raw(palette(4)).bytes(), rle8),
        bmpFile(masks565.bytes(), pixels565),
        bmpFile(infoHeader(100000, 100000, 24, 0, 0).bytes(), QByteArray(16, '\x7f')),
        rgb.left(40),
    };
}

QList<QByteArray> icoSeeds()
{
    const QByteArray png = written(sampleImage(QImage::Format_ARGB32), "png");
    Fields pngIcon;
    // One directory entry whose picture is a whole PNG file. The offset 22 is the 6-byte head plus
    // the 16-byte entry, and 7 by 5 must match the size of sampleImage.
    pngIcon.u16(0).u16(1).u16(1).u8(7).u8(5).u8(0).u8(0).u16(1).u16(32).u32(quint32(png.size())).u32(22).raw(png);
    const QByteArray ico = written(sampleImage(QImage::Format_ARGB32), "ico");
    return {ico, written(sampleImage(QImage::Format_Indexed8), "ico"), pngIcon.bytes(), ico.left(30)};
}

QList<QByteArray> jpegSeeds()
{
    // A height of 17 is no multiple of the 8-pixel JPEG block, so the bottom blocks are only
    // partly filled.
    const QImage colour = sampleImage(QImage::Format_RGB32).scaled(24, 17);
    const QByteArray baseline = written(colour, "jpeg", {75, false, false});
    // The resized one claims 60000 x 60000 pixels over data for 24 x 17, and the last stops
    // halfway through the file.
    return {
        baseline,
        written(colour.convertToFormat(QImage::Format_Grayscale8), "jpeg", {90, false, false}),
        written(colour, "jpeg", {50, true, false}),
        written(colour, "jpeg", {100, false, true}),
        withFrameSize(baseline, 60000, 60000),
        baseline.left(baseline.size() / 2),
    };
}

QList<QByteArray> wmfSeeds()
{
    const QByteArray drawing = wmfDrawing();
    // A file without the placeable header has no box of its own, so these records give it a window
    // before anything is drawn.
    const QByteArray window = wmfRecord(0x020B, Fields().i16(-10).i16(-20)) + wmfRecord(0x020C, Fields().i16(60).i16(80));
    const QByteArray placeable = wmfFile(drawing, true, 200, 100);
    // The end record has no parameters and is 6 bytes long, so the last seed lacks exactly that
    // record.
    return {
        placeable,
        wmfFile(window + drawing, false, 0, 0),
        wmfFile(drawing, true, 32000, 32000),
        placeable.left(placeable.size() - 6),
    };
}

QList<QByteArray> emfSeeds()
{
    // A frame of 26.45 mm at the header's 1920 pixels per 508 mm is about 100 pixels, which agrees
    // with the bounds 0 to 99.
    const QByteArray whole = emfFile(emfDrawing(), 2645, 1322);
    // The others have an empty frame, a huge frame without drawing records, which still fits 32
    // bits, and a file without its 20-byte end record, though the header still counts it.
    return {whole, emfFile(emfDrawing(), 0, 0), emfFile({}, 2000000000, 2000000000), whole.left(whole.size() - 20)};
}
