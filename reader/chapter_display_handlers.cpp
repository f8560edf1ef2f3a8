// SPDX-License-Identifier: GPL-2.0-or-later
// SpisCHasMatChange: showing a part with its verse numbers and picture links.
#include "app/main_window.h"

#include "app/left_pages.h"
#include "common/cp1251.h"
#include "common/ini_file.h"
#include "reader/book_module.h"
#include "reader/chapter_marking.h"
#include "reader/contents_tree.h"
#include "reader/part_text.h"
#include "study/reference_links.h"
#include "ui/button_page_control.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// After every open material, the first node further on whose text is the label is selected; with
// one open material that is the part's own node. Texts are compared only while an open material
// waits for its node.
void selectPartNode(QTreeWidget* tree, const QString& label)
{
    bool waiting = false;
    for (QTreeWidgetItem* node : treeNodesInOrder(tree)) {
        if (waiting && node->text(0) == label) {
            tree->setCurrentItem(node);
            waiting = false;
        }
        if (node->childCount() > 0 && node->isExpanded())
            waiting = true;
    }
}

} // namespace

void TGlOkno::SpisCHasMatChange()
{
    const int material = SpisMatKnig->currentIndex();
    const CappedFile file = readMaterialText(materialTextPath(state.ProgramFolder, state.CurrentBook, material));

    const QString label = SpisCHasMat->currentText();
    const int part = SpisCHasMat->currentIndex();
    const bool isLast = part == SpisCHasMat->count() - 1;
    const QString nextLabel = isLast ? QString() : SpisCHasMat->itemText(part + 1);
    const QByteArray text = extractPart(MarkerIndex(file.text), file.size, label, isLast, nextLabel);

    OblTekKnig->clear();
    OblTekKnig->applyDefaultFormat();
    // The text and its marks reach the layout as one change, so it is laid out once.
    BookHeader book;
    OblTekKnig->editAtOnce([&] {
        OblTekKnig->replaceText(fromCp1251(text));
        book = readBookHeader(bookDescriptor());
        const bool numbered =
            (book.canonicalBible || book.apocrypha) && material >= 1 && label != QLatin1String("*");
        if (!numbered) {
            VybStih->setEnabled(false);
        } else {
            VybStih->setEnabled(true);
            SpisStih->clear();
            SpisStih->addItems(markVerseNumbers(OblTekKnig, book.canonicalBible));
        }
        if (book.pictures)
            markPictureLinks(OblTekKnig);
        markReferenceLinks(OblTekKnig);
    });
    OblTekKnig->layOutWhole();
    OblTekKnig->setCaret(0);
    SpisStih->setCurrentIndex(0);

    followInSecondView();

    if (state.TreeJump)
        state.TreeJump = false;
    else
        selectPartNode(DrevPredKnig, label);

    if (state.JumpPending)
        state.JumpPending = false;
    else
        AddJournalEntry();
    updateJournalListWidth();
    notePlaceShown();

    if (SlovPoiskKomParMes->currentIndex() == CommentariesPage)
        ShowCommentary(material, label, isLast, nextLabel);
}
