#pragma once

#include "compare/verse_rows.h"

class QTextDocument;

// A document's verse rows as laid out now: the tops of the blocks that hold the first
// occurrence of each of its first `verses` verse numbers, with the document position of each.
// A number standing before the one above it is left out, so the rows go down the text.
struct MeasuredColumn {
    VerseColumn column;
    QList<int> positions;  // beside column.verses; the text before the first verse starts at 0
};
MeasuredColumn measureVerseColumn(QTextDocument& document, int verses);

// The spacing goes into the margins of the verses' blocks, marked as ours, so that it can be
// taken out again without touching anything else of the text.
void applyRowSpacing(QTextDocument& document, const MeasuredColumn& measured, const ColumnSpacing& spacing);
void removeRowSpacing(QTextDocument& document);
