// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// The folders of the program folder that hold each kind of module, and the parallel passages.
namespace KindFolder {
inline const QString Books = QStringLiteral("Books\\");
inline const QString Dictionaries = QStringLiteral("Dic\\");
inline const QString Commentaries = QStringLiteral("Comment\\");
inline const QString Parallel = QStringLiteral("Parallel\\");
} // namespace KindFolder
