// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/dib.h"

#include "pictures/picture_error.h"
#include "pictures/picture_limits.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Works out how many bytes of header, masks and colours precede the pixels of a bitmap, then puts
// a BMP file header in front so that Qt can read it. Every decoding path goes through layoutOf,
// which checks the declared size before any buffer is built. The reader is passed by value, so
// measuring the header leaves the caller's position alone.
constexpr quint32 CoreHeaderSize = 12;
constexpr quint32 BiRgb = 0;
constexpr quint32 BiBitfields = 3;

struct DibLayout {
    qint64 width = 0;
    qint64 height = 0;
    qint64 colourBytes = 0;  // colour table and bit masks that follow the header
    quint32 headerSize = 0;
};

DibLayout layoutOf(ByteReader info)
{
    DibLayout layout;
    layout.headerSize = info.u32();
    quint32 bitCount = 0;
    quint32 compression = BiRgb;
    quint32 coloursUsed = 0;
    // The 12-byte header has 16-bit sizes and no compression or colour count, so those keep their
    // defaults.
    if (layout.headerSize == CoreHeaderSize) {
        layout.width = info.u16();
        layout.height = info.u16();
        info.u16();
        bitCount = info.u16();
    } else if (layout.headerSize >= 40) {
        layout.width = info.i32();
        layout.height = info.i32();
        info.u16();
        bitCount = info.u16();
        compression = info.u32();
        // Passes over the image size and the two resolutions to reach the number of colours used.
        info.skip(12);
        coloursUsed = info.u32();
    } else {
        failPicture(PictureFault::Broken);
    }
    // A negative height marks rows stored from the top down. The 64-bit field lets even the lowest
    // 32-bit value be negated.
    checkPictureSize(layout.width, layout.height < 0 ? -layout.height : layout.height);
    // Colour entries are three bytes after the short header and four after the others.
    const qint64 entry = layout.headerSize == CoreHeaderSize ? 3 : 4;
    // With 8 bits and no count the table is 4 * 256 = 1024 bytes. Deeper bitmaps have a table only
    // when a count is given.
    if (bitCount <= 8)
        layout.colourBytes = entry * (coloursUsed != 0 ? qMin<qint64>(coloursUsed, 256) : (1 << bitCount));
    else if (coloursUsed != 0)
        layout.colourBytes = entry * qint64(coloursUsed);
    // The three 4-byte masks follow a 40-byte header; longer headers hold them inside.
    if (compression == BiBitfields && layout.headerSize == 40)
        layout.colourBytes += 12;
    return layout;
}

void putU32(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

QImage readBmp(const DibLayout& layout, ByteReader info, ByteReader bits)
{
    const qint64 infoBytes = layout.headerSize + layout.colourBytes;
    if (infoBytes > info.size())
        failPicture(PictureFault::Broken);
    QByteArray file;
    file.reserve(14 + infoBytes + bits.size());
    file.append("BM");
    putU32(file, quint32(14 + infoBytes + bits.size()));
    putU32(file, 0);
    // Where the pixels start: a 40-byte header with 1024 bytes of colours gives 14 + 1064 = 1078.
    putU32(file, quint32(14 + infoBytes));
    file.append(info.data(), qsizetype(infoBytes));
    file.append(bits.data(), bits.size());
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // Holds Qt to the BMP handler named above, whatever the bytes look like.
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

} // namespace

void checkDibSize(ByteReader info)
{
    layoutOf(info);
}

QImage decodeDib(ByteReader info, ByteReader bits)
{
    return readBmp(layoutOf(info), info, bits);
}

QImage decodePackedDib(ByteReader packed)
{
    const DibLayout layout = layoutOf(packed);
    const qint64 infoBytes = layout.headerSize + layout.colourBytes;
    // The pixels start right after the colours; range() fails if the run is shorter than that.
    return readBmp(layout, packed.range(0, infoBytes), packed.range(infoBytes, packed.size() - infoBytes));
}
