// SPDX-License-Identifier: GPL-2.0-or-later
// The shared steps DiscoverModules and FindModuleFolder.
#include "app/main_window.h"

#include "common/app_error.h"
#include "common/paths.h"
#include "modules/module_catalog.h"
#include "ui/multi_row_tab_strip.h"

// Fills a tab strip with the modules of a kind folder and later finds the folder behind the
// current tab. DiscoverModules keeps the folder list and titles in state.startupTitles, and
// FindModuleFolder answers from them or reads the descriptors again.
void TGlOkno::DiscoverModules(const QString& kindFolder, MultiRowTabStrip* tabs, QString& folderList)
{
    const ProgramFolderKept folderKept;
    folderList.clear();
    DiscoveredTitles& discovered = state.startupTitles[kindFolder];
    discovered.titles.clear();
    for (const QString& folder : listModuleFolders(state.ProgramFolder, kindFolder)) {
        folderList += folder + QLatin1Char(';');
        discovered.titles.append(readModuleTitle(state.ProgramFolder, kindFolder, folder));
        tabs->addTab(discovered.titles.last());
    }
    discovered.folderList = folderList;
}

std::optional<QString> TGlOkno::FindModuleFolder(const QString& folderList, const QString& kindFolder,
                                                 const MultiRowTabStrip* tabs) const
{
    if (tabs->currentIndex() < 0)
        throw AppError::noTabAt(tabs->currentIndex());
    const QString caption = tabs->caption(tabs->currentIndex());
    const auto discovered = state.startupTitles.constFind(kindFolder);
    // The kept titles pair with folder names by position, so they serve only while the caller's
    // list equals the one they were read with.
    if (discovered != state.startupTitles.cend() && discovered->folderList == folderList)
        return findFolderByTitle(*discovered, caption);
    return findFolderByTitle(state.ProgramFolder, kindFolder, folderList, caption);
}
