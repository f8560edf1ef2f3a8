// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QAbstractTextDocumentLayout>

#include <vector>

class QTextDocument;

// A layout of plain paragraphs that lays out a paragraph only when it is painted, hit or asked
// for; the others stand at a height estimated from their length. A long text thus shows at the
// cost of one screenful. Frames, tables and paragraph margins are not drawn.
class VisibleTextLayout final : public QAbstractTextDocumentLayout {
    Q_OBJECT

public:
    // Characters of laid-out paragraphs kept with their shaping, some screenfuls.
    static constexpr qsizetype KeptLengthLimit = 100'000;

    explicit VisibleTextLayout(QTextDocument* document);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Lays out now the paragraphs a view showing document lines top to bottom would paint, and
    // reports the size at once, so that the scroll bar has its range before the first paint
    // rather than being corrected after it.
    void layOutRange(qreal top, qreal bottom);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    qreal lineWidth() const;
    void layOut(const QTextBlock& block) const;
    void forgetLayoutsBut(std::size_t kept) const;
    void announceSizeLater() const;
    void updateTops() const;
    int blockIndexAt(qreal y) const;
    bool startsAbove(const QTextBlock& block, qreal y) const;

    mutable std::vector<qreal> heights;  // per block, exact once laid out
    mutable std::vector<int> laidOut;    // per block, its length while laid out, else 0
    mutable qsizetype keptLength = 0;    // of the blocks laid out
    mutable std::vector<qreal> tops;     // valid below firstStaleTop
    mutable std::size_t firstStaleTop = 0;
    mutable bool sizeAnnounced = false;
};
