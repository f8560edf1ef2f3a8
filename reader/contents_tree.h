// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <Qt>

class ImageList;
class QTreeWidget;
class QTreeWidgetItem;

// Each node of the contents tree keeps its image index and its selected-image index (the one
// drawn while it is the selected node) as item data.
inline constexpr int ImageIndexRole = Qt::UserRole;
inline constexpr int SelectedImageIndexRole = Qt::UserRole + 1;

// A double click on a material node toggles it before the tree reports the double click, so the
// handler finds the node in its new state. Set up once, when the window is built.
void toggleMaterialsOnDoubleClick(QTreeWidget* tree);

// Replaces all nodes by those of the indented lines; every node gets image 0 and selected
// image 0. The caller detaches the tree's change handler first.
void fillContentsTree(QTreeWidget* tree, const QStringList& lines);

// Every node, material nodes followed by their parts, collapsed ones included.
QList<QTreeWidgetItem*> treeNodesInOrder(const QTreeWidget* tree);

int imageIndex(const QTreeWidgetItem* node);
int selectedImageIndex(const QTreeWidgetItem* node);
void setImageIndex(QTreeWidgetItem* node, int index);
void setSelectedImageIndex(QTreeWidgetItem* node, int index);

// Draws every node with its image, the selected one with its selected image. A node whose image
// changes is painted again by the tree itself; the others are left as they are on screen.
void redrawTree(QTreeWidget* tree, const ImageList* images);

// Selecting in single-expand mode: the node is selected and expanded, and the node selected
// before is collapsed.
void selectSingleExpand(QTreeWidget* tree, QTreeWidgetItem* node);
