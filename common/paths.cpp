// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/paths.h"

#include "common/text_case.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace {

QString withForwardSlashes(const QString& path)
{
    QString result(path.size(), Qt::Uninitialized);
    QChar* out = result.data();
    qsizetype written = 0;
    for (QChar c : path) {
        if (c == u'\\')
            c = u'/';
        if (c == u'/' && written > 0 && out[written - 1] == u'/')
            continue;
        out[written++] = c;
    }
    result.truncate(written);
    return result;
}

// The first entry of `folder` (sorted by name, hidden ones included) whose name equals `name`
// ignoring case, or an empty text.
QString matchingEntry(const QString& folder, const QString& name)
{
    const QStringList entries = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot,
                                               QDir::Name);
    for (const QString& entry : entries) {
        if (equalsIgnoringCase(entry, name))
            return entry;
    }
    return {};
}

// Whether a folder or file between the library's folder and `absolute` (which lies below it) is a
// link; a missing one is not.
bool linkBelow(const QString& root, const QString& absolute)
{
    const QByteArray path = QFile::encodeName(absolute);
    const qsizetype start = QFile::encodeName(root).size();
    for (qsizetype end = path.indexOf('/', start); ; end = path.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        struct stat status {};
        if (::lstat(part.constData(), &status) != 0)
            return false;
        if (S_ISLNK(status.st_mode))
            return true;
        if (end < 0)
            return false;
    }
}

// Whether a component of a path written with "/" is "." or "..".
bool climbs(QStringView path)
{
    for (qsizetype start = 0; start <= path.size();) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        const QStringView part = path.sliced(start, end - start);
        if (part == u"." || part == u"..")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

namespace {

std::optional<QString>& keptProgramFolder()
{
    static std::optional<QString> kept;
    return kept;
}

} // namespace

QString currentProgramFolder()
{
    if (const std::optional<QString>& kept = keptProgramFolder())
        return *kept;
    const QString current = QDir::currentPath();
    return current.endsWith(u'/') ? current : current + u'/';
}

ProgramFolderKept::ProgramFolderKept() : outer_(keptProgramFolder())
{
    keptProgramFolder() = currentProgramFolder();
}

ProgramFolderKept::~ProgramFolderKept()
{
    keptProgramFolder() = outer_;
}

QString plainPath(const QString& path)
{
    const QString exact = withForwardSlashes(path);
    return climbs(exact) ? QString() : exact;
}

QString resolvePath(const QString& path)
{
    const QString exact = plainPath(path);
    if (exact.isEmpty() || QFileInfo::exists(exact))
        return exact;
    const QStringList parts = exact.split(u'/');

    QString resolved = exact.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (qsizetype i = resolved.isEmpty() ? 0 : 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part.isEmpty()) {  // a trailing separator
            continue;
        }
        QString child = part;
        if (!QFileInfo::exists(resolved + part)) {
            child = matchingEntry(resolved, part);
            if (child.isEmpty()) {
                resolved += parts.mid(i).join(u'/');
                return resolved;
            }
        }
        resolved += child;
        if (!last)
            resolved += u'/';
    }
    return resolved;
}

bool fileExists(const QString& path)
{
    return QFileInfo(resolvePath(path)).isFile();
}

bool leadsOutOfLibrary(const QString& library, const QString& path)
{
    QString root = QFileInfo(library).absoluteFilePath();
    if (!root.endsWith(u'/'))
        root += u'/';
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!absolute.startsWith(root) || !QStringView(absolute).mid(root.size()).contains(u'/'))
        return false;
    // Only a link below the library's folder can lead out of it; most paths have none.
    if (!linkBelow(root, absolute))
        return false;
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    if (canonical.isEmpty())
        return false;  // no such file: reading it says so
    // A path without links has no link in the library's own part either.
    if (canonical == absolute)
        return false;
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath() + u'/';
    return !canonical.startsWith(canonicalRoot);
}
