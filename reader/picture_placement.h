// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPoint>
#include <QSize>

class QLabel;
class QScrollArea;
class QWidget;

// Where the picture goes in a viewer of outer size `viewer`: (viewer - picture) div 2 in each
// direction in which it is smaller than the viewer; `current` in the others, where it is reached
// by scrolling.
QPoint centredPicturePosition(QSize viewer, QSize picture, QPoint current);

// Moves the image by that rule and lets the viewer scroll over all of it.
void centrePicture(QScrollArea* viewer, QLabel* image);

// No picture, and nothing to scroll.
void emptyViewer(QScrollArea* viewer, QLabel* image);

// Keeps the close button 12 pixels from the right and 11 from the bottom of the viewer's visible
// area, whatever its size.
void anchorCloseButton(QScrollArea* viewer, QWidget* button);
