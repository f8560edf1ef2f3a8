// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

enum class RecordKind { Journal, Bookmarks };

// Where a record line leads: its ">"-separated fields. A journal place has no bookmark text.
struct RecordPlace {
    QString moduleTitle;
    QString materialName;
    QString partText;
    QString bookmarkText;

    bool operator==(const RecordPlace&) const = default;
};

// Everything before the first "="; a line without "=" has an empty label.
QString entryLabel(const QString& line);

// The place is the text after the label's "=". The last field of each kind takes the rest of the
// place, so it may itself hold ">"; a field whose ">" is missing takes the rest and leaves the
// later fields empty.
RecordPlace splitPlace(const QString& place, RecordKind kind);

// The first line whose label equals `label` ignoring Latin and Cyrillic case; lines without "="
// never match.
std::optional<RecordPlace> findPlaceInLines(const QStringList& lines, const QString& label, RecordKind kind);

// The format has no escaping, so a line is only made when it reads back, after the trip through
// CP1251 and the line splitting, as exactly this label and place. Otherwise nothing.
std::optional<QString> recordLine(RecordKind kind, const QString& label, const RecordPlace& place);
