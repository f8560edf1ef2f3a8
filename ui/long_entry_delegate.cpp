// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/long_entry_delegate.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

void LongEntryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.size() > ShownEntryLength)
        option->text.truncate(ShownEntryLength);
}

QSize LongEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    constexpr qsizetype KeptSizes = 4096;
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    const auto besideText = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDecoration
                            | QStyleOptionViewItem::HasCheckIndicator;
    if ((shown.features & besideText) || index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    const QString key = QString::number(quintptr(style), 16) + u'\n' + shown.font.key() + u'\n' + shown.text;
    if (const auto found = plainSizes_.constFind(key); found != plainSizes_.constEnd())
        return *found;
    if (plainSizes_.size() >= KeptSizes)
        plainSizes_.clear();
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    plainSizes_.insert(key, size);
    return size;
}
