// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/lined_tree_widget.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A one-pixel line of every other pixel; the pattern is aligned to the view, so the pieces
// drawn row by row join into one dotted line.
void dottedLine(QPainter* painter, const QRect& line, const QColor& colour)
{
    painter->fillRect(line, QBrush(colour, Qt::Dense4Pattern));
}

}  // namespace

LinedTreeWidget::LinedTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
}

// The branch area holds one column per level, the node's own last: it gets the elbow to the
// node, and each ancestor's column a straight line while that ancestor has siblings below.
void LinedTreeWidget::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const int indent = indentation();
    int level = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ++level;
    const QColor colour = palette().color(QPalette::Dark);
    const int middle = rect.top() + rect.height() / 2;
    const auto centreOf = [&](int column) { return rect.left() + column * indent + indent / 2; };

    // Native trees highlight the selected node itself, not the lines before it.
    painter->fillRect(rect, palette().brush(QPalette::Base));

    const int x = centreOf(level);
    const bool above = index.row() > 0 || index.parent().isValid();
    const bool below = index.sibling(index.row() + 1, 0).isValid();
    const int top = above ? rect.top() : middle;
    const int bottom = below ? rect.bottom() : middle;
    dottedLine(painter, QRect(x, top, 1, bottom - top + 1), colour);
    dottedLine(painter, QRect(x, middle, rect.left() + (level + 1) * indent - x, 1), colour);

    QModelIndex ancestor = index.parent();
    for (int column = level - 1; column >= 0; --column, ancestor = ancestor.parent()) {
        if (ancestor.sibling(ancestor.row() + 1, 0).isValid())
            dottedLine(painter, QRect(centreOf(column), rect.top(), 1, rect.height()), colour);
    }
}

// The tree view would treat a press where a button would be as a press on the button: it would
// open or close the node and not select it. Without buttons that area is just part of the row.
bool LinedTreeWidget::inBranchArea(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() && point.x() < visualRect(index).left();
}

void LinedTreeWidget::mousePressEvent(QMouseEvent* event)
{
    if (inBranchArea(event->position().toPoint()))
        QAbstractItemView::mousePressEvent(event);
    else
        QTreeWidget::mousePressEvent(event);
}

void LinedTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (inBranchArea(event->position().toPoint()))
        QAbstractItemView::mouseReleaseEvent(event);
    else
        QTreeWidget::mouseReleaseEvent(event);
}
