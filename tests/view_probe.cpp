// SPDX-License-Identifier: GPL-2.0-or-later
#include "view_probe.h"

#include "ui/rich_text_view.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// Brings a view into a used state and afterwards reports what of that state is still there; the
// caller loads the next text between the two steps. Both comparisons of the first character's
// format rest on the fragments of a text block, each a run of one format. An empty block has no
// fragments, so its position yields a default format.
QTextCharFormat formatAt(const RichTextView* view, int position)
{
    const QTextBlock block = view->document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            return fragment.charFormat();
    }
    return {};
}

void restyleScrollAndSelect(RichTextView* view)
{
    CharacterFormat marked;
    marked.colour = QColor(Qt::red);
    marked.pointSize = view->defaultSize() * 2;
    view->formatRange(0, 10, marked);
    QScrollBar* bar = view->verticalScrollBar();
    // With nothing to scroll, setting the bar would change nothing. On a timeout the macro returns
    // from this function, so the view is then neither scrolled nor given a selection.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    view->selectRange(2, 5);
}

QString leftoversOfTheLastText(const RichTextView* view, const QTextCharFormat& plain)
{
    QStringList left;
    if (view->verticalScrollBar()->value() != 0)
        left.append(QStringLiteral("scrolled to %1").arg(view->verticalScrollBar()->value()));
    if (view->selectionLength() != 0)
        left.append(QStringLiteral("%1 characters selected").arg(view->selectionLength()));
    const QTextCharFormat first = formatAt(view, 0);
    if (first.foreground() != plain.foreground() || first.fontPointSize() != plain.fontPointSize())
        left.append(QStringLiteral("first character in %1, size %2")
                        .arg(first.foreground().color().name())
                        .arg(first.fontPointSize()));
    return left.join(QStringLiteral("; "));
}
