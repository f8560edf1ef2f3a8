// SPDX-License-Identifier: GPL-2.0-or-later
#include "reader/picture_files.h"

#include "common/ini_file.h"
#include "common/paths.h"
#include "modules/kind_folders.h"

#include <QRegularExpression>

namespace {

// Turns a picture link's key into a file path in two steps: one call reads the file name from the
// book's Pictures.ini, the other checks that name and resolves it under the same Pictures folder.
QString picturesFolder(const QString& programFolder, const QString& book)
{
    return programFolder + KindFolder::Books + book + QStringLiteral("\\Pictures\\");
}

bool leadsElsewhere(const QString& fileName)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (fileName.startsWith(u'/') || fileName.startsWith(u'\\') || drive.match(fileName).hasMatch())
        return true;
    // Components are compared whole, so "a..b.png" passes while "x\..\b.png" is refused.
    const QStringList parts = fileName.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return parts.contains(QStringLiteral(".")) || parts.contains(QStringLiteral(".."));
}

} // namespace

QString readPictureFileName(const QString& programFolder, const QString& book, const QString& key)
{
    return iniRead(picturesFolder(programFolder, book) + QStringLiteral("Pictures.ini"), QStringLiteral("Data"), key);
}

std::optional<QString> picturePath(const QString& programFolder, const QString& book, const QString& fileName)
{
    if (leadsElsewhere(fileName))
        return std::nullopt;
    const QString path = resolvePath(picturesFolder(programFolder, book) + fileName);
    // The check above sees only the name's text; this one needs the resolved path, where a link's
    // target shows.
    if (leadsOutOfLibrary(programFolder, path))
        return std::nullopt;
    return path;
}
