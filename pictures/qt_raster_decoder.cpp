// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/qt_raster_decoder.h"

#include "pictures/byte_reader.h"
#include "pictures/dib.h"
#include "pictures/picture_error.h"
#include "pictures/picture_limits.h"

#include <QBuffer>
#include <QImageReader>

namespace {

QImage readWithQt(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // Qt's own cap (128 MB) is below ours: a bitmap we accept must not fail inside Qt.
    reader.setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    if (!reader.canRead())
        failPicture(PictureFault::Broken);
    const QSize declared = reader.size();
    if (declared.isValid())
        checkPictureSize(declared.width(), declared.height());
    QImage image = reader.read();
    if (image.isNull())
        failPicture(PictureFault::Broken);
    return image;
}

} // namespace

QImage decodeBmp(const QByteArray& bytes)
{
    if (!bytes.startsWith("BM"))
        failPicture(PictureFault::Broken);
    ByteReader file(bytes);
    file.seek(2);
    // Qt fills the rows of a cut-short bitmap with whatever it had; a short file is broken.
    if (file.u32() > quint32(bytes.size()))
        failPicture(PictureFault::Broken);
    checkDibSize(file.range(14, file.size() - 14));
    return readWithQt(bytes, "bmp");
}

QImage decodeIco(const QByteArray& bytes)
{
    return readWithQt(bytes, "ico");
}
