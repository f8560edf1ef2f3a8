// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/banded_scroll_bar_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QStyleOption>

namespace {

// The parts of a scroll bar that reach into a band, or lie within a few pixels of it (a style may
// draw a part's edge just outside its rectangle): the others would only be clipped away.
QStyle::SubControls partsMeeting(const QStyle& style, const QStyleOptionSlider& option, const QRect& band,
                                 const QWidget* widget)
{
    constexpr int Margin = 4;
    const QRect near = band.adjusted(-Margin, -Margin, Margin, Margin);
    QStyle::SubControls parts = QStyle::SC_None;
    for (const QStyle::SubControl part :
         {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddPage,
          QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast,
          QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarGroove}) {
        if ((option.subControls & part)
            && style.subControlRect(QStyle::CC_ScrollBar, &option, part, widget).intersects(near))
            parts |= part;
    }
    return parts;
}

} // namespace

// Each band is drawn whole into an image of its own, so the style paints in its own order and
// with its own clipping, then the band is put in place. Only the parts that reach into a band are
// drawn there.
void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    const QRect whole = option->rect;
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || slider == nullptr || whole.height() <= BandLines || whole.width() <= 0) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QStyleOptionSlider part = *slider;
    for (int top = whole.top(); top <= whole.bottom(); top += BandLines) {
        const int lines = qMin(BandLines, whole.bottom() + 1 - top);
        part.subControls = partsMeeting(*this, *slider, QRect(whole.left(), top, whole.width(), lines), widget);
        QImage band((QSizeF(whole.width(), lines) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(ratio);
        band.fill(Qt::transparent);
        {
            QPainter bandPainter(&band);
            bandPainter.translate(-whole.left(), -top);
            QProxyStyle::drawComplexControl(control, &part, &bandPainter, widget);
        }
        painter->drawImage(QPoint(whole.left(), top), band);
    }
}

void paintScrollBarsInBands()
{
    QApplication::setStyle(new BandedScrollBarStyle(QApplication::style()->name()));
}
