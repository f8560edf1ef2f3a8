// SPDX-License-Identifier: GPL-2.0-or-later
// Back and forward through the parts shown in this run, and the next and previous part.
#include "app/main_window.h"

#include "reader/book_module.h"
#include "study/place_history.h"
#include "study/study_window.h"
#include "ui/multi_row_tab_strip.h"

#include <QAction>
#include <QComboBox>

namespace {

// Connects the window's lists and buttons to the place history. Shown parts and chosen verses are
// noted in it, and back and forward move its current entry before the window opens that place. The
// next and previous steps work from the part and material lists instead, crossing into the
// neighbouring material at either end.
void updateHistoryButtons(TGlOkno& window)
{
    window.goBack->setEnabled(window.placeHistory->canGoBack());
    window.goForward->setEnabled(window.placeHistory->canGoForward());
}

// A module that is gone since is passed over, as its place cannot be shown.
void openHistoryPlace(TGlOkno& window, const std::optional<StudyPlace>& place)
{
    if (!place)
        return;
    // The history has already moved by now, so when the module is missing the next click goes on
    // from the entry passed over.
    const int tab = window.PerKnig->indexOfCaption(place->moduleTitle);
    if (tab >= 0)
        openPlace(window, tab, place->material, place->part, place->verse);
    updateHistoryButtons(window);
}

} // namespace

void TGlOkno::notePlaceShown()
{
    // The verse is left empty, so showing the current part again keeps the verse already noted for
    // it.
    placeHistory->visit({PerKnig->caption(PerKnig->currentIndex()), SpisMatKnig->currentIndex(),
                         SpisCHasMat->currentText(), {}});
    updateHistoryButtons(*this);
    offerMaterialNames(*this);
}

void TGlOkno::noteVerseChosen()
{
    placeHistory->chooseVerse(SpisStih->currentText());
}

void TGlOkno::goBackClick()
{
    openHistoryPlace(*this, placeHistory->back());
}

void TGlOkno::goForwardClick()
{
    openHistoryPlace(*this, placeHistory->forward());
}

void TGlOkno::nextPartClick()
{
    const int part = SpisCHasMat->currentIndex();
    const int material = SpisMatKnig->currentIndex();
    if (material < 0)
        return;
    // With three parts, index 2 is the last, so the next material is chosen; after the last
    // material nothing happens.
    if (part + 1 < SpisCHasMat->count()) {
        SpisCHasMat->setCurrentIndex(part + 1);
        SpisCHasMatChange();
    } else if (material + 1 < SpisMatKnig->count()) {
        SpisMatKnig->setCurrentIndex(material + 1);
        SpisMatKnigChange();
    }
}

void TGlOkno::previousPartClick()
{
    const int part = SpisCHasMat->currentIndex();
    const int material = SpisMatKnig->currentIndex();
    if (material < 0)
        return;
    if (part > 0) {
        SpisCHasMat->setCurrentIndex(part - 1);
        SpisCHasMatChange();
        return;
    }
    if (material == 0)
        return;
    // The part list still holds the present material, so the earlier one's labels are read from
    // the book to find its last part.
    const QStringList parts = partLabels(readBookMaterial(bookDescriptor(), material - 1));
    openPlace(*this, PerKnig->currentIndex(), material - 1, parts.isEmpty() ? QString() : parts.last(), {});
}
