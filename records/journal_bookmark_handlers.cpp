// SPDX-License-Identifier: GPL-2.0-or-later
// The journal and bookmark panel: ZHurZakChange, the SpisZHurZapis and SpisZak handlers,
// OknoVvImenZakKeyDown, SozZakClick, UdalZakClick.
#include "app/main_window.h"

#include "common/messages.h"
#include "ui/list_scroll_extent.h"
#include "records/record_file.h"
#include "records/record_labels.h"
#include "reader/place_opening.h"
#include "ui/list_lookup.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {

QString journalFile(const TGlOkno& window)
{
    return window.state.ProgramFolder + JournalFileName;
}

QString bookmarkFile(const TGlOkno& window)
{
    return window.state.ProgramFolder + BookmarkFileName;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

int selectedRow(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item != nullptr && item->isSelected() ? list->row(item) : -1;
}

int firstEntry(const QComboBox* list)
{
    return list->count() > 0 ? 0 : -1;
}

// False, with nothing changed, when no book tab carries the module's title.
bool openRecordPlace(TGlOkno& window, OpeningKind kind, const RecordPlace& place)
{
    const int tab = window.PerKnig->indexOfCaption(place.moduleTitle);
    if (tab < 0)
        return false;
    PlaceOpening opening(window, kind);
    opening.openBook(tab);
    // A material or part that is gone gives way to the first part of the module or material, so
    // the lists never end up with nothing selected under a module that did change.
    const int material = findEntryIgnoringCase(window.SpisMatKnig, place.materialName);
    opening.openMaterial(material >= 0 ? material : firstEntry(window.SpisMatKnig));
    const int part = material >= 0 ? findEntryIgnoringCase(window.SpisCHasMat, place.partText) : -1;
    opening.openPart(part >= 0 ? part : firstEntry(window.SpisCHasMat));
    return true;
}

// Going to the last line first makes the view scroll up to the text, which then rests near the
// top of the view rather than at its bottom.
void showBookmarkText(RichTextView* view, const QString& text)
{
    const int found = text.isEmpty() ? 0 : view->find(text, 0, view->textLength(), true);
    view->setFocus();
    if (found < 0) {
        view->setCaret(0);
        view->scrollCaretIntoView();
        showInformation(QStringLiteral("Текст закладки в этой главе не найден."));
        return;
    }
    view->bringToTop(found, int(text.size()));
}

} // namespace

void TGlOkno::ZHurZakChange()
{
    if (ZHurZak->currentWidget() != OblElemUprZak)
        return;
    fitScrollExtentToEntries(SpisZak);
    if (SpisZak->count() > 0)
        SpisZak->setCurrentRow(0);
}

void TGlOkno::SpisZHurZapisDblClick()
{
    const int row = selectedRow(SpisZHurZapis);
    if (row < 0)
        return;
    const std::optional<RecordPlace> place =
        FindRecordPlace(journalFile(*this), SpisZHurZapis->item(row)->text(), RecordKind::Journal);
    if (place)
        openRecordPlace(*this, OpeningKind::Unrecorded, *place);
}

void TGlOkno::SpisZHurZapisKeyDown(int key)
{
    if (isEnter(key))
        SpisZHurZapisDblClick();
}

void TGlOkno::SozZakClick()
{
    const QString selection = OblTekKnig->selectedText();
    if (selection.isEmpty()) {
        showInformation(QStringLiteral("Чтобы создать закладку, необходимо выделить часть текста."));
        return;
    }
    const QString moduleTitle = PerKnig->caption(PerKnig->currentIndex());
    const QString label = bookmarkLabel(moduleTitle, OknoVvImenZak->text(), selection);
    const RecordPlace place{moduleTitle, SpisMatKnig->currentText(), SpisCHasMat->currentText(),
                            bookmarkText(selection)};
    // The file changes first, so a failed write leaves list and file matching line for line and
    // the typed name in its box.
    if (!AppendBookmark(bookmarkFile(*this), label, place)) {
        showInformation(QStringLiteral("Закладку нельзя сохранить: в названии книги или раздела есть знак «>»."));
        return;
    }
    OknoVvImenZak->clear();
    SpisZak->addItem(label);
    ZHurZakChange();
    SpisZak->setFocus();
    SpisZak->setCurrentRow(SpisZak->count() - 1);
}

void TGlOkno::OknoVvImenZakKeyDown(int key)
{
    if (isEnter(key))
        SozZakClick();
}

void TGlOkno::SpisZakDblClick()
{
    const int row = selectedRow(SpisZak);
    if (row < 0)
        return;
    const std::optional<RecordPlace> place =
        FindRecordPlace(bookmarkFile(*this), SpisZak->item(row)->text(), RecordKind::Bookmarks);
    if (place && openRecordPlace(*this, OpeningKind::Bookmark, *place))
        showBookmarkText(OblTekKnig, place->bookmarkText);
}

void TGlOkno::SpisZakKeyDown(int key)
{
    if (isEnter(key))
        SpisZakDblClick();
}

void TGlOkno::UdalZakClick()
{
    const int row = selectedRow(SpisZak);
    DeleteBookmark(bookmarkFile(*this), row);
    if (row >= 0)
        delete SpisZak->takeItem(row);
    if (SpisZak->count() > 0)
        SpisZak->setCurrentRow(0);
    ZHurZakChange();
}
