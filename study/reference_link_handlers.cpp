// markReferenceLinks, referenceLinkClick and referenceLinkTip: Bible references in the book
// text, the article and the commentary as links that open the place and preview its verses.
#include "app/main_window.h"

#include "common/cp1251.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/chapter_marking.h"
#include "reader/part_text.h"
#include "study/reference_finder.h"
#include "study/reference_link_hover.h"
#include "study/study_window.h"
#include "study/verse_text.h"
#include "ui/rich_text_view.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>

namespace {

constexpr int PreviewLength = 300;

// A reference that runs into a verse number or a picture link keeps their marks.
bool touchesContractMarks(const QTextDocument* document, int start, int length)
{
    QTextBlock block = document->findBlock(start);
    const int end = start + length;
    for (; block.isValid() && block.position() < end; block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (piece.position() + piece.length() <= start || piece.position() >= end)
                continue;
            const QColor colour = piece.charFormat().foreground().color();
            if (piece.charFormat().fontUnderline() && (colour == VerseNumberColour || colour == PictureLinkColour))
                return true;
        }
    }
    return false;
}

// The reference written at a character of the view.
std::optional<BiblePlace> referenceAt(const RichTextView* view, int position)
{
    const QTextBlock block = view->document()->findBlock(position);
    const int offset = position - block.position();
    for (const FoundReference& found : findReferences(block.text())) {
        if (offset >= found.start && offset < found.start + found.length)
            return found.place;
    }
    return std::nullopt;
}

std::optional<BiblePlace> linkUnder(const RichTextView* view, QPoint position)
{
    const int character = referenceLinkPositionAt(view, position);
    return character < 0 ? std::nullopt : referenceAt(view, character);
}

} // namespace

void TGlOkno::markReferenceLinks(RichTextView* view)
{
    const QList<FoundReference> references = findReferences(view->wholeText());
    if (references.isEmpty())
        return;
    CharacterFormat link;
    link.colour = QColor(ReferenceLinkColourName);
    link.style = TextStyle{false, false, true, false};
    view->editAtOnce([&] {
        for (const FoundReference& found : references) {
            if (!touchesContractMarks(view->document(), found.start, found.length))
                view->formatRange(found.start, found.length, link);
        }
    });
}

void TGlOkno::referenceLinkClick(RichTextView* view, QPoint position)
{
    if (view->selectionLength() > 0)
        return;
    const std::optional<BiblePlace> place = linkUnder(view, position);
    if (!place)
        return;
    const std::optional<BibleLocation> location = locateBiblePlace(*this, *place);
    if (!location) {
        QToolTip::showText(view->viewport()->mapToGlobal(position),
                           QStringLiteral("Этого места нет в установленных Библиях."), view);
        return;
    }
    openPlace(*this, location->tab, location->material, location->part,
              place->verse > 0 ? QString::number(place->verse) : QString());
}

void TGlOkno::referenceLinkTip(RichTextView* view, QPoint position)
{
    const std::optional<BiblePlace> place = linkUnder(view, position);
    if (!place) {
        QToolTip::hideText();
        return;
    }
    const std::optional<BibleLocation> location = locateBiblePlace(*this, *place);
    QString preview = QStringLiteral("Этого места нет в установленных Библиях.");
    if (location) {
        const CappedFile file = readMaterialText(materialTextPath(state.ProgramFolder, location->folder, location->material));
        const qsizetype index = location->parts.indexOf(location->part);
        const bool isLast = index == location->parts.size() - 1;
        const QByteArray part = extractPart(MarkerIndex(file.text), file.size, location->part, isLast,
                                            isLast ? QString() : location->parts[index + 1]);
        preview = versePreview(fromCp1251(part), place->verse, PreviewLength);
    }
    QToolTip::showText(view->viewport()->mapToGlobal(position), preview, view);
}
