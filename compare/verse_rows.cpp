// SPDX-License-Identifier: GPL-2.0-or-later
#include "compare/verse_rows.h"

#include <QMap>
#include <algorithm>

namespace {

// The height of each verse: to the next verse's top, the last one to the end of the text.
QMap<int, qreal> verseHeights(const VerseColumn& column)
{
    QMap<int, qreal> heights;
    for (qsizetype i = 0; i < column.verses.size(); ++i) {
        const qreal end = i + 1 < column.verses.size() ? column.verses[i + 1].top : column.height;
        // Verses in one block share a top, so only the last of them gets the height: tops 0, 20,
        // 20 and an end at 50 give 20, 0, 30.
        heights.insert(column.verses[i].verse, std::max<qreal>(0, end - column.verses[i].top));
    }
    return heights;
}

// Carries the space a column lacks in one row down to its next verse. Own heights 10, 20, 30 for
// verses 0, 1, 3 against rows 10, 25, 15, 30 give 0, 0, 20 before them: 5 from verse 1 and 15 for
// the missing verse 2.
ColumnSpacing spacingOf(const QMap<int, qreal>& own, const QMap<int, qreal>& rows)
{
    ColumnSpacing spacing;
    qreal pending = 0;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const auto mine = own.constFind(row.key());
        if (mine == own.cend()) {
            pending += row.value();
            continue;
        }
        spacing.before.append(pending);
        // Never negative, as a row is at least as high as either column's verse.
        pending = row.value() - mine.value();
    }
    spacing.after = pending;
    return spacing;
}

} // namespace

RowSpacing alignVerseRows(const VerseColumn& left, const VerseColumn& right)
{
    const QMap<int, qreal> leftHeights = verseHeights(left);
    const QMap<int, qreal> rightHeights = verseHeights(right);
    QMap<int, qreal> rows = leftHeights;
    for (auto verse = rightHeights.cbegin(); verse != rightHeights.cend(); ++verse) {
        // A verse only the right column has is inserted here with height 0.
        qreal& height = rows[verse.key()];
        height = std::max(height, verse.value());
    }
    return {spacingOf(leftHeights, rows), spacingOf(rightHeights, rows)};
}
