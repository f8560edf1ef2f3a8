// SPDX-License-Identifier: GPL-2.0-or-later
// PlaceOpening: the one way a stored or found place is opened, and the cascade's flags with it.
#include "reader/place_opening.h"

#include "app/main_window.h"
#include "ui/list_lookup.h"
#include "ui/multi_row_tab_strip.h"

#include <QComboBox>

PlaceOpening::PlaceOpening(TGlOkno& window, OpeningKind kind) : window_(window), kind_(kind)
{
    switch (kind_) {
    case OpeningKind::Unrecorded:
    case OpeningKind::Recorded:
        window_.state.JumpPending = true;
        break;
    case OpeningKind::Bookmark:
        window_.state.BookmarkJump = true;
        break;
    case OpeningKind::FromTree:
        window_.state.TreeJump = true;
        break;
    }
}

PlaceOpening::~PlaceOpening()
{
    window_.state.JumpPending = false;
    window_.state.TreeJump = false;
    window_.state.BookmarkJump = false;
    window_.state.ParallelJump = false;
}

void PlaceOpening::openBook(int tab)
{
    window_.PerKnig->setCurrentIndex(tab);
    window_.PerKnigChange();
}

void PlaceOpening::openMaterial(int index)
{
    window_.SpisMatKnig->setCurrentIndex(index);
    window_.SpisMatKnigChange();
}

void PlaceOpening::openPart(int index)
{
    window_.SpisCHasMat->setCurrentIndex(index);
    showPart();
}

void PlaceOpening::showPart()
{
    // A new place goes to the journal: only the module and material changes are held back.
    if (kind_ == OpeningKind::Recorded)
        window_.state.JumpPending = false;
    window_.SpisCHasMatChange();
}

void PlaceOpening::openVerse(const QString& verse)
{
    window_.state.ParallelJump = true;
    window_.SpisStih->setCurrentIndex(findEntryIgnoringCase(window_.SpisStih, verse));
    window_.SpisStihChange();
}
