// SPDX-License-Identifier: GPL-2.0-or-later
// FormShow: the start-up sequence once the window is first shown.
#include "app/main_window.h"

#include "app/settings_file.h"
#include "common/app_error.h"
#include "common/ini_file.h"
#include "common/messages.h"
#include "common/scope_exit.h"
#include "modules/kind_folders.h"
#include "records/record_file.h"
#include "ui/multi_row_tab_strip.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>

namespace {

// A remembered title selects the first tab equal to it ignoring case; an empty or unknown title
// selects the first tab.
int storedTabIndex(const MultiRowTabStrip* tabs, const QString& title)
{
    const int index = title.isEmpty() ? -1 : tabs->indexOfCaption(title);
    return index < 0 ? 0 : index;
}

} // namespace

void TGlOkno::FormShow()
{
    const ScopeExit forgetTitles([this] { state.startupTitles.clear(); });
    const IniFile settings = IniFile::load(state.ProgramFolder + SettingsKey::File);
    const QString dictionaryTitle = settings.value(SettingsKey::Dictionaries, SettingsKey::Selected);
    const QString commentaryTitle = settings.value(SettingsKey::Commentaries, SettingsKey::Selected);
    const QString casualWord = settings.value(SettingsKey::Dictionaries, SettingsKey::CasualWord);

    // A record file that cannot be read (a folder in its place, no permission) is reported and
    // the start goes on with an empty list; the file itself is never written over.
    const auto loadOrReport = [this](const QString& file, QListWidget* list) {
        try {
            LoadRecordLabels(state.ProgramFolder + file, list);
            return true;
        } catch (const AppError& error) {
            showErrorBox(error.message());
            return false;
        }
    };
    state.journalUnreadable = !loadOrReport(JournalFileName, SpisZHurZapis);
    loadOrReport(BookmarkFileName, SpisZak);

    DiscoverModules(KindFolder::Dictionaries, PerSlov, state.DictionaryFolders);
    if (PerSlov->count() > 0) {
        PerSlov->setCurrentIndex(storedTabIndex(PerSlov, dictionaryTitle));
        PerSlovChange();
        if (isYes(casualWord))
            showRandomWord();
    }

    DiscoverModules(KindFolder::Commentaries, PerKom, state.CommentaryFolders);
    if (PerKom->count() > 0)
        PerKom->setCurrentIndex(storedTabIndex(PerKom, commentaryTitle));

    DiscoverModules(KindFolder::Books, PerKnig, state.BookFolders);
    if (PerKnig->count() > 0) {
        if (SpisZHurZapis->count() > 0) {
            SpisZHurZapis->setCurrentRow(0);
            SpisZHurZapisDblClick();
        }
        // No journal, or a newest entry whose module is gone: the first module opens.
        if (state.CurrentBook.isEmpty()) {
            PerKnig->setCurrentIndex(0);
            PerKnigChange();
        }
    }

    if (LevPan->isVisibleTo(this))
        OknoZapSlov->setFocus();
}
