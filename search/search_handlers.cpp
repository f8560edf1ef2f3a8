// SPDX-License-Identifier: GPL-2.0-or-later
// NaytiClick, OknoZapPoisKeyDown, NachDiapPoisChange and KonDiapPoisChange: the search page.
#include "app/main_window.h"

#include "common/app_error.h"
#include "search/range_search.h"
#include "search/search_progress.h"
#include "search/search_query.h"
#include "search/shown_results.h"
#include "ui/rich_text_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace {

// Selecting again a query that is selected whole would repaint its box for nothing.
void selectWholeQuery(QLineEdit& box)
{
    const auto length = int(box.text().size());
    if (box.selectionStart() != 0 || box.selectionLength() != length || box.cursorPosition() != length)
        box.selectAll();
}

} // namespace

void TGlOkno::NaytiClick()
{
    if (OknoZapPois->text().isEmpty())
        return;
    selectWholeQuery(*OknoZapPois);
    OknoZapPois->setFocus();
    // The result area is not emptied first: nothing is drawn before the new results replace the
    // last ones whole, and emptying it would only make Qt take the old text apart twice.

    // Material 0 is never searched: with no other material the range is empty.
    const bool anyMaterial = NachDiapPois->count() > 0;
    const int first = NachDiapPois->currentIndex() + 1;
    const int last = KonDiapPois->currentIndex() + 1;
    std::optional<SearchProgress> progress(std::in_place, StrSos, statusPanels[1], anyMaterial ? last - first + 1 : 0);

    const SearchQuery query(OknoZapPois->text(), UchetReg->isChecked(), SlovaCel->isChecked());
    RangeResults results;
    if (anyMaterial) {
        results = searchRange(state.ProgramFolder, state.CurrentBook, bookDescriptor(), first, last, query,
                              [&progress] { progress->advance(); });
    }

    ResultArea area = resultArea(results.text);
    OblRezPois->applyDefaultFormat();
    OblRezPois->replaceText(area.text);
    OblRezPois->layOutForFirstPaint();
    *shownResults = {state.CurrentBook, std::move(results.places), std::move(area.lines)};
    progress.reset();
    statusPanels[1]->setText(QStringLiteral("Найд. мест: %1").arg(results.total));
    // The materials that could be read are searched all the same; the others are named after.
    if (!results.failures.isEmpty())
        throw AppError(results.failures.join(u'\n'));
}

void TGlOkno::OknoZapPoisKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        NaytiClick();
}

// The first material of the range never lies after the last.
void TGlOkno::NachDiapPoisChange()
{
    if (NachDiapPois->currentIndex() > KonDiapPois->currentIndex())
        KonDiapPois->setCurrentIndex(NachDiapPois->currentIndex());
}

void TGlOkno::KonDiapPoisChange()
{
    if (NachDiapPois->currentIndex() > KonDiapPois->currentIndex())
        NachDiapPois->setCurrentIndex(KonDiapPois->currentIndex());
}
