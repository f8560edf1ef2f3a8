// SPDX-License-Identifier: GPL-2.0-or-later
#include "study/reference_links.h"

#include "reader/chapter_marking.h"
#include "study/reference_finder.h"
#include "ui/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Also the mark by which isReferenceLinkFormat recognises a link later, so text coloured otherwise
// stops being one.
const QColor ReferenceLinkColour(128, 0, 128);

// Document positions, with end one past the last character.
struct Span {
    int start;
    int end;
};

// The verse numbers and picture links of the view, in order, found in one pass.
QList<Span> contractMarks(const QTextDocument* document)
{
    QList<Span> marks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            // A fragment is a run of characters in one format, so checking its format once covers
            // the whole run.
            const QTextFragment piece = fragment.fragment();
            const QTextCharFormat format = piece.charFormat();
            const QColor colour = format.foreground().color();
            if (format.fontUnderline() && (colour == VerseNumberColour || colour == PictureLinkColour))
                marks.append({piece.position(), piece.position() + piece.length()});
        }
    }
    return marks;
}

// The character under the point when it belongs to a link, else -1.
int linkCharacterAt(const RichTextView* view, QPoint position)
{
    // The layout works in document coordinates, so the scroll offsets are added to the viewport
    // point. ExactHit gives -1 beside the text instead of the nearest character.
    const QPoint content =
        position + QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    const int hit = view->document()->documentLayout()->hitTest(content, Qt::ExactHit);
    if (hit < 0)
        return -1;
    QTextCursor probe(view->document());
    probe.setPosition(hit);
    // At the end of a block the next step would cross into the following block and test the wrong
    // text.
    if (probe.atBlockEnd())
        return -1;
    // charFormat reports the character before the cursor, so the cursor has to step past the one
    // that was hit.
    probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return isReferenceLinkFormat(probe.charFormat()) ? hit : -1;
}

} // namespace

// Offsets in wholeText are used as document positions, both against the marks and for formatting,
// so the two must agree character for character.
void markReferenceLinks(RichTextView* view)
{
    const QList<FoundReference> references = findReferences(view->wholeText());
    if (references.isEmpty())
        return;
    CharacterFormat link;
    link.colour = ReferenceLinkColour;
    link.style = TextStyle{false, false, true, false};
    const QList<Span> marks = contractMarks(view->document());
    qsizetype mark = 0;
    QList<TextRange> links;
    for (const FoundReference& found : references) {
        const int end = found.start + found.length;
        // Both lists ascend, so one index moves forward through the marks. A mark at 10 to 12 is
        // passed for a reference starting at 12, but a reference from 5 to 11 overlaps it and is
        // left out.
        while (mark < marks.size() && marks[mark].end <= found.start)
            ++mark;
        if (mark < marks.size() && marks[mark].start < end)
            continue;
        links.append({found.start, found.length});
    }
    view->editAtOnce([&] { view->formatRanges(links, link); });
}

bool isReferenceLinkFormat(const QTextCharFormat& format)
{
    return format.fontUnderline() && format.foreground().color() == ReferenceLinkColour;
}

// The format holds no place, so the block's text is searched again and the reference covering the
// character is taken. In "Ex 28; 29" offset 8 lies in the second reference, which starts at 7, and
// gives chapter 29 of the same book.
std::optional<BiblePlace> referenceLinkAt(const RichTextView* view, QPoint position)
{
    const int character = linkCharacterAt(view, position);
    if (character < 0)
        return std::nullopt;
    const QTextBlock block = view->document()->findBlock(character);
    const int offset = character - block.position();
    for (const FoundReference& found : findReferences(block.text())) {
        if (offset >= found.start && offset < found.start + found.length)
            return found.place;
    }
    return std::nullopt;
}

QList<ReferenceLink> referenceLinksOf(const RichTextView* view)
{
    QList<ReferenceLink> links;
    QTextCursor probe(view->document());
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const FoundReference& found : findReferences(text)) {
            // One past the first character, because charFormat looks backwards: for a reference at
            // offset 0 of a block at 100, position 101 reads character 100. References that
            // markReferenceLinks left unformatted are dropped here.
            probe.setPosition(block.position() + found.start + 1);
            if (isReferenceLinkFormat(probe.charFormat()))
                links.append({text.mid(found.start, found.length), found.place});
        }
    }
    return links;
}
