// SPDX-License-Identifier: GPL-2.0-or-later
// referenceLinkClick and referenceLinkTip: the reference links of the book text, the article and
// the commentary open their place and preview its verses.
#include "app/main_window.h"

#include "common/app_error.h"
#include "common/cp1251.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/part_text.h"
#include "study/reference_finder.h"
#include "study/reference_links.h"
#include "study/study_window.h"
#include "study/verse_text.h"
#include "ui/rich_text_view.h"

#include <QToolTip>

namespace {

constexpr int PreviewLength = 300;

// A pointer resting on a link must never bring up an error box: a text that cannot be read is
// said in the tooltip itself.
QString previewOf(const TGlOkno& window, const BiblePlace& place)
{
    try {
        const std::optional<BibleLocation> location = locateBiblePlace(window, place);
        if (!location)
            return QStringLiteral("Этого места нет в установленных Библиях.");
        const CappedFile file =
            readMaterialText(materialTextPath(window.state.ProgramFolder, location->folder, location->material));
        const qsizetype index = location->parts.indexOf(location->part);
        const bool isLast = index == location->parts.size() - 1;
        const QByteArray part = extractPart(MarkerIndex(file.text), file.size, location->part, isLast,
                                            isLast ? QString() : location->parts[index + 1]);
        return versePreview(fromCp1251(part), place.verse, PreviewLength);
    } catch (const AppError& error) {
        return error.message();
    }
}

} // namespace

void TGlOkno::referenceLinkClick(RichTextView* view, QPoint position)
{
    if (view->selectionLength() > 0)
        return;
    const std::optional<BiblePlace> place = referenceLinkAt(view, position);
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
    const std::optional<BiblePlace> place = referenceLinkAt(view, position);
    if (!place)
        return;
    QToolTip::showText(view->viewport()->mapToGlobal(position), previewOf(*this, *place), view);
}
