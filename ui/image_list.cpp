// SPDX-License-Identifier: GPL-2.0-or-later
#include "image_list.h"

#include <QStringList>

// Loads a fixed set of icons from the program's resources and hands them out by position, so the
// order of the file names must match the Index enum.
ImageList::ImageList(QObject* parent) : QObject(parent)
{
    static const QStringList files = {
        QStringLiteral("00_book_closed.svg"), QStringLiteral("01_book_open.svg"),
        QStringLiteral("02_sheet.svg"),       QStringLiteral("03_dictionary.svg"),
        QStringLiteral("04_search.svg"),      QStringLiteral("05_comments.svg"),
        QStringLiteral("06_parallel.svg"),    QStringLiteral("07_side_panel.svg"),
        QStringLiteral("08_save.svg"),        QStringLiteral("09_copy.svg"),
        QStringLiteral("10_help.svg"),        QStringLiteral("11_print.svg"),
    };
    for (const QString& file : files)
        icons_.append(QIcon(QStringLiteral(":/icons/") + file));
}

QIcon ImageList::icon(int index) const
{
    // An index outside 0 to 11 gives a null icon instead of reading past the list.
    return index >= 0 && index < count() ? icons_[index] : QIcon();
}
