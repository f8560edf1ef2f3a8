#include "ui/list_scroll_extent.h"

#include <QFontMetrics>
#include <QListWidget>

namespace {

// Wider than any list is shown; measuring a longer entry whole would cost time that grows with it.
constexpr qsizetype MeasuredLength = 500;

} // namespace

void fitScrollExtentToEntries(QListWidget* list)
{
    if (list->count() == 0) {
        list->setGridSize(QSize());
        return;
    }
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(list->item(i)->text().left(MeasuredLength)));
    list->setGridSize(QSize(widest + 10, list->sizeHintForRow(0)));
}
