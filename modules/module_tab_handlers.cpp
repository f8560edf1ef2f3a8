// The shared steps DiscoverModules and FindModuleFolder.
#include "app/main_window.h"

#include "common/app_error.h"
#include "modules/module_catalog.h"
#include "ui/multi_row_tab_strip.h"

void TGlOkno::DiscoverModules(const QString& kindFolder, MultiRowTabStrip* tabs, QString& folderList)
{
    folderList.clear();
    for (const QString& folder : listModuleFolders(state.ProgramFolder, kindFolder)) {
        folderList += folder + QLatin1Char(';');
        tabs->addTab(readModuleTitle(state.ProgramFolder, kindFolder, folder));
    }
}

std::optional<QString> TGlOkno::FindModuleFolder(const QString& folderList, const QString& kindFolder,
                                                 const MultiRowTabStrip* tabs) const
{
    if (tabs->currentIndex() < 0)
        throw AppError::noTabAt(tabs->currentIndex());
    return findFolderByTitle(state.ProgramFolder, kindFolder, folderList, tabs->caption(tabs->currentIndex()));
}
