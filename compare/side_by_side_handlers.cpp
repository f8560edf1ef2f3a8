// SPDX-License-Identifier: GPL-2.0-or-later
// The two views side by side: their placement in the strip, their verse rows lined up and their
// scrolling together.
#include "app/main_window.h"

#include "common/handler_guard.h"
#include "compare/comparison.h"
#include "compare/row_spacing.h"
#include "compare/share_divider.h"
#include "ui/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

// Rows are lined up this many screenfuls below the top of the view at a time.
constexpr int ScreensAhead = 3;

qreal seenBottom(const RichTextView* view, int screens)
{
    return view->verticalScrollBar()->value() + qreal(screens) * view->viewport()->height();
}

// A text view learns of its document's new height from Qt's layout only later, on a timer; the
// other view's scroll position has to fit at once.
void updateScrollRange(RichTextView* view)
{
    QAbstractTextDocumentLayout* layout = view->document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
}

} // namespace

void TGlOkno::followScrolling()
{
    // Rows line up at the same height in both documents, so one scroll position fits both. A
    // scroll position changes also while Qt lays a text out, when the text must not change: rows
    // further down are lined up once that is over.
    const auto follow = [this](RichTextView* from, RichTextView* to) {
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, from, to] {
            Comparison& c = *comparison;
            if (c.syncingScroll)
                return;
            c.syncingScroll = true;
            updateScrollRange(to);
            to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
            c.syncingScroll = false;
            if (c.alignPending || !needsAligning(from))
                return;
            c.alignPending = true;
            QTimer::singleShot(0, this, [this, from, to] {
                comparison->alignPending = false;
                runGuarded([this, from, to] { alignSeenRows(from, to); });
            });
        });
    };
    follow(OblTekKnig, comparison->view);
    follow(comparison->view, OblTekKnig);
}

void TGlOkno::alignFromTop()
{
    Comparison& c = *comparison;
    const bool syncing = std::exchange(c.syncingScroll, true);
    alignComparison(seenBottom(OblTekKnig, ScreensAhead));
    c.view->verticalScrollBar()->setValue(OblTekKnig->verticalScrollBar()->value());
    c.syncingScroll = syncing;
}

// Lines the rows up from the top down to `bottom` (or a verse further), from the texts as they
// stand without our spacing.
void TGlOkno::alignComparison(qreal bottom)
{
    Comparison& c = *comparison;
    const QSignalBlocker quiet(OblTekKnig);
    QTextDocument& first = *OblTekKnig->document();
    QTextDocument& second = *c.view->document();
    removeRowSpacing(first);
    removeRowSpacing(second);
    const QList<VersePosition> firstVerses = versePositions(first, VybStih->isEnabled() ? SpisStih->count() : 0);
    const QList<VersePosition> secondVerses = versePositions(second, c.secondVerses);
    const int through = std::max(lastVerseAbove(first, firstVerses, bottom), lastVerseAbove(second, secondVerses, bottom));
    const MeasuredColumn left = measureVerseColumn(first, firstVerses, through);
    const MeasuredColumn right = measureVerseColumn(second, secondVerses, through);
    const RowSpacing spacing = alignVerseRows(left.column, right.column);
    applyRowSpacing(first, left, spacing.left);
    applyRowSpacing(second, right, spacing.right);

    c.alignedWhole = left.endPosition < 0 && right.endPosition < 0;
    c.alignedDownTo = left.endPosition >= 0 ? blockTop(first, left.endPosition)
                      : right.endPosition >= 0 ? blockTop(second, right.endPosition)
                                               : 0;
    c.alignedAt[0] = OblTekKnig->viewport()->size();
    c.alignedAt[1] = c.view->viewport()->size();
    updateScrollRange(OblTekKnig);
    updateScrollRange(c.view);
}

bool TGlOkno::needsAligning(const RichTextView* scrolled) const
{
    const Comparison& c = *comparison;
    return c.stored.visible && !c.alignedWhole && seenBottom(scrolled, 2) > c.alignedDownTo;
}

// A view scrolled towards rows not lined up yet has them lined up, its top line kept where it
// is on screen, and the other view follows.
void TGlOkno::alignSeenRows(RichTextView* scrolled, RichTextView* other)
{
    if (!needsAligning(scrolled))
        return;
    const bool syncing = std::exchange(comparison->syncingScroll, true);
    realignKeepingTop(scrolled);
    other->verticalScrollBar()->setValue(scrolled->verticalScrollBar()->value());
    comparison->syncingScroll = syncing;
}

void TGlOkno::realignKeepingTop(RichTextView* view)
{
    QScrollBar* bar = view->verticalScrollBar();
    // A text seen from its start stays so: its first line sits under the document's margin,
    // where no line is to be kept.
    const bool atStart = bar->value() == 0;
    const QTextCursor top = view->cursorForPosition(QPoint(0, 1));
    const int before = view->cursorRect(top).top();
    alignComparison(seenBottom(view, ScreensAhead));
    bar->setValue(atStart ? 0 : bar->value() + view->cursorRect(top).top() - before);
}

// Run by FormPaint once the book view fills its strip: it gives up the share of the width that
// the second view takes.
void TGlOkno::placeComparison()
{
    Comparison& c = *comparison;
    if (!c.stored.visible)
        return;
    const QRect whole = OblTekKnig->geometry();
    c.area = whole;
    const int room = std::max(0, whole.width() - ShareDivider::Width);
    const int bookWidth = room * c.stored.share / 100;
    OblTekKnig->setGeometry(whole.x(), whole.y(), bookWidth, whole.height());
    c.divider->setGeometry(whole.x() + bookWidth, whole.y(), ShareDivider::Width, whole.height());
    c.view->setGeometry(whole.x() + bookWidth + ShareDivider::Width, whole.y(), room - bookWidth, whole.height());
    if (c.alignedAt[0] != OblTekKnig->viewport()->size() || c.alignedAt[1] != c.view->viewport()->size()) {
        const bool syncing = std::exchange(c.syncingScroll, true);
        realignKeepingTop(OblTekKnig);
        c.view->verticalScrollBar()->setValue(OblTekKnig->verticalScrollBar()->value());
        c.syncingScroll = syncing;
    }
}
