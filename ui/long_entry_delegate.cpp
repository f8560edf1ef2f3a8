// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/long_entry_delegate.h"

void LongEntryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.size() > ShownEntryLength)
        option->text.truncate(ShownEntryLength);
}
