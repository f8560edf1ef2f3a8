// SPDX-License-Identifier: GPL-2.0-or-later
#include "compare/share_divider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// Draws a splitter handle of fixed width and turns mouse moves into a signal, without moving
// itself.
ShareDivider::ShareDivider(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setFixedWidth(Width);
}

void ShareDivider::mouseMoveEvent(QMouseEvent* event)
{
    // The event's position is relative to the handle: with the handle at 300, a pointer at 4 is
    // reported as 304.
    if (event->buttons() & Qt::LeftButton)
        emit dragged(mapToParent(event->position().toPoint()).x());
}

void ShareDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}
