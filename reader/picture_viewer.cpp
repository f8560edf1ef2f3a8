// ZakIzobClick and OblTekKnigChange: closing the picture viewer.
#include "app/main_window.h"

#include "ui/rich_text_view.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

void TGlOkno::ZakIzobClick()
{
    OblProkIzob->hide();
    OblTekKnig->show();
    OblPokIzob->setPixmap(QPixmap());
    OblPokIzob->resize(1, 1);
}

// Any new text brings the text view back from a picture.
void TGlOkno::OblTekKnigChange()
{
    if (!OblProkIzob->isHidden())
        ZakIzobClick();
}
