// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>

// The file name that the book module's picture index (Pictures\Pictures.ini, section [Data])
// gives for a picture link; empty when the index or the key is missing. The index is opened and
// closed for this one read.
QString readPictureFileName(const QString& programFolder, const QString& book, const QString& key);

// The picture file a name from the index stands for, inside the module's Pictures folder. The
// index comes with a downloaded module, so a name that is absolute, starts with a drive, has a
// "." or ".." component, or is a link leading out of the library, gives nothing.
std::optional<QString> picturePath(const QString& programFolder, const QString& book, const QString& fileName);
