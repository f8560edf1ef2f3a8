#include "app/main_window.h"
#include "app/options/options_dialog.h"
#include "ui/message_boxes.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ТИВЕРАН в. 1.0"));
    QApplication::setApplicationDisplayName(QStringLiteral("ТИВЕРАН в. 1.0"));
    installMessageBoxPresenter();

    TGlOkno window;
    TOknoNas options(&window);
    window.OknoNas = &options;
    window.show();
    return QApplication::exec();
}
