// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/page_button.h"

#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <qdrawutil.h>

namespace {

// A checkable tool button is painted here in layers: paintEvent fills the face and edge its state
// calls for, has the style draw just the label, and puts the focus frame on top. The face under
// the pointer is a weighted blend of two colours, for which allParts must not be zero.
QColor mixed(const QColor& base, const QColor& tint, int tintParts, int allParts)
{
    // With 1 part of 4, base 240 and tint 40 give (240 * 3 + 40) / 4 = 190.
    const auto mix = [&](int a, int b) { return (a * (allParts - tintParts) + b * tintParts) / allParts; };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()), mix(base.blue(), tint.blue()));
}

}  // namespace

PageButton::PageButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
}

// The selected page's button is pressed in, the one under the pointer stands out raised and
// tinted with the highlight colour, the others are flat.
void PageButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QPalette& colours = palette();
    const QColor window = colours.color(QPalette::Window);
    // Tested first, so the selected button keeps its pressed look under the pointer.
    if (isChecked() || isDown()) {
        painter.fillRect(rect(), window.darker(106));
        qDrawShadePanel(&painter, rect(), colours, true, 1);
    } else if (underMouse() && isEnabled()) {
        painter.fillRect(rect(), mixed(window, colours.color(QPalette::Highlight), 1, 4));
        qDrawShadePanel(&painter, rect(), colours, false, 1);
    }
    // The state is already painted; without these flags the style draws the label as for a flat
    // button.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised);
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
