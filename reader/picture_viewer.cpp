// ZakIzobClick, OblTekKnigChange and the opening of a linked picture: the picture viewer.
#include "reader/picture_viewer.h"

#include "app/main_window.h"
#include "common/app_error.h"
#include "pictures/picture_error.h"
#include "pictures/picture_loader.h"
#include "reader/picture_files.h"
#include "ui/rich_text_view.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>

namespace {

constexpr int CloseButtonRight = 12;
constexpr int CloseButtonBottom = 11;

} // namespace

QPoint centredPicturePosition(QSize viewer, QSize picture, QPoint current)
{
    QPoint at = current;
    if (picture.height() < viewer.height())
        at.setY((viewer.height() - picture.height()) / 2);
    if (picture.width() < viewer.width())
        at.setX((viewer.width() - picture.width()) / 2);
    return at;
}

void centrePicture(QScrollArea* viewer, QLabel* image)
{
    const QPoint at = centredPicturePosition(viewer->size(), image->size(), image->pos());
    image->move(at);
    // The scrolled area reaches to the picture's far edges, as a scroll box's range does.
    viewer->widget()->resize(qMax(1, at.x() + image->width()), qMax(1, at.y() + image->height()));
}

void anchorCloseButton(QScrollArea* viewer, QWidget* button)
{
    const QRect visible = viewer->viewport()->geometry();
    button->move(visible.right() + 1 - CloseButtonRight - button->width(),
                 visible.bottom() + 1 - CloseButtonBottom - button->height());
    button->raise();
}

// The scrolled area shrinks with the picture, or the last picture's scroll bars stay.
void emptyViewer(QScrollArea* viewer, QLabel* image)
{
    image->setPixmap(QPixmap());
    image->setGeometry(0, 0, 1, 1);
    viewer->widget()->resize(1, 1);
}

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
