// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QProxyStyle>

// Qt 6.4's raster painter hands every fill of 96 or more spans to the global thread pool and
// waits for it. A scroll bar's fills are a few pixels wide, so the hand-over costs far more than
// the drawing: on a virtual machine several milliseconds of processor time per chapter change.
// This style draws scroll bars in bands short enough to stay on the painting thread, each by the
// same style, so the picture is the same.
class BandedScrollBarStyle final : public QProxyStyle {
public:
    static constexpr int BandLines = 64;

    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

// Puts the banded style over the application's own style.
void paintScrollBarsInBands();
