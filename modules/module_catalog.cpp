// SPDX-License-Identifier: GPL-2.0-or-later
#include "modules/module_catalog.h"

#include "common/ini_file.h"
#include "common/paths.h"

#include <QDir>
#include <algorithm>
#include <array>

QString moduleDescriptorPath(const QString& programFolder, const QString& kindFolder, const QString& folder)
{
    return programFolder + kindFolder + folder + QLatin1Char('\\') + folder + QStringLiteral(".ini");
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

QStringList listModuleFolders(const QString& programFolder, const QString& kindFolder)
{
    const QDir kind(resolvePath(programFolder + kindFolder));
    if (!kind.exists())
        return {};

    std::array<QStringList, 26> byLetter;
    const QStringList names = kind.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        if (!isSinglePathComponent(name))
            continue;
        const char16_t first = name.front().toLower().unicode();
        if (first >= u'a' && first <= u'z')
            byLetter[first - u'a'].append(name);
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
