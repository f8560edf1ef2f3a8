// SPDX-License-Identifier: GPL-2.0-or-later
// PerKnigChange, SpisMatKnigChange and the DrevPredKnig handlers: choosing a module, material
// and part.
#include "app/main_window.h"

#include "app/left_pages.h"
#include "common/app_error.h"
#include "common/file_text.h"
#include "common/ini_file.h"
#include "common/messages.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/contents_file.h"
#include "reader/contents_tree.h"
#include "reader/place_opening.h"
#include "ui/button_page_control.h"
#include "ui/image_list.h"
#include "ui/list_lookup.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

// The tree is built from the very lines the file holds, so a program folder that cannot be
// written still shows the module's own contents rather than an older file's.
void writeContentsFile(const QString& path, const QStringList& lines)
{
    try {
        writeLinesAtomically(path, lines);
    } catch (const AppError&) {
    }
}

} // namespace

void TGlOkno::PerKnigChange()
{
    // A module that is not found leaves the current book, the lists and the tree as they were.
    const std::optional<QString> folder = FindModuleFolder(state.BookFolders, KindFolder::Books, PerKnig);
    if (!folder)
        return;
    // SpisCHasMatChange builds its text path from CurrentBook, so it has to be set before the
    // chain of handlers below reaches that point.
    state.CurrentBook = *folder;
    const BookDescriptor book = readBookDescriptor(bookDescriptor());

    SpisMatKnig->clear();
    NachDiapPois->clear();
    KonDiapPois->clear();
    QStringList contents;
    for (qsizetype i = 0; i < book.materials.size(); ++i) {
        const BookMaterial& material = book.materials[i];
        SpisMatKnig->addItem(material.name);
        // Material 0 is left out of both search range lists, so their entry 0 is material 1 and an
        // index there is one less than in SpisMatKnig.
        if (i != 0) {
            NachDiapPois->addItem(material.name);
            KonDiapPois->addItem(material.name);
        }
        NachDiapPois->setCurrentIndex(0);
        // The range is set to run from the first entry to the last. While only material 0 has been
        // read the list is empty and the index is -1, no selection.
        KonDiapPois->setCurrentIndex(KonDiapPois->count() - 1);
        contents.append(material.name);
        for (const QString& label : partLabels(material))
            contents.append(contentsPartLine(label));
    }
    writeContentsFile(state.ProgramFolder + u'\\' + ContentsFileName, contents);

    // Change handling is detached while the tree is refilled, so that DrevPredKnigChange does not
    // act on nodes that come and go, and attached again afterwards.
    DrevPredKnigDeletion();
    fillContentsTree(DrevPredKnig, contents);
    attachTreeChange();
    for (QTreeWidgetItem* node : treeNodesInOrder(DrevPredKnig)) {
        // Having no children is what marks a part here, so a material without parts gets the sheet
        // image too.
        if (node->childCount() == 0)
            setImageIndex(node, ImageList::Sheet);
    }
    redrawTree(DrevPredKnig, SpisIkon);

    // Both pages need a canonical Bible. Once the page has been switched to DictionariesPage the
    // second pass no longer matches, so the message appears once.
    for (const int page : {CommentariesPage, ParallelPassagesPage}) {
        if (SlovPoiskKomParMes->currentIndex() == page && !book.canonicalBible) {
            showInformation(QStringLiteral("Выбранная книга не является Канонической Библией или ее частью."));
            SlovPoiskKomParMes->setCurrentIndex(DictionariesPage);
        }
    }

    // Outside a jump the first material is opened, and SpisMatKnigChange goes on to its first
    // part. With either flag set the chain ends here and the choice of material is left to the
    // jump.
    if (!state.JumpPending && !state.BookmarkJump) {
        SpisMatKnig->setCurrentIndex(0);
        SpisMatKnigChange();
    }
}

void TGlOkno::SpisMatKnigChange()
{
    // The list index serves as section number because PerKnigChange adds one entry per material,
    // from [0] on, without skipping any.
    const BookMaterial material = readBookMaterial(bookDescriptor(), SpisMatKnig->currentIndex());
    SpisCHasMat->clear();
    SpisCHasMat->addItems(partLabels(material));

    // The flag holds for one change: it is cleared here and the tree keeps its present selection.
    if (state.TreeJump) {
        state.TreeJump = false;
    } else {
        const QString name = SpisMatKnig->currentText();
        for (QTreeWidgetItem* node : treeNodesInOrder(DrevPredKnig)) {
            // Asking for children keeps a part label from being taken for a material of the same
            // text, such as a material named "3". Of several materials with one name the first is
            // selected.
            if (node->childCount() > 0 && node->text(0) == name) {
                selectSingleExpand(DrevPredKnig, node);
                redrawTree(DrevPredKnig, SpisIkon);
                break;
            }
        }
    }

    // Entry 0 is part * when the material has a zero part, else part 1.
    if (!state.JumpPending && !state.BookmarkJump) {
        SpisCHasMat->setCurrentIndex(0);
        SpisCHasMatChange();
    }
}

void TGlOkno::DrevPredKnigChange()
{
    QTreeWidgetItem* node = DrevPredKnig->currentItem();
    if (node == nullptr)
        return;
    // A collapsed material fits neither case and keeps the selected image it has.
    if (node->childCount() == 0)
        setSelectedImageIndex(node, ImageList::Sheet);
    else if (node->isExpanded())
        setSelectedImageIndex(node, ImageList::BookOpen);
    redrawTree(DrevPredKnig, SpisIkon);
}

void TGlOkno::DrevPredKnigExpanded()
{
    QTreeWidgetItem* selected = DrevPredKnig->currentItem();
    if (selected != nullptr && selected->childCount() > 0)
        setImageIndex(selected, ImageList::BookOpen);
    for (QTreeWidgetItem* node : treeNodesInOrder(DrevPredKnig)) {
        // The selected node stays open and the first other open one is closed. One is enough as
        // long as no more than one other was open before.
        if (node->isExpanded() && node != selected) {
            node->setExpanded(false);
            break;
        }
    }
    redrawTree(DrevPredKnig, SpisIkon);
}

void TGlOkno::DrevPredKnigCollapsed()
{
    const QTreeWidgetItem* selected = DrevPredKnig->currentItem();
    for (QTreeWidgetItem* node : treeNodesInOrder(DrevPredKnig)) {
        // Parts have no children and so keep their sheet image; nodes already showing the closed
        // book are not set again.
        if (node->childCount() > 0 && node != selected && imageIndex(node) != ImageList::BookClosed)
            setImageIndex(node, ImageList::BookClosed);
    }
    redrawTree(DrevPredKnig, SpisIkon);
}

void TGlOkno::DrevPredKnigDblClick()
{
    const QTreeWidgetItem* node = DrevPredKnig->currentItem();
    if (node == nullptr)
        return;
    // Only the node's text is used for the lookup. SpisCHasMat holds the labels of the material
    // chosen in SpisMatKnig, so a part's label, which may occur under several materials, is looked
    // up among those alone.
    PlaceOpening opening(*this, OpeningKind::FromTree);
    if (node->childCount() > 0)
        opening.openMaterial(findEntryIgnoringCase(SpisMatKnig, node->text(0)));
    else
        opening.openPart(findEntryIgnoringCase(SpisCHasMat, node->text(0)));
}

void TGlOkno::DrevPredKnigKeyDown(int key)
{
    // Key_Return is the main Enter key and Key_Enter the one on the keypad.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Right)
        return;
    QTreeWidgetItem* node = DrevPredKnig->currentItem();
    // A material is expanded before it is opened; a part goes straight on. With no current node
    // DrevPredKnigDblClick returns by itself.
    if (node != nullptr && node->childCount() > 0)
        node->setExpanded(true);
    DrevPredKnigDblClick();
}

void TGlOkno::DrevPredKnigDeletion()
{
    // No node is removed here: this only detaches the change handling ahead of the refill in
    // PerKnigChange.
    detachTreeChange();
}
