// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/text_style.h"

#include <QColor>
#include <QTextEdit>
#include <functional>
#include <optional>

class QTextCharFormat;


// What a styling step sets; the rest of each character's format stays as it is.
struct CharacterFormat {
    std::optional<qreal> pointSize;
    std::optional<QColor> colour;
    std::optional<TextStyle> style;
};

// Characters [start, start + length) of the view's text.
struct TextRange {
    int start = 0;
    int length = 0;
};

// The read-only rich-text view of the book text, the article, the commentary and the search
// results: plain text put in whole, then ranges styled by position. Positions index wholeText():
// the document's own characters, where a line break of the text put in is one character.
class RichTextView final : public QTextEdit {
    Q_OBJECT

public:
    explicit RichTextView(QWidget* parent = nullptr);

    // Emptying is QTextEdit::clear(); the read-only switch is QTextEdit::setReadOnly().

    // The default format (the widget's font and text colour) becomes the format of the text
    // put in next, whatever was styled before.
    void applyDefaultFormat();
    // Runs textChanged, as every change of the text does. Lines wrap between words, except in a
    // text holding more than 1,000 characters without a space, which wraps anywhere so that its
    // layout costs time in proportion to its length.
    void replaceText(const QString& text);
    // Paragraph breaks read as "\n"; no-break spaces stay as they are.
    QString wholeText() const;
    int textLength() const;

    void setDefaultFormat(const QString& family, bool bold, bool italic, qreal pointSize, const QColor& colour);
    void setBackgroundColour(const QColor& colour);
    qreal defaultSize() const;

    // Positions outside the text are moved to its nearest end.
    void selectRange(int start, int length);
    void setCaret(int position);
    int caretPosition() const;
    int selectionStart() const;
    int selectionLength() const;
    QString selectedText() const;
    void deleteSelection();

    void setSelectionSize(qreal pointSize);
    void setSelectionColour(const QColor& colour);
    void setSelectionStyle(const TextStyle& style);

    // Styling and deleting by position leave the selection alone. Run inside editAtOnce(), any
    // number of them costs one layout of the text: the view is laid out again only at the end.
    void formatRange(int start, int length, const CharacterFormat& format);
    // The same format over many ranges, worked out once (a chapter has up to 176 verse numbers).
    void formatRanges(const QList<TextRange>& ranges, const CharacterFormat& format);
    void deleteRange(int start, int length);
    void editAtOnce(const std::function<void()>& edits);
    // Lays the whole text out now, in one pass, rather than piece by piece in the idle time that
    // follows, where each piece would move the scroll bar and paint it again.
    void layOutWhole();
    // From now on a paragraph is laid out only when it is shown or asked for: a long text of
    // plain paragraphs shows at the cost of a screenful. For a view that holds no frames or tables.
    void layOutOnlyWhatIsShown();
    // In a view laid out only where shown: lays out the paragraphs on screen now, so the scroll
    // bar gets its range from them and is painted once, not corrected after the first paint.
    void layOutForFirstPaint();

    // The start of the first match lying wholly within [from, to), or -1. Without matchCase,
    // Latin and Cyrillic letters compare ignoring case. A match never spans a line break.
    int find(const QString& text, int from, int to, bool matchCase) const;

    // Lines as laid out in the view, wrapped lines counted, from 0.
    int lineCount() const;
    int lineStart(int line) const;
    int lineOfPosition(int position) const;
    void scrollCaretIntoView();
    // Selects [start, start + length) with the line holding it at the top of the view, or the
    // view at its end when that line lies within the last screenful: the view is scrolled to its
    // end first, then back by the least amount.
    void bringToTop(int start, int length = 0);

private:
    int clamped(int position) const;
    QTextCursor rangeCursor(int start, int length) const;
    void mergeIntoSelection(const CharacterFormat& format);
};
