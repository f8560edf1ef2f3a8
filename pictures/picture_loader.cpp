// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/picture_loader.h"

#include "common/app_error.h"
#include "pictures/jpeg_decoder.h"
#include "pictures/metafile_players.h"
#include "pictures/picture_error.h"
#include "pictures/qt_raster_decoder.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Chooses a decoder by file suffix and turns the fault it throws into an AppError carrying the
// shown name. loadPicture tests that the file exists, then its suffix, then its size, and only
// then reads it and hands the bytes to decodePicture.
QImage decodeByType(const QByteArray& bytes, const QString& suffix)
{
    if (suffix == u"bmp")
        return decodeBmp(bytes);
    if (suffix == u"ico")
        return decodeIco(bytes);
    if (suffix == u"jpg" || suffix == u"jpeg")
        return decodeJpeg(bytes);
    if (suffix == u"wmf")
        return playWmf(bytes);
    if (suffix == u"emf")
        return playEmf(bytes);
    failPicture(PictureFault::UnsupportedType);
}

} // namespace

QImage decodePicture(const QByteArray& bytes, const QString& fileName, const QString& shownName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    try {
        return decodeByType(bytes, suffix);
    } catch (const PictureFaultError& error) {
        throw pictureLoadError(shownName, error.fault());
    }
}

QImage loadPicture(const QString& path, const QString& shownName)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw pictureLoadError(shownName, PictureFault::Missing);
    static const QStringList known {QStringLiteral("bmp"), QStringLiteral("ico"), QStringLiteral("jpg"),
                                    QStringLiteral("jpeg"), QStringLiteral("wmf"), QStringLiteral("emf")};
    // Tested here as well as in decodeByType, so that an unknown type is refused unread. A suffix
    // added there must be added to this list too.
    if (!known.contains(QFileInfo(path).suffix().toLower()))
        throw pictureLoadError(shownName, PictureFault::UnsupportedType);
    if (file.size() > MaxPictureFileBytes)
        throw pictureLoadError(shownName, PictureFault::TooLarge);
    const QByteArray bytes = file.readAll();
    // A read that stops early gives fewer bytes than the file's size and counts as an unreadable
    // file, not a broken picture.
    if (bytes.size() != file.size())
        throw pictureLoadError(shownName, PictureFault::Missing);
    return decodePicture(bytes, path, shownName);
}
