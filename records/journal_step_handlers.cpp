// SPDX-License-Identifier: GPL-2.0-or-later
// The shared steps LoadRecordLabels and AddJournalEntry, and the journal list's width.
#include "app/main_window.h"

#include "ui/list_scroll_extent.h"
#include "common/messages.h"
#include "records/record_file.h"
#include "records/record_labels.h"
#include "ui/multi_row_tab_strip.h"

#include <QComboBox>
#include <QListWidget>

void TGlOkno::LoadRecordLabels(const QString& file, QListWidget* list)
{
    list->addItems(readRecordLabels(file));
}

void TGlOkno::AddJournalEntry()
{
    if (state.journalUnreadable)
        return;
    const QString materialName = SpisMatKnig->currentText();
    const QString partText = SpisCHasMat->currentText();
    const QString label = journalLabel(materialName, partText);
    const RecordPlace place{PerKnig->caption(PerKnig->currentIndex()), materialName, partText, {}};
    // The file changes first: when it cannot be written, the list keeps matching it line for line.
    // A place the format cannot hold would lead elsewhere when read back, so it is not recorded;
    // the user hears of it once a run rather than at every step through such a module.
    if (!prependJournalEntry(state.ProgramFolder + JournalFileName, label, place)) {
        if (!state.journalRefusalShown) {
            state.journalRefusalShown = true;
            showInformation(QStringLiteral("Это место нельзя записать в журнал: в названии книги или раздела есть знак «>»."));
        }
        return;
    }
    SpisZHurZapis->insertItem(0, label);
    if (SpisZHurZapis->count() > JournalLimit)
        delete SpisZHurZapis->takeItem(SpisZHurZapis->count() - 1);
    SpisZHurZapis->setCurrentRow(0);
}

void TGlOkno::updateJournalListWidth()
{
    fitScrollExtentToEntries(SpisZHurZapis);
}
