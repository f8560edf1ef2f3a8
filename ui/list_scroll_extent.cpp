// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/list_scroll_extent.h"

#include "ui/long_entry_delegate.h"

#include <QFontMetrics>
#include <QHash>
#include <QListWidget>

namespace {

// Widths of the entries measured before, per font: the journal is fitted again after every
// chapter change, and then only its new entry is measured.
int entryWidth(const QFont& font, const QString& entry)
{
    constexpr qsizetype KeptWidths = 4096;
    static QHash<QString, QHash<QString, int>> widthsByFont;
    QHash<QString, int>& widths = widthsByFont[font.key()];
    const QString shown = entry.left(ShownEntryLength);
    if (const auto found = widths.constFind(shown); found != widths.constEnd())
        return *found;
    if (widths.size() >= KeptWidths)
        widths.clear();
    const int width = QFontMetrics(font).horizontalAdvance(shown);
    widths.insert(shown, width);
    return width;
}

} // namespace

void fitScrollExtentToEntries(QListWidget* list)
{
    if (list->count() == 0) {
        list->setGridSize(QSize());
        return;
    }
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = qMax(widest, entryWidth(list->font(), list->item(i)->text()));
    const QSize grid(widest + 10, list->sizeHintForRow(0));
    // Setting the grid lays the list out and paints it again, even at the same size.
    if (list->gridSize() != grid)
        list->setGridSize(grid);
}
