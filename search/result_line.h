// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A search result line reads "<material name> <part number> > <found line>", the found line cut
// of spaces and control characters at both ends. In the search's text (CP1251) every result line
// is followed by one empty line.

inline constexpr QByteArrayView ResultLineEnd("\r\n\r\n");

// Appends the result line of `line`, found in part `part` of the material named `materialName`
// (CP1251), and the empty line after it.
void appendResultLine(QByteArray& searchText, QByteArrayView materialName, int part, QByteArrayView line);

// Whether the empty line after a result line starts at `at` of the search's text, converted.
bool resultLineEndsAt(QStringView searchText, qsizetype at);

// Whether the result line, as the result area shows it, was made from `line`: a file changed
// since the search may hold other text where the line stood.
bool resultLineShows(const QString& resultLine, QByteArrayView line);
