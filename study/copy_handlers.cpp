// SPDX-License-Identifier: GPL-2.0-or-later
// copyWithReferenceClick: the selected verses with their reference, as plain text.
#include "app/main_window.h"

#include "study/verse_text.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QToolButton>

void TGlOkno::copyWithReferenceClick()
{
    if (SpisMatKnig->currentIndex() < 0)
        return;
    CopySource source;
    source.materialName = SpisMatKnig->currentText();
    source.part = SpisCHasMat->currentText();
    source.moduleTitle = PerKnig->caption(PerKnig->currentIndex());
    source.text = OblTekKnig->wholeText();
    // Only the numbers the view marked count as verses.
    if (VybStih->isEnabled())
        source.verses = verseStarts(source.text).mid(0, SpisStih->count());
    source.from = OblTekKnig->selectionStart();
    source.to = source.from + OblTekKnig->selectionLength();
    QGuiApplication::clipboard()->setText(copyWithReference(source));
}
