// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "compare/verse_rows.h"

class QTextDocument;

// Where a document's verses stand: the first occurrences of its first `verses` numbers, a
// number standing before the one above it left out, so the verses go down the text.
struct VersePosition {
    int verse = 0;
    int position = 0;
};
QList<VersePosition> versePositions(const QTextDocument& document, int verses);

// The last verse whose block starts at or above `y`, or 0. Only the text down to there is laid
// out: a long chapter is lined up a screenful or two at a time, as far as it is seen.
int lastVerseAbove(QTextDocument& document, const QList<VersePosition>& verses, qreal y);

// The document's rows through verse `through`: the tops of the verses' blocks, and as height the
// top of the next verse's block (its position in `endPosition`), or the end of the text.
struct MeasuredColumn {
    VerseColumn column;
    QList<int> positions;  // beside column.verses; the text before the first verse starts at 0
    int endPosition = -1;
};
MeasuredColumn measureVerseColumn(QTextDocument& document, const QList<VersePosition>& verses, int through);

// The spacing goes into the margins of the verses' blocks, marked as ours, so that it can be
// taken out again without touching anything else of the text.
void applyRowSpacing(QTextDocument& document, const MeasuredColumn& measured, const ColumnSpacing& spacing);
void removeRowSpacing(QTextDocument& document);
// The top of the block holding `position`, laid out as it stands.
qreal blockTop(QTextDocument& document, int position);
