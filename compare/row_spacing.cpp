// SPDX-License-Identifier: GPL-2.0-or-later
#include "compare/row_spacing.h"

#include "reader/verse_numbers.h"

#include <QAbstractTextDocumentLayout>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace {

constexpr int RowSpacingMark = QTextFormat::UserProperty + 30;

void setBlockMargin(QTextCursor& cursor, const QTextBlock& block, qreal top)
{
    QTextBlockFormat format = block.blockFormat();
    format.setTopMargin(top);
    if (top > 0)
        format.setProperty(RowSpacingMark, true);
    else
        format.clearProperty(RowSpacingMark);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
}

// The views are read-only, so nothing of ours is ever undone; an undo stack would only grow.
class NoUndo final {
public:
    explicit NoUndo(QTextDocument& document) : document_(document), was_(document.isUndoRedoEnabled())
    {
        document_.setUndoRedoEnabled(false);
    }
    ~NoUndo() { document_.setUndoRedoEnabled(was_); }
    NoUndo(const NoUndo&) = delete;
    NoUndo& operator=(const NoUndo&) = delete;

private:
    QTextDocument& document_;
    bool was_;
};

// Qt takes a format change in a text that it has laid out only in part for the end of its lazy
// layout, and never lays out the rest; so the rest is laid out before any change of ours.
void layOutWhole(QTextDocument& document)
{
    document.documentLayout()->blockBoundingRect(document.lastBlock());
}

} // namespace

qreal blockTop(QTextDocument& document, int position)
{
    return document.documentLayout()->blockBoundingRect(document.findBlock(position)).top();
}

QList<VersePosition> versePositions(const QTextDocument& document, int verses)
{
    QList<VersePosition> found;
    const QList<int> first = firstVerseOccurrences(document.toRawText());
    int previous = 0;
    for (int n = 1; n <= verses && n <= first.size() && first[n - 1] >= 0; ++n) {
        if (first[n - 1] < previous)
            continue;
        previous = first[n - 1];
        found.append({n, previous});
    }
    return found;
}

int lastVerseAbove(QTextDocument& document, const QList<VersePosition>& verses, qreal y)
{
    int last = 0;
    for (const VersePosition& verse : verses) {
        if (blockTop(document, verse.position) > y)
            break;
        last = verse.verse;
    }
    return last;
}

MeasuredColumn measureVerseColumn(QTextDocument& document, const QList<VersePosition>& verses, int through)
{
    MeasuredColumn measured;
    measured.column.verses.append({0, 0});
    measured.positions.append(0);
    for (const VersePosition& verse : verses) {
        if (verse.verse > through) {
            measured.endPosition = verse.position;
            measured.column.height = blockTop(document, verse.position);
            return measured;
        }
        measured.column.verses.append({verse.verse, blockTop(document, verse.position)});
        measured.positions.append(verse.position);
    }
    measured.column.height = document.documentLayout()->blockBoundingRect(document.lastBlock()).bottom();
    return measured;
}

void applyRowSpacing(QTextDocument& document, const MeasuredColumn& measured, const ColumnSpacing& spacing)
{
    // Verses that share a block add their spacing up above it.
    QMap<int, qreal> above;
    for (qsizetype i = 1; i < measured.positions.size() && i < spacing.before.size(); ++i) {
        if (spacing.before[i] > 0)
            above[document.findBlock(measured.positions[i]).blockNumber()] += spacing.before[i];
    }
    // A column cut short ends where its next verse starts: the spacing goes above that verse.
    if (measured.endPosition >= 0 && spacing.after > 0)
        above[document.findBlock(measured.endPosition).blockNumber()] += spacing.after;
    const qreal below = measured.endPosition >= 0 ? 0 : spacing.after;
    const NoUndo noUndo(document);
    // The layout takes neither the top margin of a document's first block nor the bottom margin
    // of its last, so the space there goes into the document's own margins.
    // One edit, one layout of the text.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const qreal aboveFirst = above.take(0);
    if (aboveFirst > 0 || below > 0) {
        QTextFrameFormat frame = document.rootFrame()->frameFormat();
        frame.setTopMargin(document.documentMargin() + aboveFirst);
        frame.setBottomMargin(document.documentMargin() + below);
        frame.setProperty(RowSpacingMark, true);
        document.rootFrame()->setFrameFormat(frame);
    }
    for (auto block = above.cbegin(); block != above.cend(); ++block)
        setBlockMargin(cursor, document.findBlockByNumber(block.key()), block.value());
    cursor.endEditBlock();
}

void removeRowSpacing(QTextDocument& document)
{
    layOutWhole(document);
    const NoUndo noUndo(document);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    if (frame.hasProperty(RowSpacingMark)) {
        frame.clearProperty(QTextFormat::FrameTopMargin);
        frame.clearProperty(QTextFormat::FrameBottomMargin);
        frame.clearProperty(RowSpacingMark);
        document.rootFrame()->setFrameFormat(frame);
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(RowSpacingMark))
            setBlockMargin(cursor, block, 0);
    }
    cursor.endEditBlock();
}
