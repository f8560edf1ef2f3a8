// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures by the extension of their file name, letter case ignored: "bmp" and "ico" through
// Qt's image reader, "jpg" and "jpeg" through libjpeg, "wmf" and "emf" through our metafile
// players. Any failure throws AppError from pictureLoadError, naming `shownName`.
QImage decodePicture(const QByteArray& bytes, const QString& fileName, const QString& shownName);

// Reads the file (at most the picture file cap) and decodes it.
QImage loadPicture(const QString& path, const QString& shownName);

// Picture files larger than this are refused unread.
inline constexpr qint64 MaxPictureFileBytes = 256 * 1024 * 1024;
