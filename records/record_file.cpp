#include "records/record_file.h"

#include "common/cp1251.h"
#include "common/file_text.h"

QStringList readRecordLines(const QString& file)
{
    QByteArray bytes = readForRewrite(file);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return splitLines(fromCp1251(bytes));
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
    QStringList lines = readRecordLines(file);
    insertJournalEntry(lines, *line);
    writeRecordLines(file, lines);
    return true;
}

bool AppendBookmark(const QString& file, const QString& label, const RecordPlace& place)
{
    const std::optional<QString> line = recordLine(RecordKind::Bookmarks, label, place);
    if (!line)
        return false;
    QStringList lines = readRecordLines(file);
    lines.append(*line);
    writeRecordLines(file, lines);
    return true;
}

void DeleteBookmark(const QString& file, int index)
{
    QStringList lines = readRecordLines(file);
    if (index >= 0 && index < lines.size())
        lines.removeAt(index);
    writeRecordLines(file, lines);
}
