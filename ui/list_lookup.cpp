// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/list_lookup.h"

#include "common/text_case.h"

#include <QComboBox>
#include <QListWidget>

// Finds the position of a text in a combo box or list widget; both versions scan from the top, so
// the upper of two equal entries wins.
int findEntryIgnoringCase(const QComboBox* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (equalsIgnoringCase(list->itemText(i), text))
            return i;
    }
    return -1;
}

int findEntryIgnoringCase(const QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (equalsIgnoringCase(list->item(i)->text(), text))
            return i;
    }
    return -1;
}
