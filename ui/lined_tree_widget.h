// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QTreeWidget>

// A tree as native tree views draw it with lines and root lines but no expand buttons: dotted
// lines join every node to its parent and its siblings, the top-level nodes included, and a
// node opens only by double click or keyboard (a press where a button would be selects it).
// Names are never cut short; a name wider than the tree scrolls sideways.
class LinedTreeWidget final : public QTreeWidget {
    Q_OBJECT

public:
    explicit LinedTreeWidget(QWidget* parent = nullptr);

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool inBranchArea(const QPoint& point) const;
};
