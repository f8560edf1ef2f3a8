// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/file_text.h"

#include "common/app_error.h"
#include "common/cp1251.h"
#include "common/paths.h"
#include "common/read_cache.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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

constexpr int ReadingFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// The path of a file in a folder of the library (the current folder) relative to the library, or
// an empty string for any other file; the program's own files at the top may be links anywhere.
QString belowLibrary(const QString& resolved)
{
    const QString library = currentProgramFolder();
    if (!resolved.startsWith(library))
        return {};
    const QString below = resolved.mid(library.size());
    return below.contains(u'/') ? below : QString();
}

// A path as given, with forward slashes (empty where it climbs), and the same below the library
// (empty for a file elsewhere): worked out once for all the calls that read one file.
struct LibraryPath {
    QString exact;
    QString below;
};

LibraryPath libraryPathOf(const QString& path)
{
    const QString exact = plainPath(path);
    return {exact, exact.isEmpty() ? QString() : belowLibrary(exact)};
}

// A file in a folder of the library opened in one call that the kernel keeps beneath the library,
// links included, or -1: where the call refuses (a link leading out, an absolute link, a kernel
// without the call) or fails, the caller checks the path link by link.
int openBeneathLibrary(const QString& below)
{
    if (below.isEmpty())
        return -1;
    open_how how{};
    how.flags = ReadingFlags;
    how.resolve = RESOLVE_BENEATH;
    return int(::syscall(SYS_openat2, AT_FDCWD, QFile::encodeName(below).constData(), &how, sizeof how));
}

// A module file read with the fewest calls: it is opened without waiting (a named pipe would
// otherwise block), then its status tells a regular file and its size.
class OpenedFile final {
public:
    explicit OpenedFile(const QString& resolved)
        : OpenedFile(::open(QFile::encodeName(resolved).constData(), ReadingFlags), resolved)
    {
    }
    OpenedFile(int fd, const QString& resolved) : shown_(shownPath(resolved)), fd_(fd)
    {
        if (fd_ < 0 || ::fstat(fd_, &status_) != 0 || !S_ISREG(status_.st_mode)) {
            if (fd_ >= 0)
                ::close(fd_);
            throw AppError::cannotOpen(shown_);
        }
        size_ = status_.st_size;
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile() { ::close(fd_); }

    qint64 size() const { return size_; }
    const QString& shownName() const { return shown_; }
    const struct stat& status() const { return status_; }

    // Up to `cap` bytes from the start, as far as the size the file had when opened: one read
    // where the size is known. A file that gives no size, as generated files on some file systems
    // do, is read to its end.
    QByteArray read(qint64 cap)
    {
        const qint64 expected = qMin(cap, size_);
        QByteArray text(qsizetype(expected), Qt::Uninitialized);
        text.truncate(qsizetype(readInto(text.data(), expected)));
        if (size_ > 0)
            return text;
        char more[4096];
        while (text.size() < cap) {
            const qint64 got = readInto(more, qMin<qint64>(qint64(sizeof more), cap - text.size()));
            if (got == 0)
                break;
            text.append(more, qsizetype(got));
        }
        return text;
    }

private:
    // Fills `data` with up to `wanted` bytes, fewer only at the end of the file.
    qint64 readInto(char* data, qint64 wanted)
    {
        qint64 filled = 0;
        while (filled < wanted) {
            const ssize_t got = ::read(fd_, data + filled, std::size_t(wanted - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw AppError::cannotOpen(shown_);
            if (got == 0)
                break;
            filled += got;
        }
        return filled;
    }

    QString shown_;
    int fd_ = -1;
    struct stat status_ {};
    qint64 size_ = 0;
};

// The exact path is tried first; a file found only ignoring case, or refused there, is looked
// for and checked the slower way.
OpenedFile openForReading(const QString& path, const LibraryPath& where)
{
    const int fd = openBeneathLibrary(where.below);
    if (fd >= 0)
        return OpenedFile(fd, where.exact);
    return OpenedFile(resolvedForReading(path));
}

void cutAtNul(QByteArray& text)
{
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
}

// A link is written through, as the file it names, so the link itself stays.
QString writtenFile(const QString& resolved)
{
    const QFileInfo info(resolved);
    return info.isSymLink() ? info.symLinkTarget() : resolved;
}

// A replaced file keeps its permissions; a new one gets those any new file of the user gets.
mode_t modeFor(const QString& target)
{
    struct stat existing {};
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

QString keptKey(const QString& shown, qint64 cap)
{
    return shown + u'\n' + QString::number(cap);
}

// The text kept for the file at its exact path, if the file there is still the one it was read
// from: one status call instead of opening it. Whatever the path now passes through, a file of
// the same identity holds the bytes that were read safely before.
std::optional<CappedFile> keptUnchanged(const LibraryPath& where, qint64 cap)
{
    if (where.below.isEmpty())
        return std::nullopt;
    // From the library, the current folder, the kernel walks only the folders below it.
    struct stat status {};
    if (::stat(QFile::encodeName(where.below).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return read_cache::find(keptKey(shownPath(where.exact), cap), status);
}

} // namespace

CappedFile readCapped(const QString& path, qint64 cap)
{
    const LibraryPath where = libraryPathOf(path);
    if (std::optional<CappedFile> kept = keptUnchanged(where, cap))
        return *kept;
    OpenedFile file = openForReading(path, where);
    const QString key = keptKey(file.shownName(), cap);
    if (std::optional<CappedFile> kept = read_cache::find(key, file.status()))
        return *kept;
    CappedFile result;
    result.size = file.size();
    result.text = file.read(qMin(qMax<qint64>(cap, 0), file.size()));
    cutAtNul(result.text);
    read_cache::keep(key, file.status(), result);
    return result;
}

QByteArray readWhole(const QString& path)
{
    OpenedFile file = openForReading(path, libraryPathOf(path));
    if (file.size() > SmallFileLimit)
        throw AppError(QStringLiteral("Файл %1 слишком большой: программа читает такие файлы размером не более %2 байт (16 МБ)")
                           .arg(file.shownName())
                           .arg(SmallFileLimit));
    QByteArray text = file.read(std::numeric_limits<qint64>::max());
    cutAtNul(text);
    return text;
}

QByteArray readForRewrite(const QString& path)
{
    const QString resolved = resolvedForReading(path);
    if (!QFileInfo::exists(resolved))
        return {};
    return OpenedFile(resolved).read(std::numeric_limits<qint64>::max());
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
    const QString target = writtenFile(resolved);
    const QFileInfo info(target);
    if (info.isDir())
        throw AppError::cannotCreate(shownPath(resolved));
    QTemporaryFile file(info.absolutePath() + u'/' + temporaryNameTemplate(info.fileName()));
    if (!file.open())
        throw AppError::cannotCreate(shownPath(resolved));
    // Until the rename the temporary file is removed on any failure and the old file stays as
    // it was. The flush and sync come first: a rename must never publish a tail that was lost.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fchmod(file.handle(), modeFor(target)) != 0
        || ::fsync(file.handle()) != 0)
        throw AppError::unableToWrite(shownPath(resolved));
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw AppError::unableToWrite(shownPath(resolved));
    file.setAutoRemove(false);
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

QString temporaryNameTemplate(const QString& name)
{
    return u'.' + name + QStringLiteral(".tiveran-XXXXXX");
}

QString temporaryOwner(const QString& entry)
{
    static const QRegularExpression temporary(
        QRegularExpression::anchoredPattern(QStringLiteral("\\.(.+)\\.tiveran-[A-Za-z0-9]{6}")));
    return temporary.match(entry).captured(1);
}

bool hasSettled(const QFileInfo& entry)
{
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-SettleSeconds);
    if (entry.lastModified().toUTC() >= settled)
        return false;
    if (!entry.isDir() || entry.isSymLink())
        return true;
    QDirIterator inside(entry.filePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
    while (inside.hasNext()) {
        if (inside.nextFileInfo().lastModified().toUTC() >= settled)
            return false;
    }
    return true;
}

void removeStaleTemporaries(const QString& folder, const QStringList& names)
{
    const QDir dir(resolvePath(folder));
    for (const QString& name : names) {
        const QFileInfoList candidates =
            dir.entryInfoList({u'.' + name + QStringLiteral(".tiveran-??????")}, QDir::Files | QDir::Hidden);
        for (const QFileInfo& entry : candidates) {
            if (temporaryOwner(entry.fileName()) == name && hasSettled(entry))
                QFile::remove(entry.filePath());
        }
    }
}
