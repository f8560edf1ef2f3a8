// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/module_install.h"

#include "common/app_error.h"
#include "common/file_text.h"
#include "common/paths.h"
#include "common/text_case.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The kind folder as it is on disk (any letter case), or where it will be created.
QString kindFolderPath(const QString& programFolder, const QString& kindFolder)
{
    return resolvePath(withSlash(programFolder) + kindFolder);
}

// The path of the module folder that is there, found ignoring letter case as the program finds
// it, or an empty text.
QString existingModuleFolder(const QString& programFolder, const ModuleTarget& target)
{
    const QString kind = kindFolderPath(programFolder, target.kindFolder);
    if (!QFileInfo(kind).isDir())
        return {};
    const QStringList entries = QDir(kind).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (equalsIgnoringCase(entry, target.folderName))
            return withSlash(kind) + entry;
    }
    return {};
}

// A killed import leaves its staging folder behind for ever; only names our installer makes are
// taken, and only once nothing in them has changed for a while.
void removeStaleStaging(const QString& kind)
{
    const QFileInfoList entries =
        QDir(kind).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (isValidFolderName(temporaryOwner(entry.fileName())) && hasSettled(entry))
            QDir(entry.filePath()).removeRecursively();
    }
}

} // namespace

QString shownTarget(const ModuleTarget& target)
{
    return QString(target.kindFolder).replace(u'\\', u'/') + target.folderName;
}

bool isValidFolderName(const QString& name)
{
    if (name.isEmpty() || !isLatinLetter(name.front()))
        return false;
    for (const QChar c : name) {
        if (!isLatinLetter(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'_')
            return false;
    }
    return true;
}

QString folderNameFrom(const QString& text)
{
    QString name;
    for (const QChar c : text.toLower()) {
        if (isLatinLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_')
            name += c;
    }
    if (name.isEmpty() || !isLatinLetter(name.front()))
        name.prepend(u'm');
    return name;
}


void checkTargetFree(const QString& programFolder, const ModuleTarget& target, bool replace)
{
    const QString existing = existingModuleFolder(programFolder, target);
    if (!existing.isEmpty() && !replace)
        throw AppError(QStringLiteral("%1 already exists; give --replace to replace it").arg(shown(existing)));
}

QString stagingFolderTemplate(const QString& programFolder, const ModuleTarget& target)
{
    const QString kind = kindFolderPath(programFolder, target.kindFolder);
    if (!QDir().mkpath(kind))
        throw AppError(QStringLiteral("cannot create the folder %1").arg(shown(kind)));
    removeStaleStaging(kind);
    return withSlash(kind) + temporaryNameTemplate(target.folderName);
}

void installModule(const QString& programFolder, const ModuleTarget& target, bool replace,
                   const std::function<void(const QString& folder)>& write)
{
    checkTargetFree(programFolder, target, replace);
    const QString stagingTemplate = stagingFolderTemplate(programFolder, target);
    const QString kind = QFileInfo(stagingTemplate).path();

    QTemporaryDir staging(stagingTemplate);
    if (!staging.isValid())
        throw AppError(QStringLiteral("cannot write into the folder %1").arg(shown(kind)));
    write(staging.path());
    // A temporary folder is private to its owner; a module is read like any other folder.
    QFile::setPermissions(staging.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);

    const QString existing = existingModuleFolder(programFolder, target);
    QString setAside;
    if (!existing.isEmpty()) {
        QTemporaryDir aside(withSlash(kind) + QLatin1Char('.') + target.folderName + QStringLiteral("-old-XXXXXX"));
        if (!aside.isValid())
            throw AppError(QStringLiteral("cannot write into the folder %1").arg(shown(kind)));
        setAside = aside.path();
        // The name is ours now; the rename below needs it free.
        QDir().rmdir(setAside);
        aside.setAutoRemove(false);
        if (!QDir().rename(existing, setAside))
            throw AppError(QStringLiteral("cannot move %1 aside").arg(shown(existing)));
    }
    const QString newPath = withSlash(kind) + target.folderName;
    if (!QDir().rename(staging.path(), newPath)) {
        if (!setAside.isEmpty())
            QDir().rename(setAside, existing);
        throw AppError(QStringLiteral("cannot rename %1 to %2").arg(shown(staging.path()), shown(newPath)));
    }
    staging.setAutoRemove(false);
    if (!setAside.isEmpty())
        QDir(setAside).removeRecursively();
}
