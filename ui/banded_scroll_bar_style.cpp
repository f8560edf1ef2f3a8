// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/banded_scroll_bar_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QStyleOption>

// Each band is drawn whole into an image of its own, so the style paints in its own order and
// with its own clipping, then the band is put in place.
void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    const QRect whole = option->rect;
    if (control != CC_ScrollBar || whole.height() <= BandLines || whole.width() <= 0) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    for (int top = whole.top(); top <= whole.bottom(); top += BandLines) {
        const int lines = qMin(BandLines, whole.bottom() + 1 - top);
        QImage band((QSizeF(whole.width(), lines) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(ratio);
        band.fill(Qt::transparent);
        {
            QPainter bandPainter(&band);
            bandPainter.translate(-whole.left(), -top);
            QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
        }
        painter->drawImage(QPoint(whole.left(), top), band);
    }
}

void paintScrollBarsInBands()
{
    QApplication::setStyle(new BandedScrollBarStyle(QApplication::style()->name()));
}
