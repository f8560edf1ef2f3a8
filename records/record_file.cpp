// SPDX-License-Identifier: GPL-2.0-or-later
#include "records/record_file.h"

#include "common/cp1251.h"
#include "common/file_text.h"
#include "common/messages.h"
#include "common/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A record file as read for a change: its lines end at the first NUL byte, and the bytes as the
// file holds them are kept in case the rewrite would drop some.
struct LoadedRecords {
    QByteArray bytes;
    QStringList lines;
    bool cut = false;
};

LoadedRecords loadRecords(const QString& file)
{
    LoadedRecords loaded;
    loaded.bytes = readForRewrite(file);
    const qsizetype nul = loaded.bytes.indexOf('\0');
    loaded.cut = nul >= 0;
    loaded.lines = splitLines(fromCp1251(loaded.cut ? loaded.bytes.first(nul) : loaded.bytes));
    return loaded;
}

QString freeBackupName(const QString& file)
{
    QString name = file + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(resolvePath(name)); ++n)
        name = file + QStringLiteral(".%1.bak").arg(n);
    return name;
}

// The lines after a NUL byte cannot be read, but they are the user's: before the first rewrite
// drops them the whole old file is kept beside it, and the user is told where.
void rewrite(const QString& file, const LoadedRecords& old, const QStringList& lines)
{
    if (old.cut) {
        const QString backup = freeBackupName(file);
        writeFileAtomically(backup, old.bytes);
        showInformation(DamagedRecordFileMessage.arg(QDir::toNativeSeparators(resolvePath(file)),
                                                     QDir::toNativeSeparators(resolvePath(backup))));
    }
    writeRecordLines(file, lines);
}

} // namespace

const QString DamagedRecordFileMessage =
    QStringLiteral("Файл %1 был повреждён: записи после нулевого байта в нём не читаются. "
                   "Прежнее содержимое файла сохранено в файле %2.");

QStringList readRecordLines(const QString& file)
{
    return loadRecords(file).lines;
}

QStringList readRecordLabels(const QString& file)
{
    QStringList labels = readRecordLines(file);
    for (QString& line : labels)
        line = entryLabel(line);
    return labels;
}

void writeRecordLines(const QString& file, const QStringList& lines)
{
    writeLinesAtomically(file, lines);
}

void insertJournalEntry(QStringList& entries, const QString& entry)
{
    entries.prepend(entry);
    if (entries.size() > JournalLimit)
        entries.removeLast();
}

std::optional<RecordPlace> FindRecordPlace(const QString& file, const QString& label, RecordKind kind)
{
    return findPlaceInLines(readRecordLines(file), label, kind);
}

bool prependJournalEntry(const QString& file, const QString& label, const RecordPlace& place)
{
    const std::optional<QString> line = recordLine(RecordKind::Journal, label, place);
    if (!line)
        return false;
    const LoadedRecords old = loadRecords(file);
    QStringList lines = old.lines;
    insertJournalEntry(lines, *line);
    rewrite(file, old, lines);
    return true;
}

bool AppendBookmark(const QString& file, const QString& label, const RecordPlace& place)
{
    const std::optional<QString> line = recordLine(RecordKind::Bookmarks, label, place);
    if (!line)
        return false;
    const LoadedRecords old = loadRecords(file);
    QStringList lines = old.lines;
    lines.append(*line);
    rewrite(file, old, lines);
    return true;
}

void DeleteBookmark(const QString& file, int index)
{
    const LoadedRecords old = loadRecords(file);
    QStringList lines = old.lines;
    if (index >= 0 && index < lines.size())
        lines.removeAt(index);
    rewrite(file, old, lines);
}
