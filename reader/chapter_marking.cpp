// SPDX-License-Identifier: GPL-2.0-or-later
#include "reader/chapter_marking.h"

#include "reader/verse_numbers.h"
#include "ui/rich_text_view.h"

namespace {

constexpr TextStyle UnderlinedOnly{.bold = false, .italic = false, .underline = true, .strikeOut = false};
const QString LinkOpen = QStringLiteral("[!");
const QString LinkClose = QStringLiteral("!]");

} // namespace

// Styling leaves the characters as they are, so the first occurrences of all numbers are taken
// from one reading of the text, and all of them are styled in one pass of the view's layout.
QStringList markVerseNumbers(RichTextView* view, bool clickable)
{
    const QList<int> first = firstVerseOccurrences(view->wholeText());
    const CharacterFormat format{.pointSize = qMax<qreal>(1, view->defaultSize() - 2),
                                 .colour = VerseNumberColour,
                                 .style = clickable ? std::optional(UnderlinedOnly) : std::nullopt};
    QStringList verses;
    QList<TextRange> numbers;
    for (int verse = 1; verse <= MaxVerses; ++verse) {
        const int position = first[verse - 1];
        if (position < 0)
            break;
        verses.append(QString::number(verse));
        numbers.append({position, int(verses.last().size())});
    }
    view->editAtOnce([&] { view->formatRanges(numbers, format); });
    return verses;
}

// Each search starts where the last key ended, so the text is read once from start to end.
void markPictureLinks(RichTextView* view)
{
    const CharacterFormat format{.pointSize = {}, .colour = PictureLinkColour, .style = UnderlinedOnly};
    view->editAtOnce([&] {
        int from = 0;
        for (;;) {
            const int open = view->find(LinkOpen, from, view->textLength(), true);
            if (open < 0)
                break;
            const int close = view->find(LinkClose, open + int(LinkOpen.size()), view->textLength(), true);
            if (close < 0)
                break;
            view->deleteRange(open, int(LinkOpen.size()));
            const int end = close - int(LinkOpen.size());
            view->deleteRange(end, int(LinkClose.size()));
            view->formatRange(open, end - open, format);
            from = end;
        }
    });
}
