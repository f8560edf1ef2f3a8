// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <variant>

// The drawing objects a metafile creates, selects and deletes, in the terms the records use.

struct GdiPen {
    quint32 style = 0;  // line style, end cap and join flags as stored
    double width = 0;   // logical units; 0 is one device pixel
    QColor color = Qt::black;
    bool cosmetic = true;  // a pen of the old kind or an explicitly cosmetic one
};

struct GdiBrush {
    quint32 style = 0;  // solid, null, hatched, pattern
    QColor color = Qt::white;
    quint32 hatch = 0;
    QImage pattern;
};

struct GdiFont {
    qint32 height = 0;  // logical units; negative: character height, positive: cell height
    qint32 width = 0;
    qint32 escapement = 0;  // tenths of a degree, counter-clockwise
    qint32 weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charset = 1;
    QString face;

    bool operator==(const GdiFont&) const = default;
};

// Palettes and regions take a slot in the object table but are not drawn with.
struct GdiOther {};

using GdiObject = std::variant<GdiOther, GdiPen, GdiBrush, GdiFont>;

// The colour of a COLORREF value (red in the low byte).
inline QColor colorRef(quint32 value)
{
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}
