// SPDX-License-Identifier: GPL-2.0-or-later
// ZakIzobClick, OblTekKnigChange and the opening of a linked picture: the picture viewer.
#include "app/main_window.h"

#include "common/app_error.h"
#include "pictures/picture_error.h"
#include "pictures/picture_loader.h"
#include "reader/picture_files.h"
#include "reader/picture_placement.h"
#include "ui/rich_text_view.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>

void TGlOkno::ZakIzobClick()
{
    OblProkIzob->hide();
    OblTekKnig->show();
    emptyViewer(OblProkIzob, OblPokIzob);
}

// Any new text brings the text view back from a picture.
void TGlOkno::OblTekKnigChange()
{
    if (!OblProkIzob->isHidden())
        ZakIzobClick();
}

void TGlOkno::openPicture(const QString& key)
{
    OblTekKnig->setCaret(OblTekKnig->caretPosition());
    const QString fileName = readPictureFileName(state.ProgramFolder, state.CurrentBook, key);

    OblTekKnig->hide();
    OblProkIzob->setGeometry(OblTekKnig->geometry());
    OblProkIzob->show();
    anchorCloseButton(OblProkIzob, ZakIzob);

    // A link the index lacks is named by its key.
    const QString shownName = fileName.isEmpty() ? key : fileName;
    const std::optional<QString> path = picturePath(state.ProgramFolder, state.CurrentBook, fileName);
    if (!path)
        throw pictureLoadError(shownName, PictureFault::ForbiddenName);
    const QImage picture = loadPicture(*path, shownName);

    OblPokIzob->setPixmap(QPixmap::fromImage(picture));
    OblPokIzob->setGeometry(0, 0, picture.width(), picture.height());
    centrePicture(OblProkIzob, OblPokIzob);
}
