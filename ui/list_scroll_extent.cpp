// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/list_scroll_extent.h"

#include "ui/long_entry_delegate.h"

#include <QFontMetrics>
#include <QListWidget>

void fitScrollExtentToEntries(QListWidget* list)
{
    if (list->count() == 0) {
        list->setGridSize(QSize());
        return;
    }
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(list->item(i)->text().left(ShownEntryLength)));
    const QSize grid(widest + 10, list->sizeHintForRow(0));
    // Setting the grid lays the list out and paints it again, even at the same size.
    if (list->gridSize() != grid)
        list->setGridSize(grid);
}
