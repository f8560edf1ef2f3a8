// SPDX-License-Identifier: GPL-2.0-or-later
// OblTekKnigMouseMove and OblTekKnigMouseDown: the pointer over the book text.
#include "app/main_window.h"

#include "app/left_pages.h"
#include "reader/chapter_marking.h"
#include "reader/verse_numbers.h"
#include "study/reference_links.h"
#include "ui/button_page_control.h"
#include "ui/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QFrame>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTreeWidget>

namespace {

bool underlinedOnly(const QTextCharFormat& format)
{
    return format.fontUnderline() && format.fontWeight() <= QFont::Normal && !format.fontItalic()
           && !format.fontStrikeOut();
}

bool clickable(const QTextCharFormat& format, const QColor& colour)
{
    return format.foreground().color() == colour && underlinedOnly(format);
}

// The format the view reports for its caret or selection: that of the character before the
// caret, or after it at the start of a paragraph.
QTextCharFormat reportedFormat(const RichTextView* view)
{
    return view->textCursor().charFormat();
}

// The character whose format the caret reports.
int reportedCharacter(const QTextCursor& caret)
{
    const bool paragraphStart = caret.positionInBlock() == 0 && caret.block().length() > 1;
    return paragraphStart ? caret.position() : caret.position() - 1;
}

bool isLinkCharacter(const QTextDocument* document, int position)
{
    QTextCursor probe(const_cast<QTextDocument*>(document));
    probe.setPosition(position + 1);
    return probe.charFormat().foreground().color() == PictureLinkColour;
}

// The green run around the clicked character, within its paragraph.
QString pictureKeyAtCaret(const RichTextView* view)
{
    const QTextCursor caret = view->textCursor();
    const QTextBlock block = caret.block();
    const int first = block.position();
    const int last = block.position() + block.length() - 2;  // the paragraph's last character
    const int clicked = reportedCharacter(caret);
    int start = clicked;
    int end = clicked;
    while (start > first && isLinkCharacter(view->document(), start - 1))
        --start;
    while (end < last && isLinkCharacter(view->document(), end + 1))
        ++end;
    return block.text().mid(start - first, end - start + 1);
}

struct DisplayLine {
    int start = 0;  // position in the view
    QString text;
};

// The line, as the view shows it after word wrapping, that holds the caret.
DisplayLine lineAtCaret(const RichTextView* view)
{
    const QTextCursor caret = view->textCursor();
    const QTextBlock block = caret.block();
    view->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0)
        return {block.position(), block.text()};
    const QTextLine line = layout->lineForTextPosition(caret.positionInBlock());
    if (!line.isValid())
        return {block.position(), block.text()};
    return {block.position() + line.textStart(), block.text().mid(line.textStart(), line.textLength())};
}

// Moving the caret would scroll it into view; the pointer must not scroll the text.
void placeCaretWithoutScrolling(RichTextView* view, int position)
{
    const int horizontal = view->horizontalScrollBar()->value();
    const int vertical = view->verticalScrollBar()->value();
    view->setCaret(position);
    view->horizontalScrollBar()->setValue(horizontal);
    view->verticalScrollBar()->setValue(vertical);
}

// The verse is brought to the top of the text as it wraps beside the panel, not as it wrapped
// across the wider view: the splitters lay out now instead of on their next event.
void showLeftPanelNow(TGlOkno* window)
{
    window->LevPan->show();
    window->mainSplitter->refresh();
}

} // namespace

void TGlOkno::OblTekKnigMouseMove(Qt::MouseButtons buttons, QPoint position)
{
    const bool dragging = buttons.testFlag(Qt::LeftButton);
    if (OblTekKnig->hasFocus() && OblTekKnig->selectionLength() == 0 && !dragging)
        DrevPredKnig->setFocus();
    // This runs before the view's own handling of the move, so while the left button is held
    // the selection the view is about to extend is left to it.
    if (OblTekKnig->selectionLength() == 0 && !dragging)
        placeCaretWithoutScrolling(OblTekKnig, OblTekKnig->cursorForPosition(position).position());
    const QTextCharFormat format = reportedFormat(OblTekKnig);
    const bool hand = clickable(format, VerseNumberColour) || clickable(format, PictureLinkColour)
                      || isReferenceLinkFormat(format);
    OblTekKnig->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TGlOkno::OblTekKnigMouseDown(Qt::MouseButton button, QPoint)
{
    if (button != Qt::LeftButton)
        return;

    if (clickable(reportedFormat(OblTekKnig), VerseNumberColour)) {
        const DisplayLine line = lineAtCaret(OblTekKnig);
        // The largest number in the line wins, so a line holding 9 and 10 gives 10.
        for (int verse = MaxVerses; verse >= 1; --verse) {
            const QString digits = QString::number(verse);
            const int at = int(line.text.indexOf(digits));
            if (at < 0)
                continue;
            OblTekKnig->selectRange(line.start + at, int(digits.size()));
            if (LevPan->isHidden())
                showLeftPanelNow(this);
            if (SlovPoiskKomParMes->currentIndex() != ParallelPassagesPage)
                SlovPoiskKomParMes->setCurrentIndex(ParallelPassagesPage);
            SpisStih->setCurrentIndex(SpisStih->findText(digits, Qt::MatchExactly));
            SpisStihChange();
            break;
        }
    }

    if (clickable(reportedFormat(OblTekKnig), PictureLinkColour))
        openPicture(pictureKeyAtCaret(OblTekKnig));
}
