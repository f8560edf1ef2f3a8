// SPDX-License-Identifier: GPL-2.0-or-later
// referenceLinkClick and referenceLinkTip: the reference links of the book text, the article and
// the commentary open their place and preview its verses; followReferenceLink.
#include "app/main_window.h"

#include "study/reference_finder.h"
#include "study/reference_links.h"
#include "study/study_window.h"
#include "study/verse_previews.h"
#include "ui/rich_text_view.h"

#include <QToolTip>

namespace {

// The length handed to VersePreviews for a tooltip; the menu entries in referenceListKey use a
// shorter one.
constexpr int PreviewLength = 300;

} // namespace

// Shared by the mouse click and the list of links, so both open a place and report a missing one
// alike.
void followReferenceLink(TGlOkno& window, RichTextView* view, const BiblePlace& place, QPoint position)
{
    const std::optional<BibleLocation> location = locateBiblePlace(window, place);
    if (!location) {
        QToolTip::showText(view->viewport()->mapToGlobal(position), missingPlaceText(), view);
        return;
    }
    // Verse 0 stands for the whole chapter and goes on as an empty string; verse 16 goes on as
    // "16".
    openPlace(window, location->tab, location->material, location->part,
              place.verse > 0 ? QString::number(place.verse) : QString());
}

void TGlOkno::referenceLinkClick(RichTextView* view, QPoint position)
{
    // A release that leaves text selected, as after a double click, belongs to the selection and
    // must not navigate away from it.
    if (view->selectionLength() > 0)
        return;
    const std::optional<BiblePlace> place = referenceLinkAt(view, position);
    if (!place)
        return;
    followReferenceLink(*this, view, *place, position);
}

void TGlOkno::referenceLinkTip(RichTextView* view, QPoint position)
{
    const std::optional<BiblePlace> place = referenceLinkAt(view, position);
    if (!place)
        return;
    // The previews object lives for this one request, so nothing is kept between tooltips.
    QToolTip::showText(view->viewport()->mapToGlobal(position), VersePreviews(*this, PreviewLength).of(*place), view);
}
