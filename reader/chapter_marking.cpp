#include "reader/chapter_marking.h"

#include "reader/verse_numbers.h"
#include "ui/rich_text_view.h"

#include <QColor>

namespace {

const QColor VerseColour(0, 0, 255);
const QColor PictureColour(0, 128, 0);
constexpr TextStyle UnderlinedOnly{.bold = false, .italic = false, .underline = true, .strikeOut = false};
const QString LinkOpen = QStringLiteral("[!");
const QString LinkClose = QStringLiteral("!]");

} // namespace

// Styling leaves the characters as they are, so the first occurrences of all numbers are taken
// from one reading of the text.
QStringList markVerseNumbers(RichTextView* view, bool clickable)
{
    const QList<int> first = firstVerseOccurrences(view->wholeText());
    const qreal size = qMax<qreal>(1, view->defaultSize() - 2);
    QStringList verses;
    for (int verse = 1; verse <= MaxVerses; ++verse) {
        const int position = first[verse - 1];
        if (position < 0)
            break;
        const QString digits = QString::number(verse);
        verses.append(digits);
        view->selectRange(position, int(digits.size()));
        view->setSelectionSize(size);
        view->setSelectionColour(VerseColour);
        if (clickable)
            view->setSelectionStyle(UnderlinedOnly);
    }
    return verses;
}

void markPictureLinks(RichTextView* view)
{
    int from = 0;
    for (;;) {
        const int open = view->find(LinkOpen, from, view->textLength(), true);
        if (open < 0)
            break;
        const int close = view->find(LinkClose, open + int(LinkOpen.size()), view->textLength(), true);
        if (close < 0)
            break;
        view->setReadOnly(false);
        view->selectRange(open, int(LinkOpen.size()));
        view->deleteSelection();
        const int end = close - int(LinkOpen.size());
        view->selectRange(end, int(LinkClose.size()));
        view->deleteSelection();
        view->setReadOnly(true);
        view->selectRange(open, end - open);
        view->setSelectionColour(PictureColour);
        view->setSelectionStyle(UnderlinedOnly);
        from = end;
    }
    view->setCaret(0);
}
