#include "app/options/options_dialog.h"

#include "app/main_window.h"

TOknoNas::TOknoNas(TGlOkno* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("OknoNas"));
    setWindowTitle(QStringLiteral("Настройки"));
    setFixedSize(267, 310);
}
