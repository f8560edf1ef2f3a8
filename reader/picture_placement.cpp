// SPDX-License-Identifier: GPL-2.0-or-later
// Placing a picture and its close button inside the viewer.
#include "reader/picture_placement.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

namespace {

constexpr int CloseButtonRight = 12;
constexpr int CloseButtonBottom = 11;

} // namespace

QPoint centredPicturePosition(QSize viewer, QSize picture, QPoint current)
{
    QPoint at = current;
    if (picture.height() < viewer.height())
        at.setY((viewer.height() - picture.height()) / 2);
    if (picture.width() < viewer.width())
        at.setX((viewer.width() - picture.width()) / 2);
    return at;
}

void centrePicture(QScrollArea* viewer, QLabel* image)
{
    const QPoint at = centredPicturePosition(viewer->size(), image->size(), image->pos());
    image->move(at);
    // The scrolled area reaches to the picture's far edges, as a scroll box's range does.
    viewer->widget()->resize(qMax(1, at.x() + image->width()), qMax(1, at.y() + image->height()));
}

void anchorCloseButton(QScrollArea* viewer, QWidget* button)
{
    const QRect visible = viewer->viewport()->geometry();
    button->move(visible.right() + 1 - CloseButtonRight - button->width(),
                 visible.bottom() + 1 - CloseButtonBottom - button->height());
    button->raise();
}

// The scrolled area shrinks with the picture, or the last picture's scroll bars stay.
void emptyViewer(QScrollArea* viewer, QLabel* image)
{
    image->setPixmap(QPixmap());
    image->setGeometry(0, 0, 1, 1);
    viewer->widget()->resize(1, 1);
}
