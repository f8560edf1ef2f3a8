// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>

// The top of one verse in a view, in pixels from the top of its document; verse 0 stands for
// the text before the first verse and always starts at 0.
struct VerseTop {
    int verse = 0;
    qreal top = 0;
};

// One side of the comparison: its verses in the order they stand, and the height of the whole
// text, all measured without any spacing of ours.
struct VerseColumn {
    QList<VerseTop> verses;
    qreal height = 0;
};

// What one side adds to line up with the other: before[i] above verses[i], `after` below the
// last line, so both texts end at the same height too.
struct ColumnSpacing {
    QList<qreal> before;
    qreal after = 0;

    bool operator==(const ColumnSpacing&) const = default;
};

struct RowSpacing {
    ColumnSpacing left;
    ColumnSpacing right;
};

// Lines the two columns up row by row: a row per verse number found on either side, in
// ascending order, as high as the longer of its two verses; a verse one side lacks leaves an
// empty cell there of the other's height. A column must list its verses in ascending order
// of verse number.
RowSpacing alignVerseRows(const VerseColumn& left, const VerseColumn& right);
