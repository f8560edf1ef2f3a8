// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "modules/kind_folders.h"

#include <QString>
#include <QStringList>
#include <optional>

// The descriptor of a module: the folder name + ".ini" inside the module folder.
QString moduleDescriptorPath(const QString& programFolder, const QString& kindFolder, const QString& folder);

// [Data] Title of the module's descriptor; empty when the descriptor or the key is missing.
QString readModuleTitle(const QString& programFolder, const QString& kindFolder, const QString& folder);

// A module folder's name is one component of every path into the module: a name that holds a
// separator (a backslash or "/") or a drive colon, or that is "." or "..", would lead elsewhere.
bool isSinglePathComponent(const QString& name);

// The names found in a kind folder, grouped by first letter "a" to "z" (ignoring case), names of
// one letter sorted ignoring case. Folders and plain files alike; hidden entries and names that do
// not begin with a Latin letter or are no single path component are never found.
QStringList listModuleFolders(const QString& programFolder, const QString& kindFolder);

// The names of a folder list "a;b;" in order.
QStringList folderListNames(const QString& folderList);

// The first folder of the list whose title equals the caption exactly (same bytes, case counts).
std::optional<QString> findFolderByTitle(const QString& programFolder, const QString& kindFolder,
                                         const QString& folderList, const QString& caption);

// The titles one discovery read, in the order of its folder list.
struct DiscoveredTitles {
    QString folderList;
    QStringList titles;
};

// The same lookup over titles read a moment ago.
std::optional<QString> findFolderByTitle(const DiscoveredTitles& discovered, const QString& caption);
