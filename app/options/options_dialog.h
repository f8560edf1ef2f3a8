#pragma once

#include <QDialog>

class TGlOkno;

// The settings dialog "Настройки", created once after the main window and shown modally.
class TOknoNas final : public QDialog {
    Q_OBJECT

public:
    explicit TOknoNas(TGlOkno* mainWindow);

private:
    TGlOkno* mainWindow_ = nullptr;
};
