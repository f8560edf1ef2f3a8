// SPDX-License-Identifier: GPL-2.0-or-later
#include "reader/contents_tree.h"

#include "reader/contents_file.h"
#include "ui/image_list.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

// Builds the contents tree from indented lines and keeps its icons in step with the selection.
// Filling the tree and the index setters only store numbers as item data; an icon changes when
// redrawTree finds that a node's wanted index differs from the one recorded under ShownImageRole.
// The double-click filter works apart from this, on expansion alone.
constexpr int ShownImageRole = Qt::UserRole + 2;

// The tree's own toggle would come only after it has reported the double click, and the nodes
// that move meanwhile would make it take the double click for a new press.
class MaterialToggle final : public QObject {
public:
    explicit MaterialToggle(QTreeWidget* tree) : QObject(tree), tree_(tree) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        // The filter sits on the viewport, so the position is already in the coordinates itemAt
        // expects.
        QTreeWidgetItem* node = tree_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Empty space, or a node that is not current, is left to the tree's own handling.
        if (node == nullptr || node != tree_->currentItem())
            return QObject::eventFilter(watched, event);
        if (node->childCount() > 0)
            node->setExpanded(!node->isExpanded());
        // Returning true keeps the event from the tree, so the signal is emitted here in its
        // place.
        emit tree_->itemDoubleClicked(node, 0);
        return true;
    }

private:
    QTreeWidget* tree_ = nullptr;
};

void appendSubtree(QTreeWidgetItem* node, QList<QTreeWidgetItem*>& nodes)
{
    nodes.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        appendSubtree(node->child(i), nodes);
}

} // namespace

void toggleMaterialsOnDoubleClick(QTreeWidget* tree)
{
    tree->viewport()->installEventFilter(new MaterialToggle(tree));
}

void fillContentsTree(QTreeWidget* tree, const QStringList& lines)
{
    tree->clear();
    const QList<IndentedNode> parsed = parseIndentedLines(lines);
    QList<QTreeWidgetItem*> items;
    items.reserve(parsed.size());
    QList<QTreeWidgetItem*> topLevel;
    for (const IndentedNode& line : parsed) {
        auto* item = new QTreeWidgetItem(QStringList{line.text});
        item->setData(0, ImageIndexRole, 0);
        item->setData(0, SelectedImageIndexRole, 0);
        // A parent index points into items, so parents must precede their children: parents -1, 0,
        // 0 give one top-level node with two children.
        if (line.parent < 0)
            topLevel.append(item);
        else
            items[line.parent]->addChild(item);
        items.append(item);
    }
    tree->addTopLevelItems(topLevel);
}

QList<QTreeWidgetItem*> treeNodesInOrder(const QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        appendSubtree(tree->topLevelItem(i), nodes);
    return nodes;
}

int imageIndex(const QTreeWidgetItem* node)
{
    return node->data(0, ImageIndexRole).toInt();
}

int selectedImageIndex(const QTreeWidgetItem* node)
{
    return node->data(0, SelectedImageIndexRole).toInt();
}

void setImageIndex(QTreeWidgetItem* node, int index)
{
    node->setData(0, ImageIndexRole, index);
}

void setSelectedImageIndex(QTreeWidgetItem* node, int index)
{
    node->setData(0, SelectedImageIndexRole, index);
}

void redrawTree(QTreeWidget* tree, const ImageList* images)
{
    const QTreeWidgetItem* selected = tree->currentItem();
    for (QTreeWidgetItem* node : treeNodesInOrder(tree)) {
        const int wanted = node == selected ? selectedImageIndex(node) : imageIndex(node);
        const QVariant shown = node->data(0, ShownImageRole);
        // A fresh node has no recorded index, and an invalid QVariant reads as 0: without
        // isValid() a node wanting image 0 would never get its icon.
        if (shown.isValid() && shown.toInt() == wanted)
            continue;
        node->setData(0, ShownImageRole, wanted);
        node->setIcon(0, images->icon(wanted));
    }
}

void selectSingleExpand(QTreeWidget* tree, QTreeWidgetItem* node)
{
    // Taken before setCurrentItem replaces it.
    QTreeWidgetItem* previous = tree->currentItem();
    tree->setCurrentItem(node);
    node->setExpanded(true);
    // Selecting the current node again must not collapse what was just expanded.
    if (previous != nullptr && previous != node)
        previous->setExpanded(false);
}
