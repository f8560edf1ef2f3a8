// SPDX-License-Identifier: GPL-2.0-or-later
// SlovPoiskKomParMesChange: what entering the commentaries or the parallel-passages page needs.
#include "app/main_window.h"

#include "app/left_pages.h"
#include "common/ini_file.h"
#include "common/messages.h"
#include "ui/button_page_control.h"
#include "ui/multi_row_tab_strip.h"

#include <QListWidget>

namespace {

const QString NotCanonical = QStringLiteral("Выбранная книга не является Канонической Библией или ее частью.");

bool currentBookIsCanonical(TGlOkno& window)
{
    return isYes(window.bookDescriptor().value(QStringLiteral("Data"), QStringLiteral("CanonicalBible")));
}

} // namespace

// Both pages are refused by going back to the dictionaries; setting the page from code does not
// bring this handler back.
void TGlOkno::SlovPoiskKomParMesChange()
{
    if (SlovPoiskKomParMes->currentIndex() == CommentariesPage) {
        if (PerKom->count() == 0) {
            showInformation(QStringLiteral("Комментарии отсутствуют."));
            SlovPoiskKomParMes->setCurrentIndex(DictionariesPage);
        } else if (!currentBookIsCanonical(*this)) {
            showInformation(NotCanonical);
            SlovPoiskKomParMes->setCurrentIndex(DictionariesPage);
        } else {
            PerKomChange();
        }
    }
    if (SlovPoiskKomParMes->currentIndex() == ParallelPassagesPage) {
        if (!currentBookIsCanonical(*this)) {
            showInformation(NotCanonical);
            SlovPoiskKomParMes->setCurrentIndex(DictionariesPage);
        } else {
            SpisParMest->clear();
        }
    }
}
