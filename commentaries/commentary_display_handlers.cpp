// SPDX-License-Identifier: GPL-2.0-or-later
// PerKomChange and ShowCommentary: the commentary module in use and the commentary on the part
// shown.
#include "app/main_window.h"

#include "commentaries/commentary_file.h"
#include "common/cp1251.h"
#include "common/ini_file.h"
#include "common/messages.h"
#include "common/scope_exit.h"
#include "modules/kind_folders.h"
#include "reader/book_module.h"
#include "reader/place_opening.h"
#include "study/reference_links.h"
#include "ui/rich_text_view.h"

#include <QComboBox>

void TGlOkno::PerKomChange()
{
    const std::optional<QString> folder = FindModuleFolder(state.CommentaryFolders, KindFolder::Commentaries, PerKom);
    if (!folder)
        return;
    state.CurrentCommentary = *folder;
    PlaceOpening(*this, OpeningKind::Unrecorded).showPart();
}

void TGlOkno::ShowCommentary(int material, const QString& label, bool isLastPart, const QString& nextLabel)
{
    const QString bookCode = readBookMaterial(bookDescriptor(), material).number;
    const std::optional<QByteArray> commentary =
        ReadPartCommentary(state.ProgramFolder, state.CurrentCommentary, bookCode, label, isLastPart, nextLabel);
    if (commentary) {
        // Putting the text in replaces the old one whole, its formats included.
        OblKom->applyDefaultFormat();
        OblKom->editAtOnce([&] {
            OblKom->replaceText(fromCp1251(*commentary));
            markReferenceLinks(OblKom);
        });
        OblKom->layOutForFirstPaint();
        return;
    }
    // The first material usually lacks a commentary as well: one return per change of place,
    // or the message and the return would repeat without end.
    if (returningForCommentary_) {
        OblKom->clear();
        return;
    }
    showInformation(QStringLiteral("Комментарий к этой книге отсутствует."));
    returningForCommentary_ = true;
    const ScopeExit returned([this] { returningForCommentary_ = false; });
    SpisMatKnig->setCurrentIndex(0);
    SpisMatKnigChange();
}
