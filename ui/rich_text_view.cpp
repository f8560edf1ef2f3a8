// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/rich_text_view.h"

#include "common/scope_exit.h"
#include "common/text_case.h"
#include "ui/visible_text_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFontInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

QTextCharFormat toCharFormat(const CharacterFormat& wanted)
{
    QTextCharFormat format;
    if (wanted.pointSize)
        format.setFontPointSize(*wanted.pointSize);
    if (wanted.colour)
        format.setForeground(*wanted.colour);
    if (wanted.style) {
        format.setFontWeight(wanted.style->bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(wanted.style->italic);
        format.setFontUnderline(wanted.style->underline);
        format.setFontStrikeOut(wanted.style->strikeOut);
    }
    return format;
}

// Far blocks are laid out lazily; their lines exist only once the layout is forced.
int linesOf(const QTextBlock& block)
{
    block.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    return layout == nullptr ? 1 : qMax(1, layout->lineCount());
}

constexpr qsizetype MaxRunWithoutSpace = 1000;

// Past ASCII, the only spaces below U+1680 are U+0085 and U+00A0, so Cyrillic text is told
// without Qt's tables.
bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x7f)
        return u == u' ' || u == u'\n' || u == u'\r' || u == u'\t';
    return u == 0x85 || u == 0xa0 || (u >= 0x1680 && c.isSpace());
}

// Each run that could be too long is looked at from its far end back: in ordinary text a space
// turns up within a few characters, and the next run to look at starts after it, so most of the
// text is never read. No character is read more than twice.
bool hasLongRunWithoutSpace(const QString& text)
{
    qsizetype start = 0;  // no run too long starts before this
    while (start + MaxRunWithoutSpace < text.size()) {
        qsizetype i = start + MaxRunWithoutSpace;
        while (i >= start && !isSpace(text[i]))
            --i;
        if (i < start)
            return true;
        start = i + 1;
    }
    return false;
}

} // namespace

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::ArrowCursor);
}

void RichTextView::applyDefaultFormat()
{
    QTextCharFormat format;
    format.setFont(font(), QTextCharFormat::FontPropertiesAll);
    format.setForeground(palette().color(QPalette::Text));
    setCurrentCharFormat(format);
}

void RichTextView::replaceText(const QString& text)
{
    // Qt looks for a word boundary from each line's start to the end of the run of letters, so a
    // run without one costs time that grows with the square of its length (a megabyte of it,
    // minutes). A text holding such a run wraps anywhere; every other text wraps between words.
    setWordWrapMode(hasLongRunWithoutSpace(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    setPlainText(text);
}

QString RichTextView::wholeText() const
{
    QString text = document()->toRawText();
    // U+2028 and U+2029 differ in their last bit only; written as one test and one store to every
    // character, the loop goes many characters a step.
    static_assert((QChar::LineSeparator ^ QChar::ParagraphSeparator) == 1);
    char16_t* c = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        c[i] = (c[i] | 1) == QChar::ParagraphSeparator ? u'\n' : c[i];
    return text;
}

int RichTextView::textLength() const
{
    return document()->characterCount() - 1;
}

void RichTextView::setDefaultFormat(const QString& family, bool bold, bool italic, qreal pointSize,
                                    const QColor& colour)
{
    QFont face(family);
    face.setBold(bold);
    face.setItalic(italic);
    if (pointSize > 0)
        face.setPointSizeF(pointSize);
    setFont(face);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, colour);
    setPalette(colours);
}

void RichTextView::setBackgroundColour(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    setPalette(colours);
}

qreal RichTextView::defaultSize() const
{
    const qreal points = font().pointSizeF();
    return points > 0 ? points : QFontInfo(font()).pointSizeF();
}

int RichTextView::clamped(int position) const
{
    return qBound(0, position, textLength());
}

QTextCursor RichTextView::rangeCursor(int start, int length) const
{
    QTextCursor cursor(document());
    cursor.setPosition(clamped(start));
    cursor.setPosition(clamped(start + length), QTextCursor::KeepAnchor);
    return cursor;
}

void RichTextView::selectRange(int start, int length)
{
    setTextCursor(rangeCursor(start, length));
}

void RichTextView::setCaret(int position)
{
    selectRange(position, 0);
}

int RichTextView::caretPosition() const
{
    return textCursor().position();
}

int RichTextView::selectionStart() const
{
    return textCursor().selectionStart();
}

int RichTextView::selectionLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString RichTextView::selectedText() const
{
    QString text = textCursor().selectedText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

void RichTextView::deleteSelection()
{
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void RichTextView::mergeIntoSelection(const CharacterFormat& format)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(toCharFormat(format));
}

void RichTextView::setSelectionSize(qreal pointSize)
{
    mergeIntoSelection({.pointSize = pointSize, .colour = {}, .style = {}});
}

void RichTextView::setSelectionColour(const QColor& colour)
{
    mergeIntoSelection({.pointSize = {}, .colour = colour, .style = {}});
}

void RichTextView::setSelectionStyle(const TextStyle& style)
{
    mergeIntoSelection({.pointSize = {}, .colour = {}, .style = style});
}

void RichTextView::formatRange(int start, int length, const CharacterFormat& format)
{
    formatRanges({{start, length}}, format);
}

void RichTextView::formatRanges(const QList<TextRange>& ranges, const CharacterFormat& format)
{
    const QTextCharFormat merged = toCharFormat(format);
    QTextCursor cursor(document());
    for (const TextRange& range : ranges) {
        cursor.setPosition(clamped(range.start));
        cursor.setPosition(clamped(range.start + range.length), QTextCursor::KeepAnchor);
        if (cursor.hasSelection())
            cursor.mergeCharFormat(merged);
    }
}

void RichTextView::deleteRange(int start, int length)
{
    rangeCursor(start, length).removeSelectedText();
}

// Qt's own layout drops a paragraph's shaping once it is laid out, and painting shapes the
// paragraphs on screen a second time; kept, a chapter costs about a megabyte more while shown.
void RichTextView::editAtOnce(const std::function<void()>& edits)
{
    QTextCursor block(document());
    block.beginEditBlock();
    const ScopeExit end([&block] { block.endEditBlock(); });
    edits();
    if (qobject_cast<VisibleTextLayout*>(document()->documentLayout()) == nullptr) {
        for (QTextBlock paragraph = document()->begin(); paragraph.isValid(); paragraph = paragraph.next())
            paragraph.layout()->setCacheEnabled(true);
    }
}

void RichTextView::layOutWhole()
{
    document()->documentLayout()->blockBoundingRect(document()->lastBlock());
}

void RichTextView::layOutForFirstPaint()
{
    if (auto* lazy = qobject_cast<VisibleTextLayout*>(document()->documentLayout())) {
        const qreal top = verticalScrollBar()->value();
        lazy->layOutRange(top, top + viewport()->height());
    }
}

void RichTextView::layOutOnlyWhatIsShown()
{
    document()->setDocumentLayout(new VisibleTextLayout(document()));
}

int RichTextView::find(const QString& text, int from, int to, bool matchCase) const
{
    if (text.isEmpty() || from < 0 || from > textLength())
        return -1;
    const QString wanted = matchCase ? text : lowerText(text);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const QString line = matchCase ? block.text() : lowerText(block.text());
        const qsizetype offset = line.indexOf(wanted, qMax(0, from - block.position()));
        if (offset >= 0) {
            const int start = block.position() + int(offset);
            return start + wanted.size() <= to ? start : -1;
        }
    }
    return -1;
}

int RichTextView::lineCount() const
{
    int count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        count += linesOf(block);
    return count;
}

int RichTextView::lineStart(int line) const
{
    if (line < 0)
        return -1;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int lines = linesOf(block);
        if (line < lines) {
            const QTextLayout* layout = block.layout();
            if (layout == nullptr || layout->lineCount() == 0)
                return block.position();
            return block.position() + layout->lineAt(line).textStart();
        }
        line -= lines;
    }
    return -1;
}

int RichTextView::lineOfPosition(int position) const
{
    const QTextBlock target = document()->findBlock(clamped(position));
    int line = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && block != target; block = block.next())
        line += linesOf(block);
    linesOf(target);
    const QTextLayout* layout = target.layout();
    if (layout != nullptr && layout->lineCount() > 0)
        line += qMax(0, layout->lineForTextPosition(clamped(position) - target.position()).lineNumber());
    return line;
}

void RichTextView::scrollCaretIntoView()
{
    ensureCursorVisible();
}

void RichTextView::bringToTop(int start, int length)
{
    setCaret(lineStart(lineCount() - 1));
    scrollCaretIntoView();
    selectRange(start, length);
    scrollCaretIntoView();
}
