// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "records/record_line.h"

#include <QString>
#include <QStringList>
#include <optional>

// The two record files of the program folder.
inline const QString JournalFileName = QStringLiteral("Journal.rec");
inline const QString BookmarkFileName = QStringLiteral("Bkmarks.rec");

// The journal holds at most this many entries.
inline constexpr int JournalLimit = 50;

// Told when a rewrite would drop what follows a NUL byte: %1 the file, %2 where its old
// content was kept.
extern const QString DamagedRecordFileMessage;

// The lines of a record file as the program sees them: a missing file is an empty one (it is
// created at the first write), the text ends at the first NUL byte. A file that exists but
// cannot be read throws "Cannot open file %s", so it is never rewritten without its content.
QStringList readRecordLines(const QString& file);

// Each line's entry label, in file order.
QStringList readRecordLabels(const QString& file);

// Every change rewrites the file whole through a temporary file; when that fails the old file
// stays as it was and AppError "Cannot create file %s" or "Unable to write to %s" is thrown.
void writeRecordLines(const QString& file, const QStringList& lines);

// A new journal entry goes on top; past the limit exactly one entry leaves at the bottom.
void insertJournalEntry(QStringList& entries, const QString& entry);

// The place of the first line whose label matches, or nothing.
std::optional<RecordPlace> FindRecordPlace(const QString& file, const QString& label, RecordKind kind);

// Puts the entry on top of the journal file. False, with nothing written, when the format cannot
// hold the label and place.
[[nodiscard]] bool prependJournalEntry(const QString& file, const QString& label, const RecordPlace& place);

// Appends the bookmark to the bookmark file. False, with nothing written, when the format cannot
// hold the label and place.
[[nodiscard]] bool AppendBookmark(const QString& file, const QString& label, const RecordPlace& place);

// Removes line `index`; -1 (no bookmark selected) or an index past the end removes nothing and
// the file is written back unchanged.
void DeleteBookmark(const QString& file, int index);
