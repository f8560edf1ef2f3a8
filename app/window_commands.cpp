// SPDX-License-Identifier: GPL-2.0-or-later
// The window commands: PanInsSohClick, PokSpLevPanClick, PanInsSpravSisClick, GlMenFaylVyhClick,
// GlMenSerNasClick, GlMenSpravSisClick, GlMenSpravWebClick, GlMenSpravOProgClick,
// KonMenKopClick, KonMenVydClick.
#include "app/main_window.h"

#include "app/options/options_dialog.h"
#include "app/program_folder.h"
#include "common/app_error.h"
#include "common/messages.h"
#include "common/paths.h"
#include "compare/comparison.h"
#include "ui/rich_text_view.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QUrl>

namespace {

// The project has no site of its own: its page is installed with the program, beside the sample
// library (and copied to the same place in the build tree).
const QString WebPageFromBinary = QStringLiteral("../share/tiveran/web-page.html");

QString installedWebPage()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + WebPageFromBinary);
}

// The page is opened by the desktop's browser; where there is none, or no file to open, the user
// is told instead of nothing happening.
void openInBrowser(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        throw AppError::cannotOpen(shown);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw AppError(QStringLiteral("Не удалось открыть страницу %1: в системе не найдена программа "
                                      "для просмотра веб-страниц. Установите пакет xdg-utils и браузер")
                           .arg(shown));
}

} // namespace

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

void TGlOkno::GlMenSpravSisClick()
{
    const QString help = state.ProgramFolder + QStringLiteral("Tiveran.htm");
    const QString resolved = resolvePath(help);
    openInBrowser(resolved.isEmpty() ? help : resolved);
}

void TGlOkno::GlMenSpravWebClick()
{
    openInBrowser(installedWebPage());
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
