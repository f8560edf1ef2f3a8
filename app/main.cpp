// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/main_window.h"
#include "app/options/options_dialog.h"
#include "app/program_folder.h"
#include "app/translations.h"
#include "ui/banded_scroll_bar_style.h"
#include "ui/message_boxes.h"

#include <QApplication>

// Prepares Qt, enters the program folder or ends with exit code 1, then creates the main window
// with its options dialog and runs the event loop until the program quits.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ТИВЕРАН в. 1.0"));
    paintScrollBarsInBands();
    installRussianTranslations(application);
    installMessageBoxPresenter();
    QApplication::setDesktopFileName(QStringLiteral("tiveran"));
    if (!enterProgramFolder(QApplication::arguments().mid(1)))
        return 1;

    TGlOkno window;
    // Declared after its parent and so destroyed before it; the window therefore never deletes
    // this stack object.
    TOknoNas options(&window);
    window.OknoNas = &options;
    window.show();
    return QApplication::exec();
}
