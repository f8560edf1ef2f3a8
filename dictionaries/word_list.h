// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The headwords of a dictionary module in file order. Lines end at CR LF, CR or LF, a NUL byte
// ends the text and an empty line is an empty headword. A missing or unreadable file, or a
// folder in its place, throws "Cannot open file %s".
QStringList readWordList(const QString& path);
