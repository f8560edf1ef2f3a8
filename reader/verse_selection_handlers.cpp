// SPDX-License-Identifier: GPL-2.0-or-later
// VybStihClick, SpisStihChange, SpisStihExit and SpisStihKeyDown: choosing a verse.
#include "app/main_window.h"

#include "app/left_pages.h"
#include "common/ini_file.h"
#include "common/messages.h"
#include "parallel/parallel_file.h"
#include "parallel/references.h"
#include "reader/book_module.h"
#include "ui/button_page_control.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int VersePanelMargin = 14;

// The digits are searched in the document's own characters, as whole words, so "1" is not
// found inside "11" or "21".
int findVerseNumber(const QTextDocument* document, const QString& verse)
{
    const QTextCursor found = document->find(verse, 0, QTextDocument::FindWholeWords);
    return found.isNull() ? -1 : found.selectionStart();
}

} // namespace

void TGlOkno::SpisStihChange()
{
    // A verse the list lacks (a passage or a clicked number naming no verse of this chapter)
    // selects nothing: the chapter stays as it was shown.
    if (SpisStih->currentIndex() < 0) {
        state.ParallelJump = false;
        return;
    }
    const QString verse = SpisStih->currentText();

    // The text view cannot take the focus while a picture covers it.
    if (!OblProkIzob->isHidden())
        ZakIzobClick();
    const int position = findVerseNumber(OblTekKnig->document(), verse);
    OblTekKnig->setFocus();
    if (position >= 0) {
        OblTekKnig->bringToTop(position);
        noteVerseChosen();
    } else {
        OblTekKnig->setCaret(0);
        OblTekKnig->scrollCaretIntoView();
    }

    if (state.ParallelJump) {
        state.ParallelJump = false;
        return;
    }
    if (SlovPoiskKomParMes->currentIndex() != ParallelPassagesPage)
        return;

    SpisParMest->clear();
    const QString bookCode =
        bookDescriptor().value(QString::number(SpisMatKnig->currentIndex()), QStringLiteral("Number"));
    const QString chapter = SpisCHasMat->currentText();
    const VerseReferences read = ReadVerseReferences(state.ProgramFolder, bookCode, chapter, verse);
    switch (read.outcome) {
    case VerseReferences::Outcome::FileMissing:
        showInformation(QStringLiteral("Файл с параллельными местами отсутствует."));
        SlovPoiskKomParMes->setCurrentIndex(DictionariesPage);
        return;
    case VerseReferences::Outcome::NoReferences:
        showInformation(QStringLiteral("Выбранный стих не имеет параллельных мест."));
        return;
    case VerseReferences::Outcome::Found:
        break;
    }
    SpisParMest->addItems(read.references);
    SpisParMest->addItem(QString());
    SpisParMest->addItem(MakeOriginEntry(bookCode, chapter, verse));
    SpisParMest->setCurrentRow(0);
}

void TGlOkno::VybStihClick()
{
    if (!PanVybStih->isHidden()) {
        PanVybStih->hide();
        return;
    }
    const QPoint navigation = PanNavig->mapTo(PravPan, QPoint(0, 0));
    PanVybStih->move(navigation.x() + PanNavig->width() - PanVybStih->width() - VersePanelMargin,
                     navigation.y() + PanNavig->height());
    PanVybStih->show();
    PanVybStih->raise();
    SpisStih->setFocus();
}

void TGlOkno::SpisStihExit()
{
    PanVybStih->hide();
}

void TGlOkno::SpisStihKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        PanVybStih->hide();
}
