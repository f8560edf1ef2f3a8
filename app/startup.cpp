#include "app/main_window.h"

#include "common/ini_file.h"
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
    const IniFile settings = IniFile::load(state.ProgramFolder + QStringLiteral("Tiveran.ini"));
    const QString dictionaryTitle = settings.value(QStringLiteral("Dictionaries"), QStringLiteral("Selected"));
    const QString commentaryTitle = settings.value(QStringLiteral("Commentaries"), QStringLiteral("Selected"));
    const QString casualWord = settings.value(QStringLiteral("Dictionaries"), QStringLiteral("CasualWord"));

    LoadRecordLabels(state.ProgramFolder + QStringLiteral("Journal.rec"), SpisZHurZapis);
    LoadRecordLabels(state.ProgramFolder + QStringLiteral("Bkmarks.rec"), SpisZak);

    DiscoverModules(QStringLiteral("Dic\\"), PerSlov, state.DictionaryFolders);
    if (PerSlov->count() > 0) {
        PerSlov->setCurrentIndex(storedTabIndex(PerSlov, dictionaryTitle));
        PerSlovChange();
        if (casualWord == QLatin1String("Y"))
            ShowRandomWord();
    }

    DiscoverModules(QStringLiteral("Comment\\"), PerKom, state.CommentaryFolders);
    if (PerKom->count() > 0)
        PerKom->setCurrentIndex(storedTabIndex(PerKom, commentaryTitle));

    DiscoverModules(QStringLiteral("Books\\"), PerKnig, state.BookFolders);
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
