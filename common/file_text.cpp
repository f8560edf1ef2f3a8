#include "common/file_text.h"

#include "common/app_error.h"
#include "common/cp1251.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QString shownPath(const QString& resolved)
{
    return QDir::toNativeSeparators(resolved);
}

QString resolvedForReading(const QString& path)
{
    const QString resolved = resolvePath(path);
    if (resolved.isEmpty() || leadsOutOfLibrary(currentProgramFolder(), resolved))
        throw AppError::cannotOpen(shownPath(path));
    return resolved;
}

void openForReading(QFile& file)
{
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        throw AppError::cannotOpen(shownPath(file.fileName()));
}

QByteArray readAtMost(QFile& file, qint64 cap)
{
    QByteArray text;
    qint64 wanted = cap;
    if (!file.isSequential())
        wanted = qMin(wanted, file.size());
    while (wanted > 0) {
        const QByteArray chunk = file.read(wanted);
        if (chunk.isEmpty())
            break;
        text += chunk;
        wanted -= chunk.size();
    }
    return text;
}

void cutAtNul(QByteArray& text)
{
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
}

} // namespace

CappedFile readCapped(const QString& path, qint64 cap)
{
    QFile file(resolvedForReading(path));
    openForReading(file);
    CappedFile result;
    result.size = file.size();
    result.text = readAtMost(file, qMax<qint64>(cap, 0));
    cutAtNul(result.text);
    return result;
}

QByteArray readWhole(const QString& path)
{
    QFile file(resolvedForReading(path));
    openForReading(file);
    if (file.size() > SmallFileLimit)
        throw AppError(QStringLiteral("Файл %1 слишком большой: программа читает такие файлы размером не более %2 байт (16 МБ)")
                           .arg(shownPath(file.fileName()))
                           .arg(SmallFileLimit));
    QByteArray text = file.readAll();
    cutAtNul(text);
    return text;
}

QByteArray readForRewrite(const QString& path)
{
    QFile file(resolvedForReading(path));
    if (!file.exists())
        return {};
    openForReading(file);
    return file.readAll();
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString resolved = resolvePath(path);
    if (resolved.isEmpty())
        throw AppError::cannotCreate(shownPath(path));
    QSaveFile file(resolved);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError::cannotCreate(shownPath(resolved));
    // Without a commit the temporary file is discarded and the old file stays as it was. The
    // explicit flush matters: a commit renames the temporary file even when its buffered tail
    // could not be written.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw AppError::unableToWrite(shownPath(resolved));
}

void writeLinesAtomically(const QString& path, const QStringList& lines)
{
    QString text;
    qsizetype length = 0;
    for (const QString& line : lines)
        length += line.size() + 2;
    text.reserve(length);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    writeFileAtomically(path, toCp1251(text));
}

void removeStaleTemporaries(const QString& folder, const QStringList& names)
{
    const QDir dir(resolvePath(folder));
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QString& name : names) {
        const QRegularExpression temporary(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(name) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
        const QFileInfoList candidates = dir.entryInfoList({name + QStringLiteral(".??????")}, QDir::Files);
        for (const QFileInfo& entry : candidates) {
            if (temporary.match(entry.fileName()).hasMatch() && entry.lastModified().toUTC() < settled)
                QFile::remove(entry.filePath());
        }
    }
}
