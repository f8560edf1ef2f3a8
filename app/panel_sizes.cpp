// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/panel_sizes.h"

#include <QEvent>
#include <QSplitter>
#include <QWidget>
#include <algorithm>

// Resizes one splitter pane at another's expense and remembers the width a panel had while shown.
// A ShownWidthMemory is a child object of its panel and filters the panel's events, so resizes
// keep its width current. setPaneSize finds those children and puts their widths in for the other
// hidden panes before it hands the whole list of sizes back to the splitter.
int setPaneSize(QSplitter* splitter, QWidget* pane, QWidget* absorber, int size)
{
    const bool horizontal = splitter->orientation() == Qt::Horizontal;
    const int minimum = horizontal ? pane->minimumWidth() : pane->minimumHeight();
    // The upper bound keeps the splitter's sums of sizes inside an int.
    const int given = std::clamp(size, minimum, QWIDGETSIZE_MAX);
    // Pending changes to the panes are worked in first, so the sizes read next are current.
    splitter->refresh();
    QList<int> sizes = splitter->sizes();
    // Passing a hidden pane's size of 0 back would lose the size it gets when shown again.
    if (horizontal) {
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            QWidget* other = splitter->widget(int(i));
            if (other != pane && other->isHidden())
                if (auto* memory = other->findChild<ShownWidthMemory*>(QString(), Qt::FindDirectChildrenOnly))
                    sizes[i] = memory->width();
        }
    }
    const qsizetype index = splitter->indexOf(pane);
    const qsizetype absorberIndex = splitter->indexOf(absorber);
    if (index < 0 || absorberIndex < 0)
        return given;
    // With the pane at 200 and the absorber at 300, a given size of 260 leaves the absorber 240. A
    // hidden pane takes up no room, so the absorber then keeps its size.
    if (!pane->isHidden())
        sizes[absorberIndex] = std::max(0, sizes[absorberIndex] + sizes[index] - given);
    sizes[index] = given;
    splitter->setSizes(sizes);
    return given;
}

ShownWidthMemory* ShownWidthMemory::of(QWidget* panel)
{
    if (auto* memory = panel->findChild<ShownWidthMemory*>(QString(), Qt::FindDirectChildrenOnly))
        return memory;
    return new ShownWidthMemory(panel);
}

ShownWidthMemory::ShownWidthMemory(QWidget* panel)
    : QObject(panel), panel_(panel), width_(panel->minimumWidth())
{
    panel->installEventFilter(this);
}

int ShownWidthMemory::width() const
{
    return panel_->isVisible() ? panel_->width() : width_;
}

bool ShownWidthMemory::eventFilter(QObject* watched, QEvent* event)
{
    // A resize while the panel is not visible is ignored, so it cannot overwrite the remembered
    // width.
    if (watched == panel_ && event->type() == QEvent::Resize && panel_->isVisible())
        width_ = panel_->width();
    return QObject::eventFilter(watched, event);
}
