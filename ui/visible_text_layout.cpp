// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/visible_text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

VisibleTextLayout::VisibleTextLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document) {}

qreal VisibleTextLayout::lineWidth() const
{
    const qreal width = document()->pageSize().width();
    return qMax<qreal>(1, (width > 0 ? width : 1e6) - 2 * document()->documentMargin());
}

namespace {

// The height of a paragraph told from its length and line breaks alone, in one font and width.
class HeightEstimate final {
public:
    HeightEstimate(const QFont& font, qreal lineWidth)
    {
        const QFontMetricsF metrics(font);
        charWidthPerLine_ = metrics.averageCharWidth() / lineWidth;
        lineSpacing_ = metrics.lineSpacing();
    }

    qreal of(QStringView text) const
    {
        qsizetype breaks = 0;
        const char16_t* c = text.utf16();
        for (qsizetype i = 0, n = text.size(); i < n; ++i)
            breaks += c[i] == QChar::LineSeparator;
        const qreal wrapped = std::floor(qreal(text.size()) * charWidthPerLine_);
        return (1 + qreal(breaks) + wrapped) * lineSpacing_;
    }

private:
    qreal charWidthPerLine_ = 0;
    qreal lineSpacing_ = 0;
};

// Drops a paragraph's lines and the shaping its layout kept.
void forgetLayout(QTextLayout* layout)
{
    layout->setCacheEnabled(false);
    layout->beginLayout();
    layout->endLayout();
}

} // namespace

// A laid-out paragraph keeps its shaped text, so that painting it does not shape it a second
// time; the paragraphs laid out beyond a few screenfuls give theirs up, so that scrolling through
// a long text does not keep all of it.
void VisibleTextLayout::layOut(const QTextBlock& block) const
{
    // Inside an edit the document may hold blocks this layout has not been told of yet; they are
    // laid out once it has, not before and again after.
    const auto index = std::size_t(block.blockNumber());
    if (index >= laidOut.size() || laidOut[index] || laidOut.size() != std::size_t(document()->blockCount()))
        return;
    const int length = block.length();
    if (keptLength + length > KeptLengthLimit)
        forgetLayoutsBut(index);
    QTextLayout* layout = block.layout();
    layout->setTextOption(document()->defaultTextOption());
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    laidOut[index] = length;
    keptLength += length;
    if (height != heights[index]) {
        heights[index] = height;
        firstStaleTop = std::min(firstStaleTop, index + 1);
        announceSizeLater();
    }
}

void VisibleTextLayout::forgetLayoutsBut(std::size_t kept) const
{
    std::size_t index = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && index < laidOut.size();
         block = block.next(), ++index) {
        if (laidOut[index] && index != kept) {
            forgetLayout(block.layout());
            keptLength -= laidOut[index];
            laidOut[index] = 0;
        }
    }
}

// Blocks are laid out while painting or measuring, where the view must not change its scroll
// range; a run of them announces the new size once, after.
void VisibleTextLayout::announceSizeLater() const
{
    if (sizeAnnounced)
        return;
    sizeAnnounced = true;
    auto* self = const_cast<VisibleTextLayout*>(this);
    QMetaObject::invokeMethod(self, [self] {
        self->sizeAnnounced = false;
        emit self->documentSizeChanged(self->documentSize());
    }, Qt::QueuedConnection);
}

void VisibleTextLayout::updateTops() const
{
    for (std::size_t i = std::max<std::size_t>(firstStaleTop, 1); i < tops.size(); ++i)
        tops[i] = tops[i - 1] + heights[i - 1];
    if (!tops.empty())
        tops[0] = 0;
    firstStaleTop = tops.size();
}

int VisibleTextLayout::blockIndexAt(qreal y) const
{
    updateTops();
    const auto after = std::upper_bound(tops.begin(), tops.end(), y);
    return after == tops.begin() ? 0 : int(after - tops.begin()) - 1;
}

// Only the blocks the change touched are estimated anew: text appended line by line costs time in
// proportion to its length.
void VisibleTextLayout::documentChanged(int from, int, int charsAdded)
{
    const auto count = std::size_t(document()->blockCount());
    const QTextBlock first = document()->findBlock(from);
    const QTextBlock last = document()->findBlock(from + charsAdded);
    std::size_t begin = first.isValid() ? std::size_t(first.blockNumber()) : 0;
    std::size_t changed = (last.isValid() ? std::size_t(last.blockNumber()) : count - 1) + 1 - begin;
    const std::ptrdiff_t growth = std::ptrdiff_t(count) - std::ptrdiff_t(heights.size());
    std::ptrdiff_t replaced = std::ptrdiff_t(changed) - growth;
    if (replaced < 0 || begin + std::size_t(replaced) > heights.size()) {
        begin = 0;
        changed = count;
        replaced = std::ptrdiff_t(heights.size());
    }
    const auto at = std::ptrdiff_t(begin);
    heights.erase(heights.begin() + at, heights.begin() + at + replaced);
    // A block the change touched keeps no shaping of what it held before.
    QTextBlock touched = document()->findBlockByNumber(int(begin));
    for (std::size_t i = begin; i < begin + std::size_t(replaced); ++i) {
        if (laidOut[i] && touched.isValid())
            forgetLayout(touched.layout());
        keptLength -= laidOut[i];
        touched = touched.isValid() ? touched.next() : touched;
    }
    laidOut.erase(laidOut.begin() + at, laidOut.begin() + at + replaced);
    heights.insert(heights.begin() + at, changed, 0);
    laidOut.insert(laidOut.begin() + at, changed, 0);
    tops.resize(count);
    const HeightEstimate estimate(document()->defaultFont(), lineWidth());
    // A text put in whole is read from the document at once, not block by block.
    const bool putInWhole = changed == count;
    const QString whole = putInWhole ? document()->toRawText() : QString();
    QTextBlock block = document()->findBlockByNumber(int(begin));
    for (std::size_t i = begin; i < begin + changed && block.isValid(); ++i, block = block.next()) {
        heights[i] = putInWhole ? estimate.of(QStringView(whole).sliced(block.position(), block.length() - 1))
                                : estimate.of(block.text());
    }
    firstStaleTop = std::min(firstStaleTop, begin);
    emit documentSizeChanged(documentSize());
    emit update();
}

QSizeF VisibleTextLayout::documentSize() const
{
    updateTops();
    const qreal content = tops.empty() ? 0 : tops.back() + heights.back();
    return {lineWidth() + 2 * document()->documentMargin(), content + 2 * document()->documentMargin()};
}

int VisibleTextLayout::pageCount() const
{
    return 1;
}

QRectF VisibleTextLayout::frameBoundingRect(QTextFrame*) const
{
    return {QPointF(0, 0), documentSize()};
}

QRectF VisibleTextLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (!block.isValid() || block.document() != document())
        return {};
    layOut(block);
    updateTops();
    const auto index = std::size_t(block.blockNumber());
    if (index >= tops.size())
        return {};
    const qreal margin = document()->documentMargin();
    QTextLayout* layout = block.layout();
    layout->setPosition(QPointF(margin, margin + tops[index]));
    return {margin, margin + tops[index], lineWidth(), heights[index]};
}

// A block's top does not depend on its own layout, so a block below the range is not laid out.
bool VisibleTextLayout::startsAbove(const QTextBlock& block, qreal y) const
{
    updateTops();
    const auto index = std::size_t(block.blockNumber());
    return index < tops.size() && document()->documentMargin() + tops[index] <= y;
}

void VisibleTextLayout::layOutRange(qreal top, qreal bottom)
{
    if (tops.empty())
        return;
    const qreal margin = document()->documentMargin();
    for (QTextBlock block = document()->findBlockByNumber(blockIndexAt(top - margin));
         block.isValid() && startsAbove(block, bottom); block = block.next()) {
        blockBoundingRect(block);
    }
    emit documentSizeChanged(documentSize());
}

int VisibleTextLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    if (tops.empty())
        return -1;
    const qreal margin = document()->documentMargin();
    const QTextBlock block = document()->findBlockByNumber(blockIndexAt(point.y() - margin));
    const QRectF rect = blockBoundingRect(block);
    const QPointF inBlock = point - rect.topLeft();
    const QTextLayout* layout = block.layout();
    const bool beside = inBlock.y() < 0 || inBlock.y() >= rect.height() || inBlock.x() < 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (inBlock.y() < line.y() + line.height() || i + 1 == layout->lineCount()) {
            if (accuracy == Qt::ExactHit && (beside || inBlock.x() > line.naturalTextWidth()))
                return -1;
            return block.position() + line.xToCursor(inBlock.x());
        }
    }
    return accuracy == Qt::ExactHit ? -1 : block.position();
}

void VisibleTextLayout::draw(QPainter* painter, const PaintContext& context)
{
    if (tops.empty())
        return;
    const qreal margin = document()->documentMargin();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    painter->setPen(context.palette.color(QPalette::Text));
    for (QTextBlock block = document()->findBlockByNumber(blockIndexAt(clip.top() - margin));
         block.isValid() && startsAbove(block, clip.bottom()); block = block.next()) {
        blockBoundingRect(block);
        QList<QTextLayout::FormatRange> selections;
        const int start = block.position();
        const int end = start + block.length();
        for (const Selection& selection : context.selections) {
            const int from = qMax(selection.cursor.selectionStart(), start);
            const int to = qMin(selection.cursor.selectionEnd(), end);
            if (from < to)
                selections.append({from - start, to - from, selection.format});
        }
        QTextLayout* layout = block.layout();
        layout->draw(painter, QPointF(0, 0), selections, clip);
        if (context.cursorPosition >= start && context.cursorPosition < end)
            layout->drawCursor(painter, QPointF(0, 0), context.cursorPosition - start);
    }
}
