// SPDX-License-Identifier: GPL-2.0-or-later
#include "modules/module_catalog.h"

#include "common/ini_file.h"
#include "common/paths.h"
#include "common/scope_exit.h"
#include "common/text_case.h"

#include <QFile>
#include <QStringBuilder>
#include <algorithm>
#include <array>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Whether an entry of an open folder is a folder or a file, a link counting as what it leads to;
// a FIFO, a device or a broken link is neither. The type the listing gives is taken where it can.
bool isFolderOrFile(DIR* folder, const dirent& entry)
{
    if (entry.d_type == DT_DIR || entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat target {};
    if (::fstatat(::dirfd(folder), entry.d_name, &target, 0) != 0)
        return false;
    return S_ISDIR(target.st_mode) || S_ISREG(target.st_mode);
}

} // namespace

QString moduleDescriptorPath(const QString& programFolder, const QString& kindFolder, const QString& folder)
{
    return programFolder % kindFolder % folder % QLatin1Char('\\') % folder % QLatin1String(".ini");
}

QString readModuleTitle(const QString& programFolder, const QString& kindFolder, const QString& folder)
{
    return iniRead(moduleDescriptorPath(programFolder, kindFolder, folder), QStringLiteral("Data"),
                   QStringLiteral("Title"));
}

bool isSinglePathComponent(const QString& name)
{
    return !name.contains(u'\\') && !name.contains(u'/') && !name.contains(u':') && name != QLatin1String(".")
           && name != QLatin1String("..");
}

// One pass over the folder with the system's own listing: a library may hold a thousand modules,
// and only names that begin with a Latin letter are looked at further.
QStringList listModuleFolders(const QString& programFolder, const QString& kindFolder)
{
    DIR* folder = ::opendir(QFile::encodeName(resolvePath(programFolder + kindFolder)).constData());
    if (folder == nullptr)
        return {};
    const ScopeExit closed([folder] { ::closedir(folder); });

    std::array<QStringList, 26> byLetter;
    while (const dirent* entry = ::readdir(folder)) {
        if (!isLatinLetter(QChar::fromLatin1(entry->d_name[0])) || !isFolderOrFile(folder, *entry))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (isSinglePathComponent(name))
            byLetter[name.front().toLower().unicode() - u'a'].append(name);
    }

    QStringList result;
    for (QStringList& group : byLetter) {
        std::sort(group.begin(), group.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        result.append(group);
    }
    return result;
}

QStringList folderListNames(const QString& folderList)
{
    QStringList names = folderList.split(QLatin1Char(';'));
    names.removeLast();  // the text after the final ";"
    return names;
}

std::optional<QString> findFolderByTitle(const DiscoveredTitles& discovered, const QString& caption)
{
    const qsizetype index = discovered.titles.indexOf(caption);
    if (index < 0)
        return std::nullopt;
    return folderListNames(discovered.folderList).at(index);
}

std::optional<QString> findFolderByTitle(const QString& programFolder, const QString& kindFolder,
                                         const QString& folderList, const QString& caption)
{
    for (const QString& folder : folderListNames(folderList)) {
        if (readModuleTitle(programFolder, kindFolder, folder) == caption)
            return folder;
    }
    return std::nullopt;
}
