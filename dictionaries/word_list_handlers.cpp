// SPDX-License-Identifier: GPL-2.0-or-later
// PerSlovChange, OknoZapSlovChange, OknoZapSlovKeyDown and SpisSlovKeyDown: the dictionary in
// use, its word list and the word box.
#include "app/main_window.h"

#include "common/app_error.h"
#include "common/messages.h"
#include "common/text_case.h"
#include "dictionaries/type_ahead.h"
#include "dictionaries/word_list.h"
#include "modules/kind_folders.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void TGlOkno::PerSlovChange()
{
    const std::optional<QString> folder =
        FindModuleFolder(state.DictionaryFolders, KindFolder::Dictionaries, PerSlov);
    if (!folder)
        return;
    state.CurrentDictionary = *folder;

    // A word list that cannot be read leaves an empty dictionary on screen and is reported here,
    // so that start-up still goes on to the commentaries and the book.
    QStringList headwords;
    try {
        headwords = readWordList(dictionaryFilePath(QStringLiteral("Words.txt")));
    } catch (const AppError& error) {
        showErrorBox(error.message());
    }
    SpisSlov->clear();
    SpisSlov->addItems(headwords);
    *headwordIndex_ = TypeAheadIndex(headwords);
    statusPanels[0]->setText(QStringLiteral("Кол. слов: ") + QString::number(headwords.size()));
    if (headwords.isEmpty()) {
        OblSlovStat->clear();
        return;
    }
    selectHeadword(0);
    SpisSlovDblClick();
}

void TGlOkno::OknoZapSlovChange()
{
    const qsizetype row = headwordIndex_->firstStartingWith(OknoZapSlov->text());
    if (row >= 0 && row < SpisSlov->count())
        selectHeadword(int(row));
}

void TGlOkno::OknoZapSlovKeyDown(int key)
{
    const QListWidgetItem* selected = SpisSlov->currentItem();
    if (!isEnter(key) || !selected || !startsWithIgnoringCase(selected->text(), OknoZapSlov->text()))
        return;
    OknoZapSlov->selectAll();
    SpisSlovDblClick();
}

void TGlOkno::SpisSlovKeyDown(int key)
{
    if (isEnter(key))
        SpisSlovDblClick();
}

void TGlOkno::selectHeadword(int row)
{
    SpisSlov->setCurrentRow(row);
    SpisSlov->scrollToItem(SpisSlov->item(row));
}

QString TGlOkno::dictionaryFilePath(const QString& name) const
{
    return state.ProgramFolder + KindFolder::Dictionaries + state.CurrentDictionary + QLatin1Char('\\') + name;
}
