// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFileInfo;

struct CappedFile {
    QByteArray text;  // at most the cap, cut before the first NUL byte
    qint64 size = 0;  // the whole file's size in bytes
};

// Only regular files are read: a folder, a FIFO or a device in a file's place counts as a file
// that cannot be opened (opening a FIFO would block the program for ever).

// Reads at most `cap` bytes; a missing or unreadable file throws "Cannot open file %s".
CappedFile readCapped(const QString& path, qint64 cap);

// Descriptors, settings and word lists are small; one larger than this is treated as unreadable,
// so that a hostile file cannot make every read cost gigabytes.
inline constexpr qint64 SmallFileLimit = 16 * 1024 * 1024;

// Whole text of a small file (descriptors, settings, word lists), cut at the first NUL; over
// SmallFileLimit it throws an error that says so and names the limit.
QByteArray readWhole(const QString& path);

// The bytes as they are, NUL bytes included, for rewriting the file in place. A missing file is
// empty; one that exists but cannot be read throws "Cannot open file %s", so it is never
// replaced by a file that lost its content.
QByteArray readForRewrite(const QString& path);

// Lines end at CR LF, CR or LF; a break at the very end adds no empty line.
QStringList splitLines(const QString& text);

// Replaces the file whole through a temporary file in the same folder, named by
// temporaryNameTemplate; on failure the old file stays and AppError "Cannot create file %s" or
// "Unable to write to %s" is thrown.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// ".<name>.tiveran-XXXXXX": a name that only our writers make, so that cleaning up after a write
// cut short can never take a user's own file ("Bkmarks.rec.backup" and the like).
QString temporaryNameTemplate(const QString& name);
// The name a temporary of ours stands for ("Bkmarks.rec"), or an empty text for any other name.
QString temporaryOwner(const QString& entry);

// What a write or an import in progress is changing is younger than this.
inline constexpr int SettleSeconds = 60;
// Unchanged for SettleSeconds: a file, or a folder with everything in it.
bool hasSettled(const QFileInfo& entry);

// A write cut short by a kill leaves its temporary file beside the file for ever. Those of the
// named files in `folder` that have settled are removed.
void removeStaleTemporaries(const QString& folder, const QStringList& names);

// CP1251 text with CR LF after every line, the last included.
void writeLinesAtomically(const QString& path, const QStringList& lines);
