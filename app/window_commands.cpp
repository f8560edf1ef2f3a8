// The window commands: PanInsSohClick, PokSpLevPanClick, PanInsSpravSisClick, GlMenFaylVyhClick,
// GlMenSerNasClick, GlMenSpravSisClick, GlMenSpravWebClick, GlMenSpravOProgClick,
// KonMenKopClick, KonMenVydClick.
#include "app/main_window.h"

#include "app/options/options_dialog.h"
#include "app/program_folder.h"
#include "common/messages.h"
#include "common/paths.h"
#include "compare/comparison.h"
#include "ui/rich_text_view.h"

#include <QDesktopServices>
#include <QFrame>
#include <QUrl>

namespace {
const QString WebPage = QStringLiteral("https://tiveran.example.org/");
}

void TGlOkno::PanInsSohClick()
{
    GlMenFaylSohClick();
}

void TGlOkno::PanInsSpravSisClick()
{
    GlMenSpravSisClick();
}

void TGlOkno::PokSpLevPanClick()
{
    LevPan->setVisible(!LevPan->isVisible());
}

void TGlOkno::GlMenFaylVyhClick()
{
    close();
}

void TGlOkno::GlMenSerNasClick()
{
    if (OknoNas)
        OknoNas->exec();
}

// A missing help file or a failing shell is not reported, whatever the desktop shows itself.
void TGlOkno::GlMenSpravSisClick()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(resolvePath(state.ProgramFolder + QStringLiteral("Tiveran.htm"))));
}

void TGlOkno::GlMenSpravWebClick()
{
    QDesktopServices::openUrl(QUrl(WebPage));
}

void TGlOkno::GlMenSpravOProgClick()
{
    QString text = QStringLiteral("Христианская компьютерная\r\n"
                                  "программа \"ТИВЕРАН\"\r\n"
                                  "\r\n"
                                  "Версия 1.0 - Beta - от 24.02.2004 г.\r\n"
                                  "\r\n"
                                  "Программирование: команда разработчиков Тиверана\r\n"
                                  "Связь: tiveran@example.org");
    // Started from the desktop menu, the program reads the per-user library: the user learns
    // where it is, to add modules there.
    const QString libraryNote = perUserLibraryNote(state.ProgramFolder);
    if (!libraryNote.isEmpty())
        text += QStringLiteral("\r\n\r\n") + libraryNote;
    showInformation(text);
}

// The views are asked in a fixed order; only the one with the keyboard focus acts.
void TGlOkno::KonMenKopClick()
{
    for (RichTextView* view : {OblSlovStat, OblTekKnig, comparison->view, OblRezPois, OblKom}) {
        if (view->hasFocus()) {
            view->copy();
            return;
        }
    }
}

void TGlOkno::KonMenVydClick()
{
    for (RichTextView* view : {OblSlovStat, OblTekKnig, comparison->view, OblRezPois, OblKom}) {
        if (view->hasFocus()) {
            view->selectAll();
            return;
        }
    }
}
